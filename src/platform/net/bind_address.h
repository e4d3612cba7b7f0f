// The settings of the socket layer: the bind address that keeps instances on one host apart, and the
// time-out of connect.
//
// GH2_BIND_ADDR (a dotted IPv4 address, read when a socket binds, connects or sends and when the own
// host name is resolved) gives an instance an address of its own: a bind to all local addresses
// binds to it, a socket that connects or sends without a bind first binds to it with a free port (so
// peers see it as the source), and the own host name resolves to it first. Three instances on
// 127.0.0.1, 127.0.0.2 and 127.0.0.3 then listen on the same ports side by side. Unset or empty: no
// bind address. A value that is no address fails the call that reads it with WSAEINVAL and one line
// of debugger output.
//
// A ScopedBindAddress puts the same setting on the calling thread for its life, before
// GH2_BIND_ADDR; a socket made under one keeps that address on every thread. Tests use it to run
// several instances in one process.
//
// GH2_CONNECT_TIMEOUT_MS: how long connect waits, in milliseconds on the injectable clock (default
// 10 s; a value that is no positive number gives the default and one line of debugger output).
#pragma once

#include <cstdint>
#include <string>

namespace plat {

constexpr const char* kBindAddressVariable = "GH2_BIND_ADDR";
constexpr const char* kConnectTimeoutVariable = "GH2_CONNECT_TIMEOUT_MS";
constexpr uint32_t kDefaultConnectTimeoutMs = 10000;

class ScopedBindAddress {
 public:
  explicit ScopedBindAddress(std::string address);
  ~ScopedBindAddress();
  ScopedBindAddress(const ScopedBindAddress&) = delete;
  ScopedBindAddress& operator=(const ScopedBindAddress&) = delete;
  const std::string& address() const { return address_; }

 private:
  std::string address_;
  const ScopedBindAddress* outer_;
};

uint32_t connect_timeout_ms();

}  // namespace plat
