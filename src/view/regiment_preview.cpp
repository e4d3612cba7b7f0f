/*
 * Draws faint copies of a regiment, or of a whole group, as they would stand around a target cell.
 * draw_group_preview walks the chain of linked regiments and shifts each by its leader's distance
 * from the first leader. draw_regiment_preview then finds each figure's cell and sprite, and
 * draw_ghost adds a colour where the troop cannot walk.
 */
#include "view/regiment_preview.h"

#include <cstdlib>

#include "base/shared_flags.h"
#include "battle/troops/cell_slots.h"
#include "battle/troops/formation_offsets.h"
#include "battle/troops/hex_geometry.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/terrain_costs.h"
#include "battle/troops/troop_geometry.h"
#include "battle/troops/troop_tables.h"
#include "display/frame_present.h"
#include "render/blit/recoloured_sprite_drawer.h"
#include "render/blit/sprite_draw_table.h"
#include "render/primitives/pixel_format.h"
#include "view/figure_sprite.h"
#include "view/frame_state.h"
#include "view/level_inputs.h"

namespace {

constexpr uint32_t kGhostLevel = 8;
constexpr uint8_t kModelFigureClass = 240;  // figures from here on are drawn as models: no ghost
constexpr uint8_t kDoubledSpeedClass = 162;

// With no bit set the answer is 0, so a troop without a formation bit uses formation 0.
int lowest_bit(uint8_t bits) {
  for (int i = 0; i < 8; ++i)
    if (bits & (1u << i)) return i;
  return 0;
}

// The first standing frame of direction d in the figure's first animation set.
const RleSprite* ghost_sprite(int32_t figure, int d) {
  const uint32_t slot = figure_animation_slot(figure, 0);
  // The slot value is used as an address below, so values that stand for no animation set must be
  // turned away first.
  if (slot <= kNoAnimationSet) return nullptr;
  // The first byte of the set tells how many frames lie between two directions: type 4 has 3, so
  // direction 5 starts at frame 15. Other types show no ghost.
  const uint8_t type = *plat::from_addr32<const uint8_t>(slot);
  switch (type) {
    case 2: return animation_set_sprite(figure, 0, d);
    case 3: return animation_set_sprite(figure, 0, d * 2);
    case 4: return animation_set_sprite(figure, 0, d * 3);
    case 5: return animation_set_sprite(figure, 0, d * 6);
    case 10:
    case 11: return animation_set_sprite(figure, 0, d * 12);
    default: return nullptr;
  }
}

// Rows 0 and 1 belong to owner 0, rows 2 and 3 to the other owners; the odd row of each pair is
// for troops with moveFlags set.
int cost_row(const Troop& t) {
  const bool block = t.moveFlags != 0;
  return t.owner == 0 ? (block ? 1 : 0) : (block ? 3 : 2);
}

void draw_ghost(const RleSprite* s, int32_t x, int32_t y, const Troop& t, int32_t col, int32_t row) {
  // The column can be -1 here, as the caller may take one off; such a cell counts as impassable
  // and mapCells is not read.
  const bool onMap = col >= 0 && row >= 0 && col < mapWidth && row < mapHeight;
  const int32_t cell = row * mapWidth + col;
  const int terrain = onMap ? mapCells[cell].terrain : -1;
  const int cost = onMap ? terrain_cost(cost_row(t), terrain) : kImpassable;
  uint32_t overlay = 0;
  bool tinted = false;
  if (cost >= kImpassable) {
    tinted = true;
    if (terrain == kWallTerrain && t.moveFlags == 0 && t.groupClass != kDoubledSpeedClass) {
      // y is raised before either draw, so the faint sprite and its blue tint both stand at the
      // height of the wall's cover.
      y -= cell_cover(cell);
      overlay = preview_blue();
    } else {
      overlay = preview_red();
    }
  }
  sprite_drawer(SDT_ROW_LEVEL, *s)(x, y, s, kGhostLevel);
  if (tinted) draw_sprite_recoloured2(x, y, s, overlay);
}

}  // namespace

// Red is the top five colour bits, whose place depends on the pixel format; blue is the low five
// bits in both formats.
uint32_t preview_red() { return pixelFormat565 ? 0xF800u : 0x7C00u; }
uint32_t preview_blue() { return 0x001Fu; }

void draw_regiment_preview(int32_t troop, int32_t scrollX, int32_t scrollY, int32_t col, int32_t row) {
  end_3d_pass();
  const Troop* t = troop >= 0 && troop < kTroopSlots ? troops[troop] : nullptr;
  if (t == nullptr || mapCells == nullptr) return;
  const int formation = lowest_bit(t->formation);
  int d = t->facing % 6;
  // In battle the ghosts turn toward the mouse only when it is at least 2 columns or 2 rows from
  // the order's target; nearer than that they keep the troop's own facing.
  if (gameMode.load() == GM_BATTLE &&
      (std::abs(orderTargetCol - hoverCol) >= 2 || std::abs(orderTargetRow - hoverRow) >= 2))
    d = direction_from_vector(orderTargetCol, orderTargetRow, hoverCol, hoverRow);
  const int size = t->figureCount;
  // A lone figure, or a troop with moveFlags set, is drawn on the target cell itself without
  // formation offsets.
  const bool single = size == 1 || t->moveFlags != 0;
  const int leader = t->figureList[0];
  const int leaderRow = leader > 0 && leader < kFigureSlots && figures[leader] != nullptr ? figures[leader]->row : row;
  for (int m = 0; m < size && m < kMaxTroopFigures; ++m) {
    const int32_t figure = t->figureList[m];
    if (figure < 1 || figure >= kFigureSlots || figures[figure] == nullptr) continue;
    if (figures[figure]->classLetter >= kModelFigureClass) continue;
    // For a single placement 7 makes the offset odd when the target row and the leader's row have
    // the same parity: rows 5 and 3 give 9.
    int32_t pc = col, pr = row, rowOffset = row - leaderRow + 7;
    if (!single) {
      // formation and size index the offset table below, so they have to be bounded first.
      if (formation < 0 || formation >= 8 || size >= kOffsetCounts) continue;
      const int8_t* place = formationOffsets[formation][size][d][m];
      pc += place[0], pr += place[1], rowOffset = place[1];
    }
    // Only the figure that falls off the map is left out; the rest of the regiment is still drawn.
    if (pc < 0 || pr < 0 || pc >= mapWidth || pr >= mapHeight) continue;
    const bool rowOdd = (row & 1) != 0, offsetOdd = (rowOffset & 1) != 0;
    const int32_t x = (pc + 8) * 42 - (rowOdd ? 21 : 0) - (offsetOdd ? 21 : 0) - scrollX;
    const int32_t y = (pr + 6) * 34 - scrollY;
    const RleSprite* s = ghost_sprite(figure, d);
    if (s == nullptr) continue;
    // When both are odd, x has lost 21 + 21 = 42 pixels, a whole cell, so the terrain is read one
    // column to the left to match the drawn place.
    draw_ghost(s, x, y, *t, pc - (rowOdd && offsetOdd ? 1 : 0), pr);
  }
}

void draw_group_preview(int32_t troop, int32_t scrollX, int32_t scrollY, int32_t col, int32_t row) {
  auto alive = [](int32_t i) {
    return i >= 0 && i < kTroopSlots && troops[i] != nullptr && troops[i]->figureCount != 0;
  };
  auto leader_cell = [](int32_t i, int* c, int* r) {
    *c = *r = 0;
    if (i >= 0 && i < kTroopSlots && troops[i] != nullptr) figure_cell(i, troops[i]->figureList[0], c, r);
  };
  if (!alive(troop)) return;
  const uint32_t link = static_cast<uint32_t>(static_cast<int32_t>(troops[troop]->groupLink));
  if (link == 0) {
    draw_regiment_preview(troop, scrollX, scrollY, col, row);
    return;
  }
  // The high half of a link names the group's first regiment and the low half the next one. From
  // 0x00030007 the walk starts at 3, whichever regiment was passed in, so the whole group is
  // drawn.
  int32_t t = static_cast<int32_t>(link >> 16);
  int c0, r0;
  leader_cell(t, &c0, &r0);
  // A broken chain cannot loop: no group has more regiments than there are troop slots.
  for (int steps = 0; steps < kTroopSlots && t >= 0 && t < kTroopSlots && troops[t] != nullptr; ++steps) {
    int c, r;
    leader_cell(t, &c, &r);
    // With the first leader at (10, 8), another at (12, 9) and the target at (20, 15), the second
    // regiment is drawn around (22, 16).
    draw_regiment_preview(t, scrollX, scrollY, col + c - c0, row + r - r0);
    const uint32_t l = static_cast<uint32_t>(static_cast<int32_t>(troops[t]->groupLink));
    // A low half of 0xFFFF marks the last regiment, which has already been drawn at this point.
    if (l == 0 || (l & 0xFFFF) == 0xFFFF) break;
    t = static_cast<int32_t>(l & 0xFFFF);
  }
}
