/*
 * Finds the stretch of grfmap that holds the sprites of a troop's animations and maps it as that
 * slot's window in unitmem. map_unit_graphics first tries to borrow a window through
 * share_unit_window, and only otherwise scans the animation records for the lowest and highest
 * sprite bytes. Borrowed windows hold the same data pointer, so whoever releases one must also
 * clear its copies, as free_unit_graphics does.
 */
#include "data/unit_graphics.h"

#include <algorithm>
#include <cstring>

#include "base/error_report.h"
#include "data/unit_file_types.h"
#include "platform/sys/byte_order.h"
#include "platform/sys/last_error.h"

LibWindow unitmem[kTroopSlots];
int32_t unitGraphicsBytes = 0;

namespace {

constexpr int64_t kMaxSpriteEntry = 1048576;

}  // namespace

int member_anim_slots(const Troop& troop) {
  const int first = troop.figureList[0];
  const Figure* f = first > 0 && first < kFigureSlots ? figures[first] : nullptr;
  if (!f) return kPlainAnimSlots;
  return f->classLetter == kHeroClassLetter || (f->figureMarks & 8) ? kAnimSlots : kPlainAnimSlots;
}

uint32_t figure_anim_mark(int figure, int slot) {
  if (figure <= 0 || figure >= kFigureSlots || !figures[figure]) return 0;
  if (slot < kPlainAnimSlots) return figures[figure]->anims[slot].value();
  const HeroFigure* hero = hero_figure(figure);
  return hero && slot < kAnimSlots ? hero->anims2[slot - kPlainAnimSlots].value() : 0;
}

bool window_complete(const LibWindow& w) { return w.data && w.offset && w.size; }

bool share_unit_window(int slot, int unitTypeId) {
  for (int other = 0; other < kRegimentSlots; ++other) {
    if (other == slot || !troops[other] || troops[other]->unitTypeId != unitTypeId) continue;
    if (!window_complete(unitmem[other])) continue;
    // Copies the record, not the memory behind it, and leaves unitGraphicsBytes alone, so shared
    // bytes are counted once.
    unitmem[slot] = unitmem[other];
    return true;
  }
  return false;
}

void map_unit_graphics(const Troop* troop, int slot, const uint8_t* anims) {
  if (slot < 0 || slot >= kTroopSlots) return;
  if (!troop) troop = troops[slot];
  if (!troop || troop->unitTypeId >= kFirstUnitFileId || !anims || !grfmap) return;
  if (share_unit_window(slot, troop->unitTypeId)) return;

  const int32_t count = grfmap->entry_count();
  int64_t start = INT64_MAX;
  int64_t end = 0;
  const int slots = member_anim_slots(*troop);
  for (int c = 0; c < troop->figureCount && c < kMaxTroopFigures; ++c) {
    const int fig = troop->figureList[c];
    const Figure* f = fig > 0 && fig < kFigureSlots ? figures[fig] : nullptr;
    if (!f) continue;
    for (int s = 0; s < slots; ++s) {
      const uint32_t mark = figure_anim_mark(fig, s);
      if (!mark) continue;
      // Records are placed by the position c in the troop, not by figure number: c = 2, s = 3 is
      // record 43, at byte 53277.
      const uint8_t* rec = anims + (static_cast<size_t>(c) * kAnimSlots + s) * kAnimRecordBytes;
      const int dirs = std::clamp<int>(static_cast<int16_t>(read_le16(rec + kAnimDirections)), 0, kAnimMaxDirections);
      for (int i = 0; i < dirs; ++i) {
        const int frames =
            std::clamp<int>(static_cast<int16_t>(read_le16(rec + kAnimFrames + 2 * i)), 0, kAnimMaxFrames);
        for (int j = 0; j < frames; ++j) {
          // A direction's row is 96 bytes, 24 ids of 4 bytes: direction 2, frame 5 lies at 87 +
          // 192 + 20 = 299.
          const int32_t id = static_cast<int32_t>(read_le32(rec + kAnimFrameIds + 96 * i + 4 * j));
          KeyEntry e{};
          if (id <= 0 || id >= count || !grfmap->lookup_key(id, &e)) continue;
          const int64_t len = int64_t{e.length} + 10;
          if (e.offset <= 0 || len <= 8 || e.offset + len >= grfmap->dataSize || len >= kMaxSpriteEntry) continue;
          start = std::min<int64_t>(start, e.offset);
          end = std::max<int64_t>(end, e.offset + len);
        }
      }
    }
  }
  // start is still INT64_MAX when no sprite passed the checks; the slot's window then stays as it
  // was.
  if (start == INT64_MAX || start <= 0 || end <= 0 || end >= grfmap->dataSize) return;
  LibWindow& w = unitmem[slot];
  // Entries at 5000 with length 90 and at 7000 with length 190 end at 5100 and 7200, which gives
  // offset 5000 and size 2200.
  w.offset = static_cast<int32_t>(start);
  w.size = static_cast<int32_t>(end - start);
  const bool ok = grfmap->map_lib(&w, levelHeap);
  if (!ok || (!w.data && !grfmap->dataView)) {
    report_error(plat::GetLastError(), ERROR_KIND_WINDOWS, "grfmap->map_lib(&unitmem[e]);");
    return;
  }
  unitGraphicsBytes += w.size;
}

void reset_unit_windows() {
  for (LibWindow& w : unitmem) w = LibWindow{};
  unitGraphicsBytes = 0;
}
