// CSocketComm's error reports and the texts of the Windows Sockets error codes.
#include <cstdio>
#include <iterator>

#include "net/socketcomm.h"

namespace {

// Turns error codes into text and carries out what an error means for the connection before the
// game hears of it. ReportError is the common way out for failed sends, receives and frames: it
// first closes the peer concerned, or the peers and then the threads, and only then looks up the
// text and calls the error callback. The lookup runs through a constant table and touches no
// object state, so it needs no lock. The record's atomic closeBegun flag, which the receive side
// also reads, keeps two threads from both closing and reporting the same connection.
struct ErrorRow {
  // GetErrorText compares this for equality and takes the first hit, so a second row with the same
  // code would never be found; the order of the rows is otherwise free.
  int code;
  // Put after the description in the finished text, except for 997, where it leads.
  const char* name;
  // Carries its own full stop, because GetErrorText adds only blanks, the name and, for 997, a
  // colon.
  const char* description;
};

// The platform's English description of each code, as its system message table has it.
constexpr ErrorRow kErrorRows[] = {
    {997, "ERROR_IO_PENDING", "Overlapped I/O operation is in progress."},
    {10004, "WSAEINTR", "A blocking operation was interrupted by a call to WSACancelBlockingCall."},
    {10009, "WSAEBADF", "The file handle supplied is not valid."},
    {10013, "WSAEACCES", "An attempt was made to access a socket in a way forbidden by its access permissions."},
    {10014, "WSAEFAULT",
     "The system detected an invalid pointer address in attempting to use a pointer argument in a call."},
    {10022, "WSAEINVAL", "An invalid argument was supplied."},
    {10024, "WSAEMFILE", "Too many open sockets."},
    {10035, "WSAEWOULDBLOCK", "A non-blocking socket operation could not be completed immediately."},
    {10036, "WSAEINPROGRESS", "A blocking operation is currently executing."},
    {10037, "WSAEALREADY",
     "An operation was attempted on a non-blocking socket that already had an operation in progress."},
    {10038, "WSAENOTSOCK", "An operation was attempted on something that is not a socket."},
    {10039, "WSAEDESTADDRREQ", "A required address was omitted from an operation on a socket."},
    {10040, "WSAEMSGSIZE",
     "A message sent on a datagram socket was larger than the internal message buffer or some other network "
     "limit, or the buffer used to receive a datagram into was smaller than the datagram itself."},
    {10041, "WSAEPROTOTYPE",
     "A protocol was specified in the socket function call that does not support the semantics of the socket "
     "type requested."},
    {10042, "WSAENOPROTOOPT",
     "An unknown, invalid, or unsupported option or level was specified in a getsockopt or setsockopt call."},
    {10043, "WSAEPROTONOSUPPORT",
     "The requested protocol has not been configured into the system, or no implementation for it exists."},
    {10044, "WSAESOCKTNOSUPPORT", "The support for the specified socket type does not exist in this address family."},
    {10045, "WSAEOPNOTSUPP", "The attempted operation is not supported for the type of object referenced."},
    {10046, "WSAEPFNOSUPPORT",
     "The protocol family has not been configured into the system or no implementation for it exists."},
    {10047, "WSAEAFNOSUPPORT", "An address incompatible with the requested protocol was used."},
    {10048, "WSAEADDRINUSE",
     "Only one usage of each socket address (protocol/network address/port) is normally permitted."},
    {10049, "WSAEADDRNOTAVAIL", "The requested address is not valid in its context."},
    {10050, "WSAENETDOWN", "A socket operation encountered a dead network."},
    {10051, "WSAENETUNREACH", "A socket operation was attempted to an unreachable network."},
    {10052, "WSAENETRESET",
     "The connection has been broken due to keep-alive activity detecting a failure while the operation was in "
     "progress."},
    {10053, "WSAECONNABORTED", "An established connection was aborted by the software in your host machine."},
    {10054, "WSAECONNRESET", "An existing connection was forcibly closed by the remote host."},
    {10055, "WSAENOBUFS",
     "An operation on a socket could not be performed because the system lacked sufficient buffer space or "
     "because a queue was full."},
    {10056, "WSAEISCONN", "A connect request was made on an already connected socket."},
    {10057, "WSAENOTCONN",
     "A request to send or receive data was disallowed because the socket is not connected and (when sending on "
     "a datagram socket using a sendto call) no address was supplied."},
    {10058, "WSAESHUTDOWN",
     "A request to send or receive data was disallowed because the socket had already been shut down in that "
     "direction with a previous shutdown call."},
    {10059, "WSAETOOMANYREFS", "Too many references to some kernel object."},
    {10060, "WSAETIMEDOUT",
     "A connection attempt failed because the connected party did not properly respond after a period of time, "
     "or established connection failed because connected host has failed to respond."},
    {10061, "WSAECONNREFUSED", "No connection could be made because the target machine actively refused it."},
    {10062, "WSAELOOP", "Cannot translate name."},
    {10063, "WSAENAMETOOLONG", "Name component or name was too long."},
    {10064, "WSAEHOSTDOWN", "A socket operation failed because the destination host was down."},
    {10065, "WSAEHOSTUNREACH", "A socket operation was attempted to an unreachable host."},
    {10066, "WSAENOTEMPTY", "Cannot remove a directory that is not empty."},
    {10067, "WSAEPROCLIM",
     "A Windows Sockets implementation may have a limit on the number of applications that may use it "
     "simultaneously."},
    {10068, "WSAEUSERS", "Ran out of quota."},
    {10069, "WSAEDQUOT", "Ran out of disk quota."},
    {10070, "WSAESTALE", "File handle reference is no longer available."},
    {10071, "WSAEREMOTE", "Item is not available locally."},
    {10091, "WSASYSNOTREADY",
     "WSAStartup cannot function at this time because the underlying system it uses to provide network services "
     "is currently unavailable."},
    {10092, "WSAVERNOTSUPPORTED", "The Windows Sockets version requested is not supported."},
    {10093, "WSANOTINITIALISED", "Either the application has not called WSAStartup, or WSAStartup failed."},
    {10101, "WSAEDISCON",
     "Returned by WSARecv or WSARecvFrom to indicate the remote party has initiated a graceful shutdown "
     "sequence."},
    {10102, "WSAENOMORE", "No more results can be returned by WSALookupServiceNext."},
    {10103, "WSAECANCELLED",
     "A call to WSALookupServiceEnd was made while this call was still processing. The call has been canceled."},
    {10104, "WSAEINVALIDPROCTABLE", "The procedure call table is invalid."},
    {10105, "WSAEINVALIDPROVIDER", "The requested service provider is invalid."},
    {10106, "WSAEPROVIDERFAILEDINIT", "The requested service provider could not be loaded or initialized."},
    {10107, "WSASYSCALLFAILURE", "A system call that should never fail has failed."},
    {10108, "WSASERVICE_NOT_FOUND",
     "No such service is known. The service cannot be found in the specified name space."},
    {10109, "WSATYPE_NOT_FOUND", "The specified class was not found."},
    {10110, "WSA_E_NO_MORE", "No more results can be returned by WSALookupServiceNext."},
    {10111, "WSAEREFUSED", "A database query failed because it was actively refused."},
    {11001, "WSAHOST_NOT_FOUND", "No such host is known."},
    {11002, "WSATRY_AGAIN",
     "This is usually a temporary error during hostname resolution and means that the local server did not "
     "receive a response from an authoritative server."},
    {11003, "WSANO_RECOVERY", "A non-recoverable error occurred during a database lookup."},
    {11004, "WSANO_DATA", "The requested name is valid, but no data of the requested type was found."},
    {11005, "WSA_QOS_RECEIVERS", "At least one reserve has arrived."},
    {11006, "WSA_QOS_SENDERS", "At least one path has arrived."},
    {11007, "WSA_QOS_NO_RECEIVERS", "There are no senders."},
    {11009, "WSA_QOS_REQUEST_CONFIRMED", "Reserve has been confirmed."},
    {11010, "WSA_QOS_ADMISSION_FAILURE", "Error due to lack of resources."},
    {11011, "WSA_QOS_POLICY_FAILURE", "Rejected for administrative reasons - bad credentials."},
    {11012, "WSA_QOS_BAD_STYLE", "Unknown or conflicting style."},
    {11013, "WSA_QOS_BAD_OBJECT", "Problem with some part of the filterspec or providerspecific buffer in general."},
    {11014, "WSA_QOS_TRAFFIC_CTRL_ERROR", "Problem with some part of the flowspec."},
    {11015, "WSA_QOS_GENERIC_ERROR", "General QOS error."},
    {11016, "WSA_QOS_ESERVICETYPE", "An invalid or unrecognized service type was found in the flowspec."},
    {11017, "WSA_QOS_EFLOWSPEC", "An invalid or inconsistent flowspec was found in the QOS structure."},
    {11018, "WSA_QOS_EPROVSPECBUF", "Invalid QOS provider-specific buffer."},
    {11019, "WSA_QOS_EFILTERSTYLE", "An invalid QOS filter style was used."},
    {11020, "WSA_QOS_EFILTERTYPE", "An invalid QOS filter type was used."},
    {11021, "WSA_QOS_EFILTERCOUNT", "An incorrect number of QOS FILTERSPECs were specified in the FLOWDESCRIPTOR."},
    {11022, "WSA_QOS_EOBJLENGTH",
     "An object with an invalid ObjectLength field was specified in the QOS provider-specific buffer."},
    {11023, "WSA_QOS_EFLOWCOUNT", "An incorrect number of flow descriptors was specified in the QOS structure."},
    {11024, "WSA_QOS_EUNKNOWNPSOBJ", "An unrecognized object was found in the QOS provider-specific buffer."},
    {11025, "WSA_QOS_EPOLICYOBJ", "An invalid policy object was found in the QOS provider-specific buffer."},
    {11026, "WSA_QOS_EFLOWDESC", "An invalid QOS flow descriptor was found in the flow descriptor list."},
    {11027, "WSA_QOS_EPSFLOWSPEC",
     "An invalid or inconsistent flowspec was found in the QOS provider-specific buffer."},
    {11028, "WSA_QOS_EPSFILTERSPEC", "An invalid FILTERSPEC was found in the QOS provider-specific buffer."},
    {11029, "WSA_QOS_ESDMODEOBJ",
     "An invalid shape discard mode object was found in the QOS provider-specific buffer."},
    {11030, "WSA_QOS_ESHAPERATEOBJ", "An invalid shaping rate object was found in the QOS provider-specific buffer."},
    {11031, "WSA_QOS_RESERVED_PETYPE", "A reserved policy element was found in the QOS provider-specific buffer."},
};
// A row added or removed stops the build until this count is changed too, so a line lost from the
// table by accident does not go unnoticed.
static_assert(std::size(kErrorRows) == 88);

}  // namespace

// Walks the table row by row and builds a new string for each call, which the caller owns. A code
// without a row gives an empty string, not a substitute text. That happens in normal use:
// deliver_frames passes on the zlib result of a failed inflate, for example -3, which matches no
// row, and then the location is what tells the cause.
std::string CSocketComm::GetErrorText(int code) {
  for (const ErrorRow& row : kErrorRows) {
    if (row.code != code) continue;
    // The pending code is the one whose text starts with the name: 997 gives "ERROR_IO_PENDING
    // :Overlapped I/O operation is in progress. ", with the closing blank that the other texts
    // have too.
    if (code == 997) return std::string(row.name) + " :" + row.description + " ";
    // The codes of the QOS provider errors have one blank before the name.
    const char* gap = code >= 11016 && code <= 11031 ? " " : "  ";
    // 10054 gives "An existing connection was forcibly closed by the remote host.", two blanks,
    // "WSAECONNRESET" and a closing blank. 11015 still has two blanks before the name, 11016 is
    // the first with one. Code that compares these texts has to allow for both.
    return std::string(row.description) + gap + row.name + " ";
  }
  return {};
}

// Closes first and reports second, on the thread that met the error: the receive thread for a
// failed receive, the write thread for a failed follow-up send, the sending thread when AddToPipe
// cannot post. An index of -2 closes nothing and goes straight to the callback. lastError_ is left
// as it is, so a caller that wants GetLastError to return the code stores it beforehand, as
// TCPReceive does for a failed WSARecv.
void CSocketComm::ReportError(int32_t index, int code, const char* location) {
  // During shutdown an error is neither acted on nor passed on; operations cut off by the shutdown
  // itself would otherwise come back as errors of their own.
  if (shuttingDown_) return;
  if (index == -1) {
    // The tests let this run when the array or one of its records does not exist; whatever records
    // there are get closed.
    if (peers_)
      for (int p = 0; p < kMaxPeers; ++p)
        if (peers_[p]) {
          // Must come before ClosePeer: FreePipe waits for the rings to empty only while open is
          // set, so with 0 a peer does not cost up to ten seconds here.
          peers_[p]->open = 0;
          // ClosePeer and not close_record, because this branch has not claimed closeBegun itself;
          // a record whose close has already begun is then left alone.
          ClosePeer(p);
        }
    // Comes after the peers and before the callback, which therefore runs when the closing work of
    // this function is done.
    StopThreads();
  } else if (index >= 0 && index < kMaxPeers && peers_) {
    CommPeer& peer = *peers_[index];
    // A peer already closed was reported, or closed on purpose, once.
    if (peer.closeBegun) return;
    // A record with socket 0 has no connection to close; if its close was never begun either, the
    // error is still reported below.
    if (peer.socket.load() != 0) {
      // Two threads can both get past the test above, say with a failed receive and a failed send
      // of the same peer. The exchange returns false to exactly one of them, which closes and
      // reports; the other gets true and leaves without a callback.
      if (peer.closeBegun.exchange(true)) return;
      // A failed peer's pipe is not drained.
      peer.open = 0;
      // Called directly because closeBegun is now set: ClosePeer would take the record for one
      // already being closed and do nothing.
      close_record(index);
    }
  }
  const std::string text = GetErrorText(code);
  // The text belongs to the local string and dies when this function returns, so a callback that
  // wants to keep it must copy it.
  onError_(index, code, text.c_str(), location);
}
