/*
 * Renders the whole map small by drawing one map row at a time into a full-size strip and picking
 * a few pixels of each cell from it. The strip is reused, so a row has to be drawn, marked and
 * sampled before the next one starts. Marks are made at full size and shrink along with the
 * terrain.
 */
#include "editor/editor_document.h"
#include "editor/editor_options.h"
#include "editor/map_markers.h"
#include "editor/map_strip.h"
#include "editor/scaled_map_images.h"
#include "editor/view_grid.h"
#include "editor/visibility_limit.h"

namespace {

constexpr StripLayout kOverviewLayout{kEvenRowShift, 0, 0, true};

void mark_overview_row(const MapStrip& strip, int32_t mapRow) {
  const uint32_t a = area_bit(party_deployment_area(0));
  const uint32_t b = area_bit(editorDoc.missionParameters.specialArea[0]);
  const uint32_t goal = area_bit(party_goal_area(0));
  strip.for_each_marker_cell(mapRow, [&](int32_t col, int32_t row, int32_t x, int32_t y) {
    // Cells outside the limit get this tint alone; their areas are not shown.
    if (!cell_in_visibility_limit(col, row)) {
      tint_cell(x, y, kTintOutside);
      return;
    }
    const uint32_t areas = editorDoc.cell(col, row).areaMask;
    const struct {
      uint32_t bit;
      uint32_t tint;
    } marks[] = {{a, kTintDeployment}, {b, kTintSpecialOverview}, {goal, kTintGoal}};
    // A cell in several areas is tinted once for each, in this order.
    for (const auto& m : marks) {
      if ((areas & m.bit) == 0) continue;
      tint_cell(x, y, m.tint);
      draw_area_border(m.bit, col, row, x, y, m.tint);
    }
  });
}

}  // namespace

EditorPicturePtr render_overview_image(int32_t scale) {
  const EditorDocument& d = editorDoc;
  if (scale < 1) return nullptr;
  MapStrip strip;
  if (!strip.allocate()) return nullptr;
  const int32_t scaledWidth = d.mapWidth * scale;
  // The width is rounded up to an even number: 33 cells at scale 3 give 99, so 100 columns are
  // made and the last is not written below.
  EditorPicturePtr picture = make_editor_picture(scaledWidth + (scaledWidth & 1), d.mapHeight * scale);
  if (!picture) return nullptr;

  // Samples are spread evenly over the cell; the check for scale < 1 above also rules out dividing
  // by zero here.
  const int32_t stepX = kCellPixelWidth / scale, stepY = kStripHeight / scale;
  for (int32_t row = 0; row < d.mapHeight; ++row) {
    strip.draw_row(row, kOverviewLayout);
    if (overviewVisibility != 0) mark_overview_row(strip, row);
    for (int32_t c = 0; c < d.mapWidth; ++c)
      for (int32_t j = 0; j < scale; ++j)
        for (int32_t i = 0; i < scale; ++i)
          picture->at(c * scale + i, row * scale + j) = strip.at(kCellPixelWidth * c + i * stepX, j * stepY);
  }
  return picture;
}
