/*
 * Carries Windows Sockets error codes over the thread's ordinary last error and turns host error
 * numbers into them. Socket calls hand errno, or a resolver result, to one of the two translators,
 * then store the outcome with fail. Both translators map 0 to 0 and only return a code, so nothing
 * is recorded until the caller stores it.
 */
#include <netdb.h>

#include <cerrno>

#include "platform/net/net_internal.h"
#include "platform/net/winsock.h"
#include "platform/sys/last_error.h"

namespace plat {

// Shares one value with GetLastError: a later call that sets the last error replaces it, so read
// it straight after the failure.
int WSAGetLastError() { return static_cast<int>(GetLastError()); }
void WSASetLastError(int error) { SetLastError(static_cast<uint32_t>(error)); }

namespace net {

void fail(int wsaError) { WSASetLastError(wsaError); }

// Several host codes can share one result, such as EMFILE and ENFILE, so the original errno cannot
// be recovered from it.
int wsa_error_from_errno(int err) {
  switch (err) {
    case 0: return 0;
    case EINTR: return WSAEINTR;
    case EBADF:
    case ENOTSOCK: return WSAENOTSOCK;
    case EACCES:
    case EPERM: return WSAEACCES;
    case EFAULT: return WSAEFAULT;
    case EINVAL: return WSAEINVAL;
    case EMFILE:
    case ENFILE: return WSAEMFILE;
    case EAGAIN: return WSAEWOULDBLOCK;
    case EINPROGRESS: return WSAEINPROGRESS;
    case EALREADY: return WSAEALREADY;
    case EDESTADDRREQ: return WSAEDESTADDRREQ;
    case EMSGSIZE: return WSAEMSGSIZE;
    case EPROTOTYPE: return WSAEPROTOTYPE;
    case ENOPROTOOPT: return WSAENOPROTOOPT;
    case EPROTONOSUPPORT: return WSAEPROTONOSUPPORT;
    case ESOCKTNOSUPPORT: return WSAESOCKTNOSUPPORT;
    case EOPNOTSUPP: return WSAEOPNOTSUPP;
    case EAFNOSUPPORT: return WSAEAFNOSUPPORT;
    case EADDRINUSE: return WSAEADDRINUSE;
    case EADDRNOTAVAIL: return WSAEADDRNOTAVAIL;
    case ENETDOWN: return WSAENETDOWN;
    case ENETUNREACH: return WSAENETUNREACH;
    case ENETRESET: return WSAENETRESET;
    case ECONNABORTED: return WSAECONNABORTED;
    // A send on a connection the peer has ended: Windows Sockets reports the reset.
    case EPIPE:
    case ECONNRESET: return WSAECONNRESET;
    case ENOMEM:
    case ENOBUFS: return WSAENOBUFS;
    case EISCONN: return WSAEISCONN;
    case ENOTCONN: return WSAENOTCONN;
    case ESHUTDOWN: return WSAESHUTDOWN;
    case ETIMEDOUT: return WSAETIMEDOUT;
    case ECONNREFUSED: return WSAECONNREFUSED;
    case ELOOP: return WSAELOOP;
    case ENAMETOOLONG: return WSAENAMETOOLONG;
    case EHOSTDOWN: return WSAEHOSTDOWN;
    case EHOSTUNREACH: return WSAEHOSTUNREACH;
    // An unlisted errno still gives a nonzero code, so it cannot pass for success.
    default: return WSASYSCALLFAILURE;
  }
}

// err counts only for EAI_SYSTEM, where the resolver leaves its reason in errno: EAI_SYSTEM with
// ETIMEDOUT gives WSAETIMEDOUT. Pass errno as it stood right after the resolver call.
int wsa_error_from_resolver(int gaiError, int err) {
  switch (gaiError) {
    case 0: return 0;
    case EAI_NONAME: return WSAHOST_NOT_FOUND;
    case EAI_AGAIN: return WSATRY_AGAIN;
    case EAI_NODATA:
    case EAI_ADDRFAMILY: return WSANO_DATA;
    case EAI_MEMORY: return WSAENOBUFS;
    case EAI_SYSTEM: return wsa_error_from_errno(err);
    default: return WSANO_RECOVERY;
  }
}

}  // namespace net
}  // namespace plat
