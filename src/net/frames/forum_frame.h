// The lobby's frames: the game's TCP frame (length, magic "VLHD" or "VLHZ", type, payload, every
// byte after the length transformed) with the lobby's sizes. The client sends payloads of up to
// 1024 bytes from a 1152-byte frame and receives frames of up to 10112 bytes whose payloads inflate
// to at most 10102; a server builds its larger answers with the same function.
#pragma once

#include <cstdint>

#include "net/frames/netframe.h"

namespace netframe {

constexpr uint32_t kForumSendFrameSize = 1152;   // the client's send buffer
constexpr uint32_t kForumMaxSendPayload = 1024;  // the client's largest payload
constexpr uint32_t kForumReceiveSize = 10112;    // the client's receive buffer: one whole frame
constexpr uint32_t kForumMaxPayload = 10102;     // a payload as received, inflated when it came packed
constexpr uint32_t kForumMaxLength = kForumReceiveSize - kLengthFieldSize;  // 10108: the largest L
// Bit 15 of a type asks for a plain payload; it never goes on the wire.
constexpr uint32_t kForumPlainBit = 0x8000;
// The client's frames as received: the whole frame in 10112 bytes, the payload inflated to 10102.
constexpr FrameLimits kForumLimits{kForumReceiveSize, kForumMaxPayload};

// Builds a lobby frame into `out` (`capacity` bytes): payloads of more than 200 bytes are packed
// with zlib unless bit 15 of `type` is set. The frame's size, or -1 (nothing usable written) for a
// payload above `maxPayload` or one that does not fit `capacity` once built.
int build_forum_frame(const void* payload, uint32_t size, uint32_t type, uint8_t* out, uint32_t capacity,
                      uint32_t maxPayload = kForumMaxSendPayload);

}  // namespace netframe
