// CSocketComm's sending side: frames and datagrams handed to a peer's pipe, the rings of packets
// that wait while a send is in flight, and the completions that move them on (write thread).
#include <cstring>
#include <thread>

#include "net/socketcomm.h"
#include "platform/sys/clock.h"
#include "platform/sys/dialog.h"

namespace {

// Frames outgoing messages and sends them one at a time per pipe, of which each peer has one for
// TCP and one for UDP. A packet goes straight into the send buffer when the pipe is idle and
// otherwise waits in the ring; when a send ends, on_send_done moves the next waiting packet into
// the buffer and posts it. PipeView lets the same code serve both pipes, and its references write
// through to the peer's record. The pipe lock guards all of this. InitPipe must have succeeded
// before packets are accepted, and FreePipe ends that.
struct PipeView {
  plat::CriticalSection& lock;
  PipeSlot* slots;
  // The slot last taken, so the next packet to send is in the slot after it; when it equals
  // writeIndex the ring is empty.
  uint16_t& readIndex;
  uint16_t& writeIndex;
  // While len is not 0 a send may still be reading buf, so its bytes must stay as they are.
  plat::WSABUF& buffer;
  plat::WSAOVERLAPPED& overlapped;
  // Set once a packet waits behind the one in flight; it makes the completion fetch the next
  // packet instead of going idle.
  std::atomic<int32_t>& busy;
  uint32_t blockSize;
};

PipeView pipe_of(CommPeer& peer, bool tcp) {
  if (tcp)
    return {peer.tcpPipeLock,       peer.slots,       peer.tcpReadIndex, peer.tcpWriteIndex, peer.tcpSendBuffer,
            peer.tcpSendOverlapped, peer.tcpPipeBusy, MAX_TCP_SIZE};
  return {peer.udpPipeLock,   peer.slots + kPipeSlots, peer.udpReadIndex, peer.udpWriteIndex,
          peer.udpSendBuffer, peer.udpSendOverlapped,  peer.udpPipeBusy,  kUdpBufferSize};
}

uint16_t next_slot(uint16_t i) { return static_cast<uint16_t>((i + 1) % kPipeSlots); }

}  // namespace

CommSendTap commSendTap = nullptr;

int CSocketComm::TCPSendTo(int32_t index, const void* payload, uint32_t length, uint16_t type) {
  // A longer payload would overrun the frame buffer.
  if (!peers_ || index < 0 || index >= kMaxPeers || length > netframe::kMaxTcpPayload) return 0;
  CommPeer& peer = *peers_[index];
  if (!peer.connected) return 0;
  std::lock_guard<plat::CriticalSection> peerLock(peer.peerLock);
  // Asked again because the peer may have changed while this thread waited for the lock. FreePipe
  // sets closing while it drains the rings, and new messages would keep them from emptying.
  if (!peer.connected || peer.closing) return 0;
  uint8_t frame[MAX_TCP_SIZE];
  uint32_t size = length;
  // size goes in as the payload length and comes back as the length of the whole frame.
  netframe::BuildTCPFrame(static_cast<const uint8_t*>(payload), frame, &size, type);
  ++peer.tcpSent;
  std::lock_guard<plat::CriticalSection> pipeLock(peer.tcpPipeLock);
  AddToPipe(frame, size, index, true);
  // Runs under both locks, so a slow tap holds up the peer's other senders and its TCP
  // completions.
  if (commSendTap) commSendTap(index, type, payload, length);
  return 1;
}

int CSocketComm::UDPSendTo(int32_t index, const void* payload, uint32_t length, uint16_t type) {
  // A longer payload would overrun the datagram buffer.
  if (!peers_ || index < 0 || index >= kMaxPeers || length > netframe::kMaxDatagramPayload) return 0;
  CommPeer& peer = *peers_[index];
  if (!peer.connected) return 0;
  std::lock_guard<plat::CriticalSection> peerLock(peer.peerLock);
  if (!peer.connected || peer.closing) return 0;
  uint8_t datagram[kUdpBufferSize];
  uint32_t size = length;
  netframe::BuildUDPDatagram(static_cast<const uint8_t*>(payload), datagram, &size, type);
  ++peer.udpSent;
  std::lock_guard<plat::CriticalSection> pipeLock(peer.udpPipeLock);
  AddToPipe(datagram, size, index, false);
  return 1;
}

int CSocketComm::AddToPipe(const uint8_t* packet, uint32_t length, int32_t index, bool tcp) {
  CommPeer& peer = *peers_[index];
  PipeView pipe = pipe_of(peer, tcp);
  if (!peer.pipeReady) return 0;
  // One slot stays unused so that full and empty differ: with readIndex 0 and writeIndex 99 the
  // next slot is 0, and 99 packets wait.
  if (next_slot(pipe.writeIndex) == pipe.readIndex) {
    if (tcp) {
      // A TCP message is never dropped: wait for the write thread to take a slot.
      while (next_slot(pipe.writeIndex) == pipe.readIndex) {
        // on_send_done needs this lock to free a slot, so waiting with it held would never end.
        // FreePipe may also get in meanwhile, hence the new look at pipeReady.
        pipe.lock.Leave();
        std::this_thread::yield();
        pipe.lock.Enter();
        if (!peer.pipeReady) return 0;
      }
    } else {
      pipe.readIndex = next_slot(pipe.readIndex);  // the oldest datagram gives way
    }
  }
  if (pipe.buffer.len != 0 || pipe.busy) {
    // Without this the completion would clear the buffer and go idle, leaving the packet in the
    // ring.
    pipe.busy = 1;
    pipe.writeIndex = next_slot(pipe.writeIndex);
    PipeSlot& slot = pipe.slots[pipe.writeIndex];
    if (slot.capacity < length) {
      void* grown = plat::heap_realloc(heap_, slot.block, length);
      if (!grown) return 0;
      slot.block = static_cast<uint8_t*>(grown);
      slot.capacity = length;
    }
    std::memcpy(slot.block, packet, length);
    slot.length = length;
    return 1;
  }
  // Copied because the packet lies on the sender's stack, while an overlapped send reads its
  // buffer after this call has returned.
  std::memcpy(pipe.buffer.buf, packet, length);
  pipe.buffer.len = length;
  const int code = post_send(index, tcp);
  if (code == 0) return 1;
  lastError_ = code;
  ReportError(index, code, tcp ? "CSocketComm::TCPSendTo WSASend(..)" : "CSocketComm::UDPSendTo WSASend(..)");
  return 0;
}

int CSocketComm::post_send(int32_t index, bool tcp) {
  CommPeer& peer = *peers_[index];
  PipeView pipe = pipe_of(peer, tcp);
  for (;;) {
    ClearOverlapped(&pipe.overlapped);
    uint32_t sent = 0;
    int result;
    if (tcp) {
      result = plat::WSASend(peer.socket.load(), &pipe.buffer, 1, &sent, 0, &pipe.overlapped);
    } else {
      plat::sockaddr_in to = peer.address;
      // Changed in a copy: the peer's address holds the port of its TCP connection, but datagrams
      // go to the fixed UDP port.
      to.sin_port = plat::htons(kBasePort);
      result = plat::WSASendTo(udpSendSocket_, &pipe.buffer, 1, &sent, 0, reinterpret_cast<plat::sockaddr*>(&to),
                               sizeof(to), &pipe.overlapped);
    }
    if (result != 0) {
      const int code = plat::WSAGetLastError();
      // Pending is the usual outcome and counts as success; on_send_done carries on from there.
      return code == plat::WSA_IO_PENDING ? 0 : code;
    }
    // Sent at once: no completion follows, so the pipe moves on here.
    if (!send_next(index, tcp)) return 0;
  }
}

bool CSocketComm::send_next(int32_t index, bool tcp) {
  PipeView pipe = pipe_of(*peers_[index], tcp);
  if (pipe.readIndex == pipe.writeIndex) {
    pipe.busy = 0;
    // Uses len, so it has to come before len is set to 0, the mark of an idle pipe.
    std::memset(pipe.buffer.buf, 0, pipe.buffer.len);
    pipe.buffer.len = 0;
    return false;
  }
  pipe.readIndex = next_slot(pipe.readIndex);
  const PipeSlot& slot = pipe.slots[pipe.readIndex];
  std::memcpy(pipe.buffer.buf, slot.block, slot.length);
  pipe.buffer.len = slot.length;
  return true;
}

// Called with the pipe lock held; 0 means that nothing waited or that the next send is under way.
int CSocketComm::RemoveFromPipe(int32_t index, bool tcp) {
  if (!send_next(index, tcp)) return 0;
  return post_send(index, tcp);
}

void CSocketComm::OnTCPSendDone(int32_t index) { on_send_done(index, true); }
void CSocketComm::OnUDPSendDone(int32_t index) { on_send_done(index, false); }

void CSocketComm::on_send_done(int32_t index, bool tcp) {
  CommPeer& peer = *peers_[index];
  PipeView pipe = pipe_of(peer, tcp);
  int code = 0;
  {
    std::lock_guard<plat::CriticalSection> lock(pipe.lock);
    if (!peer.pipeReady) {
      pipe.busy = 0;
      pipe.buffer.len = 0;
      return;
    }
    uint32_t bytes = 0, flags = 0;
    // Nothing in flight, or a wake-up before the send ended.
    if (pipe.buffer.len == 0) return;
    // Only an incomplete send keeps its buffer; any other result counts as ended and the pipe
    // moves on.
    if (!plat::WSAGetOverlappedResult(peer.socket.load(), &pipe.overlapped, &bytes, false, &flags) &&
        plat::WSAGetLastError() == plat::WSA_IO_INCOMPLETE)
      return;
    if (pipe.busy) {
      code = RemoveFromPipe(index, tcp);
    } else {
      std::memset(pipe.buffer.buf, 0, pipe.buffer.len);
      pipe.buffer.len = 0;
    }
  }
  // Reported outside the pipe lock: closing the peer takes its peer lock, which comes first.
  if (code != 0) {
    lastError_ = code;
    ReportError(index, code,
                tcp ? "CSocketComm::RemoveFromPipe WSASend(..)" : "CSocketComm::RemoveFromPipe WSASendTo(..)");
  }
}

uint32_t CSocketComm::WaitingPackets(int32_t index, bool tcp) {
  if (!peers_ || index < 0 || index >= kMaxPeers) return 0;
  PipeView pipe = pipe_of(*peers_[index], tcp);
  std::lock_guard<plat::CriticalSection> lock(pipe.lock);
  // Adding the ring size keeps the difference positive after a wrap: writeIndex 3 and readIndex 98
  // give 105 % 100, so 5 packets.
  return static_cast<uint32_t>((pipe.writeIndex + kPipeSlots - pipe.readIndex) % kPipeSlots);
}

bool CSocketComm::InitPipe(int32_t index) {
  CommPeer& peer = *peers_[index];
  std::lock_guard<plat::CriticalSection> tcpLock(peer.tcpPipeLock);
  std::lock_guard<plat::CriticalSection> udpLock(peer.udpPipeLock);
  for (int i = 0; i < 2 * kPipeSlots; ++i) {
    const uint32_t size = i < kPipeSlots ? MAX_TCP_SIZE : kUdpBufferSize;
    PipeSlot& slot = peer.slots[i];
    slot.block = static_cast<uint8_t*>(plat::heap_alloc(heap_, size, true));
    slot.length = 0;
    slot.capacity = slot.block ? size : 0;
    // pipeReady stays unset, so the pipe takes no packets; FreePipe can release the blocks
    // obtained so far.
    if (!slot.block) return false;
  }
  peer.tcpPipeBusy = 0;
  peer.udpPipeBusy = 0;
  peer.tcpReadIndex = peer.tcpWriteIndex = peer.udpReadIndex = peer.udpWriteIndex = 0;
  peer.pipeReady = true;
  return true;
}

void CSocketComm::FreePipe(int32_t index) {
  CommPeer& peer = *peers_[index];
  if (peer.open) {
    peer.closing = 1;
    // Waits before taking the pipe locks, because the write thread needs them to empty the rings
    // and clear the busy flags.
    for (int check = 0; check < 10 && (peer.tcpPipeBusy || peer.udpPipeBusy); ++check) {
      plat::Sleep(1000);
      plat::OutputDebugString("Warte auf Pipeentleerung \n");
    }
    if (peer.tcpPipeBusy || peer.udpPipeBusy) plat::OutputDebugString("Pipe wird gel\xF6scht, obwohl nicht leer!!\n");
  }
  std::lock_guard<plat::CriticalSection> tcpLock(peer.tcpPipeLock);
  std::lock_guard<plat::CriticalSection> udpLock(peer.udpPipeLock);
  peer.pipeReady = false;
  for (PipeSlot& slot : peer.slots) {
    if (slot.block) plat::heap_free(heap_, slot.block);
    // Clears the pointer too, so a second call finds nothing to free.
    slot = {};
  }
  peer.tcpPipeBusy = 0;
  peer.udpPipeBusy = 0;
  peer.tcpReadIndex = peer.tcpWriteIndex = peer.udpReadIndex = peer.udpWriteIndex = 0;
}
