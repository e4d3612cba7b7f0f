/*
 * Decodes raw animation records into sprite views that figures can share. A record passes first
 * through the cache by its animation id, and a new view is built when that misses. ownedViews
 * alone owns the views, while figureViews and viewCache hold bare pointers into it, so emptying
 * the cache leaves figures intact until free_unit_views runs. figureViews must have its size
 * before decoding starts, since a figure outside it is skipped.
 */
#include "editor/unit_views.h"

#include <utility>

#include "editor/editor_options.h"
#include "editor/game_archives.h"
#include "platform/sys/byte_order.h"

std::vector<FigureViews> figureViews;

namespace {

constexpr size_t kDirectionsAt = 35, kAnimationIdAt = 37, kFrameCountsAt = 39, kGraphicsAt = 87;
constexpr int kGraphicsPerDirection = 24;

std::vector<std::unique_ptr<UnitView>> ownedViews;
std::vector<std::pair<int16_t, const UnitView*>> viewCache;

int16_t field16(const uint8_t* record, size_t at) { return static_cast<int16_t>(read_le16(record + at)); }

// Direction 2, frame 3 is entry 2 * 24 + 3 = 51, read at byte 87 + 204 = 291.
int32_t graphic_number(const uint8_t* record, int direction, int frame) {
  return static_cast<int32_t>(read_le32(record + kGraphicsAt + 4 * (direction * kGraphicsPerDirection + frame)));
}

const UnitView* cached(int16_t id) {
  for (const auto& [cachedId, view] : viewCache)
    if (cachedId == id) return view;
  return nullptr;
}

}  // namespace

int unit_view_kind(int directions, int frames) {
  switch (directions) {
    case 6:
      if (frames == 1) return 2;
      // A count of zero or less counts as two frames here, while 12 and 8 directions put it in
      // their lowest kind.
      if (frames == 2 || frames <= 0) return 3;
      if (frames == 3) return 4;
      if (frames <= 6) return 5;
      return frames <= 12 ? 11 : 0;
    case 12: return frames <= 6 ? 13 : frames <= 12 ? 14 : 0;
    case 8: return frames <= 12 ? 10 : 0;
    default: return 0;
  }
}

const RleSprite* unit_sprite_address(int64_t number, const UnitGraphics& graphics) {
  if (number < 0 || number >= kMaxUnitGraphic || noGraphicsArchive != 0) return nullptr;
  if (!graphics.block) return archive_sprite(grfArchive, number);
  return block_sprite(graphics.block, graphics.blockSize, graphics.blockPosition, number);
}

void clear_unit_view_cache() { viewCache.clear(); }

void decode_unit_view(int figure, int slot, const uint8_t* record, const UnitGraphics& graphics) {
  if (figure < 0 || static_cast<size_t>(figure) >= figureViews.size() || slot < 0 || slot >= kFigureAnimationSlots ||
      !record)
    return;
  const UnitView*& target = figureViews[static_cast<size_t>(figure)][static_cast<size_t>(slot)];
  const int16_t directions = field16(record, kDirectionsAt);
  const int16_t id = field16(record, kAnimationIdAt);
  const int16_t frames = field16(record, kFrameCountsAt);
  // A hit ignores the rest of the record and its graphics source, so records that use the same id
  // for other pictures need clear_unit_view_cache between them.
  if (id > 0) {
    if (const UnitView* v = cached(id)) {
      target = v;
      return;
    }
  }
  // Without directions the slot borrows the first view cached since the last clear, or null when
  // there is none.
  if (directions == 0) {
    target = viewCache.empty() ? nullptr : viewCache.front().second;
    return;
  }
  const int kind = unit_view_kind(directions, frames);
  if (kind == 0) {
    target = nullptr;
    return;
  }
  auto view = std::make_unique<UnitView>();
  view->kind = static_cast<uint8_t>(kind);
  view->frameCount = static_cast<uint8_t>(frames);
  if (kind == 10) {
    for (int d = 0; d < 8; ++d) {
      const int count = field16(record, kFrameCountsAt + 2 * static_cast<size_t>(d));
      // The record has room for 24 frames per direction but the view for 12; slots not filled stay
      // null from make_unique.
      for (int f = 0; f < count && f < 12; ++f)
        view->sprites[d * 12 + f] = unit_sprite_address(graphic_number(record, d, f), graphics);
    }
  } else {
    for (int d = 0; d < 6; ++d) view->sprites[d] = unit_sprite_address(graphic_number(record, d, 0), graphics);
  }
  target = view.get();
  // With a full cache the view still works for this figure and is just not shared.
  if (viewCache.size() < kUnitViewCacheSlots) viewCache.emplace_back(id, view.get());
  ownedViews.push_back(std::move(view));
}

void free_unit_views() {
  viewCache.clear();
  figureViews.clear();
  ownedViews.clear();
}
