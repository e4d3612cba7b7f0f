// Surfaces of the display mode made on the driver's DirectDraw object: the work surfaces of the
// display object, the cursors and the command bar, and the map-sized surfaces of a battle.
#pragma once

#include <cstdint>

#include "platform/ddraw/ddraw.h"

// Surface description flags of create_surface.
enum : uint32_t { DDSD_CAPS = 0x1, DDSD_HEIGHT = 0x2, DDSD_WIDTH = 0x4, DDSD_PIXELFORMAT = 0x1000 };

// Creates a surface, attaches the 8-bit palette to an 8-bit one, sets and fills it with its colour
// key (0 for 8 bits, else the green mask) and returns its pixels; null when it failed.
uint8_t* create_surface(int32_t width, int32_t height, uint32_t caps, uint32_t flags, plat::dd::Surface** out,
                        const plat::dd::PixelFormat* format);
