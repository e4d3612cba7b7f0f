// The editor's text tables and record files: the input's parts are the twelve text tables of the
// start folder (views, border tables, four-tile sets, effects, AI types, terrain types, placement
// kinds, object classes, fill types), each its own, then "kchinfo.dat" and "objinfo.dat"; every
// reader run, the tile records written back.
#include "editor/border_tables.h"
#include "editor/dialog_fill_type.h"
#include "editor/editor_data.h"
#include "editor/editor_paths.h"
#include "editor/four_tile_info.h"
#include "editor/game_tables.h"
#include "editor/object_graphics.h"
#include "editor/object_types.h"
#include "editor/palette_views.h"
#include "editor/tile_elements.h"
#include "editor/tile_types.h"
#include "editor/unit_library.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::init();
  fuzz::InScratch inScratch;
  static const char* const kTables[] = {"KchView.txt",   "ObjView.txt",  "EhtView.txt",    "KchBorder.txt",
                                        "ObjBorder.txt", "4erInfo.txt",  "SfxInfo.txt",    "KITypen.txt",
                                        "kchtypes.txt",  "objtypes.txt", "objheights.txt", "FuellTyp.txt"};
  constexpr size_t kTableCount = sizeof kTables / sizeof kTables[0];
  const std::vector<fuzz::Bytes> parts = fuzz::split(data, size, kTableCount + 2);
  for (size_t i = 0; i < kTableCount; ++i) fuzz::write_scratch(kTables[i], parts[i]);
  fuzz::write_scratch("kchinfo.dat", parts[kTableCount]);
  fuzz::write_scratch("objinfo.dat", parts[kTableCount + 1]);
  free_editor_data();
  startFolder = fuzz::scratch();
  map_object_library();
  build_object_info();
  load_object_views();
  load_unit_library({});
  load_unit_views();
  map_patch_library();
  build_tile_info();
  load_tile_views();
  load_border_tables();
  load_four_tile_info();
  load_sfx_info();
  load_ai_types();
  load_fill_types();
  write_tile_info();
  free_editor_data();
  return 0;
}
