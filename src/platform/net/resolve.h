// Address texts and name resolution, IPv4 only, as Windows Sockets offers them.
//
// Two back ends answer the look-ups: the host's resolver, and a table of names that tests install so
// that no look-up leaves the process (while one is installed the host's resolver is never asked).
// The own host name (gethostname) resolves first to the instance's bind address when one is set
// (platform/net/bind_address.h); without one, where the host maps its name to a 127.x address only,
// to its first interface address that is not a loopback one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/winsock_types.h"

namespace plat {

// Parses an address text as inet_addr does: one to four parts separated by dots, each decimal, octal
// (leading 0) or hexadecimal (leading 0x); the last part fills the bytes that remain ("127.1" is
// 127.0.0.1). The text may end in white space followed by anything. False for any other text.
// `address` in network order.
bool parse_ipv4(std::string_view text, uint32_t* address);
// The address of the text in network order, or INADDR_NONE.
uint32_t inet_addr(const char* text);
// Dotted text of the address, in a buffer of the calling thread overwritten by its next call.
char* inet_ntoa(in_addr address);

// The host's name; WSAEFAULT when it does not fit with its terminating zero.
int gethostname(char* name, int length);
// A name, or a dotted address (returned as it is). Null or empty: the own host name. Null with
// WSAHOST_NOT_FOUND for an unknown name. The entry belongs to the calling thread (winsock_types.h).
hostent* gethostbyname(const char* name);
// The name of an IPv4 address (`length` 4, `type` AF_INET), with that address as the only one of the
// entry; null with WSAHOST_NOT_FOUND when no name is known for it.
hostent* gethostbyaddr(const char* address, int length, int type);

// A name and its addresses (dotted texts) for the table.
struct HostEntry {
  std::string name;
  std::vector<std::string> addresses;
};
// Installs the table (names without regard to case; an address maps back to the first name that
// lists it). False, and nothing installed, when an address text does not parse.
bool install_host_table(const std::vector<HostEntry>& entries);
// Back to the host's resolver.
void remove_host_table();

}  // namespace plat
