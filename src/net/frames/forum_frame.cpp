/*
 * Builds one lobby frame in the caller's buffer: payload first, then magic and type, the
 * transform, and the length last, as it depends on the size the payload packs to.
 */
#include "net/frames/forum_frame.h"

#include <zlib.h>

#include <cstring>

namespace netframe {

int build_forum_frame(const void* payload, uint32_t size, uint32_t type, uint8_t* out, uint32_t capacity,
                      uint32_t maxPayload) {
  if (size > maxPayload || capacity < kFrameHeadSize) return -1;
  const bool plain = (type & kForumPlainBit) != 0 || size <= kPlainPayloadLimit;
  uint8_t* body = out + kFrameHeadSize;
  const uint32_t room = capacity - kFrameHeadSize;
  uint32_t wire = size;
  if (plain) {
    if (size > room) return -1;
    if (size > 0) std::memcpy(body, payload, size);
  } else {
    // packed goes in as the space left and comes out as the packed size. There is no plain
    // fallback: output that does not fit gives -1.
    uLongf packed = room;
    if (compress(body, &packed, static_cast<const Bytef*>(payload), size) != Z_OK) return -1;
    wire = static_cast<uint32_t>(packed);
  }
  std::memcpy(out + kLengthFieldSize, plain ? kMagicPlain : kMagicCompressed, 4);
  out[8] = static_cast<uint8_t>(type);
  out[9] = static_cast<uint8_t>((type >> 8) & 0x7F);
  const uint32_t length = kMinFrameLength + wire;
  Scramble(out + kLengthFieldSize, length);
  for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(length >> (8 * i));
  return static_cast<int>(length + kLengthFieldSize);
}

}  // namespace netframe
