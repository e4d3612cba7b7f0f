// Figure frame tables with drawing: a sprite archive (grf.dat and its key) of six entries and an
// animation record from the input. The record's frame tables are built as the game builds them
// (from the archive mapped whole, through a window of an archive with its files only open, and as
// a roster picture read from the files), and every sprite a table holds is drawn through the
// figure drawers at a place taken from the input.
// Parts: the record's shape (byte 0: 6, 8 or 12 directions; bytes 1..12: frames per direction;
// bytes 13 and 14: the place to draw at; from byte 15: one frame id byte a frame, taken modulo 8,
// so ids 6 and 7 name no entry), then the six entries' payloads.
#include <cstring>
#include <string>
#include <vector>

#include "battle/troops/reset.h"
#include "battle/troops/troop_tables.h"
#include "data/anim_cache.h"
#include "data/ghlib.h"
#include "data/reset.h"
#include "data/unit_file_types.h"
#include "fuzz_support.h"
#include "platform/sys/byte_order.h"
#include "render/blit/sprite_draw_table.h"
#include "render/primitives/pixel_format.h"
#include "render/primitives/render_target.h"
#include "testdata/testdata.h"

namespace {

constexpr int kEntries = 6;
constexpr int kWidth = 320;
constexpr int kHeight = 200;

uint8_t at(const fuzz::Bytes& b, size_t i) { return i < b.size() ? b[i] : 0; }

std::vector<uint8_t> anim_record(const fuzz::Bytes& shape) {
  static const int kDirections[3] = {6, 8, 12};
  std::vector<uint8_t> record(kAnimRecordBytes, 0);
  const int dirs = kDirections[at(shape, 0) % 3];
  write_le16(&record[kAnimDirections], static_cast<uint16_t>(dirs));
  size_t next = 15;
  for (int i = 0; i < dirs; ++i) {
    const int frames = at(shape, 1 + static_cast<size_t>(i)) % 13;
    write_le16(&record[kAnimFrames + 2 * i], static_cast<uint16_t>(frames));
    for (int j = 0; j < frames; ++j) write_le32(&record[kAnimFrameIds + 96 * i + 4 * j], at(shape, next++) % 8);
  }
  return record;
}

// Draws every sprite of the table with each figure drawer.
void draw_table(const uint8_t* table, const fuzz::Bytes& shape) {
  if (!table) return;
  const int x = static_cast<int8_t>(at(shape, 13)) * 3, y = static_cast<int8_t>(at(shape, 14)) * 2;
  const size_t slots = (plat::heap_block_size(levelHeap, table) - 2) / 4;
  for (size_t k = 0; k < slots; ++k) {
    const auto* sprite = plat::from_addr32<RleSprite>(read_le32(table + 2 + 4 * k));
    if (!sprite) continue;
    for (int row : {SDT_ROW_DEFAULT, SDT_ROW_SHADOWLESS, SDT_ROW_SHADOW_LAYER})
      sprite_drawer(row, *sprite)(x, y, sprite, 31);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::init();
  const std::vector<fuzz::Bytes> parts = fuzz::split(data, size, 1 + kEntries);
  std::vector<testdata::ArchiveEntry> entries;
  for (int i = 0; i < kEntries; ++i) entries.push_back({"GRAPHIC  ", parts[1 + static_cast<size_t>(i)], true});
  const std::string dat = fuzz::scratch() + "/grf.dat", key = fuzz::scratch() + "/grf.key";
  if (!testdata::write_archive(dat, key, entries, true)) return 0;
  const std::vector<uint8_t> record = anim_record(parts[0]);

  static std::vector<uint16_t> target(kWidth * kHeight), ground(kWidth * kHeight);
  set_render_target_clip(reinterpret_cast<uint8_t*>(target.data()), kWidth * 2, kHeight, 0, 0, kWidth, kHeight);
  renderTarget.groundBuffer = reinterpret_cast<uint8_t*>(ground.data());
  renderFlags = RF_565;
  levelHeap = plat::heap_create();

  if (open_lib(&grfmap, dat.c_str(), key.c_str(), 1)) draw_table(build_frame_table(record.data(), nullptr), parts[0]);
  close_lib(&grfmap);
  if (GHLibClass* lib = open_lib(&grfmap, dat.c_str(), key.c_str(), 0)) {
    LibWindow window;
    window.offset = 0;
    window.size = lib->dataSize;
    if (lib->map_lib(&window, levelHeap)) {
      draw_table(build_frame_table(record.data(), &window), parts[0]);
      if (window.kind == LIB_WINDOW_MAPPED) lib->unmap_view(window.data);
    }
    draw_table(build_picture_table(record.data()), parts[0]);
  }
  close_lib(&grfmap);

  reset_render_target();
  reset_data_state();
  reset_troops_state();
  plat::heap_destroy(levelHeap);
  levelHeap = nullptr;
  return 0;
}
