// A user library as its file pair brings it: the input's first part is the ".PAT" file (the window
// rectangle and the item table), the second its companion ".dat" with the cell data. The library is
// loaded by load_user_library, every item composed into a palette picture and pasted into a 100 x
// 100 map in draw mode, then the current item deleted until none is left.
#include <string>

#include "editor/editor_cell.h"
#include "editor/editor_document.h"
#include "editor/editor_frame_state.h"
#include "editor/editor_options.h"
#include "editor/hooks.h"
#include "editor/library_item_picture.h"
#include "editor/object_graphics.h"
#include "editor/paste_tools.h"
#include "editor/tile_elements.h"
#include "editor/undo.h"
#include "editor/user_library.h"
#include "fuzz_support.h"

namespace {

constexpr int32_t kMapSide = 100;

void set_up_tables() {
  tileElements.assign(2, TileElement{});
  tileElementCount = 2;
  tileElements[0].libNumber = 1;
  tileElements[1].libNumber = 2;
  tileByLibNumber[1] = 0;
  tileByLibNumber[2] = 1;
  objectGraphics.assign(1, ObjectGraphic{});
  objectGraphicCount = 1;
  objectByLibNumber[500] = 0;
  showTransitions = 1;
}

void empty_map() {
  editorDoc.mapWidth = editorDoc.mapHeight = kMapSide;
  for (int32_t r = 0; r < kMapSide; ++r)
    for (int32_t c = 0; c < kMapSide; ++c) editorDoc.cell(c, r) = emptyCell;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::init();
  static const bool ready = (set_up_tables(), true);
  (void)ready;
  const std::vector<fuzz::Bytes> parts = fuzz::split(data, size, 2);  // .PAT, .dat
  const std::string pat = fuzz::write_scratch("fuzz.pat", parts[0]);
  fuzz::write_scratch("fuzz.dat", parts[1]);
  UserLibrary library;
  if (!load_user_library(pat, library)) return 0;

  PalettePicture picture;
  for (int32_t i = -1; i <= library.itemCount; ++i) compose_library_item_picture(picture, library, i);
  empty_map();
  editorFrame.drawMode = 1;
  editorFrame.userLibraryCount = 1;
  editorFrame.activeUserLibrary = &library;
  for (int32_t i = 0; i < library.itemCount; ++i) {
    library.currentItem = i;
    paste_library_item(kMapSide / 2, kMapSide / 2 + (i & 1), 0, 0);
  }
  editorFrame.userLibraryCount = 0;
  editorFrame.activeUserLibrary = nullptr;
  library.currentItem = library.itemCount / 2;
  for (int32_t n = library.itemCount; n >= 0; --n) delete_library_item(library);
  discard_undo_steps();
  return 0;
}
