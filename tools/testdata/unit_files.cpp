/*
 * Lays out unit types as archive entries or as loose unit files. Both start with the same body of
 * template, figure records and animation records, and differ in what follows: hero extensions for
 * an entry, sound sets and a graphics block for a file. Animation records come from the unit's
 * callback or a default and are turned into bytes in one place. Fixed-size records are created
 * zeroed and then patched at their offsets.
 */
#include "testdata/unit_files.h"

#include <cstring>

namespace testdata {

namespace {

// Overwrites in place, so the buffer must already reach past the value.
void le16_at(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void le32_at(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
void append16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

UnitAnim anim_of(const UnitType& unit, int c, int s) {
  if (unit.anim) return unit.anim(c, s);
  UnitAnim a;
  // Twenty ids a figure leave room for its ten plain and ten hero slots: figure 1 has 24 for slot
  // 3 and 34 for hero slot 3.
  a.id = c * 20 + s + 1;
  return a;
}

// Template, n, figures, m and the plain records.
std::vector<uint8_t> body(const UnitType& unit) {
  std::vector<uint8_t> out = unit.troop;
  // A shorter template is filled with zeros and a longer one cut, so the figure count always lies
  // at byte 509.
  out.resize(kUnitTroopBytes);
  // A declared count may differ from the number of records that follow.
  const int n = unit.declaredFigures >= 0 ? unit.declaredFigures : static_cast<int>(unit.figures.size());
  append16(out, static_cast<uint32_t>(n));
  int m = 0;
  for (const UnitFigure& f : unit.figures) {
    std::vector<uint8_t> rec(kUnitFigureBytes);
    rec[0] = f.classLetter;
    rec[3] = f.height;
    // The added 0x10000 keeps slot 0 nonzero as well. Ten slots from byte 28 end exactly at byte
    // 68, so slots must be 0..9.
    for (int s : f.slots) le32_at(rec, 28 + 4 * s, 0x10000u + static_cast<uint32_t>(s));
    out.insert(out.end(), rec.begin(), rec.end());
    m += static_cast<int>(f.slots.size());
  }
  append16(out, static_cast<uint32_t>(m));
  // Records go out by figure and then by rising slot, whatever the order in the list: slots {4, 1}
  // give 1, then 4. A slot listed twice gives two records, in step with m.
  for (size_t c = 0; c < unit.figures.size(); ++c)
    for (int s = 0; s < 10; ++s)
      for (int present : unit.figures[c].slots)
        if (present == s) {
          const std::vector<uint8_t> r = unit_anim_bytes(anim_of(unit, static_cast<int>(c), s));
          out.insert(out.end(), r.begin(), r.end());
        }
  return out;
}

}  // namespace

std::vector<uint8_t> unit_anim_bytes(const UnitAnim& anim) {
  std::vector<uint8_t> r(kUnitAnimBytes);
  const int dirs = anim.directions >= 0 ? anim.directions : static_cast<int>(anim.frames.size());
  le16_at(r, 35, static_cast<uint16_t>(dirs));
  le16_at(r, 37, static_cast<uint16_t>(anim.id));
  int32_t id = anim.firstFrameId;
  for (size_t i = 0; i < anim.frames.size() && i < 12; ++i) {
    le16_at(r, 39 + 2 * i, static_cast<uint16_t>(anim.frames[i]));
    // Each direction has 96 bytes, room for 24 ids, and twelve directions fill the record: 87 + 12
    // * 96 = 1239. Larger frame counts are still written above in full, but only 24 ids are
    // stored.
    for (int j = 0; j < anim.frames[i] && j < 24; ++j) le32_at(r, 87 + 96 * i + 4 * j, static_cast<uint32_t>(id++));
  }
  return r;
}

void put_text(UnitType& unit, int at, const std::string& text) {
  // Writes no NUL and checks no bounds; the text must fit within the template.
  std::memcpy(unit.troop.data() + at, text.data(), text.size());
}
void put8(UnitType& unit, int at, uint8_t v) { unit.troop[at] = v; }
void put16(UnitType& unit, int at, uint16_t v) { le16_at(unit.troop, at, v); }

std::vector<uint8_t> unit_entry_bytes(const UnitType& unit) {
  std::vector<uint8_t> out = body(unit);
  out.resize(out.size() + 160);
  for (size_t c = 0; c < unit.figures.size(); ++c) {
    const UnitFigure& f = unit.figures[c];
    if (f.classLetter != 'q') continue;
    std::vector<uint8_t> ext(40);
    // Hero slot 2 sets bytes 8-11 to 1, and its record is asked for as slot 12. The records follow
    // directly after their own figure's 40 bytes.
    for (int s : f.heroSlots) le32_at(ext, 4 * s, 1);
    out.insert(out.end(), ext.begin(), ext.end());
    for (int s = 0; s < 10; ++s)
      for (int marked : f.heroSlots)
        if (marked == s) {
          const std::vector<uint8_t> r = unit_anim_bytes(anim_of(unit, static_cast<int>(c), 10 + s));
          out.insert(out.end(), r.begin(), r.end());
        }
  }
  return out;
}

std::vector<uint8_t> unit_file_bytes(const UnitType& unit) {
  std::vector<uint8_t> out = body(unit);
  for (uint8_t fill : unit.soundFill) out.insert(out.end(), 112, fill);
  out.resize(out.size() + 16384);
  // Graphics block: a 2000-entry key (offsets from the start of the file), then the sprites with
  // their heads; entry 0 stays empty.
  const size_t keyAt = out.size();
  out.resize(keyAt + 2000 * 8);
  // Offset -1 marks an entry as absent; its length stays zero.
  for (size_t k = 0; k < 2000; ++k) le32_at(out, keyAt + 8 * k, 0xFFFFFFFFu);
  for (size_t i = 0; i < unit.sprites.size(); ++i) {
    const size_t at = out.size();
    // Sprite i takes key i + 1, so at most 1999 fit. The offset points at the head while the
    // length counts the payload alone. Without figures the key starts at 17121 and the first head
    // at 33121.
    le32_at(out, keyAt + 8 * (i + 1), static_cast<uint32_t>(at));
    le32_at(out, keyAt + 8 * (i + 1) + 4, static_cast<uint32_t>(unit.sprites[i].size()));
    const char head[10] = "GRAPHIC  ";
    out.insert(out.end(), head, head + 10);
    out.insert(out.end(), unit.sprites[i].begin(), unit.sprites[i].end());
  }
  return out;
}

}  // namespace testdata
