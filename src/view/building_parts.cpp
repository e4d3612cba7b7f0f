/*
 * Turns one building into draw entries, one for each drawable part of its current state. The
 * complex record gives the state and the object's parameters give the definition that holds the
 * parts. Each part code is split into graphic and kind, placed relative to part 0, and sent to the
 * flat queue or the draw list; state 4 then adds parts of state 5 on top.
 */
#include "view/building_parts.h"

#include "view/figure_visibility.h"
#include "view/frame_state.h"
#include "view/level_inputs.h"

namespace {

constexpr int kRuinState = 5;
constexpr int kRuinParts = 2;  // only parts 0 and 1 carry a direction byte
constexpr int32_t kTileRise = 42;

// The part's graphic id when it is drawable, else -1.
int32_t part_graphic(const BuildingPart& p) {
  // The low 12 bits of a code are the graphic and the bits above them the kind: 0x4015 is graphic
  // 21 of kind 4.
  if (p.code == kNoBuildingPart) return -1;
  const int32_t graphic = p.code & 0xFFF;
  return graphic < levelObjectCount && obj_first_sprite(graphic) != nullptr ? graphic : -1;
}

struct Place {
  int32_t x, y;
};
// With the anchor at (100, 200), part 0 at (10, -4) and part 2 at (3, 5), part 2 lands at (113,
// 201).
Place part_place(const BuildingPart (&parts)[kBuildingParts], int i, int32_t x, int32_t y) {
  if (i == 0) return {x + parts[0].dx, y + parts[0].dy};
  return {x + parts[0].dx + parts[i].dx, y + parts[0].dy + parts[i].dy};
}

}  // namespace

void collect_building(const MapObject& o, int32_t object, int32_t col, int32_t row, int32_t x, int32_t y,
                      int32_t cell) {
  const Complex* b = complex_at(o.graphicId);
  const ObjectDefinition* d = object_definition(o.params[1] | o.params[2] << 8);
  if (b == nullptr || d == nullptr || b->complexState > kRuinState) return;
  const int state = b->complexState;
  const auto& parts = d->parts[state];
  auto entry = [&](int16_t kind, int32_t graphic, Place p) {
    add_draw_entry(kind, static_cast<int16_t>(graphic), static_cast<int16_t>(object), p.x, p.y, col, row, cell);
  };
  for (int i = 0; i < kBuildingParts; ++i) {
    const int32_t graphic = part_graphic(parts[i]);
    if (graphic < 0) continue;
    const int kind = parts[i].code >> 12;
    const Place p = part_place(parts, i, x, y);
    if (kind == 2) {
      add_flat_entry(2, graphic, object, p.x, p.y, col, row, cell);
    } else if (levelObjects[graphic].kind == kBattlementClass || kind == 4 || kind == 13) {
      // Tested before the building's state, so a battlement part stays kind 4 in an open building
      // too.
      entry(4, graphic, p);
    } else if ((state == 1 && (b->complexFlags & 1) == 0) || kind == 12) {
      entry(28, graphic, p);
    } else {
      entry(0, graphic, p);
    }
  }
  if (state != 4) return;
  const auto& ruins = d->parts[kRuinState];
  for (int i = 0; i < kRuinParts; ++i) {
    const int32_t graphic = part_graphic(ruins[i]);
    if (graphic < 0 || !ruin_part_visible(o.graphicId, d->ruinDirection[i], cell, col, row)) continue;
    const Place p = part_place(ruins, i, x, y);
    // The place still includes the offset of ruin part 0, even when that part itself was skipped.
    entry(0, graphic, {p.x, p.y - kTileRise});
  }
}
