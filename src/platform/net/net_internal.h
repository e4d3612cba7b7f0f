// Inside the socket layer: the socket records, the operations that wait on them, the table of
// handles, the layer's thread and the settings as the calls read them.
//
// Locks: the start-up lock, then the table's lock, then one socket's serving lock, then its lock; the
// table's lock is never held while a socket's is taken. Every host call on a socket's descriptor is
// made under the socket's lock, so the layer's thread, the callers and closesocket never meet on one
// descriptor.
#pragma once

#include <netinet/in.h>
#include <sys/uio.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/winsock_types.h"
#include "platform/sys/thread.h"

namespace plat::net {

// One operation on a socket that may have to wait.
struct Op {
  enum class Kind { kRecv, kSend, kRecvFrom, kSendTo, kAccept, kConnect };
  explicit Op(Kind k) : kind(k) {}

  Kind kind;
  std::vector<iovec> buffers;           // receive and send kinds: the caller's buffers
  size_t total = 0;                     // bytes in the buffers
  size_t moved = 0;                     // bytes received or sent so far
  ::sockaddr_in address{};              // kSendTo: the destination; kAccept: the peer
  sockaddr* from = nullptr;             // kRecvFrom: where the source goes (may be null)
  int* fromLength = nullptr;            //   and its length
  int acceptedFd = -1;                  // kAccept: the new connection
  WSAOVERLAPPED* overlapped = nullptr;  // set: the socket owns the operation once it is queued
  Event* wake = nullptr;                // a blocking call's event
  bool done = false;
  int error = 0;  // Windows Sockets code, 0 for success
};

struct Sock {
  // Held by the layer's thread while it serves the socket and signals the events of what ended
  // there, and taken by closesocket first: once that returns, no event of the socket is signalled
  // any more, so its owner may close them.
  std::mutex serving;
  std::mutex lock;
  int fd = -1;
  SOCKET handle = 0;
  int type = 0;                      // SOCK_STREAM or SOCK_DGRAM
  std::optional<std::string> scope;  // the bind address scope of the thread that made it
  bool bound = false;
  bool listening = false;
  bool readShut = false;
  bool writeShut = false;
  bool closed = false;
  std::deque<Op*> reads;           // receives and accepts, in the order asked
  std::deque<Op*> writes;          // a connect, then sends, in the order asked
  WSAEVENT acceptEvent = nullptr;  // FD_ACCEPT selected
  bool acceptRecorded = false;     // signalled and not yet answered by an accept
};

// Start-up (startup.cpp).
// True once WSAStartup ran and WSACleanup has not ended it; else false with WSANOTINITIALISED.
bool require_started();

// The table of handles (socket_table.cpp).
// Makes a socket of a host descriptor and watches it; INVALID_SOCKET (descriptor closed) when the
// layer is not running.
SOCKET add_socket(int fd, int type, bool bound);
std::shared_ptr<Sock> lookup_socket(SOCKET s);
// lookup_socket, with WSAENOTSOCK when there is none.
std::shared_ptr<Sock> find_socket(SOCKET s);
// Takes the socket out of the table (WSAENOTSOCK when there is none); its handle is not given again.
std::shared_ptr<Sock> take_socket(SOCKET s);
// Ends every operation of the socket and closes its descriptor (its lock not held).
void close_socket(Sock& s);
// Closes every socket in the table.
void close_all_sockets();

// The layer's thread (reactor.cpp).
bool reactor_start();
void reactor_stop();
bool reactor_watch(int fd, SOCKET handle);
void reactor_forget(int fd);

// Operations (operations.cpp).
// Tries an operation once (the socket's lock held); true when it ended, with op.error and op.moved.
bool attempt(Sock& s, Op& op);
// While one lives on a thread, the events of overlapped operations that end there are signalled
// only when it goes: the layer's thread first lets go of the socket, so a caller that wakes and
// goes on with the socket does not at once wait for its lock.
struct DeferredSignals {
  DeferredSignals();
  ~DeferredSignals();
  DeferredSignals(const DeferredSignals&) = delete;
  DeferredSignals& operator=(const DeferredSignals&) = delete;
  std::vector<Event*> events;
};
// Ends an operation taken out of its queue: fills an overlapped block and signals its event (and
// frees the operation), or wakes a blocking caller. The socket's lock held.
void finish(Op* op);
// Carries out what waits on the socket after the host reported `events` (epoll bits; lock held).
void serve(Sock& s, uint32_t events);
// Runs the operations of a queue from its front until one must wait (lock held).
void serve_queue(Sock& s, std::deque<Op*>& queue);
// Starts an operation: at once when nothing waits before it in its queue; else, or when it must
// wait, it is queued. True when it ended at once. The socket's lock not held.
bool start_operation(Sock& s, Op* op, std::deque<Op*> Sock::*queue);
// Waits for a queued blocking operation; false when the time-out passed first (it is then out of
// its queue and did not happen).
bool wait_operation(Sock& s, Op& op, uint32_t ms);
// Signals the accept event when a connection waits and none is signalled yet (lock held).
void signal_accept(Sock& s);
// The calling thread's event for blocking calls, not signalled.
Event* blocking_wake_event();

// Addresses (sockets.cpp).
// The IPv4 socket address at `name`; false with WSAEFAULT (null or too short) or WSAEAFNOSUPPORT.
bool read_address(const sockaddr* name, int length, ::sockaddr_in* out);
// Binds a socket that is not bound yet to the bind address with a free port, when one is set (lock
// held); false with the last error set.
bool bind_unbound(Sock& s);

// Errors (errors.cpp).
int wsa_error_from_errno(int err);
int wsa_error_from_resolver(int gaiError, int err);
// Sets the calling thread's last error; the value to return on failure is left to the caller.
void fail(int wsaError);

// Settings (bind_address.cpp).
// The bind address in force for a call on a socket made under `scope` (none: the calling thread's
// scope, else GH2_BIND_ADDR): true with the address (INADDR_ANY when none is set), or false with
// WSAEINVAL and one line of debugger output when the setting is no address.
bool bind_address(const std::optional<std::string>& scope, uint32_t* address);
// The calling thread's innermost ScopedBindAddress text, if any.
std::optional<std::string> current_scope();

}  // namespace plat::net
