// find_troop_under_mouse: the troop and figure under the mouse, once per frame at its start. Over
// a cell unseen by the local player, or one without figures, the six neighbours are tried in the
// table's order. A figure whose pick bits are set, or a troop whose pick byte is 255, is never
// taken, so the words stay at -1.
#include "base/shared_flags.h"
#include "battle/troops/hex_geometry.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/sight.h"
#include "battle/troops/troop_tables.h"
#include "display/frame_present.h"
#include "view/frame_passes.h"
#include "view/frame_state.h"
#include "view/level_inputs.h"
#include "view/view_inputs.h"

namespace {

constexpr uint32_t UF_NO_PICK = 0x4;  // uiFlags: nothing under the mouse is picked

constexpr uint32_t RO_PICK_ANY = 0x1000;   // renderOptions: any troop may be selected
constexpr uint8_t kNotPickable = 255;      // the troop's pick byte
constexpr uint8_t kFigurePickBits = 0x07;  // the figure's state byte
constexpr int kPickTroops = 800, kPickFigures = 4000;

// The first figure of a seen cell, 0 for none.
int32_t figure_at(int32_t col, int32_t row) {
  if (col < 0 || row < 0 || col >= mapWidth || row >= mapHeight) return 0;
  const int32_t cell = row * mapWidth + col;
  if (visibilityMaps[0] == nullptr || visibilityMaps[0][cell] == 0) return 0;
  for (uint16_t f : mapCells[cell].figureSlots)
    if (f != 0) return f;
  return 0;
}

bool may_pick(int32_t troop, int32_t figure) {
  if (troop < 0 || troop >= kPickTroops || troops[troop] == nullptr) return false;
  if (figure < 1 || figure >= kPickFigures || figures[figure] == nullptr) return false;
  return (figures[figure]->figureMarks & kFigurePickBits) == 0 && troops[troop]->subClass != kNotPickable;
}

int32_t troop_of(int32_t figure) {
  return figure > 0 && figure < kFigureSlots && figures[figure] != nullptr ? figures[figure]->troop : -1;
}

}  // namespace

void find_troop_under_mouse() {
  if (hoverCol < 0 || hoverRow < 0 || hoverCol >= mapWidth || hoverRow >= mapHeight || mapCells == nullptr) return;
  const int32_t selectedBefore = selectedTroop.load(), targetBefore = targetTroop.load();
  const int32_t active = activeTroop.load();
  selectedTroop = active >= 0 ? active : -1;
  selectedFigure = activeFigure.load() >= 0 ? activeFigure.load() : -1;
  targetTroop = hoverTroop = hoverFigure = -1;

  if (!plat::flags_test(uiFlags, UF_NO_PICK)) {
    int32_t figure = figure_at(hoverCol, hoverRow);
    int32_t troop = troop_of(figure);
    for (int dir = 0; dir < 6 && troop < 0; ++dir) {
      const HexStep s = hexNeighbours[hoverRow & 1][dir];
      figure = figure_at(hoverCol + s.dx, hoverRow + s.dy);
      troop = troop_of(figure);
    }
    if (may_pick(troop, figure)) {
      hoverTroop = troop;
      hoverFigure = figure;
      if (active >= 0) {
        targetTroop = troop;
      } else if (troops[troop]->controller == 1 || plat::flags_test(renderOptions, RO_PICK_ANY)) {
        selectedTroop = troop;
        selectedFigure = figure;
      }
    }
  }

  const int32_t sel = selectedTroop.load();
  const Troop* t = sel >= 0 && sel < kTroopSlots ? troops[sel] : nullptr;
  const uint32_t link = t != nullptr ? static_cast<uint32_t>(static_cast<int32_t>(t->groupLink)) : 0;
  selectedGroupLeader = link != 0 ? static_cast<int32_t>(link >> 16) : -1;
  if (sel != selectedBefore || targetTroop.load() != targetBefore) plat::flags_clear(uiFlags, UF_COMMAND_BAR_DRAW);
}
