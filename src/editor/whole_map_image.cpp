/*
 * Renders the current document off screen: it points the shared renderTarget at a new picture,
 * then runs the ground, object and troop passes over the whole map. Later passes paint over
 * earlier ones, so their order decides what covers what. Only a failed allocation ends the work
 * early, before anything is drawn.
 */
#include "editor/whole_map_image.h"

#include <algorithm>
#include <string>

#include "editor/editor_document.h"
#include "editor/editor_message.h"
#include "editor/hooks.h"
#include "editor/map_image_cells.h"
#include "editor/map_view_sprites.h"
#include "editor/object_types.h"
#include "editor/view_grid.h"
#include "platform/sys/dialog.h"
#include "render/blit/sprite_draw_table.h"
#include "render/primitives/render_target.h"

namespace {

int32_t even_shift(int32_t row) { return (row & 1) == 0 ? kEvenRowShift : 0; }

void progress(const char* what, int64_t percent) {
  editorHooks.setStatusText(0, std::string(what) + std::to_string(percent) + "%");
}

}  // namespace

EditorPicturePtr render_whole_map() {
  const EditorDocument& d = editorDoc;
  const int32_t w = d.mapWidth, h = d.mapHeight;
  editorHooks.setStatusText(0, "Exportieren...");
  EditorPicturePtr picture = make_editor_picture((w * kCellPixelWidth + 25) & ~3, h * kCellPixelHeight + 17);
  if (!picture) {
    editor_message("Zu wenig Speicher!", plat::MB_OK);
    return nullptr;
  }
  picture->make_render_target();
  const BaseSpriteMetrics base = base_sprite_metrics();

  // This bit is shared state meant for the ground pass alone; a return added before it is cleared
  // below would leave it set for later drawing.
  renderTarget.drawFlags |= RT_SKIP_APPENDED;
  for (int32_t row = 0; row < h; ++row) {
    for (int32_t c = w - 1; c >= 0; --c)
      draw_image_ground(editorDoc.cell(c, row), base.hotX + kCellPixelWidth * c + even_shift(row),
                        base.hotY + kCellPixelHeight * row);
    progress("Zeichne Kacheln: ", (row + 1) * 100LL / h);
  }
  renderTarget.drawFlags &= ~RT_SKIP_APPENDED;

  // With no layers the loop does not run, so the percentage below never divides by 0.
  const int32_t layers = std::clamp<int32_t>(objectClassCount, 0, kObjectClassSlots);
  for (int32_t layer = 0; layer < layers; ++layer) {
    for (int32_t row = 0; row < h; ++row) {
      for (int32_t c = w - 1; c >= 0; --c)
        draw_image_objects(editorDoc.cell(c, row), layer, kCellPixelWidth * c + even_shift(row),
                           kCellPixelHeight * row);
      // With 100 rows and 4 layers, layer 0 ends at 100 * 100 * 1 / 400 = 25%, and layer 1 runs
      // from 0% to 50%.
      progress("Zeichne Objekte: ", (row + 1) * 100LL * (layer + 1) / (static_cast<int64_t>(h) * layers));
    }
  }

  for (int32_t row = 0; row < h; ++row) {
    for (int32_t c = w - 1; c >= 0; --c)
      draw_troop_figures(anchored_troop(editorDoc.cell(c, row)), c, row, row, SDT_ROW_DEFAULT);
    progress("Zeichne Einheiten: ", (row + 1) * 100LL / h);
  }

  editorHooks.setStatusText(0, "Bereit");
  return picture;
}
