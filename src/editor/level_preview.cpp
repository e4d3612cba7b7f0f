/*
 * Renders the whole map as a small square picture without ever holding it at full size. Each map
 * row is drawn into a strip, marked with its areas and, for a single-player level, its troops, and
 * then sampled into the output rows that fall within it. The source height and the output row
 * carry over from one map row to the next, so the rows must be taken in order. Sampling positions
 * are jittered by a seeded generator, which makes equal seeds repeat the same choices. The frame
 * comes last, since it paints over the sampled pixels.
 */
#include <cmath>
#include <string>

#include "editor/editor_document.h"
#include "editor/hooks.h"
#include "editor/map_markers.h"
#include "editor/map_strip.h"
#include "editor/scaled_map_images.h"
#include "editor/troop_marks.h"
#include "editor/view_grid.h"
#include "editor/visibility_limit.h"
#include "platform/sys/crt_rand.h"

namespace {

// Ground and objects stand 11 pixels right on even rows, 10 left on odd rows and 10 up, so the
// marks (placed as in the overview) lie 10 pixels right of and below them.
constexpr StripLayout kPreviewLayout{11, -10, -10, false};
constexpr int kMultiplayerParties = 3;

// The C run time's generator with its own state.
class SampleJitter {
 public:
  explicit SampleJitter(uint32_t seed) : state_(seed) {}
  int32_t next() { return plat::crt_rand_step(state_); }

 private:
  uint32_t state_;
};

// The part of the square picture that the map fills, in output pixels; the offsets centre it.
struct Band {
  int32_t width;
  int32_t height;
  int32_t offsetX;
  int32_t offsetY;
};

// The longer side of the map fills n and the other is scaled and cut to whole pixels. A map 100
// wide and 200 high with n = 310 gives a band 155 wide at offset 77. A very flat or narrow map can
// give a band of 0 pixels, which the caller handles.
Band centred_band(int32_t n) {
  const EditorDocument& d = editorDoc;
  if (d.mapHeight > d.mapWidth) {
    const auto w = static_cast<int32_t>(static_cast<double>(n) * d.mapWidth / d.mapHeight);
    return {w, n, (n - w) >> 1, 0};
  }
  const auto h = static_cast<int32_t>(static_cast<double>(n) * d.mapHeight / d.mapWidth);
  return {n, h, 0, (n - h) >> 1};
}

// The border is drawn after the tint so that it stands on top of it. A later call for the same
// cell tints over both.
void mark_area(uint32_t bit, uint32_t tint, uint32_t areas, int32_t col, int32_t row, int32_t x, int32_t y) {
  if ((areas & bit) == 0) return;
  tint_cell(x, y, tint);
  draw_area_border(bit, col, row, x, y, tint);
}

// The order of the marks decides what shows: deployment area, special area, goal, and the troop's
// tint last.
void mark_single_player_row(const MapStrip& strip, int32_t mapRow) {
  const uint32_t a = area_bit(party_deployment_area(0));
  const uint32_t b = area_bit(editorDoc.missionParameters.specialArea[0]);
  const uint32_t goal = area_bit(party_goal_area(0));
  const int32_t partyTwoSide = party_side(1);
  strip.for_each_marker_cell(mapRow, [&](int32_t col, int32_t row, int32_t x, int32_t y) {
    if (!cell_in_visibility_limit(col, row)) {
      tint_cell(x, y, kTintOutside);
      // This leaves only the current cell: outside the visibility limit neither areas nor troops
      // are shown.
      return;
    }
    const EditorCell& cell = editorDoc.cell(col, row);
    const uint32_t areas = cell.areaMask;
    mark_area(a, kTintDeployment, areas, col, row, x, y);
    mark_area(b, kTintSpecialPreview, areas, col, row, x, y);
    mark_area(goal, kTintGoal, areas, col, row, x, y);
    if (cell.troopRef == kNoTroop) return;
    const int32_t slot = referenced_troop(cell.troopRef);
    // The slot is tested against both limits before it indexes the troop table. A reference that
    // fails the tests is still marked, with the tint for other troops.
    const bool partyTwo = slot >= 0 && slot < editorDoc.editorTroopCount && slot < kEditorTroopSlots &&
                          editorDoc.editorTroops[slot].side == partyTwoSide;
    tint_cell(x, y, partyTwo ? kTintPartyTwoTroop : kTintOtherTroop);
  });
}

// The row is walked once per party, so where areas overlap a later party's marks lie over an
// earlier one's.
void mark_multiplayer_row(const MapStrip& strip, int32_t mapRow) {
  for (int32_t party = 0; party < kMultiplayerParties; ++party) {
    const uint32_t a = area_bit(party_deployment_area(party));
    const uint32_t goal = area_bit(party_goal_area(party));
    strip.for_each_marker_cell(mapRow, [&](int32_t col, int32_t row, int32_t x, int32_t y) {
      const uint32_t areas = editorDoc.cell(col, row).areaMask;
      mark_area(a, kTintDeployment, areas, col, row, x, y);
      mark_area(goal, kTintGoal, areas, col, row, x, y);
    });
  }
}

// Blackens everything outside the band and a thin rim inside it. The width serves for both axes,
// so the picture must be square.
void black_frame(EditorPicture& picture, const Band& band) {
  const int32_t n = picture.width;
  for (int32_t y = 0; y < n; ++y)
    for (int32_t x = 0; x < n; ++x)
      if (x < band.offsetX + 2 || x > n - band.offsetX - 2 || y < band.offsetY + 2 || y > n - band.offsetY - 2)
        picture.at(x, y) = 0;
}

}  // namespace

EditorPicturePtr render_level_preview(int32_t size, uint32_t seed) {
  const EditorDocument& d = editorDoc;
  if (size < 1) return nullptr;
  MapStrip strip;
  if (!strip.allocate()) return nullptr;
  EditorPicturePtr picture = make_editor_picture(size, size);
  if (!picture) return nullptr;

  const Band band = centred_band(size);
  const double fullHeight = d.mapHeight * kCellPixelHeight + 17;
  // A band of no pixels (a map 310 times wider than tall) samples one row and nothing else.
  const double stepX = band.width > 0 ? static_cast<double>(strip.width()) / band.width : 0.0;
  const double stepY = band.height > 0 ? fullHeight / band.height : fullHeight;
  const bool multiplayer = d.missionParameters.multiplayer != 0;
  double sourceY = 0.0;
  int32_t outputRow = 0;
  SampleJitter jitter(seed);

  for (int32_t row = 0; row < d.mapHeight; ++row) {
    strip.draw_row(row, kPreviewLayout);
    if (multiplayer)
      mark_multiplayer_row(strip, row);
    else
      mark_single_player_row(strip, row);

    const double top = static_cast<double>(kCellPixelHeight) * row;
    // sourceY counts from the top of the map and top is where this strip starts, so the difference
    // is a line in the strip. Output rows beyond the strip wait for the next map row; a strip may
    // serve several output rows or none.
    while (sourceY - top < kStripHeight && outputRow < size) {
      const int32_t y = band.offsetY + outputRow;
      const auto baseY = static_cast<int32_t>(sourceY - top);
      for (int32_t j = 0; j < band.width; ++j) {
        // The sample moves 0 to 2 pixels down and right. With stepX 4.5, column 3 starts at 13 and
        // reads 13, 14 or 15. Each pixel takes two numbers, y first, even when it is not stored;
        // changing that would shift every later sample.
        int32_t sy = baseY + jitter.next() % 3;
        const auto baseX = static_cast<int32_t>(j * stepX);
        int32_t sx = baseX + jitter.next() % 3;
        // A jitter that leaves the strip falls back to the unshifted position.
        if (sx >= strip.width()) sx = baseX;
        if (sy >= kStripHeight) sy = baseY;
        const int32_t x = band.offsetX + j;
        if (x < size && y < size && sx < strip.width()) picture->at(x, y) = strip.at(sx, sy);
      }
      sourceY += stepY;
      ++outputRow;
    }
    editorHooks.setStatusText(0, "Berechne Preview: " + std::to_string((row + 1) * 100LL / d.mapHeight) + "%");
  }
  black_frame(*picture, band);
  return picture;
}
