/*
 * Checks how plat turns address text and host names into IPv4 addresses and back. AddressText
 * exercises the conversions without starting the layer, while the Resolve tests start it, install
 * a host table and compare the answers as dotted text. Those tests turn a hostent into strings
 * before the next lookup, since the classic calls may reuse the storage behind the pointer they
 * return.
 */
#include "platform/net/resolve.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host_sockets.h"
#include "net_fixture.h"
#include "platform/net/winsock.h"

namespace resolve_test {

namespace {

using nettest::loopback;

// With fewer than four parts the last one fills the bytes that remain: 1.2.65535 is 0x0102FFFF,
// and 65536 no longer fits in its 16 bits. A leading 0x means hex and a leading 0 octal, so 08
// fails because 8 is no octal digit. Text after a space is ignored, but a space in front is
// refused.
TEST(AddressText, ParsesAsInetAddrDoes) {
  struct Case {
    const char* text;
    uint32_t host;  // host order; 0xFFFFFFFF: INADDR_NONE
  } cases[] = {
      {"127.0.0.1", 0x7F000001},
      {"127.1", 0x7F000001},
      {"0x7f.1", 0x7F000001},
      {"0177.0.0.01", 0x7F000001},
      {"1.2.3.4 rest", 0x01020304},
      {"1.16777215", 0x01FFFFFF},
      {"1.2.65535", 0x0102FFFF},
      {"16909060", 0x01020304},
      {"0", 0},
      {"", 0xFFFFFFFF},
      {" 1.2.3.4", 0xFFFFFFFF},
      {"1.2.3.4.", 0xFFFFFFFF},
      {"1.2.3.4.5", 0xFFFFFFFF},
      {"1.2.3.256", 0xFFFFFFFF},
      {"1.16777216", 0xFFFFFFFF},
      {"1.2.65536", 0xFFFFFFFF},
      {"4294967296", 0xFFFFFFFF},
      {"08.1.1.1", 0xFFFFFFFF},
      {"1..2", 0xFFFFFFFF},
      {"1.2.3.4x", 0xFFFFFFFF},
      {"host.example", 0xFFFFFFFF},
      {"256.1.1.1", 0xFFFFFFFF},
  };
  // The table is in host order, so ntohl makes the comparison hold on any byte order; INADDR_NONE
  // reads the same both ways.
  for (const Case& c : cases) EXPECT_EQ(plat::ntohl(plat::inet_addr(c.text)), c.host) << '"' << c.text << '"';
  EXPECT_EQ(plat::inet_addr(nullptr), plat::INADDR_NONE);

  plat::in_addr a{plat::htonl(0xC0A80A01)};
  EXPECT_STREQ(plat::inet_ntoa(a), "192.168.10.1");
  // The longest dotted text there is: 15 characters and the closing zero.
  a.s_addr = plat::htonl(0xFFFFFFFF);
  EXPECT_STREQ(plat::inet_ntoa(a), "255.255.255.255");
}

class Resolve : public nettest::NetTest {
 protected:
  // A failed lookup gives an empty list, so the comparison fails instead of reading through null.
  static std::vector<std::string> addresses_of(const plat::hostent* h) {
    std::vector<std::string> out;
    for (char** a = h ? h->h_addr_list : nullptr; a && *a; ++a) {
      plat::in_addr in;
      // The entries are char pointers to four bytes in network order, and memcpy needs no
      // alignment from them.
      std::memcpy(&in, *a, 4);
      out.push_back(plat::inet_ntoa(in));
    }
    return out;
  }
  static std::string own_name() {
    char name[256] = {};
    EXPECT_EQ(plat::gethostname(name, sizeof(name)), 0);
    return name;
  }
};

TEST_F(Resolve, AnswersFromTheTableOnly) {
  ASSERT_TRUE(plat::install_host_table(
      {{"Auth.Server", {loopback(9), loopback(10)}}, {"game", {loopback(11)}}, {"no.addresses", {}}}));
  // The entry was installed as Auth.Server, so names have to match without regard to case.
  const plat::hostent* h = plat::gethostbyname("auth.server");
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->h_addrtype, plat::AF_INET);
  EXPECT_EQ(h->h_length, 4);
  EXPECT_EQ(h->h_aliases[0], nullptr);
  EXPECT_EQ(addresses_of(h), (std::vector<std::string>{loopback(9), loopback(10)}));

  EXPECT_EQ(plat::gethostbyname("localhost"), nullptr);  // known to the host, not to the table
  EXPECT_EQ(plat::WSAGetLastError(), plat::WSAHOST_NOT_FOUND);
  EXPECT_EQ(plat::gethostbyname("unknown.example"), nullptr);
  EXPECT_EQ(plat::WSAGetLastError(), plat::WSAHOST_NOT_FOUND);
  // Callers take the first address without looking, so a name without one gives no entry.
  EXPECT_EQ(plat::gethostbyname("no.addresses"), nullptr);
  // WSANO_DATA tells a known name without addresses from an unknown one, which gives
  // WSAHOST_NOT_FOUND.
  EXPECT_EQ(plat::WSAGetLastError(), plat::WSANO_DATA);
  // A dotted address is its own answer.
  EXPECT_EQ(addresses_of(plat::gethostbyname(loopback(12).c_str())), std::vector<std::string>{loopback(12)});

  const uint32_t game = plat::inet_addr(loopback(11).c_str());
  h = plat::gethostbyaddr(reinterpret_cast<const char*>(&game), 4, plat::AF_INET);
  ASSERT_NE(h, nullptr);
  EXPECT_STREQ(h->h_name, "game");
  EXPECT_EQ(addresses_of(h), std::vector<std::string>{loopback(11)});
  // No name for the address: the caller then uses the address as it parsed it.
  const uint32_t nameless = plat::inet_addr(loopback(77).c_str());
  EXPECT_EQ(plat::gethostbyaddr(reinterpret_cast<const char*>(&nameless), 4, plat::AF_INET), nullptr);
  EXPECT_EQ(plat::WSAGetLastError(), plat::WSAHOST_NOT_FOUND);
  // The same nameless address now gives a different error, so the family is judged before the
  // address is looked up.
  EXPECT_EQ(plat::gethostbyaddr(reinterpret_cast<const char*>(&nameless), 4, 23), nullptr);
  EXPECT_EQ(plat::WSAGetLastError(), plat::WSAEAFNOSUPPORT);

  // 256 does not fit in a byte, and one such address refuses the whole table.
  EXPECT_FALSE(plat::install_host_table({{"bad", {"1.2.3.256"}}}));
  EXPECT_NE(plat::gethostbyname("game"), nullptr);  // the table before stays
}

TEST_F(Resolve, OwnNameGivesAnInterfaceAddressOverLoopback) {
  // With an empty table the host's own name cannot be answered from an entry, so the answer must
  // come from the host.
  ASSERT_TRUE(plat::install_host_table({}));
  const std::vector<std::string> interfaces = nettest::interface_addresses();
  const std::vector<std::string> own = addresses_of(plat::gethostbyname(own_name().c_str()));
  ASSERT_FALSE(own.empty());
  if (interfaces.empty())
    EXPECT_EQ(own.front().rfind("127.", 0), 0u) << own.front();
  else
    EXPECT_EQ(own.front(), interfaces.front());
  EXPECT_EQ(addresses_of(plat::gethostbyname(nullptr)), own);
  EXPECT_EQ(addresses_of(plat::gethostbyname("")), own);
}

TEST_F(Resolve, HostNameMustFitWithItsZero) {
  const std::string name = own_name();
  std::vector<char> exact(name.size() + 1);
  EXPECT_EQ(plat::gethostname(exact.data(), static_cast<int>(exact.size())), 0);
  // A buffer without room for the zero is refused, not filled with a cut name: for a name of 4
  // characters, 5 bytes succeed and 4 fail.
  EXPECT_EQ(plat::gethostname(exact.data(), static_cast<int>(name.size())), plat::SOCKET_ERROR);
  EXPECT_EQ(plat::WSAGetLastError(), plat::WSAEFAULT);
}

}  // namespace
}  // namespace resolve_test
