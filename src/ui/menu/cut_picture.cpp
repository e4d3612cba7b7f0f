// The cut view block and its tiled picture ("BG:" n). The picture's entry holds six 32-bit values
// (the third and fourth are the tile grid) and one pair of values per tile; entries 1001..1003 hold
// layers 1..3 the same way. Every entry is measured against the tile count before it is read.
#include <cstring>

#include "base/error_report.h"
#include "data/ghlib.h"
#include "data/match_keyword.h"
#include "platform/sys/byte_order.h"
#include "ui/menu/menu_build.h"
#include "ui/menu/menu_table.h"
#include "ui/menu/script_line.h"

namespace {

constexpr int32_t kHeadBytes = kCutHeadValues * 4;

// The payload of an archive entry when it holds the head and `tiles` pairs; else null.
const uint8_t* tile_entry(int32_t entry, int64_t tiles) {
  int32_t length = 0;
  const uint8_t* payload = menuLib->get_entry(entry, nullptr, &length);
  if (!payload || length < kHeadBytes || (length - kHeadBytes) / 8 < tiles) return nullptr;
  return payload;
}

// One layer's tile array from menuHeap: the first value of each pair, for layers above 0 only when
// the pair's second value is above 336. A missing or short layer entry leaves the layer without tiles.
bool load_layer(MenuBuild& b, MenuCut* cut, int layer, const uint8_t* payload) {
  auto* tiles = static_cast<int32_t*>(plat::heap_alloc(menuHeap, static_cast<size_t>(cut->tileCount) * 4, true));
  if (!tiles) {
    b.exhausted = true;
    return false;
  }
  for (int32_t i = 0; payload && i < cut->tileCount; ++i) {
    const int32_t first = read_le32s(payload + kHeadBytes + i * 8);
    const int32_t second = read_le32s(payload + kHeadBytes + i * 8 + 4);
    tiles[i] = layer == 0 || second > kCutTileMinPicture ? first : 0;
  }
  cut->tiles[layer].set(tiles);
  return true;
}

}  // namespace

void load_cut_picture(MenuBuild& b, MenuCut* cut, int32_t entry) {
  if (!menuLib) return;
  int32_t head[kCutHeadValues] = {};
  int32_t length = 0;
  const uint8_t* payload = menuLib->get_entry(entry, nullptr, &length);
  if (payload && length >= kHeadBytes)
    for (int i = 0; i < kCutHeadValues; ++i) head[i] = read_le32s(payload + 4 * i);
  const int64_t tiles = static_cast<int64_t>(head[2]) * head[3];
  if (!payload || head[2] < 0 || head[3] < 0 || !tile_entry(entry, tiles)) {
    report_error(0, ERROR_KIND_OWN | ERROR_DEBUG_ONLY, "Menu: Bild fehlt oder ist zu kurz");
    return;
  }
  std::memcpy(cut->pictureHead, head, sizeof head);
  cut->tileCount = static_cast<int32_t>(tiles);
  cut->layerCount = kCutLayers;
  if (tiles == 0) return;
  if (!load_layer(b, cut, 0, payload)) return;
  for (int layer = 1; layer < kCutLayers; ++layer)
    if (!load_layer(b, cut, layer, tile_entry(kCutLayerEntry + layer - 1, tiles))) return;
}

bool read_cut(MenuBuild& b, const char* line) {
  auto* cut = b.reserve<MenuCut>(MENU_CUT, line);
  if (!cut) return b.skip_block("CUT_END");
  cut->name.raw = b.pool_text(match_keyword(line, "DEF_CUT:", ':'));
  const bool ended = b.read_block("CUT_END", [&](char* l) {
    int32_t v[4];
    if (const char* a = match_keyword(l, "OVL:", ':')) script_list(a, cut->overlay, 3);
    if (const char* a = match_keyword(l, "POS:", ':'); a && script_rect(a, v)) cut->rect = {v[0], v[1], v[2], v[3]};
    if (const char* a = match_keyword(l, "BG:", ':')) load_cut_picture(b, cut, script_int(a));
  });
  if (!ended) return false;
  ++b.count;
  return true;
}
