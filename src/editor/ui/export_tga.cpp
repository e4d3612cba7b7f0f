/*
 * Turns a yes to the size question into a TGA file: the map is measured, a path asked for, and the
 * rendered picture written to it.
 */
#include "editor/ui/export_tga.h"

#include <cstdio>

#include "editor/editor_document.h"
#include "editor/editor_message.h"
#include "editor/editor_paths.h"
#include "editor/file_dialogs.h"
#include "editor/hooks.h"
#include "editor/tga_file.h"
#include "editor/whole_map_image.h"
#include "platform/sys/dialog.h"

WholeMapSize whole_map_size(int32_t mapWidth, int32_t mapHeight) {
  return {(mapWidth * 42 + 25) & ~3, mapHeight * 34 + 17};
}

std::string tga_size_question(int32_t mapWidth, int32_t mapHeight) {
  const WholeMapSize size = whole_map_size(mapWidth, mapHeight);
  // The 64-bit first factor keeps the product from overflowing; a 10 x 10 map gives 444 * 357 * 2
  // = 317016 bytes, shown as 0 MB.
  const int64_t megabytes = int64_t{size.width} * size.height * 2 / 1048576;
  char text[80];
  std::snprintf(text, sizeof text, "Tga wird ca. %lld MB gro\337. Fortfahren?", static_cast<long long>(megabytes));
  return text;
}

void export_tga() {
  if (editor_message(tga_size_question(editorDoc.mapWidth, editorDoc.mapHeight), plat::MB_YESNO) != plat::IDYES) return;
  enter_data_folder("pics");
  std::string path;
  if (!ask_save_tga_file(path)) return;
  editorHooks.setWaitCursor(true);
  // A null picture skips the write, yet the wait cursor is still reset.
  if (EditorPicturePtr picture = render_whole_map())
    write_tga_file(path, picture->pixels.get(), picture->pixel_count(), picture->width, picture->height);
  editorHooks.setWaitCursor(false);
}
