#include "render/blit/sprite_bounds.h"

#include "render/blit/sprite_walk.h"

namespace {

// One sprite of the chain, `room` bytes from its header to the entry's end.
bool rows_within(const RleSprite* sprite, size_t room) {
  if (room < kRleSpriteHeaderBytes) return false;
  const RleSprite& h = *sprite;
  // A sprite without width or height has its rows never read.
  if (sprite_width(h) == 0 || sprite_height(h) == 0) return true;
  size_t at = kRleSpriteHeaderBytes;
  for (int row = sprite_height(h); row > 0; --row) {
    if (room - at < 2) return false;
    at += 2;
    const size_t bytes = read_le16(sprite_bytes(sprite) + at - 2);
    if (room - at < bytes) return false;
    at += bytes;
  }
  return true;
}

}  // namespace

bool sprite_within(const RleSprite* sprite, size_t length) {
  if (!sprite) return false;
  for (int link = 0; link < kMaxSpriteChain; ++link) {
    if (!rows_within(sprite, length)) return false;
    const size_t next = sprite_appended_offset(*sprite);
    if (next == 0) return true;
    if (next >= length) return false;
    sprite = as_sprite(sprite_bytes(sprite) + next);
    length -= next;
  }
  return true;
}
