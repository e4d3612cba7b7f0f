/*
 * Copies fresh type values from the unit archive into troops on the field, and searches the
 * archive by name. reload_unit_values uses read_unit_type and so gets the adjusted template, while
 * find_unit_type_by_name compares and returns raw ones. Both hold worldLock while calling readers
 * that take it again, so the lock has to allow nested use by one thread.
 */
#include "data/unit_values.h"

#include <cctype>
#include <cstring>

#include "base/world_lock.h"
#include "battle/troops/troop_tables.h"
#include "data/ghlib.h"
#include "data/unit_file_types.h"
#include "data/unit_type.h"

namespace {

// The troop bytes that belong to the unit type: [first, first + count).
struct ByteRange {
  int first, count;
};
// These are byte offsets into Troop, so a change to that layout must be carried over here. Bytes
// between the ranges keep the troop's own values: {160, 9} ends at 168 and the next range starts
// at 173, leaving 169..172 alone.
constexpr ByteRange kUnitValueBytes[] = {
    {160, 9},   // side .. ranged bonus
    {173, 1},   //
    {177, 1},   // size
    {179, 2},   // troop flags, +180
    {185, 1},   // level
    {187, 7},   // unit values +187..+193
    {196, 7},   // ranged kind .. missile armour
    {208, 10},  // speeds .. overrun
    {219, 1},   // magic
    {221, 1},   // allowed formations
    {225, 6},   // value, hit points, +229
    {278, 3},   // group morale bonus .. +280
    {373, 20},  // +373, +375 and the eight words at +377
};

bool has_living_figure(const Troop& t) {
  for (int q = 0; q < t.figureCount && q < kMaxTroopFigures; ++q) {
    const int n = t.figureList[q];
    if (n > 0 && n < kFigureSlots && figures[n] && figures[n]->hp > 0) return true;
  }
  return false;
}

void copy_unit_values(Troop& to, const Troop& from) {
  auto* dst = reinterpret_cast<uint8_t*>(&to);
  const auto* src = reinterpret_cast<const uint8_t*>(&from);
  for (const ByteRange& r : kUnitValueBytes) std::memcpy(dst + r.first, src + r.first, static_cast<size_t>(r.count));
}

void refresh_figures(const Troop& t) {
  const uint8_t height = t.size ? t.size : 2;
  for (int q = 0; q < t.figureCount && q < kMaxTroopFigures; ++q) {
    const int n = t.figureList[q];
    if (n <= 0 || n >= kFigureSlots || !figures[n] || figures[n]->hp <= 0) continue;
    // A wounded figure is raised to the full value, while the check above leaves dead ones dead.
    figures[n]->hp = static_cast<int16_t>(t.hitPoints);
    figures[n]->height = height;
  }
}

bool name_begins_with(const Troop& t, const char* prefix) {
  char name[sizeof t.name + 1] = {};
  std::memcpy(name, t.name, sizeof t.name);
  strip_text_quotes(name, sizeof name);
  // A name shorter than the prefix fails at its closing zero; an empty prefix matches the first
  // readable entry.
  for (const char* p = name; *prefix; ++p, ++prefix)
    if (std::tolower(static_cast<unsigned char>(*p)) != std::tolower(static_cast<unsigned char>(*prefix))) return false;
  return true;
}

}  // namespace

void reload_unit_values(bool refreshFigures) {
  WorldLockGuard lock(worldLock);
  for (int slot = 0; slot < kRegimentSlots; ++slot) {
    Troop* t = troops[slot];
    if (!t || t->unitTypeId >= kFirstUnitFileId || !has_living_figure(*t)) continue;
    const Troop* type = read_unit_type(slot, t->unitTypeId, nullptr, nullptr, nullptr, UNIT_READ_TEMPLATE);
    if (!type) continue;
    // `type` points to the shared template, which the next read overwrites, so the values are
    // taken now. refresh_figures needs them in the troop already.
    copy_unit_values(*t, *type);
    if (refreshFigures) refresh_figures(*t);
  }
}

int find_unit_type_by_name(const char* name, Troop* out) {
  WorldLockGuard lock(worldLock);
  std::memset(out, 0, sizeof *out);
  const int count = unitLib ? unitLib->entry_count() : 0;
  int found = 0;
  for (int id = 0; id < count; ++id) {
    Troop t{};
    if (read_archive_template(id, &t) && name_begins_with(t, name)) {
      found = id;
      break;
    }
  }
  // Reads the entry again because `t` was local to the loop; without a match this fetches entry 0.
  if (!read_archive_template(found, out)) std::memset(out, 0, sizeof *out);
  out->unitTypeId = static_cast<uint16_t>(found);
  return found;
}
