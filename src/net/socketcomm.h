// The peer transport of a network game: up to two TCP connections (peers), a listener for incoming
// ones, a receive thread and a write thread, frames queued per peer and taken apart on receipt, and
// a UDP socket that receives datagrams. A message is a 16-bit type, a payload and the index of the
// peer it came from or goes to; the transport knows nothing of contents and sends nothing of its
// own. The host listens on TCP 2111, a joiner on 2112; both receive datagrams on UDP 2111.
//
// Threads: the receive thread runs the accepts and receives and so the message, connect and error
// callbacks; the write thread runs the send completions; any thread may send. Per peer the peer
// lock (connected, closing) comes before its pipe locks (the rings, busy flags and send buffers).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>

#include "net/frames/netframe.h"
#include "platform/net/winsock.h"
#include "platform/sys/addrwin.h"
#include "platform/sys/thread.h"

constexpr uint32_t MAX_TCP_SIZE = netframe::MAX_TCP_SIZE;
constexpr int kMaxPeers = 2;
constexpr int kPipeSlots = 100;  // a ring holds at most 99 waiting packets
constexpr uint32_t kUdpBufferSize = netframe::kMaxDatagramSize;
constexpr uint16_t kBasePort = 2111;
// The code with which a peer's end of the connection (a receive of 0 bytes) is reported.
constexpr int WSAEDISCON = 10101;

// The status word.
enum : uint32_t {
  kCommReady = 0x1,
  kCommConnectSocket = 0x2,
  kCommConnecting = 0x4,
  kCommConnected = 0x8,
  kCommThreadBits = 0x30,  // cleared when a thread ends with an error
  kCommFailed = 0x400,
};

// Called once per message, in the order of arrival per peer; the payload lives only during the call.
using CommMessageCallback = void (*)(uint16_t type, int32_t peer, const uint8_t* payload, uint32_t length);
// Called after a connection was made or accepted.
using CommConnectCallback = void (*)(uint16_t peer);
// Peer -1: the whole object shut down; -2: a thread ended; 0 or 1: that peer was closed. `text`
// describes the code (CSocketComm::GetErrorText); `location` names the failing call or is null.
using CommErrorCallback = void (*)(int32_t peer, int32_t code, const char* text, const char* location);
// Told of every message that TCPSendTo hands to a peer's pipe (null: nobody); the multi-process
// test driver counts the traffic with it.
using CommSendTap = void (*)(int32_t peer, uint16_t type, const void* payload, uint32_t length);
extern CommSendTap commSendTap;

// One waiting packet of a pipe ring: a block of the object's heap.
struct PipeSlot {
  uint8_t* block;
  uint32_t length;
  uint32_t capacity;
};

// One connection. The record lives in the object's heap for the object's life; a closed record is
// marked free (socket 0) and is not taken again. The flags that threads share are atomics; the
// send side is guarded by the pipe locks, the receive side belongs to the thread that receives.
struct CommPeer {
  std::atomic<plat::SOCKET> socket{0};
  plat::sockaddr_in address{};
  plat::WSAOVERLAPPED tcpSendOverlapped{};
  plat::WSAOVERLAPPED receiveOverlapped{};
  plat::WSAOVERLAPPED udpSendOverlapped{};
  plat::WSABUF receiveBuffer{};  // the free tail into which the outstanding receive writes
  plat::WSABUF tcpSendBuffer{};  // len: the frame in flight, 0 when idle
  plat::WSABUF udpSendBuffer{};
  std::atomic<int32_t> tcpPipeBusy{0};
  std::atomic<int32_t> udpPipeBusy{0};
  std::atomic<uint32_t> open{0};
  std::atomic<int32_t> closing{0};
  PipeSlot slots[2 * kPipeSlots]{};  // the TCP ring, then the UDP ring
  plat::CriticalSection tcpPipeLock;
  plat::CriticalSection udpPipeLock;
  plat::CriticalSection peerLock;
  std::atomic<uint32_t> connected{0};
  uint16_t tcpReadIndex = 0, tcpWriteIndex = 0, udpReadIndex = 0, udpWriteIndex = 0;
  std::atomic<int32_t> tcpSent{0}, udpSent{0}, tcpReceived{0}, udpReceived{0};
  char ipText[16]{};
  int32_t buffered = 0;
  int32_t receiveCapacity = 0;
  uint8_t* receive = nullptr;
  bool pipeReady = false;               // the slot blocks exist (both pipe locks guard it)
  std::atomic<bool> closeBegun{false};  // the first close of the record goes on, later ones do nothing
};

class CSocketComm {
 public:
  // Builds the object and, when everything succeeds, listens on TCP 2111 + n (0 host, 1 joiner).
  CSocketComm(int n, CommMessageCallback onMessage, CommConnectCallback onConnect, CommErrorCallback onError);
  virtual ~CSocketComm();
  CSocketComm(const CSocketComm&) = delete;
  CSocketComm& operator=(const CSocketComm&) = delete;

  // Connects the next peer record to a dotted address or a name: 1, or 0 when both records are
  // taken or the connection cannot be made (nothing reported then; the caller shows its message).
  int Connect(const char* host, uint16_t port);
  // 1 when the message was handed to the peer's pipe; 0 when the peer is not connected or is
  // closing, or the payload is longer than a frame holds (1990 bytes). A full pipe makes the caller
  // wait until a slot is free: a TCP message is never dropped.
  int TCPSendTo(int32_t peer, const void* payload, uint32_t length, uint16_t type);
  // The same for a datagram to the peer's address at UDP 2111 (payload at most 98 bytes); a full
  // ring drops its oldest datagram.
  int UDPSendTo(int32_t peer, const void* payload, uint32_t length, uint16_t type);
  // Closes one connection, waiting up to 10 s for its pipe to drain while it is open.
  void ClosePeer(int32_t peer);

  // The dotted text of the first address of the local host name.
  int GetLocalIpText(char* text);
  // 1 with the peer's dotted address when it is connected, else 0.
  int GetPeerIpText(char* text, int32_t peer);
  // 1 with "a.b.c.d Port p" of the last address connected to, when the last connect succeeded.
  int GetConnectAddressText(char* text);
  int GetLastError() const { return lastError_.load(); }

  // The description of a Windows Sockets error code and its symbolic name; empty for any other.
  static std::string GetErrorText(int code);

  // Packets waiting in a peer's TCP or UDP pipe behind the one in flight.
  uint32_t WaitingPackets(int32_t peer, bool tcp);

  uint32_t status() const { return status_.load(); }
  int32_t peerCount() const { return peerCount_.load(); }
  const CommPeer* peer(int32_t index) const { return index >= 0 && index < kMaxPeers ? peers_[index] : nullptr; }

 private:
  static unsigned ThreadProc(void* self);
  static unsigned ThreadProcWrite(void* self);
  unsigned receive_loop();
  unsigned write_loop();
  static constexpr uint32_t kWaitFailed = 0xFFFFFFFFu;
  uint32_t wait_for_event(const std::atomic<plat::Event*> (&set)[4], plat::Event* (&events)[4], const char* location);

  int InitServer(int n);
  int AcceptClient();
  // Fills record `index` for a new connection and posts its first receive; false when that failed
  // (the record is then closed and spent).
  bool take_record(int32_t index, plat::SOCKET s, const plat::sockaddr_in& address, const char* receiveLocation);
  void on_receive_event(int32_t peer);
  int TCPReceive(int32_t peer, uint32_t bytes);
  // Takes the whole frames at the buffer's start; false when the peer was closed meanwhile.
  bool deliver_frames(int32_t peer);
  void on_datagram_event();
  int UDPReceive(int32_t peer, uint32_t bytes);
  int post_datagram_receive();

  int AddToPipe(const uint8_t* packet, uint32_t length, int32_t peer, bool tcp);
  // Posts the send buffer, and the packets that wait after it while sends end at once: 0 once a
  // send is in flight or the pipe is idle, else the error code of the failed send (pipe lock held).
  int post_send(int32_t peer, bool tcp);
  // Takes the next waiting packet into the send buffer; false, with the pipe idle, when none waits.
  bool send_next(int32_t peer, bool tcp);
  int RemoveFromPipe(int32_t peer, bool tcp);
  void OnTCPSendDone(int32_t peer);
  void OnUDPSendDone(int32_t peer);
  void on_send_done(int32_t peer, bool tcp);
  bool InitPipe(int32_t peer);
  void FreePipe(int32_t peer);
  void ReportError(int32_t peer, int code, const char* location);
  // The work of ClosePeer, for the one caller that began the record's close.
  void close_record(int32_t peer);
  void StopThreads();
  void retire_peer_events(int32_t peer);
  // Signals every event that the write thread may be waiting on, the retired ones too.
  void wake_write_thread();
  void end_thread(plat::Thread* thread, plat::Event* wake, uint32_t ms, const char* note);
  bool on_thread(const plat::Thread* thread) const;
  static void ClearOverlapped(plat::WSAOVERLAPPED* overlapped);

  const int32_t lengthHeaderSize_ = 4;
  const int32_t magicHeaderSize_ = 4;
  const int32_t typeHeaderSize_ = 2;
  CommPeer** peers_ = nullptr;
  std::atomic<int32_t> shuttingDown_{0};
  plat::SOCKET listenSocket_ = plat::INVALID_SOCKET;
  plat::WSADATA startupData_{};
  bool started_ = false;
  plat::sockaddr_in connectAddress_{};
  plat::sockaddr_in datagramSource_{};
  uint8_t* inflateBuffer_ = nullptr;
  std::atomic<uint32_t> status_{0};
  int32_t portOffset_ = 0;
  CommMessageCallback onMessage_;
  CommConnectCallback onConnect_;
  CommErrorCallback onError_;
  std::atomic<int32_t> threadsRunning_{0};
  plat::Thread* receiveThread_ = nullptr;
  plat::Thread* writeThread_ = nullptr;
  std::atomic<uint32_t> receiveThreadId_{0};
  std::atomic<uint32_t> writeThreadId_{0};
  std::atomic<int> lastError_{0};
  std::atomic<int32_t> peerCount_{0};
  // [0] UDP receive, [1] [2] the peers' receives, [3] accept. A closed peer's entries are replaced
  // by a placeholder that is never signalled, so the threads go on waiting for the others.
  std::atomic<plat::Event*> receiveWaitSet_[4]{};
  // [0] peer 0 TCP send, [1] peer 0 UDP send, [2] peer 1 TCP send, [3] peer 1 UDP send.
  std::atomic<plat::Event*> writeWaitSet_[4]{};
  plat::Event* receivePlaceholder_ = nullptr;
  plat::Event* writePlaceholder_ = nullptr;
  plat::Event* peerEvents_[kMaxPeers][3]{};  // closed when the object goes, after the threads
  plat::Heap* heap_ = nullptr;
  plat::Event* acceptEvent_ = nullptr;
  plat::WSAOVERLAPPED datagramOverlapped_{};
  plat::SOCKET udpReceiveSocket_ = plat::INVALID_SOCKET;
  plat::SOCKET udpSendSocket_ = plat::INVALID_SOCKET;
  plat::WSABUF datagramBuffer_{};
  int32_t datagramSourceLength_ = 0;
  const int32_t maxPeerCount_ = kMaxPeers;
  // Connect and AcceptClient take records one at a time.
  std::mutex takeLock_;
};
