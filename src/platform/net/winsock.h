// Sockets as Windows Sockets 2 offers them, on POSIX sockets: TCP and UDP over IPv4, blocking calls,
// overlapped receives and sends that signal an event at their end, and incoming connections
// signalled through an event. Name resolution is platform/net/resolve.h; the bind address of an
// instance platform/net/bind_address.h.
//
// Every call on a socket needs WSAStartup first (else WSANOTINITIALISED); the event calls do not. A
// failing call returns SOCKET_ERROR, INVALID_SOCKET or false and leaves its code for
// WSAGetLastError, which is the calling thread's last error (plat::GetLastError). Host errors
// become the codes Windows Sockets uses for them (ECONNRESET 10054, ECONNREFUSED 10061, EADDRINUSE
// 10048, ETIMEDOUT 10060, …).
//
// One thread of the layer waits on every socket (epoll) and carries out the operations that cannot
// end at once, in the order they were asked for on each socket: overlapped ones, and the blocking
// calls of other threads, which wait for it. So closesocket ends every operation on the socket at
// once (overlapped ones with WSA_OPERATION_ABORTED and their event signalled, blocking ones with
// WSAEINTR), and shutdown ends a waiting connect (WSAEINTR) and a waiting recv (0 bytes, the end of
// the stream). Sockets are never inherited by child processes, sends never raise SIGPIPE, and a TCP
// socket bound to a port of its own may bind it again at once after it was closed (SO_REUSEADDR; not
// on UDP, so a second UDP bind to one address and port fails with WSAEADDRINUSE).
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/net/winsock_types.h"

namespace plat {

// Starts the layer for a caller: 0, or WSAVERNOTSUPPORTED for versions below 1.1, WSAEFAULT for no
// data, WSASYSNOTREADY when the layer's thread cannot start. Versions 1.1 to 2.2 are served (higher
// ones as 2.2); every successful call counts and needs its WSACleanup.
int WSAStartup(uint16_t versionRequested, WSADATA* data);
// Ends one caller's use; the last one closes every socket still open and stops the layer's thread.
int WSACleanup();
int WSAGetLastError();
void WSASetLastError(int error);

// AF_INET only; SOCK_STREAM (protocol 0 or IPPROTO_TCP) or SOCK_DGRAM (0 or IPPROTO_UDP). Every
// socket may take overlapped operations; WSA_FLAG_OVERLAPPED is accepted.
SOCKET socket(int af, int type, int protocol);
SOCKET WSASocket(int af, int type, int protocol, std::nullptr_t protocolInfo, uint32_t group, uint32_t flags);
// name: a sockaddr_in. An address of INADDR_ANY takes the instance's bind address when one is set.
int bind(SOCKET s, const sockaddr* name, int nameLength);
int listen(SOCKET s, int backlog);
// Waits for an incoming connection, or fails at once with WSAEWOULDBLOCK when none waits and
// FD_ACCEPT is selected on the listener. The peer's address goes to `address` when given (*length
// at least 16).
SOCKET accept(SOCKET s, sockaddr* address, int* length);
SOCKET WSAAccept(SOCKET s, sockaddr* address, int* length, std::nullptr_t condition, uintptr_t callbackData);
// Waits until the connection is made, refused (WSAECONNREFUSED) or the connect time-out has passed
// (WSAETIMEDOUT). An unbound socket first binds to the instance's bind address when one is set.
int connect(SOCKET s, const sockaddr* name, int nameLength);
// Blocking: send returns once every byte is taken; recv once at least one byte came (0: the peer
// closed). Flags must be 0.
int send(SOCKET s, const char* buffer, int length, int flags);
int recv(SOCKET s, char* buffer, int length, int flags);
int shutdown(SOCKET s, int how);
// Ends every operation on the socket; once it returns, no event of the socket's operations is
// signalled any more, so they may be closed.
int closesocket(SOCKET s);

// Overlapped operations. With an overlapped block, each returns 0 when it ended at once (the count in
// *bytes; the event is left as it was), or SOCKET_ERROR with WSA_IO_PENDING when it goes on (the
// event is signalled at its end; WSAGetOverlappedResult gives its result), or SOCKET_ERROR with the
// error. Without one it blocks like recv and send. A receive ends with what one host read gives (0:
// the peer closed); a send ends once every byte is taken. Flags must be 0; *flags comes back 0.
int WSARecv(SOCKET s, WSABUF* buffers, uint32_t bufferCount, uint32_t* bytes, uint32_t* flags,
            WSAOVERLAPPED* overlapped, std::nullptr_t completionRoutine = nullptr);
int WSASend(SOCKET s, WSABUF* buffers, uint32_t bufferCount, uint32_t* bytes, uint32_t flags, WSAOVERLAPPED* overlapped,
            std::nullptr_t completionRoutine = nullptr);
// A datagram and its source (*fromLength at least 16). A datagram longer than the buffers ends the
// receive with WSAEMSGSIZE and the part that fitted.
int WSARecvFrom(SOCKET s, WSABUF* buffers, uint32_t bufferCount, uint32_t* bytes, uint32_t* flags, sockaddr* from,
                int* fromLength, WSAOVERLAPPED* overlapped, std::nullptr_t completionRoutine = nullptr);
// An unbound socket first binds to the instance's bind address when one is set.
int WSASendTo(SOCKET s, WSABUF* buffers, uint32_t bufferCount, uint32_t* bytes, uint32_t flags, const sockaddr* to,
              int toLength, WSAOVERLAPPED* overlapped, std::nullptr_t completionRoutine = nullptr);
// The result of an overlapped operation: true with the bytes moved, or false with its error
// (WSA_IO_INCOMPLETE while it goes on and `wait` is false). With `wait` it first waits for the
// end. The socket need not be open any more.
bool WSAGetOverlappedResult(SOCKET s, WSAOVERLAPPED* overlapped, uint32_t* bytes, bool wait, uint32_t* flags);

// Events: WSACreateEvent makes a manual-reset event, not signalled. Each call on a null event is
// false with WSA_INVALID_HANDLE.
WSAEVENT WSACreateEvent();
bool WSACloseEvent(WSAEVENT event);
bool WSASetEvent(WSAEVENT event);
bool WSAResetEvent(WSAEVENT event);
// Selects FD_ACCEPT (the one network event served; 0 ends the selection): the event is signalled when
// a connection waits, and again after each accept while another one waits. From then on accept on
// the socket no longer waits.
int WSAEventSelect(SOCKET s, WSAEVENT event, long networkEvents);
// Waits for any of 1..64 events: WSA_WAIT_EVENT_0 + the index of the first signalled one (an
// auto-reset event is taken), WSA_WAIT_TIMEOUT, or WSA_WAIT_FAILED with WSA_INVALID_PARAMETER (no
// events, more than 64, or waitAll, which is not served) or WSA_INVALID_HANDLE (a null event). The
// time-out runs on the injectable clock; alertable changes nothing.
uint32_t WSAWaitForMultipleEvents(uint32_t count, const WSAEVENT* events, bool waitAll, uint32_t timeoutMs,
                                  bool alertable);

}  // namespace plat
