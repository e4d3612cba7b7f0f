// Fading of the per-side view maps of the fog of war: one byte per map cell, 0 = not seen, higher =
// seen more recently.
#pragma once

#include <cstdint>

// Lowers every non-zero byte of the map's byteCount bytes by one (never by more, never below 0).
// The render flags only chose a faster path in the past; every path gives the same result.
void decay_view_map(uint8_t* map, uint32_t byteCount, uint32_t flags);
