// The tile tool's random choice from tile sets: the fill of the marked cells and the brush.
#include <algorithm>
#include <vector>

#include "editor/cell_marks.h"
#include "editor/editor_document.h"
#include "editor/editor_frame_state.h"
#include "editor/editor_message.h"
#include "editor/editor_options.h"
#include "editor/hex_grid.h"
#include "editor/hooks.h"
#include "editor/tile_elements.h"
#include "editor/tile_tools.h"
#include "editor/tool_selection.h"
#include "editor/undo_store.h"
#include "editor/view_grid.h"
#include "platform/sys/crt_rand.h"
#include "platform/sys/dialog.h"

namespace {

constexpr int kMemberSlots = kTileSetCountAt - kTileSetMembersAt;
constexpr int kTriesPerMember = 50;

struct Member {
  int32_t element;
  int64_t weight;
};

// Whether t's tile set takes part: random tiles are on and t belongs to a set.
bool set_in_use(int32_t t) {
  const int32_t s = tile_type_of(t).setNumber;
  return randomTiles && s > 0 && s < kTileSetRows;
}

// The members of t's set in set order, none when the set does not take part.
std::vector<int32_t> set_members(int32_t t) {
  if (!set_in_use(t)) return {};
  const int32_t s = tile_type_of(t).setNumber;
  const int count = std::clamp<int>(tileSets[s][kTileSetCountAt], 0, kMemberSlots);
  return {tileSets[s] + kTileSetMembersAt, tileSets[s] + kTileSetMembersAt + count};
}

int64_t random_limit(int64_t total) { return int64_t{plat::rand()} * total / plat::RAND_MAX_CRT; }

// The first member with a weight whose running sum of weights reaches the limit; -1 when none does.
int32_t pick_member(const std::vector<Member>& members, int64_t limit) {
  int64_t sum = 0;
  for (const Member& m : members) {
    sum += m.weight;
    if (m.weight != 0 && sum >= limit) return m.element;
  }
  return -1;
}

// The fill's choice for one cell: retried while a multi-cell member does not fit, the last choice
// taken when no try fits.
int32_t choose_fill_tile(const std::vector<Member>& members, int64_t total, int32_t col, int32_t row) {
  int tries = static_cast<int>(members.size()) * kTriesPerMember;
  int32_t choice;
  do {
    --tries;
    choice = pick_member(members, random_limit(total));
  } while (tries > 0 && !can_place_multi_cell_tile(col, row, choice));
  return choice;
}

// The brush's choice for one cell: a single-cell member of t's set by its setWeight, else t. A set
// whose members all weigh 0 has no share to give: t itself is painted, not its first member.
int32_t choose_brush_tile(int32_t t) {
  std::vector<Member> members;
  int64_t total = 0;
  for (int32_t m : set_members(t)) {
    if (is_first_tile_piece(m)) continue;
    members.push_back({m, tile_type_of(m).setWeight});
    total += members.back().weight;
  }
  if (members.empty() || total == 0) return t;
  // Unlike the fill, a member of weight 0 may be taken when the limit is 0.
  const int64_t limit = random_limit(total);
  int64_t sum = 0;
  for (const Member& m : members) {
    sum += m.weight;
    if (sum >= limit) return m.element;
  }
  return t;
}

}  // namespace

void fill_selection_with_set() {
  const int32_t t = editorFrame.currentTileElement;
  std::vector<Member> members;
  int64_t total = 0;
  for (int32_t m : set_members(t)) {
    members.push_back({m, tile_type_of(m).setWeight / count_tile_sprites(m)});
    total += members.back().weight;
  }
  const bool useSet = set_in_use(t);
  if (useSet && total == 0) {
    editor_message("F\374llen mit diesem Set nicht m\366glich!", plat::MB_OK);
    return;
  }
  clear_cell_redraw();
  const EditorDocument& d = editorDoc;
  for (int32_t row = 0; row < d.mapHeight; ++row) {
    for (int32_t col = 0; col < d.mapWidth; ++col) {
      if ((cellMarks[row][col] & kMarkTile) == 0 || cellRedraw[row][col] != 0) continue;
      const int32_t choice = useSet ? choose_fill_tile(members, total, col, row) : t;
      int32_t x = col, y = row;
      cell_to_pixel(x, y);
      paint_tile(col, row, x, y, choice, autoTransitions, 1);
    }
  }
}

void paint_with_brush(int32_t col, int32_t row, int32_t x, int32_t y) {
  const int32_t t = editorFrame.currentTileElement;
  if (is_first_tile_piece(t)) {
    paint_tile(col, row, x, y, t, autoTransitions, 0);
    return;
  }
  const int32_t size = std::clamp(editorFrame.brushSize, 1, 10);
  const int32_t h = (size - 1) >> 1;
  for (int32_t r = row - h; r < row - h + size; ++r) {
    const int32_t shift = is_even_row(row) && !is_even_row(r) ? 1 : 0;
    for (int32_t c = col - h + shift; c < col - h + shift + size; ++c) {
      if (!editorDoc.in_map(c, r)) continue;
      int32_t px = c, py = r;
      cell_to_pixel(px, py);
      paint_tile(c, r, px, py, choose_brush_tile(t), autoTransitions, 0);
    }
  }
}

void tile_tool_down(int32_t col, int32_t row, int32_t x, int32_t y) {
  if (editorFrame.drawMode == 0) {
    start_selection_rectangle(col, row, kMarkTile);
    return;
  }
  begin_undo_step();
  paint_with_brush(col, row, x, y);
  editorHooks.repaintMinimap();
  editorFrame.strokeActive = 1;
}
