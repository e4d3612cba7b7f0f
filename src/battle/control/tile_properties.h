// The AI fields of the level's structures: cover, AI value (1..49, 0 ignored by the AI; 41..49
// gate-like, 49 a special gate) and side code, looked up by the graphic id of the structure's
// definition in the built-in table, searched in order (the first row of an id decides).
#pragma once

#include <array>
#include <cstdint>

#include "battle/troops/map_records.h"

struct TilePropertyRow {
  uint16_t graphicId;  // 0xffff ends the table
  uint16_t cover;
  uint8_t aiValue;
  uint16_t side;
};

constexpr int kTilePropertyRows = 258;
constexpr uint16_t kTileTableEnd = 0xffff;
constexpr int kFirstGateAiValue = 41;
constexpr int kLastAiValue = 49;
constexpr uint8_t kComplexGateFlag = 0x01;

// The table's rows followed by the end row.
extern const std::array<TilePropertyRow, kTilePropertyRows + 1> tilePropertyTable;

// The row of a graphic id, null when the table has none.
const TilePropertyRow* find_tile_properties(uint16_t graphicId);

// The structure's AI value lives in the record's byte +13 (beside its side code and cover).
inline uint8_t complex_ai_value(const Complex& c) { return c.reserved13; }
inline void set_complex_ai_value(Complex& c, uint8_t v) { c.reserved13 = v; }

// Fills a structure's cover, AI value and side code from the table and sets its gate flag for AI
// values 41..49. A structure whose graphic has no row keeps its fields, except that it gets cover
// 100 unless its graphics entry's kind byte is 3 or its definition word's top four bits are 2.
// Nothing for an index outside the structure table or a structure without a graphics entry.
void set_tile_properties(int structure);
