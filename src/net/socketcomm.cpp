// CSocketComm: construction, the listener, connections made and accepted, the two threads, closing
// a peer and the end of the object.
#include "net/socketcomm.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "net/hooks.h"
#include "platform/net/resolve.h"
#include "platform/sys/clock.h"
#include "platform/sys/dialog.h"

namespace {

constexpr uint32_t kIoCompletion = 192;  // WAIT_IO_COMPLETION: a wait that an I/O routine ended

// Gives for example "10048 is the error: WSASocket(...)"; anything beyond 79 characters is cut
// off.
std::string error_box_text(int code, const char* call) {
  char text[80];
  std::snprintf(text, sizeof(text), "%d is the error: %s", code, call);
  return text;
}

// `address` must already be in network byte order, as inet_addr and the resolver deliver it, while
// `port` is in host order and is converted here.
plat::sockaddr_in ipv4_address(uint32_t address, uint16_t port) {
  plat::sockaddr_in a{};
  a.sin_family = plat::AF_INET;
  a.sin_port = plat::htons(port);
  a.sin_addr.s_addr = address;
  return a;
}

const plat::sockaddr* as_sockaddr(const plat::sockaddr_in* a) { return reinterpret_cast<const plat::sockaddr*>(a); }

}  // namespace

// Builds everything the threads wait on first, then starts the threads, then opens the sockets.
// Each failure returns early and leaves a partly built object, which is why the destructor tests
// the pieces it releases.
CSocketComm::CSocketComm(int n, CommMessageCallback onMessage, CommConnectCallback onConnect, CommErrorCallback onError)
    : portOffset_(n), onMessage_(onMessage), onConnect_(onConnect), onError_(onError) {
  heap_ = plat::heap_create();
  started_ = plat::WSAStartup(plat::MAKEWORD(2, 2), &startupData_) == 0;
  if (!heap_ || !started_) {
    status_ = kCommFailed;
    return;
  }

  // The records and buffers come from the object's own heap, so heap_destroy releases them
  // together at the end.
  peers_ = static_cast<CommPeer**>(plat::heap_alloc(heap_, sizeof(CommPeer*) * kMaxPeers, true));
  inflateBuffer_ = static_cast<uint8_t*>(plat::heap_alloc(heap_, MAX_TCP_SIZE, true));
  bool eventsMade = peers_ && inflateBuffer_;
  for (int p = 0; p < kMaxPeers && eventsMade; ++p) {
    void* memory = plat::heap_alloc(heap_, sizeof(CommPeer), true);
    if (!memory) {
      eventsMade = false;
      break;
    }
    // Constructed in place on heap memory, so the destructor has to call ~CommPeer itself before
    // the heap goes.
    CommPeer* peer = new (memory) CommPeer;
    peers_[p] = peer;
    for (plat::Event*& e : peerEvents_[p]) e = plat::event_create(false, false);
    peer->tcpSendOverlapped.hEvent = peerEvents_[p][0];
    peer->receiveOverlapped.hEvent = peerEvents_[p][1];
    peer->udpSendOverlapped.hEvent = peerEvents_[p][2];
    // The write set holds two entries per peer, TCP at 2p and UDP at 2p + 1: peer 1 has entries 2
    // and 3. The receive set holds the datagram event at 0, peer p at 1 + p and the listener at 3.
    // Both loops work back from the index to the peer, so the layouts must change together.
    writeWaitSet_[2 * p] = peerEvents_[p][0];
    receiveWaitSet_[1 + p] = peerEvents_[p][1];
    writeWaitSet_[2 * p + 1] = peerEvents_[p][2];
    eventsMade = peerEvents_[p][0] && peerEvents_[p][1] && peerEvents_[p][2];
  }
  datagramOverlapped_.hEvent = plat::event_create(false, false);
  acceptEvent_ = plat::event_create(false, false);
  // The placeholders later take the wait set entries of closed peers, so that each set still has
  // four valid events to wait on.
  receivePlaceholder_ = plat::event_create(false, false);
  writePlaceholder_ = plat::event_create(false, false);
  receiveWaitSet_[0] = datagramOverlapped_.hEvent;
  receiveWaitSet_[3] = acceptEvent_;
  if (!eventsMade || !datagramOverlapped_.hEvent || !acceptEvent_ || !receivePlaceholder_ || !writePlaceholder_) {
    status_ = kCommFailed;
    return;
  }
  // Must be set before the threads start, since both loops return as soon as they read 0.
  threadsRunning_ = 1;

  receiveThread_ = plat::thread_start(ThreadProc, this, "comm receive");
  if (receiveThread_) writeThread_ = plat::thread_start(ThreadProcWrite, this, "comm write");
  if (!receiveThread_ || !writeThread_) {
    status_ = kCommFailed;
    return;
  }

  udpSendSocket_ =
      plat::WSASocket(plat::AF_INET, plat::SOCK_DGRAM, plat::IPPROTO_UDP, nullptr, 0, plat::WSA_FLAG_OVERLAPPED);
  if (udpSendSocket_ == plat::INVALID_SOCKET) {
    plat::MessageBox(error_box_text(plat::WSAGetLastError(), "WSASocket(...)"), "Fehler in ::CSocketComm()",
                     plat::MB_OK);
    return;
  }

  udpReceiveSocket_ =
      plat::WSASocket(plat::AF_INET, plat::SOCK_DGRAM, plat::IPPROTO_UDP, nullptr, 0, plat::WSA_FLAG_OVERLAPPED);
  if (udpReceiveSocket_ == plat::INVALID_SOCKET) {
    ReportError(-1, plat::WSAGetLastError(), "CSocketComm::CSocketComm WSASocket(..)");
    return;
  }
  datagramBuffer_.len = kUdpBufferSize;
  datagramBuffer_.buf = static_cast<char*>(plat::heap_alloc(heap_, kUdpBufferSize, true));
  // The UDP port is the base port itself; the offset `n` counts for the TCP listener alone.
  const plat::sockaddr_in any = ipv4_address(plat::INADDR_ANY, kBasePort);
  if (plat::bind(udpReceiveSocket_, as_sockaddr(&any), sizeof(any)) != 0) {
    ReportError(-1, plat::WSAGetLastError(), "CSocketComm::CSocketComm bind(..)");
    return;
  }
  if (post_datagram_receive() < 0) {
    ReportError(-1, lastError_, "CSocketComm::CSocketComm WSARcvFrom(..)");
    return;
  }
  // Reached only once both threads run and the first datagram receive is posted.
  status_ = kCommReady;
  InitServer(n);
}

CSocketComm::~CSocketComm() {
  // Set first, because close_record ends the threads only during a shutdown, and the receive loop
  // then returns on the accept event instead of accepting.
  shuttingDown_ = 1;
  if (peers_)
    for (int p = 0; p < kMaxPeers; ++p)
      if (peers_[p] && peers_[p]->socket.load() != 0) ClosePeer(p);
  StopThreads();
  if (udpSendSocket_ != plat::INVALID_SOCKET) plat::closesocket(udpSendSocket_);
  plat::thread_close(receiveThread_);
  plat::thread_close(writeThread_);
  // Runs after StopThreads, as the threads work on these records, and before heap_destroy, which
  // takes the memory under them.
  if (peers_)
    for (int p = 0; p < kMaxPeers; ++p)
      if (peers_[p]) peers_[p]->~CommPeer();
  if (heap_) plat::heap_destroy(heap_);
  if (started_) plat::WSACleanup();
  plat::Sleep(200);
  // The events go last, after the threads that wait on them and the sockets that signal them.
  for (auto& events : peerEvents_)
    for (plat::Event* e : events)
      if (e) plat::event_destroy(e);
  for (plat::Event* e : {datagramOverlapped_.hEvent, acceptEvent_, receivePlaceholder_, writePlaceholder_})
    if (e) plat::event_destroy(e);
}

// Opens the TCP listener at kBasePort + n and returns 1, or reports the failing step and returns
// 0. The socket stays in listenSocket_ even then, and StopThreads closes it.
int CSocketComm::InitServer(int n) {
  listenSocket_ =
      plat::WSASocket(plat::AF_INET, plat::SOCK_STREAM, plat::IPPROTO_TCP, nullptr, 0, plat::WSA_FLAG_OVERLAPPED);
  const plat::sockaddr_in any = ipv4_address(plat::INADDR_ANY, static_cast<uint16_t>(kBasePort + n));
  if (plat::bind(listenSocket_, as_sockaddr(&any), sizeof(any)) != 0) {
    lastError_ = plat::WSAGetLastError();
    ReportError(-1, lastError_, "CSocketComm::InitServer bind(..)");
    return 0;
  }
  if (plat::listen(listenSocket_, plat::SOMAXCONN) != 0) {
    lastError_ = plat::WSAGetLastError();
    ReportError(-1, lastError_, "CSocketComm::InitServer() listen(..)");
    return 0;
  }
  // Ties incoming connections to acceptEvent_, entry 3 of the receive set, so the receive thread
  // calls AcceptClient. It also makes the listener non-blocking, hence the WSAEWOULDBLOCK case
  // there.
  if (plat::WSAEventSelect(listenSocket_, acceptEvent_, plat::FD_ACCEPT) != 0) {
    lastError_ = plat::WSAGetLastError();
    ReportError(-1, lastError_, "CSocketComm::InitServer WSAEventSelect(..)");
    return 0;
  }
  return 1;
}

// Connects on the calling thread and blocks until the attempt succeeds or fails. The record is
// taken only afterwards, so a failed attempt uses none up.
int CSocketComm::Connect(const char* host, uint16_t port) {
  // An early test without the lock that saves a useless attempt; the binding one follows under
  // takeLock_.
  if (!peers_ || peerCount_ >= maxPeerCount_) return 0;
  connectAddress_ = {};
  const plat::SOCKET s =
      plat::WSASocket(plat::AF_INET, plat::SOCK_STREAM, plat::IPPROTO_TCP, nullptr, 0, plat::WSA_FLAG_OVERLAPPED);
  if (s == plat::INVALID_SOCKET) {
    lastError_ = plat::WSAGetLastError();
    ReportError(peerCount_, lastError_, nullptr);
    return 0;
  }
  status_ |= kCommConnectSocket;

  uint32_t address = plat::inet_addr(host);
  // A dotted address is looked up in reverse, anything else by name. If the reverse lookup finds
  // nothing, `address` keeps the number from inet_addr and the connection is still tried.
  const plat::hostent* entry = address != plat::INADDR_NONE
                                   ? plat::gethostbyaddr(reinterpret_cast<const char*>(&address), 4, plat::AF_INET)
                                   : plat::gethostbyname(host);
  if (entry && entry->h_addr_list && entry->h_addr_list[0]) std::memcpy(&address, entry->h_addr_list[0], 4);
  connectAddress_ = ipv4_address(address, port);
  status_ |= kCommConnecting;

  if (plat::connect(s, as_sockaddr(&connectAddress_), sizeof(connectAddress_)) != 0) {
    plat::closesocket(s);
    return 0;
  }
  status_ &= ~kCommConnecting;
  status_ |= kCommConnected;

  // Shared with AcceptClient, which runs on the receive thread: without it both could take the
  // same index from peerCount_.
  std::lock_guard<std::mutex> take(takeLock_);
  // An incoming connection may have taken the last record while this one was being made.
  if (peerCount_ >= maxPeerCount_) {
    plat::closesocket(s);
    return 0;
  }
  const int32_t index = peerCount_;
  if (!take_record(index, s, connectAddress_, "CSocketComm::Connect() WSARecv(..)")) return 0;
  // Called with takeLock_ held and before the count rises. The callback must not make a connection
  // itself, because std::mutex cannot be taken twice by one thread.
  onConnect_(static_cast<uint16_t>(index));
  ++peerCount_;
  return 1;
}

int CSocketComm::AcceptClient() {
  // Held from the accept to the raised count, so a Connect that finishes meanwhile waits and then
  // sees the new peerCount_.
  std::lock_guard<std::mutex> take(takeLock_);
  plat::sockaddr_in from{};
  int fromLength = sizeof(from);
  const plat::SOCKET s =
      plat::WSAAccept(listenSocket_, reinterpret_cast<plat::sockaddr*>(&from), &fromLength, nullptr, 0);
  if (s == plat::INVALID_SOCKET) {
    const int code = plat::WSAGetLastError();
    // The connection went away before it was taken.
    if (code == plat::WSAEWOULDBLOCK) return 0;
    plat::MessageBox(error_box_text(code, "WSAAccept(...)"), "Fehler in ::AcceptClient()", plat::MB_OK);
    return 0;
  }
  // Both records taken: the connection is closed at once, so that the listener does not signal it
  // again and again; the game refuses surplus players at message level.
  if (peerCount_ >= maxPeerCount_) {
    plat::closesocket(s);
    return 0;
  }
  const int32_t index = peerCount_;
  CommPeer& peer = *peers_[index];
  std::strncpy(peer.ipText, plat::inet_ntoa(from.sin_addr), sizeof(peer.ipText) - 1);
  if (!take_record(index, s, from, "CSocketComm::AcceptClient() WSARecv(..)")) return 0;
  onConnect_(static_cast<uint16_t>(index));
  ++peerCount_;
  return 1;
}

// Fills record `index` for a connected socket and posts its first receive. The caller holds
// takeLock_. On success the caller raises peerCount_, on failure this method has already done so,
// so either way exactly one record is spent.
bool CSocketComm::take_record(int32_t index, plat::SOCKET s, const plat::sockaddr_in& address,
                              const char* receiveLocation) {
  CommPeer& peer = *peers_[index];
  // Buffers are allocated only where the record has none yet.
  if (!peer.receive) peer.receive = static_cast<uint8_t*>(plat::heap_alloc(heap_, MAX_TCP_SIZE, true));
  if (!peer.tcpSendBuffer.buf) peer.tcpSendBuffer.buf = static_cast<char*>(plat::heap_alloc(heap_, MAX_TCP_SIZE, true));
  if (!peer.udpSendBuffer.buf)
    peer.udpSendBuffer.buf = static_cast<char*>(plat::heap_alloc(heap_, kUdpBufferSize, true));
  peer.receiveCapacity = MAX_TCP_SIZE;
  peer.buffered = 0;
  peer.receiveBuffer.buf = reinterpret_cast<char*>(peer.receive);
  peer.receiveBuffer.len = MAX_TCP_SIZE;
  peer.tcpSendBuffer.len = 0;
  peer.udpSendBuffer.len = 0;
  peer.address = address;
  peer.closing = 0;
  peer.closeBegun = false;
  // InitPipe comes last in the chain, so it runs only when all three buffers exist.
  if (!peer.receive || !peer.tcpSendBuffer.buf || !peer.udpSendBuffer.buf || !InitPipe(index)) {
    plat::closesocket(s);
    ++peerCount_;
    ReportError(index, plat::WSAENOBUFS, receiveLocation);
    return false;
  }
  peer.connected = 1;
  peer.open = 1;
  // Stored after the other fields with release order: a thread that loads a nonzero socket also
  // sees the buffers, address and flags written above.
  peer.socket.store(s, std::memory_order_release);

  // The first receive into the whole buffer. One that ends at once is taken by the receive thread
  // like any other, so every message reaches the game on that one thread.
  ClearOverlapped(&peer.receiveOverlapped);
  uint32_t bytes = 0, flags = 0;
  if (plat::WSARecv(s, &peer.receiveBuffer, 1, &bytes, &flags, &peer.receiveOverlapped) == 0) {
    plat::event_set(peer.receiveOverlapped.hEvent);
  } else if (plat::WSAGetLastError() != plat::WSA_IO_PENDING) {
    lastError_ = plat::WSAGetLastError();
    // The record was used: it is spent like any closed one.
    ++peerCount_;
    ReportError(index, lastError_, receiveLocation);
    return false;
  }
  return true;
}

unsigned CSocketComm::ThreadProc(void* self) { return static_cast<CSocketComm*>(self)->receive_loop(); }
unsigned CSocketComm::ThreadProcWrite(void* self) { return static_cast<CSocketComm*>(self)->write_loop(); }

// Waits for one of a thread's four events (copied into `events`) and returns its index; an I/O
// completion wake-up is logged and answered with an index past the set, so the caller waits again.
// A failed wait marks the transport failed, reports it and returns kWaitFailed.
uint32_t CSocketComm::wait_for_event(const std::atomic<plat::Event*> (&set)[4], plat::Event* (&events)[4],
                                     const char* location) {
  // The copy is what the thread really waits on. The loops compare it with the set afterwards to
  // notice an entry that was exchanged during the wait.
  for (int i = 0; i < 4; ++i) events[i] = set[i].load();
  const uint32_t result = plat::WSAWaitForMultipleEvents(4, events, false, plat::WSA_INFINITE, false);
  // Turns the wait result into a plain index from 0 to 3.
  if (result != plat::WSA_WAIT_FAILED) return result - plat::WSA_WAIT_EVENT_0;
  const int code = plat::WSAGetLastError();
  if (code == static_cast<int>(kIoCompletion) || code == plat::WSA_IO_PENDING) {
    netHooks.addChatLine(-1, 255,
                         "WSAWaitForMultipleEvents brachte WAIT_IO_COMPLETION zur\xFC"
                         "ck");
    // One past the last entry; both loops skip it and wait again.
    return 4;
  }
  status_ &= ~kCommThreadBits;
  status_ |= kCommFailed;
  lastError_ = code;
  ReportError(-2, code, location);
  return kWaitFailed;
}

// Handles datagrams, peer data and new connections on one thread. It returns 1 when told to stop
// and 0 after a failed wait.
unsigned CSocketComm::receive_loop() {
  // Kept so that on_thread can tell whether a caller is this thread, which must not wait for its
  // own end.
  receiveThreadId_ = plat::current_thread_id();
  for (;;) {
    if (!threadsRunning_) return 1;
    plat::Event* events[4];
    const uint32_t index =
        wait_for_event(receiveWaitSet_, events, "CSocketComm::ThreadProc() WSAWaitForMultiplEvents(..)");
    if (index == kWaitFailed) return 0;
    if (index >= 4) continue;
    if (index == 3) {
      // During a shutdown close_record signals the accept event merely to wake this thread, so
      // there may be no connection behind it.
      if (shuttingDown_) return 1;
      AcceptClient();
      continue;
    }
    // Tested again because the event may have been set just to end the thread, as StopThreads does
    // with entry 0.
    if (!threadsRunning_) return 1;
    // A closed peer's event, taken before it left the wait set.
    if (events[index] != receiveWaitSet_[index].load()) continue;
    if (index == 0)
      on_datagram_event();
    else
      on_receive_event(static_cast<int32_t>(index) - 1);
  }
}

unsigned CSocketComm::write_loop() {
  writeThreadId_ = plat::current_thread_id();
  for (;;) {
    if (!threadsRunning_) return 1;
    plat::Event* events[4];
    const uint32_t index =
        wait_for_event(writeWaitSet_, events, "CSocketComm::ThreadProcWrite() WSAWaitForMultiplEvents(..)");
    if (index == kWaitFailed) return 0;
    if (!threadsRunning_) return 1;
    // Skips a logged completion wake-up as well as an event whose peer was closed during the wait.
    if (index >= 4 || events[index] != writeWaitSet_[index].load()) continue;
    // Entry 0 is TCP of peer 0, entry 3 is UDP of peer 1: the half gives the peer, the remainder
    // the kind.
    if (index % 2 == 0)
      OnTCPSendDone(static_cast<int32_t>(index / 2));
    else
      OnUDPSendDone(static_cast<int32_t>(index / 2));
  }
}

// True only when the caller runs on the given one of the two threads. Closing and stopping ask
// this first, since end_thread called from the thread itself would never return.
bool CSocketComm::on_thread(const plat::Thread* thread) const {
  if (thread == receiveThread_) return plat::current_thread_id() == receiveThreadId_.load();
  if (thread == writeThread_) return plat::current_thread_id() == writeThreadId_.load();
  return false;
}

// Signals `wake` (null: every event the write thread may wait on) until the thread has ended, `ms`
// at a time, writing `note` after each wait.
void CSocketComm::end_thread(plat::Thread* thread, plat::Event* wake, uint32_t ms, const char* note) {
  // The signal is repeated each round, since a single one could be used up by a wait before the
  // thread looks at threadsRunning_. The caller must have cleared that flag, or the loop goes on.
  while (plat::thread_running(thread)) {
    if (wake)
      plat::event_set(wake);
    else
      wake_write_thread();
    if (plat::thread_wait(thread, ms) == plat::WAIT_OBJECT_0) return;
    if (note) plat::OutputDebugString(note);
  }
}

void CSocketComm::ClosePeer(int32_t index) {
  if (!peers_ || index < 0 || index >= kMaxPeers) return;
  CommPeer& peer = *peers_[index];
  // The exchange lets only the first of several callers through, so a record is torn down once
  // even if both threads and the game close it. take_record resets the mark.
  if (peer.socket.load() == 0 || peer.closeBegun.exchange(true)) return;
  close_record(index);
}

void CSocketComm::close_record(int32_t index) {
  CommPeer& peer = *peers_[index];
  // During a shutdown the receive thread ends before the pipe is freed, so it cannot still be
  // working on the record.
  if (shuttingDown_ && receiveThread_ && !on_thread(receiveThread_)) {
    threadsRunning_ = 0;
    end_thread(receiveThread_, acceptEvent_, 100, "Warte auf Beenden von RcvThread\n");
  }
  FreePipe(index);
  // The write thread ends with the last record, so that every pipe could drain before.
  bool otherOpen = false;
  for (int p = 0; p < kMaxPeers; ++p)
    if (p != index && peers_[p] && peers_[p]->socket.load() != 0 && !peers_[p]->closeBegun) otherOpen = true;
  if (shuttingDown_ && !otherOpen && writeThread_ && !on_thread(writeThread_)) {
    threadsRunning_ = 0;
    end_thread(writeThread_, nullptr, 100, "Warte auf Beenden von WriteThread\n");
  }
  if (peer.connected) {
    // Cleared under the peer's lock: GetPeerIpText either finishes first or finds the flag at 0
    // and gives up.
    peer.peerLock.Enter();
    peer.connected = 0;
    peer.peerLock.Leave();
    plat::Sleep(500);
  }
  plat::closesocket(peer.socket.load());
  retire_peer_events(index);
  peer.open = 0;
  peer.closing = 0;
  // The zero comes last because it is what ClosePeer and the destructor take as a closed record.
  peer.socket.store(0);
}

void CSocketComm::retire_peer_events(int32_t index) {
  // The placeholders go in before the old events are signalled. The other way round, a woken
  // thread could still find its event in the set and handle a completion for the closed peer.
  receiveWaitSet_[1 + index] = receivePlaceholder_;
  writeWaitSet_[2 * index] = writePlaceholder_;
  writeWaitSet_[2 * index + 1] = writePlaceholder_;
  // A thread that waits on the old events wakes, finds them gone and takes the new sets.
  for (plat::Event* e : peerEvents_[index]) plat::event_set(e);
}

void CSocketComm::wake_write_thread() {
  // Covers open and retired peers alike, so the thread wakes whichever mixture its wait set holds.
  // Event 1 of each peer is left out, as it belongs to the receive thread.
  plat::event_set(writePlaceholder_);
  for (auto& events : peerEvents_) {
    plat::event_set(events[0]);
    plat::event_set(events[2]);
  }
}

// Ends both threads, skipping the one it is called from, and then closes the datagram receiver and
// the listener. A repeated call finds the sockets marked invalid and does not close them again.
void CSocketComm::StopThreads() {
  if (receiveThread_ && !on_thread(receiveThread_)) {
    threadsRunning_ = 0;
    // Entry 0 is the datagram event. The loop tests threadsRunning_ before handling it, so this
    // signal is not taken for a received datagram.
    end_thread(receiveThread_, receiveWaitSet_[0].load(), 1000, nullptr);
  }
  if (writeThread_ && !on_thread(writeThread_)) {
    threadsRunning_ = 0;
    end_thread(writeThread_, nullptr, 1000, nullptr);
  }
  threadsRunning_ = 0;
  if (udpReceiveSocket_ != plat::INVALID_SOCKET) plat::closesocket(udpReceiveSocket_);
  udpReceiveSocket_ = plat::INVALID_SOCKET;
  if (listenSocket_ != plat::INVALID_SOCKET) plat::closesocket(listenSocket_);
  listenSocket_ = plat::INVALID_SOCKET;
}

int CSocketComm::GetLocalIpText(char* text) {
  char name[256] = {};
  plat::gethostname(name, sizeof(name));
  const plat::hostent* entry = plat::gethostbyname(name);
  plat::in_addr address{plat::INADDR_ANY};
  if (entry && entry->h_addr_list && entry->h_addr_list[0]) std::memcpy(&address.s_addr, entry->h_addr_list[0], 4);
  // `text` needs room for 16 characters, the longest dotted address with its end.
  std::strcpy(text, plat::inet_ntoa(address));
  return 1;
}

int CSocketComm::GetPeerIpText(char* text, int32_t index) {
  if (!peers_ || index < 0 || index >= kMaxPeers || !peers_[index]->connected) return 0;
  CommPeer& peer = *peers_[index];
  std::lock_guard<plat::CriticalSection> lock(peer.peerLock);
  // Tested again under the lock, because close_record may have cleared the flag after the first
  // test. On 0 the text is left untouched.
  if (!peer.connected) return 0;
  std::strcpy(text, plat::inet_ntoa(peer.address.sin_addr));
  return 1;
}

int CSocketComm::GetConnectAddressText(char* text) {
  if (!(status_ & kCommConnected)) return 0;
  const uint32_t a = plat::ntohl(connectAddress_.sin_addr.s_addr);
  std::sprintf(text, "%d.%d.%d.%d Port %d", static_cast<int>(a >> 24), static_cast<int>((a >> 16) & 0xFF),
               static_cast<int>((a >> 8) & 0xFF), static_cast<int>(a & 0xFF),
               static_cast<int>(plat::ntohs(connectAddress_.sin_port)));
  return 1;
}

void CSocketComm::ClearOverlapped(plat::WSAOVERLAPPED* overlapped) {
  // The event must outlive the reset: the same handle sits in a wait set, and an operation started
  // without it would finish without waking a thread.
  plat::WSAEVENT event = overlapped->hEvent;
  *overlapped = {};
  overlapped->hEvent = event;
}
