// Which pixel format the words of channelMasks describe. The drawers that serve both formats from
// one entry point take their masks from channelMasks, so they follow the format those words name.
#pragma once

#include "render/primitives/pixel_format.h"

// True when channelMasks holds the 5-6-5 masks (its red word is 0xf800), false for 5-5-5.
inline bool channel_masks_565() { return is_565_red_mask(channelMasks[CM_RED] & 0xffffu); }
