/*
 * Works out which map cells one party can see and answers queries about them.
 * compute_visibility_limit allocates a zeroed map and picks the cells to look from,
 * mark_visible_from sends lines from each to the whole map border, and SightLine marks the cells
 * it sees on the way. The result in visibilityLimitMap is a snapshot, so changes to terrain,
 * heights or troops show only after computing again. Without a map of the document's size, nothing
 * counts as hidden.
 */
#include "editor/visibility_limit.h"

#include <cstdlib>
#include <new>

#include "editor/editor_document.h"
#include "editor/troop_marks.h"

VisibilityLimitMap visibilityLimitMap;

namespace {

constexpr uint8_t kOpaqueA = 24, kOpaqueB = 18, kOpaqueC = 20;
constexpr uint8_t kForest = 6, kPassage = 19, kPassageOn = 21;
constexpr int kForestSeenThrough = 3;
constexpr int32_t kSightCeiling = 160;  // height 10 in sixteenths
constexpr int32_t kSightTolerance = 8;

constexpr int kAreaCount = 13;

uint8_t terrain_at(int32_t col, int32_t row) {
  const EditorCell& c = editorDoc.cell(col, row);
  return c.terrainOverride != kNoTerrainOverride ? c.terrainOverride : c.terrainType;
}

// The low byte of a cell's height, signed.
int32_t height_at(int32_t col, int32_t row) {
  return static_cast<int8_t>(static_cast<uint16_t>(editorDoc.cell(col, row).height) & 0xFF);
}

// One sight line: the Bresenham walk over the hex grid with the sight height in sixteenths.
class SightLine {
 public:
  SightLine(int32_t x0, int32_t y0, int32_t eye, int32_t x1, int32_t y1, VisibilityLimitMap& map)
      : map_(map), x0_(x0), y0_(y0), x1_(x1), y1_(y1), x_(x0), y_(y0), eye16_(16 * eye) {
    dx_ = std::abs(x1 - x0);
    dy_ = std::abs(y1 - y0);
    sx_ = x1 >= x0 ? 1 : -1;
    sy_ = y1 >= y0 ? 1 : -1;
    n_ = dx_ > dy_ ? dx_ : dy_;
    error_ = n_ / 2;
    sight_ = eye16_;
    // Steep enough that the first step brings the sight height down to -16 whatever the eye
    // height: eye 4 starts at 64 and 64 - 320 = -256. The first cell therefore normally counts as
    // seen and sets the real slope.
    slope_ = (-16 - eye) * 16;
  }

  void walk() {
    // A target equal to the start gives n_ = 0 and no steps, so i_ is at least 1 wherever the
    // slope is divided by it.
    while (i_ < n_) {
      ++i_;
      sight_ += slope_;
      if (sight_ > kSightCeiling) return;
      bool deferred = false;
      if (!step(deferred)) return;
      if (!test_cell()) return;
      // The second cell belongs to the same step: neither i_ nor the sight height advances for it.
      if (deferred) {
        x_ += sx_;
        if (!on_map()) return;
        if (!test_cell()) return;
      }
    }
  }

 private:
  bool on_map() const { return x_ >= 0 && y_ >= 0 && x_ < map_.width && y_ < map_.height; }
  void mark() { map_.at(x_, y_) = 1; }

  // One step of the walk; false when it leaves the map. `deferred`: a column step is still due
  // after the cell reached has been tested.
  bool step(bool& deferred) {
    if (error_ < dx_) {
      error_ += dy_;
      if (error_ < dx_) {
        x_ += sx_;
      } else {
        error_ -= dx_;
        y_ += sy_;
        const bool odd = (y_ & 1) != 0;
        // Even rows lie half a cell to the right, so going left into an odd row or right into an
        // even one, the diagonal cell is no neighbour. The line then passes through the cell in
        // the same column first.
        deferred = (odd && sx_ < 0) || (!odd && sx_ > 0);
        if (!deferred) x_ += sx_;
      }
    } else {
      y_ += sy_;
      error_ -= dx_;
    }
    return on_map();
  }

  // Tests the cell reached; false when the line ends there.
  bool test_cell() {
    const uint8_t t = terrain_at(x_, y_);
    // Once in a passage, the line ends unmarked at the first cell of other terrain, and heights no
    // longer matter.
    if (inPassage_) {
      if (t != kPassage && t != kPassageOn) return false;
      mark();
      return !passage_blocked_beside();
    }
    if (t == kOpaqueA || t == kOpaqueB || t == kOpaqueC) {
      mark();
      return false;
    }
    if (t == kPassage) {
      mark();
      inPassage_ = true;
      return !passage_blocked_beside();
    }
    // The first two forest cells are judged by height like open ground; the third is marked and
    // ends the line.
    if (t == kForest && --forest_ <= 0) {
      mark();
      return false;
    }
    const int32_t h = 16 * height_at(x_, y_);
    // A cell that reaches the sight height, less half a height unit, is seen and becomes the new
    // horizon. With eye 2 (32) and height 5 (80) at step 4, the slope is 48 / 4 = 12, so at step 5
    // the sight is 92: height 5 stays hidden and height 6 (96) is seen.
    if (h >= sight_ - kSightTolerance) {
      mark();
      sight_ = h;
      slope_ = (h - eye16_) / i_;
    }
    return true;
  }

  // Whether a cell beside the line at the passage cell reached is 19 again.
  bool passage_blocked_beside() const {
    // A mostly vertical line checks the columns beside it, any other the rows above and below. It
    // looks on the side it came from, and on both sides when it runs straight.
    if (dy_ > dx_) {
      if (x0_ <= x1_ && is_passage(x_ - 1, y_)) return true;
      if (x0_ >= x1_ && is_passage(x_ + 1, y_)) return true;
    } else {
      if (y0_ <= y1_ && is_passage(x_, y_ - 1)) return true;
      if (y0_ >= y1_ && is_passage(x_, y_ + 1)) return true;
    }
    return false;
  }
  // The bounds test must come first, as the neighbour may lie off the map.
  bool is_passage(int32_t col, int32_t row) const { return map_.inside(col, row) && terrain_at(col, row) == kPassage; }

  VisibilityLimitMap& map_;
  int32_t x0_, y0_, x1_, y1_;
  int32_t x_, y_;
  int32_t dx_ = 0, dy_ = 0, sx_ = 1, sy_ = 1, n_ = 0, error_ = 0, i_ = 0;
  int32_t eye16_, sight_ = 0, slope_ = 0;
  int forest_ = kForestSeenThrough;
  bool inPassage_ = false;
};

bool troop_of_side(int16_t troopRef, int32_t side) {
  const int32_t slot = referenced_troop(troopRef);
  return slot >= 0 && slot < editorDoc.editorTroopCount && slot < kEditorTroopSlots &&
         editorDoc.editorTroops[slot].side == side;
}

}  // namespace

// The walk is bounded by the map's size but reads terrain from editorDoc, so both must have the
// same dimensions.
void cast_sight_line(int32_t col, int32_t row, int32_t eye, int32_t targetCol, int32_t targetRow,
                     VisibilityLimitMap& map) {
  if (!map.present() || map.width > kMaxMapSize || map.height > kMaxMapSize) return;
  SightLine(col, row, eye, targetCol, targetRow, map).walk();
}

void mark_visible_from(int32_t col, int32_t row, VisibilityLimitMap& map) {
  if (!map.present() || !map.inside(col, row) || !editorDoc.in_map(col, row)) return;
  // The walk tests cells only after its first step, so the start has to be marked here.
  map.at(col, row) = 1;
  const int32_t eye = height_at(col, row);
  // Corner cells are targeted twice, which does no harm because marks are only ever set.
  for (int32_t r = 0; r < map.height; ++r) {
    cast_sight_line(col, row, eye, 0, r, map);
    cast_sight_line(col, row, eye, map.width - 1, r, map);
  }
  for (int32_t c = 0; c < map.width; ++c) {
    cast_sight_line(col, row, eye, c, 0, map);
    cast_sight_line(col, row, eye, c, map.height - 1, map);
  }
}

void compute_visibility_limit() {
  // Dropping the old map first means that each early return below leaves no limit rather than a
  // stale one.
  free_visibility_limit();
  const int32_t w = editorDoc.mapWidth, h = editorDoc.mapHeight;
  if (w < 1 || h < 1 || w > kMaxMapSize || h > kMaxMapSize) return;
  VisibilityLimitMap& map = visibilityLimitMap;
  // The trailing () zeroes the cells, so unmarked means unseen. The size is set only once the
  // allocation has succeeded.
  map.cells.reset(new (std::nothrow) uint8_t[static_cast<size_t>(w) * static_cast<size_t>(h)]());
  if (!map.present()) return;
  map.width = w;
  map.height = h;

  const uint8_t party = editorDoc.missionParameters.partySide[0];
  // The high four bits hold the area and the low four the side: 0x32 is area 3, side 2, and area 3
  // tests bit 1 << 2 = 4.
  const int32_t area = party >> 4, side = party & 0x0F;
  // Area 0, 14 or 15 gives an empty mask, leaving the side's troops as the only viewpoints.
  const uint32_t areaBit = area >= 1 && area <= kAreaCount ? 1u << (area - 1) : 0u;
  for (int32_t c = 0; c < w; ++c) {
    for (int32_t r = 0; r < h; ++r) {
      const EditorCell& cell = editorDoc.cell(c, r);
      if ((cell.areaMask & areaBit) != 0 || troop_of_side(cell.troopRef, side)) mark_visible_from(c, r, map);
    }
  }
}

bool cell_in_visibility_limit(int32_t col, int32_t row) {
  const VisibilityLimitMap& map = visibilityLimitMap;
  // A map of another size would be indexed with the wrong row width, so it is treated like none.
  if (!map.present() || map.width != editorDoc.mapWidth || map.height != editorDoc.mapHeight) return true;
  if (!map.inside(col, row)) return true;
  return map.cells[static_cast<size_t>(row) * map.width + col] != 0;
}

void free_visibility_limit() {
  visibilityLimitMap.cells.reset();
  visibilityLimitMap.width = visibilityLimitMap.height = 0;
}
