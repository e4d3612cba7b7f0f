// Sprites from archive entries: an entry's bytes, held in a block of exactly their size, checked as
// the archives check them and, when they pass, drawn through every drawer of the draw table at a
// position, clip and flags taken from the input. The same entry is also taken as the figures take
// theirs: written as the one entry of a sprite archive, bound into a frame table (6 directions of
// that one frame) and drawn from there by whatever the table holds.
#include <cstring>
#include <memory>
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
#include "render/blit/sprite_bounds.h"
#include "render/blit/sprite_draw_table.h"
#include "render/primitives/pixel_format.h"
#include "render/primitives/render_target.h"
#include "testdata/testdata.h"

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 200;

int16_t s16(const fuzz::Bytes& b, size_t at) {
  int16_t v = 0;
  if (at + 2 <= b.size()) std::memcpy(&v, &b[at], 2);
  return v;
}

void draw(const RleSprite* sprite, int x, int y, uint32_t param) {
  for (int row : {SDT_ROW_DEFAULT, SDT_ROW_SHADOWLESS, SDT_ROW_SHADOW_LAYER, SDT_ROW_LEVEL})
    sprite_drawer(row, *sprite)(x, y, sprite, param);
  spriteDrawTable[kSpriteDrawGroundType0](x, y, sprite, param);
  spriteDrawTable[kSpriteDrawGroundType2](x, y, sprite, param);
}

// The entry as a figure's frame: the first sprite of a table of 6 directions of frame 0.
void draw_through_frame_table(const fuzz::Bytes& entry, int x, int y, uint32_t param) {
  const std::string dat = fuzz::scratch() + "/grf.dat", key = fuzz::scratch() + "/grf.key";
  if (!testdata::write_archive(dat, key, {{"GRAPHIC  ", entry, true}}, true)) return;
  std::vector<uint8_t> record(kAnimRecordBytes, 0);
  write_le16(&record[kAnimDirections], 6);
  for (int i = 0; i < 6; ++i) write_le16(&record[kAnimFrames + 2 * i], 1);
  levelHeap = plat::heap_create();
  if (open_lib(&grfmap, dat.c_str(), key.c_str(), 1)) {
    if (const uint8_t* table = build_frame_table(record.data(), nullptr))
      if (const auto* sprite = plat::from_addr32<RleSprite>(read_le32(table + 2))) draw(sprite, x, y, param);
  }
  reset_data_state();
  reset_troops_state();
  plat::heap_destroy(levelHeap);
  levelHeap = nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::init();
  const std::vector<fuzz::Bytes> parts = fuzz::split(data, size, 2);  // draw parameters, entry
  const fuzz::Bytes& p = parts[0];
  // The entry alone in a block of its size: a read past it is a finding.
  const std::unique_ptr<uint8_t[]> entry(new uint8_t[parts[1].size() + 1]);
  if (!parts[1].empty()) std::memcpy(entry.get(), parts[1].data(), parts[1].size());
  const auto* sprite = as_sprite(entry.get());
  const bool within = sprite_within(sprite, parts[1].size());

  static std::vector<uint16_t> target(kWidth * kHeight), ground(kWidth * kHeight);
  const int left = s16(p, 4) & 0xff, top = s16(p, 6) & 0x7f;
  const int right = left + (s16(p, 8) & 0xff), bottom = top + (s16(p, 10) & 0x7f);
  set_render_target_clip(reinterpret_cast<uint8_t*>(target.data()), kWidth * 2, kHeight, left, top,
                         right < kWidth ? right : kWidth, bottom < kHeight ? bottom : kHeight);
  renderTarget.groundBuffer = reinterpret_cast<uint8_t*>(ground.data());
  renderTarget.drawFlags = p.size() > 12 ? p[12] & RT_SKIP_APPENDED : 0;
  renderFlags = p.size() > 13 ? p[13] & (RF_565 | RF_SECOND_HALF) : 0;
  const uint32_t param = p.size() > 14 ? p[14] : 31;
  const int x = s16(p, 0), y = s16(p, 2);
  if (within) draw(sprite, x, y, param);
  draw_through_frame_table(parts[1], x, y, param);
  reset_render_target();
  return 0;
}
