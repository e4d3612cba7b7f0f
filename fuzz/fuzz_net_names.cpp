// Address texts and host names as the socket layer reads them: inet_addr's forms, the bind address
// setting, and look-ups by name and by address. A table answers the look-ups, so none leaves the
// process. Parts: a text; the bytes of an address.
#include <string>

#include "fuzz_support.h"
#include "platform/net/bind_address.h"
#include "platform/net/resolve.h"
#include "platform/net/winsock.h"

namespace {

void touch_entry(const plat::hostent* h) {
  if (!h) return;
  fuzz::touch(h->h_name, std::char_traits<char>::length(h->h_name));
  for (char** a = h->h_addr_list; *a; ++a) fuzz::touch(*a, static_cast<size_t>(h->h_length));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::init();
  static const bool started = [] {
    plat::WSADATA d;
    plat::WSAStartup(plat::MAKEWORD(2, 2), &d);
    return plat::install_host_table({{"game.server", {"127.0.0.9"}}, {"Auth", {"10.1.2.3", "10.1.2.4"}}});
  }();
  (void)started;
  const std::vector<fuzz::Bytes> parts = fuzz::split(data, size, 2);
  const std::string text(parts[0].begin(), parts[0].end());
  uint32_t address;
  plat::parse_ipv4(text, &address);
  plat::in_addr in{plat::inet_addr(text.c_str())};
  fuzz::touch(plat::inet_ntoa(in), 16);
  touch_entry(plat::gethostbyname(text.c_str()));
  touch_entry(plat::gethostbyaddr(reinterpret_cast<const char*>(parts[1].data()), static_cast<int>(parts[1].size()),
                                  plat::AF_INET));
  // The text as this thread's bind address, read by the look-up of the own host name.
  plat::ScopedBindAddress scope(text);
  char name[256];
  if (plat::gethostname(name, sizeof(name)) == 0) touch_entry(plat::gethostbyname(name));
  return 0;
}
