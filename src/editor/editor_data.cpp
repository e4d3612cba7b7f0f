/*
 * Runs the start-up load as a table of steps, each a function returning 1 or 0, and stops at the
 * first 0. The steps share no arguments but the progress callback: what one prepares reaches the
 * next through the editor's global stores, so the order of the table matters. Folders are read
 * before the archives are mapped, and the colour banks are copied from the mapped archives at the
 * end.
 */
#include "editor/editor_data.h"

#include <cstring>

#include "editor/border_tables.h"
#include "editor/cell_marks.h"
#include "editor/editor_config.h"
#include "editor/editor_document.h"
#include "editor/editor_options.h"
#include "editor/four_tile_info.h"
#include "editor/game_archives.h"
#include "editor/game_tables.h"
#include "editor/missing_data.h"
#include "editor/object_graphics.h"
#include "editor/object_types.h"
#include "editor/palette_views.h"
#include "editor/tile_elements.h"
#include "editor/tile_types.h"
#include "render/primitives/colour_tables.h"
#include "render/primitives/palette_banks.h"
#include "render/primitives/pixel_format.h"

namespace {

// One bank is 606,208 / 74 = 8,192 bytes.
constexpr uint64_t kGrfBankBytes = 74 * kPaletteBankBytes;  // 606,208

int allocate_stores() {
  reset_missing_data();
  editorDoc.reset_startup();
  // reset_editor_options also zeroes this flag, so it is carried across the reset; otherwise the
  // command line's choice would be lost before the archives are mapped.
  const int32_t withoutGraphics = noGraphicsArchive;  // set from the command line before the load
  reset_editor_options();
  noGraphicsArchive = withoutGraphics;
  // Releases the tables of an earlier load, so a repeated load starts without them.
  free_editor_data();
  return 1;
}

int read_paths() {
  read_editor_paths();
  return 1;
}

int windows_step() { return 1; }  // pens, fonts and buffers: made by the editor's windows

int load_info_tables() {
  // The chain stops at the first table that fails; the ones after it are then not loaded.
  return load_border_tables() && load_four_tile_info() && load_sfx_info() && load_ai_types() ? 1 : 0;
}

int set_up_document_and_drawing() {
  editorDoc.reset_startup();
  clear_cell_marks();
  set_colour_format_words(0x7C00, 0x03E0, 0x001F);
  build_colour_level_tables(0);
  // Clears this one bit and keeps the other render flags.
  renderFlags.fetch_and(~RF_565);
  return load_editor_colour_banks();
}

}  // namespace

int load_editor_colour_banks() {
  // The length is checked before the copy, so a short archive fails the step instead of being read
  // past its end.
  if (!artArchive.mapped() || artArchive.dataSize < kColourBlockOffset555 + kPaletteBanksBytes) return 0;
  std::memcpy(paletteBanks, artArchive.data + kColourBlockOffset555, kPaletteBanksBytes);
  // Overwrites the first 74 banks just copied from the art archive. Without this archive, or with
  // one too short, the art banks stay and the load still succeeds.
  if (grfArchive.mapped() && grfArchive.dataSize >= kColourBlockOffset555 + kGrfBankBytes)
    std::memcpy(paletteBanks, grfArchive.data + kColourBlockOffset555, kGrfBankBytes);
  return 1;
}

int load_editor_data(const LoadProgress& progress) {
  struct Step {
    const char* text;
    int (*run)(const LoadProgress&);
  };
  static const Step kSteps[] = {
      {"Speicher allockieren...", [](const LoadProgress&) { return allocate_stores(); }},
      {"Pfade holen...", [](const LoadProgress&) { return read_paths(); }},
      {"Fonts...", [](const LoadProgress&) { return windows_step(); }},
      {"nochmal Mem...", [](const LoadProgress&) { return windows_step(); }},
      {"Libs mappen...", [](const LoadProgress&) { return map_game_archives(); }},
      {"Objekte laden...", [](const LoadProgress&) { return map_object_library(); }},
      {"Objektinfo laden...", [](const LoadProgress&) { return build_object_info(); }},
      {"Objektansichten laden...", [](const LoadProgress&) { return load_object_views(); }},
      {"Einheiten laden...", [](const LoadProgress& p) { return load_unit_library(p); }},
      {"Einheitenansichten laden...", [](const LoadProgress&) { return load_unit_views(); }},
      {"Kacheln laden...", [](const LoadProgress&) { return map_patch_library(); }},
      {"Kachelinfo laden...", [](const LoadProgress&) { return build_tile_info(); }},
      {"Kachelansichten laden...", [](const LoadProgress&) { return load_tile_views(); }},
      {"Info laden...", [](const LoadProgress&) { return load_info_tables(); }},
      {"Rest...", [](const LoadProgress&) { return set_up_document_and_drawing(); }},
  };
  for (const Step& step : kSteps) {
    if (progress) progress(step.text);
    // A failure leaves the results of the earlier steps in place until free_editor_data runs.
    if (!step.run(progress)) return 0;
  }
  return 1;
}

// The archives are unmapped last, so a table that points into a mapping cannot outlive it.
void free_editor_data() {
  free_palette_views();
  free_border_tables();
  free_four_tile_info();
  free_unit_library();
  free_tile_types();
  free_tile_elements();
  free_object_types();
  free_object_graphics();
  reset_game_tables();
  unmap_game_archives();
}
