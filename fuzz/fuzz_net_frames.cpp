// Received bytes as the network game and the lobby take them apart: a stream fed to the frame
// reader in pieces of the sizes the input gives, with the game's and the lobby's buffer sizes, and
// the same bytes as a datagram. A payload built into a frame must come back unchanged.
// Parts: piece sizes (one byte each, 0 read as 1), the stream.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz_support.h"
#include "net/frames/netframe.h"

namespace {

void read_stream(const fuzz::Bytes& pieces, const fuzz::Bytes& stream, const netframe::FrameLimits& limits) {
  netframe::FrameReader reader(limits);
  size_t at = 0, piece = 0;
  while (at < stream.size()) {
    const size_t want = pieces.empty() ? stream.size() : std::max<size_t>(1, pieces[piece++ % pieces.size()]);
    const size_t n = std::min(want, stream.size() - at);
    size_t taken = 0;
    while (taken < n) {
      const size_t fed = reader.feed(stream.data() + at + taken, n - taken);
      taken += fed;
      netframe::Frame f;
      netframe::FrameResult r;
      while ((r = reader.next(&f)) == netframe::FrameResult::kFrame) fuzz::touch(f.payload, f.payloadLength);
      if (r != netframe::FrameResult::kIncomplete) return;
      if (fed == 0) return;  // cannot happen: a buffer without a whole frame has room
    }
    at += n;
  }
}

void round_trip(const fuzz::Bytes& payload) {
  if (payload.size() > netframe::kMaxTcpPayload) return;
  uint8_t frame[netframe::MAX_TCP_SIZE];
  uint32_t length = static_cast<uint32_t>(payload.size());
  if (netframe::BuildTCPFrame(payload.data(), frame, &length, 0x1234) != 1) abort();
  uint8_t inflate[netframe::MAX_TCP_SIZE];
  netframe::Frame f;
  if (netframe::take_frame(frame, length, inflate, {}, &f) != netframe::FrameResult::kFrame) abort();
  if (f.type != 0x1234 || f.payloadLength != payload.size() ||
      (f.payloadLength > 0 && std::memcmp(f.payload, payload.data(), payload.size()) != 0))
    abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::init();
  const std::vector<fuzz::Bytes> parts = fuzz::split(data, size, 2);
  read_stream(parts[0], parts[1], {});
  read_stream(parts[0], parts[1], {10112, 10112});
  fuzz::Bytes datagram = parts[1];
  uint16_t type;
  const uint8_t* payload;
  uint32_t length;
  if (netframe::take_datagram(datagram.data(), datagram.size(), &type, &payload, &length)) fuzz::touch(payload, length);
  round_trip(parts[1]);
  return 0;
}
