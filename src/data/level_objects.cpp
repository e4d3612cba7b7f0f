// Level objects from the level's object id list, with the occlusion masks of their first frames.

#include <algorithm>
#include <cstring>
#include <vector>

#include "battle/troops/troop_tables.h"
#include "data/ghlib.h"
#include "data/hooks.h"
#include "data/level_tables.h"
#include "data/lib_sprite.h"
#include "data/map_graphics.h"
#include "render/blit/recoloured_sprite_drawer.h"
#include "render/primitives/render_target.h"

LevelObject* levelObjects = nullptr;
Addr32* levelObjectMasks = nullptr;

namespace {

constexpr int kMaskAreaWidth = 1000;  // the scratch frame the first frame is drawn into
constexpr int kMaskAreaHeight = 700;
constexpr uint16_t kColourKey = 0;
constexpr int kCountedObjects[] = {1431, 1432, 1433, 3028, 3039, 3147, 4221, 4222, 4223, 5586, 5587, 5588};

// Fails when the key is unknown, its record is shorter than kObjDefinitionBytes or its end lies
// past the data. The sum is formed in 64 bits so that a large offset and length cannot wrap round
// the size test.
bool read_obj_definition(int id, uint8_t* out) {
  KeyEntry key{};
  GHLibClass* lib = objLib;
  if (!lib || !lib->dataFile || !lib->lookup_key(id, &key)) return false;
  if (key.offset < 0 || key.length < kObjDefinitionBytes ||
      static_cast<int64_t>(key.offset) + key.length > lib->dataSize) {
    return false;
  }
  return lib->read_data(static_cast<uint64_t>(key.offset), out, kObjDefinitionBytes) == kObjDefinitionBytes;
}

}  // namespace

// Draws the sprite with a 12-pixel border into a scratch frame of the colour key and takes its mask.
BlockMask* sprite_block_mask(const RleSprite* sprite) {
  const int w = sprite_width(*sprite), h = sprite_height(*sprite);
  // The border adds 12 pixels on both sides, 24 in total; a sprite that would not fit the scratch
  // frame with it gets no mask.
  if (w + 24 > kMaskAreaWidth || h + 24 > kMaskAreaHeight) return nullptr;
  static std::vector<uint16_t> frame;
  frame.assign(static_cast<size_t>(kMaskAreaWidth) * kMaskAreaHeight, kColourKey);
  // The drawing goes through the global renderTarget, so the caller's target is saved here and put
  // back right after the draw.
  const RenderTarget saved = renderTarget;
  set_render_target(reinterpret_cast<uint8_t*>(frame.data()), kMaskAreaWidth * 2, kMaskAreaWidth, kMaskAreaHeight);
  draw_sprite_recoloured(sprite_hot_x(*sprite) + 12, sprite_hot_y(*sprite) + 12, sprite, kColourKey);
  renderTarget = saved;
  BlockMask* mask = build_block_mask(frame.data(), kMaskAreaWidth, 0, 0, 0, w + 24, h + 24);
  if (mask) {
    // These repeat the size build_block_mask worked out: 24 border pixels are three blocks, so w =
    // 40 gives 64 / 8 = 8 there and 40 / 8 + 3 = 8 here. The hot spot moves by 12 / 8, that is one
    // block.
    mask->width = static_cast<int16_t>(w / 8 + 3);
    mask->height = static_cast<int16_t>(h / 8 + 3);
    mask->x = static_cast<int16_t>(sprite_hot_x(*sprite) / 8 + 1);
    mask->y = static_cast<int16_t>(sprite_hot_y(*sprite) / 8 + 1);
  }
  return mask;
}

int object_start_phase(int object, int objId) {
  if (levelObjects && object >= 0 && object < levelObjectCount && levelObjects[object].frameCount > 1 &&
      std::find(std::begin(kCountedObjects), std::end(kCountedObjects), objId) != std::end(kCountedObjects)) {
    // As far below 256 as the object has frames: 8 frames give 248.
    return static_cast<uint8_t>(256 - levelObjects[object].frameCount);
  }
  return dataHooks.random() % 6;
}

void build_level_objects(const int16_t* ids) {
  levelObjects = nullptr;
  levelObjectMasks = nullptr;
  if (!levelHeap || levelObjectCount <= 0) return;
  levelObjects = static_cast<LevelObject*>(plat::heap_alloc(levelHeap, sizeof(LevelObject) * levelObjectCount, true));
  levelObjectMasks = static_cast<Addr32*>(plat::heap_alloc(levelHeap, sizeof(Addr32) * levelObjectCount, true));
  if (!levelObjects || !levelObjectMasks || !ids) return;
  open_lib(&objLib, "obj.dat", "obj.key", 0);
  // Progress is counted in 256ths: 400 objects give a step of 102, and the inner loop passes on
  // one unit per 256 gathered, about 160 units for the whole list.
  const int step = 40960 / levelObjectCount;
  int counter = 0;
  for (int i = 0; i < levelObjectCount; ++i) {
    for (counter += step; counter >= 256; counter -= 256) loadProgress += 1;
    uint8_t definition[kObjDefinitionBytes];
    // An entry with no id or no readable definition is passed over, but its slot stays, so that
    // levelObjects[i] keeps matching ids[i].
    if (ids[i] < 0 || !read_obj_definition(ids[i], definition)) continue;
    const int32_t n = static_cast<int32_t>(read_le32(definition + 8));
    if (n < 1) continue;
    LevelObject& o = levelObjects[i];
    const uint32_t kindWord = read_le32(definition + 412);
    o.frameCount = static_cast<uint8_t>(std::min(n, kLevelObjectFrames));
    o.kind = static_cast<uint8_t>(kindWord);
    o.secondValue = static_cast<uint8_t>(kindWord >> 16);
    o.objId = ids[i];
    o.destructibleRow = -1;
    o.startPhase = static_cast<uint8_t>(object_start_phase(i, ids[i]));
    for (int f = 0; f < o.frameCount; ++f) {
      o.frames[f].set(lib_sprite(artLib, static_cast<int>(read_le32(definition + 12 + 4 * f))));
    }
    const auto* first = o.frames[0].get<const RleSprite>();
    if (first && o.kind != 3 && o.kind != 4) levelObjectMasks[i].set(sprite_block_mask(first));
  }
  close_lib(&objLib);
}

// Overwrites the caller's pixels on the way, so the buffer must be one that may be spoilt.
BlockMask* build_block_mask(uint16_t* pixels, int pitch, int, int x0, int y0, int x1, int y1) {
  if (!pixels || !levelHeap || x1 > 999 || y1 > 699 || x1 < 5 || y1 < 5 || x0 < 0 || y0 < 0 || x0 >= x1 || y0 >= y1) {
    return nullptr;
  }
  const int w = (x1 - x0) / 8, h = (y1 - y0) / 8;
  auto* mask = static_cast<BlockMask*>(plat::heap_alloc(levelHeap, static_cast<size_t>(x1 - x0) * (y1 - y0) + 8, true));
  if (!mask) return nullptr;
  mask->width = static_cast<int16_t>(w);
  mask->height = static_cast<int16_t>(h);
  uint8_t* blocks = mask->blocks;
  for (int by = 0; by < h; ++by) {
    for (int bx = 0; bx < w; ++bx) {
      int set = 0;
      for (int y = 0; y < 8; ++y) {
        const uint16_t* row = pixels + static_cast<long>(by * 8 + y) * pitch + bx * 8;
        for (int x = 0; x < 8; ++x) set += row[x] != kColourKey;
      }
      // Four per set pixel: 10 pixels give 40 and 63 give 252, while 64 would give 256, which does
      // not fit a byte, hence 255.
      blocks[by * w + bx] = static_cast<uint8_t>(set == 64 ? 255 : set * 4);
    }
  }
  // The block values go to the start of the pixel buffer as scratch; each block then takes the
  // larger of its own value and its neighbours' sum.
  auto* scratch = reinterpret_cast<uint8_t*>(pixels);
  // The sums must come from this copy, since blocks is rewritten in the same pass. It fits, as a
  // block's 64 pixels take 128 bytes and its value takes one.
  std::memcpy(scratch, blocks, static_cast<size_t>(w) * h);
  for (int by = 0; by < h; ++by) {
    for (int bx = 0; bx < w; ++bx) {
      int sum = 0;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = bx + dx, ny = by + dy;
          if ((dx || dy) && nx >= 0 && ny >= 0 && nx < w && ny < h) sum += scratch[ny * w + nx];
        }
      }
      // An empty block beside two blocks of 40 becomes 80; a block of 252 whose neighbours sum to
      // 100 stays 252.
      blocks[by * w + bx] = static_cast<uint8_t>(std::max<int>(scratch[by * w + bx], std::min(sum, 255)));
    }
  }
  return mask;
}
