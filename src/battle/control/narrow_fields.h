// Stores into the effect records' narrow fields: i16 and i8 keep the low bits, as the record's
// field holds them; sat_i8 first limits the value to the field's range.
#pragma once

#include <algorithm>
#include <cstdint>

inline int16_t i16(int v) { return static_cast<int16_t>(v); }
inline int8_t i8(int v) { return static_cast<int8_t>(v); }
inline int8_t sat_i8(int v) { return static_cast<int8_t>(std::clamp(v, -128, 127)); }
