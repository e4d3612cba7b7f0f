/*
 * Chooses the local IPv4 address to bind to and the connection time-out, with environment
 * variables as settings. ScopedBindAddress objects form a stack per thread through t_scope, each
 * remembering the one outside it, so they must end in reverse order on the thread that made them.
 */
#include "platform/net/bind_address.h"

#include <cstdlib>
#include <utility>

#include "platform/net/net_internal.h"
#include "platform/net/resolve.h"
#include "platform/sys/dialog.h"

namespace plat {
namespace {

thread_local const ScopedBindAddress* t_scope = nullptr;

}  // namespace

ScopedBindAddress::ScopedBindAddress(std::string address) : address_(std::move(address)), outer_(t_scope) {
  t_scope = this;
}

ScopedBindAddress::~ScopedBindAddress() { t_scope = outer_; }

uint32_t connect_timeout_ms() {
  const char* text = std::getenv(kConnectTimeoutVariable);
  if (!text || !*text) return kDefaultConnectTimeoutMs;
  char* end = nullptr;
  const unsigned long long ms = std::strtoull(text, &end, 10);
  // "1500ms" stops at the m and gets the default. strtoull would wrap a negative number instead of
  // refusing it, hence the test for the minus sign.
  if (*end != '\0' || ms == 0 || ms >= INFINITE || text[0] == '-') {
    OutputDebugString(std::string(kConnectTimeoutVariable) + " \"" + text + "\" is no time-out in ms\n");
    return kDefaultConnectTimeoutMs;
  }
  return static_cast<uint32_t>(ms);
}

namespace net {

std::optional<std::string> current_scope() {
  if (!t_scope) return std::nullopt;
  return t_scope->address();
}

bool bind_address(const std::optional<std::string>& scope, uint32_t* address) {
  std::string text;
  // A passed scope wins even when empty, then the thread's innermost scope, then the environment.
  // Empty text means any address.
  if (scope) {
    text = *scope;
  } else if (t_scope) {
    text = t_scope->address();
  } else if (const char* env = std::getenv(kBindAddressVariable)) {
    text = env;
  }
  if (text.empty()) {
    *address = INADDR_ANY;
    return true;
  }
  // The whole text is the address: nothing after it, as inet_addr would allow.
  if (text.find_first_of(" \t\r\n\f\v") != std::string::npos || !parse_ipv4(text, address) || *address == INADDR_NONE) {
    OutputDebugString(std::string(kBindAddressVariable) + " \"" + text + "\" is no IPv4 address\n");
    fail(WSAEINVAL);
    return false;
  }
  return true;
}

}  // namespace net
}  // namespace plat
