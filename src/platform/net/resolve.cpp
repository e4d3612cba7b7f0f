// Name resolution through the host's resolver or the installed table, and the own host name.
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <mutex>
#include <optional>
#include <utility>

#include "platform/net/net_internal.h"
#include "platform/net/resolve.h"
#include "platform/net/winsock.h"

namespace plat {
namespace {

struct TableEntry {
  std::string name;
  // In network byte order, as parse_ipv4 yields them and hostent needs them.
  std::vector<uint32_t> addresses;
};

struct HostTable {
  std::mutex lock;
  // An installed table without entries differs from none: it still answers, and finds nothing.
  std::optional<std::vector<TableEntry>> entries;  // none: the host's resolver answers
};

HostTable& host_table() {
  static auto* t = new HostTable;  // never destroyed, like the rest of the layer's state
  return *t;
}

// The calling thread's host entry and the storage it points into.
struct HostBuffer {
  std::string name;
  std::vector<uint32_t> addresses;
  std::vector<char*> addressList;
  // Holds just the terminating null, so callers walking the aliases find none.
  char* aliases[1] = {nullptr};
  hostent entry{};
};

// The result points into storage of the calling thread and holds until that thread's next
// successful host lookup, which overwrites it. Callers must not free it, and must copy what they
// want to keep.
hostent* fill_entry(std::string name, std::vector<uint32_t> addresses) {
  thread_local HostBuffer b;
  b.name = std::move(name);
  b.addresses = std::move(addresses);
  b.addressList.clear();
  // Points at the elements of b.addresses, so the list is rebuilt after that vector is replaced
  // and the vector must not change afterwards.
  for (uint32_t& a : b.addresses) b.addressList.push_back(reinterpret_cast<char*>(&a));
  b.addressList.push_back(nullptr);
  b.entry.h_name = b.name.data();
  b.entry.h_aliases = b.aliases;
  b.entry.h_addrtype = AF_INET;
  b.entry.h_length = 4;
  b.entry.h_addr_list = b.addressList.data();
  return &b.entry;
}

// Folds ASCII letters only, whatever the locale. The size check comes first because std::equal
// reads as many characters from b as a has.
bool same_name(std::string_view a, std::string_view b) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

std::string host_name() {
  char name[HOST_NAME_MAX + 1] = {};
  // The last byte is kept out of the call and stays zero, so the name is terminated even if the
  // host cuts it short.
  if (::gethostname(name, sizeof(name) - 1) < 0) return {};
  return name;
}

bool is_loopback(uint32_t address) { return (ntohl(address) >> 24) == 127; }

// The first IPv4 address of an interface that is up and not a loopback one; none: INADDR_ANY.
uint32_t first_interface_address() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) < 0) return INADDR_ANY;
  uint32_t found = INADDR_ANY;
  for (ifaddrs* i = list; i && found == INADDR_ANY; i = i->ifa_next) {
    // An interface without an address has a null ifa_addr, so that is tested before the family.
    if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET) continue;
    if (!(i->ifa_flags & IFF_UP) || (i->ifa_flags & IFF_LOOPBACK)) continue;
    found = reinterpret_cast<const ::sockaddr_in*>(i->ifa_addr)->sin_addr.s_addr;
  }
  freeifaddrs(list);
  return found;
}

// The host's resolver: 0 with the name's addresses in order, or the error code.
int system_addresses(const std::string& name, std::vector<uint32_t>* out) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  // One socket type keeps the resolver from listing each address once per type.
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* list = nullptr;
  const int rc = getaddrinfo(name.c_str(), nullptr, &hints, &list);
  if (rc != 0) return net::wsa_error_from_resolver(rc, errno);
  for (addrinfo* i = list; i; i = i->ai_next) {
    const uint32_t a = reinterpret_cast<const ::sockaddr_in*>(i->ai_addr)->sin_addr.s_addr;
    // Drops repeats but keeps the resolver's order, which matters to callers that use the first
    // address.
    if (std::find(out->begin(), out->end(), a) == out->end()) out->push_back(a);
  }
  freeaddrinfo(list);
  return 0;
}

int system_name(uint32_t address, std::string* out) {
  ::sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = address;
  char name[NI_MAXHOST] = {};
  const int rc =
      getnameinfo(reinterpret_cast<const ::sockaddr*>(&a), sizeof(a), name, sizeof(name), nullptr, 0, NI_NAMEREQD);
  if (rc != 0) return net::wsa_error_from_resolver(rc, errno);
  *out = name;
  return 0;
}

// The addresses of a name from the table or the host's resolver: 0, or the error code. The own
// host name gets an interface address where the answer has loopback addresses only, or none.
int lookup_addresses(const std::string& name, bool own, std::vector<uint32_t>* out) {
  {
    HostTable& t = host_table();
    // Held only while the table is consulted; the block ends before the host's resolver runs,
    // which can take long.
    std::lock_guard<std::mutex> lock(t.lock);
    if (t.entries) {
      for (const TableEntry& e : *t.entries)
        if (same_name(e.name, name)) {
          *out = e.addresses;
          return 0;
        }
      if (!own) return WSAHOST_NOT_FOUND;
      const uint32_t a = first_interface_address();
      out->push_back(a != INADDR_ANY ? a : htonl(0x7F000001u));
      return 0;
    }
  }
  const int error = system_addresses(name, out);
  if (!own) return error;
  const bool loopbackOnly = std::all_of(out->begin(), out->end(), is_loopback);
  const uint32_t a = loopbackOnly ? first_interface_address() : INADDR_ANY;
  if (a != INADDR_ANY) *out = {a};
  // The resolver's error no longer counts once an interface address has filled the list.
  return out->empty() ? (error ? error : WSAHOST_NOT_FOUND) : 0;
}

}  // namespace

int gethostname(char* name, int length) {
  if (!net::require_started()) return SOCKET_ERROR;
  const std::string host = host_name();
  // The terminating zero needs room too: a name of 8 characters takes a length of 9. Nothing is
  // written when it does not fit.
  if (!name || length <= 0 || host.size() + 1 > static_cast<size_t>(length)) {
    net::fail(WSAEFAULT);
    return SOCKET_ERROR;
  }
  std::memcpy(name, host.c_str(), host.size() + 1);
  return 0;
}

hostent* gethostbyname(const char* name) {
  if (!net::require_started()) return nullptr;
  const std::string own = host_name();
  // A null or empty name asks for the own host.
  const std::string wanted = name && *name ? name : own;
  uint32_t parsed;
  // An address text is answered without the table or the resolver, in the inet_addr forms too:
  // "10.1" gives 10.0.0.1.
  if (parse_ipv4(wanted, &parsed)) return fill_entry(wanted, {parsed});
  const bool isOwn = same_name(wanted, own);
  std::vector<uint32_t> addresses;
  if (isOwn) {
    uint32_t bound;
    // A bad setting has already set the last error here, so the call just returns.
    if (!net::bind_address(std::nullopt, &bound)) return nullptr;
    if (bound != INADDR_ANY) addresses.push_back(bound);
  }
  std::vector<uint32_t> found;
  const int error = lookup_addresses(wanted, isOwn, &found);
  // A bind address is answer enough: the own name then resolves even if the lookup failed.
  if (error && addresses.empty()) {
    net::fail(error);
    return nullptr;
  }
  for (uint32_t a : found)
    if (std::find(addresses.begin(), addresses.end(), a) == addresses.end()) addresses.push_back(a);
  // Callers take the first address without looking: a name without any is not found.
  if (addresses.empty()) {
    net::fail(WSANO_DATA);
    return nullptr;
  }
  return fill_entry(wanted, std::move(addresses));
}

hostent* gethostbyaddr(const char* address, int length, int type) {
  if (!net::require_started()) return nullptr;
  if (!address || length < 4) {
    net::fail(WSAEFAULT);
    return nullptr;
  }
  if (type != AF_INET) {
    net::fail(WSAEAFNOSUPPORT);
    return nullptr;
  }
  uint32_t a;
  // Copied because a char pointer need not be aligned for a uint32_t; bytes past the fourth are
  // ignored.
  std::memcpy(&a, address, sizeof(a));
  std::string name;
  // Stands when a table is installed but lists no such address; the host's resolver is not asked
  // then.
  int error = WSAHOST_NOT_FOUND;
  bool tableAnswered = false;
  {
    HostTable& t = host_table();
    std::lock_guard<std::mutex> lock(t.lock);
    if (t.entries) {
      tableAnswered = true;
      for (const TableEntry& e : *t.entries)
        if (std::find(e.addresses.begin(), e.addresses.end(), a) != e.addresses.end()) {
          name = e.name;
          error = 0;
          break;
        }
    }
  }
  if (!tableAnswered) error = system_name(a, &name);
  if (error) {
    net::fail(error);
    return nullptr;
  }
  return fill_entry(std::move(name), {a});
}

bool install_host_table(const std::vector<HostEntry>& entries) {
  // Built in full before the lock is taken, so one bad address text returns false and leaves the
  // table in force unchanged.
  std::vector<TableEntry> table;
  for (const HostEntry& e : entries) {
    TableEntry t{e.name, {}};
    for (const std::string& text : e.addresses) {
      uint32_t a;
      if (!parse_ipv4(text, &a)) return false;
      t.addresses.push_back(a);
    }
    table.push_back(std::move(t));
  }
  HostTable& t = host_table();
  std::lock_guard<std::mutex> lock(t.lock);
  t.entries = std::move(table);
  return true;
}

void remove_host_table() {
  HostTable& t = host_table();
  std::lock_guard<std::mutex> lock(t.lock);
  t.entries.reset();
}

}  // namespace plat
