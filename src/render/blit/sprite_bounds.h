// The check of a sprite taken from an archive entry of `length` bytes: the header, the length word
// and bytes of every row, and each appended sprite of the chain that a draw can reach (at most
// kMaxSpriteChain sprites) must lie inside the entry. A sprite that passes can be drawn anywhere:
// the walk then reads nothing past the entry. It costs one step per row, not per run.
#pragma once

#include <cstddef>

#include "render/blit/rle_sprite.h"

bool sprite_within(const RleSprite* sprite, size_t length);
