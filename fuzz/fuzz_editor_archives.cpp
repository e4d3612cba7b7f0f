// The editor's archive readers: "art_grf", "patch", "obj" and "new_unit" (key and data each) and an
// extra unit file, read into the tile, object and unit tables; every sprite that the tables hold is
// read whole and the tile records written back.
#include <string>

#include "editor/editor_data.h"
#include "editor/editor_options.h"
#include "editor/editor_paths.h"
#include "editor/game_archives.h"
#include "editor/object_graphics.h"
#include "editor/tile_elements.h"
#include "editor/tile_types.h"
#include "editor/unit_library.h"
#include "editor/unit_views.h"
#include "fuzz_support.h"
#include "platform/sys/byte_order.h"
#include "render/blit/sprite_walk.h"

namespace {

// Reads a sprite's header, rows and appended sprites, which the readers checked to lie in their
// entry, as the drawers walk them.
void touch_sprite(const RleSprite* s) {
  for (int link = 0; s && link < kMaxSpriteChain; ++link) {
    const uint8_t* p = sprite_rows(s);
    fuzz::touch(s, kRleSpriteHeaderBytes);
    for (int row = 0; sprite_width(*s) != 0 && row < sprite_height(*s); ++row) {
      const size_t bytes = read_le16(p);
      fuzz::touch(p, 2 + bytes);
      p += 2 + bytes;
    }
    const uint16_t next = sprite_appended_offset(*s);
    s = next == 0 ? nullptr : as_sprite(sprite_bytes(s) + next);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::init();
  fuzz::InScratch inScratch;
  const std::vector<fuzz::Bytes> parts = fuzz::split(data, size, 9);
  const char* const names[] = {"art_grf.key", "art_grf.dat",  "patch.key",    "patch.dat", "obj.key",
                               "obj.dat",     "new_unit.key", "new_unit.dat", "unit1.dat"};
  for (size_t i = 0; i < 9; ++i) fuzz::write_scratch(std::string("fz/") + names[i], parts[i]);
  fuzz::write_scratch("fz/grf.key", parts[0]);
  fuzz::write_scratch("fz/grf.dat", parts[1]);
  free_editor_data();
  startFolder = fuzz::scratch();
  artFolder = graphicsFolder = saveFolder = fuzz::scratch() + "/fz/";
  noGraphicsArchive = 0;
  if (!map_game_archives()) return 0;
  map_object_library();
  for (int32_t g = 0; g < objectGraphicCount; ++g) touch_sprite(object_sprite(g, 0));
  load_unit_library({});
  for (const FigureViews& views : figureViews)
    for (const UnitView* v : views)
      if (v)
        for (const RleSprite* s : v->sprites) touch_sprite(s);
  map_patch_library();
  for (int32_t e = 0; e < tileElementCount; ++e)
    for (const RleSprite* s : tileElements[static_cast<size_t>(e)].frames) touch_sprite(s);
  tileTypes.assign(kTileElementSlots, TileType{});
  write_tile_info();
  load_editor_colour_banks();
  free_editor_data();
  return 0;
}
