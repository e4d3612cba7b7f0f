// The two element lists of the level file and the damage scaling of hit points.
#include <cstdlib>

#include "editor/editor_message.h"
#include "editor/level_compiler.h"
#include "editor/tile_elements.h"
#include "platform/sys/dialog.h"

namespace {

constexpr int16_t kEnd = -1;

void report_full(ElementList& list) {
  if (list.fullReported) return;
  list.fullReported = true;
  editor_message("Zu viele Kachelelemente", plat::MB_OK);
}

// The position of `value` among the entries from 1 on, or of the first free entry (-1) when the
// value is not there; kElementListSlots when the walk passes the last usable position.
int find_or_free(const ElementList& list, int16_t value) {
  for (int pos = 1; pos <= kLastElementPosition; ++pos) {
    const int16_t entry = list.entries[static_cast<size_t>(pos)];
    if (entry == value || entry == kEnd) return pos;
  }
  return kElementListSlots;
}

}  // namespace

int32_t ElementList::count() const {
  for (int pos = 1; pos < kElementListSlots; ++pos) {
    if (entries[static_cast<size_t>(pos)] == kEnd) return pos + 1;
  }
  return kElementListSlots;
}

uint16_t add_object_element(ElementList& list, int32_t libNumber) {
  const auto value = static_cast<int16_t>(libNumber);
  const int pos = find_or_free(list, value);
  if (pos == kElementListSlots) {
    report_full(list);
    return 0;
  }
  list.entries[static_cast<size_t>(pos)] = value;
  return static_cast<uint16_t>(pos);
}

uint16_t add_tile_element(ElementList& list, int32_t element) {
  if (element < 0 || element >= tileElementCount || element >= static_cast<int32_t>(tileElements.size())) return 0;
  int32_t first = element;
  int32_t piece = 0;
  const TileElement& shown = tileElements[static_cast<size_t>(element)];
  if (shown.libNumber < 0) {
    const int32_t lib = -shown.libNumber;
    if (lib >= kTileLibNumbers || tileByLibNumber[lib] < 0) return 0;
    first = tileByLibNumber[lib];
    piece = shown.pieceNumber;
  }
  const TileElement& head = tileElements[static_cast<size_t>(first)];
  // The run: the first piece's number, then one negated number per further piece behind it.
  int32_t runLength = 1;
  if (head.pieceFlags & kFirstPiece) {
    while (first + runLength < tileElementCount &&
           tileElements[static_cast<size_t>(first + runLength)].libNumber == -head.libNumber && head.libNumber != 0) {
      ++runLength;
    }
  }
  const int pos = find_or_free(list, head.libNumber);
  if (pos == kElementListSlots || pos + runLength - 1 > kLastElementPosition) {
    report_full(list);
    return 0;
  }
  if (list.entries[static_cast<size_t>(pos)] == kEnd) {
    list.entries[static_cast<size_t>(pos)] = head.libNumber;
    for (int32_t k = 1; k < runLength; ++k) {
      list.entries[static_cast<size_t>(pos + k)] = static_cast<int16_t>(-head.libNumber);
    }
  }
  return static_cast<uint16_t>(pos + piece);
}

int16_t scale_by_damage_state(int32_t value, int32_t phase) {
  switch (phase) {
    case 2: return static_cast<int16_t>(value * 3 / 4);
    case 3: return static_cast<int16_t>(value / 2);
    case 4: return static_cast<int16_t>(value / 4);
    default: return static_cast<int16_t>(value);
  }
}
