// Portraits of the online lobby: a JPEG picture held in memory, decoded and stretched into a
// rectangle of a device context.
#pragma once

#include <cstdint>

#include "platform/gdi/gdi.h"

// Decodes the picture (its width rounded down to a multiple of 4) and stretches the whole of it
// into (x, y, width, height) with the colour-on-colour stretch mode. 1 when it was drawn; 0 without
// drawing when the bytes are no JPEG picture, are damaged or exceed the decoder's size cap (a
// refused picture allocates no pixel memory).
int draw_jpeg(plat::gdi::HDC dc, const void* bytes, int32_t count, int32_t x, int32_t y, int32_t width, int32_t height);
