// The troop section: each troop slot's record with its compile-time fields, its figures and its
// orders. The fields are set on copies, so compiling leaves the document as it was and one document
// always gives the same bytes.
#include <algorithm>
#include <cstring>
#include <string>

#include "editor/editor_message.h"
#include "editor/level_compile_build.h"
#include "editor/level_compiler.h"
#include "platform/sys/byte_order.h"
#include "platform/sys/dialog.h"

namespace {

// Both ends belong to the range: with {27, 32} type 32 is a hero type and 33 is not.
struct TypeRange {
  int32_t first;
  int32_t last;
};
constexpr TypeRange kHeroTypes[] = {{27, 32}, {36, 41}, {53, 60}, {91, 108}, {159, 166}};
constexpr TypeRange kLevelledTypes[] = {{0, 15}, {75, 90}, {143, 158}};
constexpr uint8_t kOrdersBeyondByte = 255;  // the event byte of orders in slot 254 and above

template <size_t N>
int in_ranges(const TypeRange (&ranges)[N], int32_t type) {
  for (const TypeRange& r : ranges) {
    if (type >= r.first && type <= r.last) return 1;
  }
  return 0;
}

void append(std::vector<uint8_t>& out, const void* data, size_t size) {
  const auto* p = static_cast<const uint8_t*>(data);
  out.insert(out.end(), p, p + size);
}

void refuse_troop(int32_t slot, const std::string& why) {
  editor_message("Einheit " + std::to_string(slot + 1) + " kann nicht gespeichert werden: " + why,
                 plat::MB_OK | plat::MB_ICONERROR);
}

// The troop record as the level holds it.
Troop compiled_troop(int32_t slot, const TroopAnchor& anchor) {
  // Copying the troop first is what keeps the document unchanged. The fields set below replace
  // whatever the editor held in them: the position comes from the anchor cell and value becomes
  // the unit type.
  const EditorDocument& d = editorDoc;
  Troop t = d.editorTroops[slot];
  const int32_t type = d.troopUnitTypes[slot];
  t.deployCol = static_cast<uint16_t>(anchor.col);
  t.deployRow = static_cast<uint16_t>(anchor.row);
  t.value = static_cast<uint16_t>(type);
  if (is_hero_unit_type(type)) t.magic = t.level;
  if (is_levelled_unit_type(type)) {
    // Level 1 adds nothing and each further level adds one, so a bonus of 4 at level 3 is stored
    // as 6. The sum is cut to a byte.
    t.meleeBonus = static_cast<uint8_t>(t.meleeBonus + t.level - 1);
    t.initiative = static_cast<uint8_t>(t.initiative + t.level - 1);
  }
  const bool orders = anchor.troopEvent >= 0 && anchor.troopEvent < d.eventCount;
  // The byte is the event index plus one, with 0 for no orders: index 0 gives 1, index 253 gives
  // 254, and everything from 254 on shares 255. An anchor event outside the document's events also
  // counts as no orders.
  t.hasEventCode = orders ? static_cast<uint8_t>(std::min<int32_t>(anchor.troopEvent + 1, kOrdersBeyondByte)) : 0;
  return t;
}

bool write_troop(int32_t slot, const TroopAnchor& anchor, std::vector<uint8_t>& out, uint32_t* figures) {
  const EditorDocument& d = editorDoc;
  const Troop t = compiled_troop(slot, anchor);
  // Together the two tests bound figureCount by kMaxTroopFigures, which the loop over figureList
  // below relies on.
  if (t.fullStrength > kMaxTroopFigures || t.figureCount > t.fullStrength) {
    refuse_troop(slot, std::to_string(t.figureCount) + " Figuren bei " + std::to_string(t.fullStrength) +
                           " Pl\344tzen, eine Einheit hat h\366chstens " + std::to_string(kMaxTroopFigures) + ".");
    return false;
  }
  // The orders are looked up through the anchor's index, not through hasEventCode, because that
  // byte no longer tells apart the events from index 254 on.
  const std::vector<uint8_t>* orders = t.hasEventCode ? &d.events[anchor.troopEvent] : nullptr;
  if (orders && orders->size() > kMaxTroopOrderBytes) {
    refuse_troop(slot, "ihre Befehle haben " + std::to_string(orders->size()) + " Bytes, h\366chstens " +
                           std::to_string(kMaxTroopOrderBytes) + " sind m\366glich.");
    return false;
  }
  // From here on a refusal leaves part of a troop in out, so a caller that gets false must discard
  // the buffer, as compile_level does.
  append(out, &t, sizeof t);
  for (int i = 0; i < t.figureCount; ++i) {
    const uint16_t f = t.figureList[i];
    // The list's numbers index the document's figure table, so each is checked before the copy is
    // taken.
    if (f >= kEditorFigureSlots) {
      refuse_troop(slot, "ihre Figurenliste nennt die Figur " + std::to_string(f) + ".");
      return false;
    }
    Figure figure = d.editorFigures[f];
    figure.meleeCooldown = static_cast<uint8_t>(slot);  // the figure's troop byte
    append(out, &figure, sizeof figure);
  }
  *figures += t.figureCount;
  // Orders that exist but are empty still write their length 0; the length is left out only when
  // the event byte is 0. A reader must therefore look at that byte to know whether a length
  // follows.
  if (orders) {
    uint8_t length[4];
    store_le(length, static_cast<int32_t>(orders->size()));
    append(out, length, sizeof length);
    append(out, orders->data(), orders->size());
  }
  return true;
}

}  // namespace

int is_hero_unit_type(int32_t type) { return in_ranges(kHeroTypes, type); }
int is_levelled_unit_type(int32_t type) { return in_ranges(kLevelledTypes, type); }

// countsAt is the position in out of the two 16-bit counts that write_cells_and_records left at 0.
// They come before the troops in the file, but the number of figures is known only after the loop,
// so both are patched in at the end. The first refused troop stops the section.
bool write_troop_section(const LevelBuild& b, std::vector<uint8_t>& out, size_t countsAt) {
  const EditorDocument& d = editorDoc;
  const int32_t troops = std::clamp(d.editorTroopCount, 0, kMaxEditorTroops);
  uint32_t figures = 0;
  for (int32_t slot = 0; slot < troops; ++slot) {
    if (!write_troop(slot, b.anchors[slot], out, &figures)) return false;
  }
  store_le(out.data() + countsAt, static_cast<uint16_t>(troops));
  store_le(out.data() + countsAt + 2, static_cast<uint16_t>(figures));
  return true;
}
