// CSocketComm on the receive thread: frames taken from a peer's stream, datagrams, and the next
// receive posted after each.
#include <cstring>

#include "net/socketcomm.h"

namespace {

constexpr const char* kReceiveLocation = "CSocketComm::TCPReceive() WSARecv(..)";

const char* frame_error_location(netframe::FrameResult result) {
  switch (result) {
    case netframe::FrameResult::kBadLength: return "CSocketComm::TCPReceive() L\xE4nge im Header ung\xFCltig";
    case netframe::FrameResult::kNoHeader: return "CSocketComm::TCPReceive() Kein Header gefunfen";
    case netframe::FrameResult::kBadMagic: return "CSocketComm::TCPReceive() Weder Z noch D im Header gefunfen";
    case netframe::FrameResult::kInflateFailed: return "CSocketComm::TCPReceive() uncompress(..)";
    default: return nullptr;
  }
}

}  // namespace

void CSocketComm::on_receive_event(int32_t index) {
  CommPeer& peer = *peers_[index];
  const plat::SOCKET s = peer.socket.load(std::memory_order_acquire);
  if (s == 0) return;
  uint32_t bytes = 0, flags = 0;
  if (!plat::WSAGetOverlappedResult(s, &peer.receiveOverlapped, &bytes, false, &flags)) {
    const int code = plat::WSAGetLastError();
    if (code == plat::WSA_IO_INCOMPLETE) return;
    lastError_ = code;
    ReportError(index, code, kReceiveLocation);
    return;
  }
  // The peer ended the connection.
  if (bytes == 0) {
    ReportError(index, WSAEDISCON, kReceiveLocation);
    return;
  }
  TCPReceive(index, bytes);
}

int CSocketComm::TCPReceive(int32_t index, uint32_t bytes) {
  CommPeer& peer = *peers_[index];
  for (;;) {
    peer.buffered += static_cast<int32_t>(bytes);
    if (!deliver_frames(index)) return 0;
    peer.receiveBuffer.buf = reinterpret_cast<char*>(peer.receive + peer.buffered);
    peer.receiveBuffer.len = static_cast<uint32_t>(peer.receiveCapacity - peer.buffered);
    ClearOverlapped(&peer.receiveOverlapped);
    uint32_t flags = 0;
    bytes = 0;
    if (plat::WSARecv(peer.socket.load(), &peer.receiveBuffer, 1, &bytes, &flags, &peer.receiveOverlapped) == 0) {
      if (bytes > 0) continue;
      ReportError(index, WSAEDISCON, kReceiveLocation);
      return 0;
    }
    const int code = plat::WSAGetLastError();
    if (code == plat::WSA_IO_PENDING) return 1;
    lastError_ = code;
    ReportError(index, code, kReceiveLocation);
    return 0;
  }
}

bool CSocketComm::deliver_frames(int32_t index) {
  CommPeer& peer = *peers_[index];
  const netframe::FrameLimits limits{static_cast<uint32_t>(peer.receiveCapacity), MAX_TCP_SIZE};
  for (;;) {
    netframe::Frame frame;
    const netframe::FrameResult result =
        netframe::take_frame(peer.receive, static_cast<size_t>(peer.buffered), inflateBuffer_, limits, &frame);
    if (result == netframe::FrameResult::kIncomplete) return true;
    if (result != netframe::FrameResult::kFrame) {
      const int code = result == netframe::FrameResult::kInflateFailed ? frame.zlibResult : plat::WSAGetLastError();
      ReportError(index, code, frame_error_location(result));
      return false;
    }
    onMessage_(frame.type, index, frame.payload, frame.payloadLength);
    // The game may close the peer from inside the callback.
    if (peer.socket.load() == 0 || peer.closeBegun) return false;
    ++peer.tcpReceived;
    const int32_t rest = peer.buffered - static_cast<int32_t>(frame.size);
    std::memmove(peer.receive, peer.receive + frame.size, static_cast<size_t>(rest));
    std::memset(peer.receive + rest, 0, frame.size);
    peer.buffered = rest;
  }
}

int CSocketComm::post_datagram_receive() {
  for (;;) {
    ClearOverlapped(&datagramOverlapped_);
    datagramSourceLength_ = sizeof(datagramSource_);
    uint32_t bytes = 0, flags = 0;
    if (plat::WSARecvFrom(udpReceiveSocket_, &datagramBuffer_, 1, &bytes, &flags,
                          reinterpret_cast<plat::sockaddr*>(&datagramSource_), &datagramSourceLength_,
                          &datagramOverlapped_) == 0) {
      // Ended at once: the receive thread takes it like any other.
      plat::event_set(datagramOverlapped_.hEvent);
      return 0;
    }
    const int code = plat::WSAGetLastError();
    if (code == plat::WSA_IO_PENDING) return 1;
    // A datagram longer than any copy of the game sends: dropped, and the next one awaited.
    if (code == plat::WSAEMSGSIZE) continue;
    lastError_ = code;
    return -1;
  }
}

void CSocketComm::on_datagram_event() {
  if (udpReceiveSocket_ == plat::INVALID_SOCKET) return;
  uint32_t bytes = 0, flags = 0;
  bool received = plat::WSAGetOverlappedResult(udpReceiveSocket_, &datagramOverlapped_, &bytes, false, &flags);
  if (!received) {
    const int code = plat::WSAGetLastError();
    if (code == plat::WSA_IO_INCOMPLETE || code == plat::WSA_OPERATION_ABORTED) return;
    // A datagram longer than any copy of the game sends, or a failed receive: nothing to hand on.
    bytes = 0;
  }
  int32_t from = -1;
  for (int32_t p = 0; p < kMaxPeers && from < 0; ++p) {
    const CommPeer& peer = *peers_[p];
    if (peer.socket.load(std::memory_order_acquire) != 0 && peer.connected &&
        peer.address.sin_addr.s_addr == datagramSource_.sin_addr.s_addr)
      from = p;
  }
  UDPReceive(from, bytes);
}

int CSocketComm::UDPReceive(int32_t index, uint32_t bytes) {
  uint16_t type = 0;
  const uint8_t* payload = nullptr;
  uint32_t length = 0;
  // Only a datagram of a connected peer that holds at least its type reaches the game.
  if (index >= 0 &&
      netframe::take_datagram(reinterpret_cast<uint8_t*>(datagramBuffer_.buf), bytes, &type, &payload, &length)) {
    ++peers_[index]->udpReceived;  // counted first: whoever the message wakes sees it counted
    onMessage_(type, index, payload, length);
  }
  if (post_datagram_receive() >= 0) return 1;
  if (index >= 0) ReportError(index, lastError_, "CSocketComm::UDPReceive() WSARecvFrom()");
  return 0;
}
