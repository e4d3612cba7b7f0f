// The types, constants and error codes of the socket layer, with the values Windows Sockets gives
// them: IPv4 addresses and socket addresses (16 bytes, port and address in network order), the
// host entry of name resolution, buffer descriptors, overlapped blocks and start-up data.
//
// The host's socket headers define some of these names as macros (AF_INET, SOCK_STREAM, htons, …);
// they are set aside while the names are declared here, so this header may come before or after
// them. In a file that includes both, those names stand for the host's macros, so they are written
// there without plat::. The values agree, except SOMAXCONN: listen() takes any backlog and the host
// clamps it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/sys/thread.h"

#pragma push_macro("AF_INET")
#pragma push_macro("SOCK_STREAM")
#pragma push_macro("SOCK_DGRAM")
#pragma push_macro("IPPROTO_TCP")
#pragma push_macro("IPPROTO_UDP")
#pragma push_macro("INADDR_ANY")
#pragma push_macro("INADDR_NONE")
#pragma push_macro("SOMAXCONN")
#pragma push_macro("htons")
#pragma push_macro("ntohs")
#pragma push_macro("htonl")
#pragma push_macro("ntohl")
#undef AF_INET
#undef SOCK_STREAM
#undef SOCK_DGRAM
#undef IPPROTO_TCP
#undef IPPROTO_UDP
#undef INADDR_ANY
#undef INADDR_NONE
#undef SOMAXCONN
#undef htons
#undef ntohs
#undef htonl
#undef ntohl

namespace plat {

// A socket handle: never 0 and never INVALID_SOCKET, and not given out again while the process runs.
using SOCKET = uintptr_t;
constexpr SOCKET INVALID_SOCKET = ~SOCKET{0};
constexpr int SOCKET_ERROR = -1;

constexpr int AF_INET = 2;
constexpr int SOCK_STREAM = 1;
constexpr int SOCK_DGRAM = 2;
constexpr int IPPROTO_TCP = 6;
constexpr int IPPROTO_UDP = 17;
constexpr int SOMAXCONN = 0x7FFFFFFF;
constexpr uint32_t INADDR_ANY = 0;
constexpr uint32_t INADDR_NONE = 0xFFFFFFFFu;
constexpr uint32_t WSA_FLAG_OVERLAPPED = 0x01;

// shutdown()
constexpr int SD_RECEIVE = 0;
constexpr int SD_SEND = 1;
constexpr int SD_BOTH = 2;

// WSAEventSelect(): the layer signals incoming connections only.
constexpr long FD_ACCEPT = 0x08;

constexpr uint16_t MAKEWORD(uint8_t low, uint8_t high) { return static_cast<uint16_t>(low | (high << 8)); }

constexpr uint16_t htons(uint16_t v) { return static_cast<uint16_t>((v >> 8) | (v << 8)); }
constexpr uint16_t ntohs(uint16_t v) { return htons(v); }
constexpr uint32_t htonl(uint32_t v) { return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24); }
constexpr uint32_t ntohl(uint32_t v) { return htonl(v); }

// Windows Sockets error codes that the layer sets (WSAGetLastError).
enum : int {
  WSA_INVALID_HANDLE = 6,
  WSA_INVALID_PARAMETER = 87,
  WSA_OPERATION_ABORTED = 995,  // an overlapped operation ended by closesocket
  WSA_IO_INCOMPLETE = 996,      // WSAGetOverlappedResult without waiting on a running operation
  WSA_IO_PENDING = 997,         // an overlapped operation goes on; its event is signalled at its end
  WSAEINTR = 10004,             // a blocking call ended by another thread's closesocket or shutdown
  WSAEACCES = 10013,
  WSAEFAULT = 10014,
  WSAEINVAL = 10022,
  WSAEMFILE = 10024,
  WSAEWOULDBLOCK = 10035,
  WSAEINPROGRESS = 10036,
  WSAEALREADY = 10037,
  WSAENOTSOCK = 10038,
  WSAEDESTADDRREQ = 10039,
  WSAEMSGSIZE = 10040,
  WSAEPROTOTYPE = 10041,
  WSAENOPROTOOPT = 10042,
  WSAEPROTONOSUPPORT = 10043,
  WSAESOCKTNOSUPPORT = 10044,
  WSAEOPNOTSUPP = 10045,
  WSAEAFNOSUPPORT = 10047,
  WSAEADDRINUSE = 10048,
  WSAEADDRNOTAVAIL = 10049,
  WSAENETDOWN = 10050,
  WSAENETUNREACH = 10051,
  WSAENETRESET = 10052,
  WSAECONNABORTED = 10053,
  WSAECONNRESET = 10054,
  WSAENOBUFS = 10055,
  WSAEISCONN = 10056,
  WSAENOTCONN = 10057,
  WSAESHUTDOWN = 10058,
  WSAETIMEDOUT = 10060,
  WSAECONNREFUSED = 10061,
  WSAELOOP = 10062,
  WSAENAMETOOLONG = 10063,
  WSAEHOSTDOWN = 10064,
  WSAEHOSTUNREACH = 10065,
  WSASYSNOTREADY = 10091,
  WSAVERNOTSUPPORTED = 10092,
  WSANOTINITIALISED = 10093,
  WSASYSCALLFAILURE = 10107,
  WSAHOST_NOT_FOUND = 11001,
  WSATRY_AGAIN = 11002,
  WSANO_RECOVERY = 11003,
  WSANO_DATA = 11004,
};

struct in_addr {
  uint32_t s_addr;  // network order
};

struct sockaddr {
  uint16_t sa_family;
  char sa_data[14];
};

struct sockaddr_in {
  int16_t sin_family;
  uint16_t sin_port;  // network order
  in_addr sin_addr;
  char sin_zero[8];
};
static_assert(sizeof(sockaddr_in) == 16);
static_assert(offsetof(sockaddr_in, sin_port) == 2);
static_assert(offsetof(sockaddr_in, sin_addr) == 4);
static_assert(sizeof(sockaddr) == sizeof(sockaddr_in));

// A resolved host: its name, no aliases, and its IPv4 addresses (each 4 bytes in network order) in a
// list that ends with a null pointer. Each thread has one such entry, overwritten by its next lookup.
struct hostent {
  char* h_name;
  char** h_aliases;
  int16_t h_addrtype;
  int16_t h_length;
  char** h_addr_list;
};

struct WSADATA {
  uint16_t wVersion;
  uint16_t wHighVersion;
  char szDescription[257];
  char szSystemStatus[129];
  uint16_t iMaxSockets;
  uint16_t iMaxUdpDg;
  char* lpVendorInfo;
};

struct WSABUF {
  uint32_t len;
  char* buf;
};

// An event of the platform layer: WSACreateEvent makes a manual-reset one, and the auto-reset
// events of plat::event_create serve as well.
using WSAEVENT = Event*;
constexpr WSAEVENT WSA_INVALID_EVENT = nullptr;

// The block of one overlapped operation. Internal holds the operation's result while the layer owns
// it (WSA_IO_PENDING until it ends, then 0 or the error code), InternalHigh the bytes moved. The
// caller zeroes it before each use, keeping hEvent, and leaves it, with the buffers it names, alone
// until the operation has ended.
struct WSAOVERLAPPED {
  uintptr_t Internal;
  uintptr_t InternalHigh;
  uint32_t Offset;
  uint32_t OffsetHigh;
  WSAEVENT hEvent;
};

constexpr uint32_t WSA_WAIT_EVENT_0 = WAIT_OBJECT_0;
constexpr uint32_t WSA_WAIT_TIMEOUT = WAIT_TIMEOUT;
constexpr uint32_t WSA_WAIT_FAILED = WAIT_FAILED;
constexpr uint32_t WSA_INFINITE = INFINITE;
constexpr uint32_t WSA_MAXIMUM_WAIT_EVENTS = 64;

}  // namespace plat

#pragma pop_macro("AF_INET")
#pragma pop_macro("SOCK_STREAM")
#pragma pop_macro("SOCK_DGRAM")
#pragma pop_macro("IPPROTO_TCP")
#pragma pop_macro("IPPROTO_UDP")
#pragma pop_macro("INADDR_ANY")
#pragma pop_macro("INADDR_NONE")
#pragma pop_macro("SOMAXCONN")
#pragma pop_macro("htons")
#pragma pop_macro("ntohs")
#pragma pop_macro("htonl")
#pragma pop_macro("ntohl")
