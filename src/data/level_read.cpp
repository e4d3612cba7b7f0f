// Reading the sections of a level file held in memory into the level's tables. The trailer at the
// end of the file is not part of the sections: a section reader that runs into it has met the end.
// A file may end after its troops, its events or its objects, or inside its trailer: the sections
// it lacks and the trailer take their defaults.

#include <strings.h>
#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <vector>

#include "base/error_report.h"
#include "battle/troops/map_objects.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/troop_tables.h"
#include "data/hooks.h"
#include "data/level_checks.h"
#include "data/level_file.h"
#include "data/level_load.h"
#include "data/level_tables.h"
#include "platform/sys/addrwin.h"
#include "platform/sys/byte_order.h"
#include "platform/sys/paths.h"

namespace {

// Set once the last troop is read, so it stays 0 when a troop is refused.
int troopsInFile = 0;
// Counts the file's own records without the spare slots behind them; the event matching and the
// chain check stop here.
int objectsInFile = 0;

// A bounded cursor over the sections; every read checks what is left.
class SectionReader {
 public:
  // Borrows the bytes, which must outlive the reader. A copy has its own position, which lets a
  // section be walked ahead without moving the original.
  SectionReader(const uint8_t* bytes, size_t end) : bytes_(bytes), end_(end) {}
  // Cannot wrap below zero, because pos_ stays at or below end_ in every method that moves either
  // of them.
  size_t left() const { return end_ - pos_; }
  bool skip(size_t n) {
    // Compared with what is left instead of adding n to pos_, so a huge length from the file
    // cannot overflow the test.
    if (n > left()) return false;
    pos_ += n;
    return true;
  }
  // Ends the sections `bytes` earlier (never before what was read).
  void hold_back(size_t bytes) { end_ = std::max(pos_, end_ - std::min(end_, bytes)); }
  // Copies nothing and stays in place when fewer than n bytes are left. Callers that have already
  // checked a whole table's size ignore the result.
  bool take(void* out, size_t n) {
    if (n > left()) return false;
    std::memcpy(out, bytes_ + pos_, n);
    pos_ += n;
    return true;
  }
  bool u16(uint32_t* v) {
    if (left() < 2) return false;
    *v = read_le16(bytes_ + pos_);
    pos_ += 2;
    return true;
  }
  bool u32(uint32_t* v) {
    if (left() < 4) return false;
    *v = read_le32(bytes_ + pos_);
    pos_ += 4;
    return true;
  }
  // True (and consumed) when the next bytes are `tag`, compared without regard to case.
  bool tag(const char* tag) {
    const size_t n = std::strlen(tag);
    if (left() < n || strncasecmp(reinterpret_cast<const char*>(bytes_ + pos_), tag, n) != 0) return false;
    pos_ += n;
    return true;
  }
  // Looks without consuming and, unlike tag, minds upper and lower case.
  bool next_is(const char* text) const {
    const size_t n = std::strlen(text);
    return left() >= n && std::memcmp(bytes_ + pos_, text, n) == 0;
  }

 private:
  const uint8_t* bytes_;
  size_t end_;
  size_t pos_ = 0;
};

// A request for 0 bytes becomes 1, so that an empty table still gets a block and null means that
// the heap is absent or the allocation failed. The blocks belong to levelHeap.
void* heap_block(size_t bytes) { return levelHeap ? plat::heap_alloc(levelHeap, bytes ? bytes : 1, true) : nullptr; }

// The result is false in all cases, so that a reader can report and fail in one return statement.
bool refuse(const char* what, const char* fileName) {
  const std::string shown = fileName ? plat::host_path(fileName).string() : "";
  report_error(0, ERROR_KIND_OWN, "Fehlerhafte Leveldatei", what, shown.c_str());
  return false;
}

bool read_cells(SectionReader& in, const char* fileName) {
  uint32_t w = 0, h = 0;
  if (!in.u16(&w) || !in.u16(&h) || w == 0 || h == 0) return refuse("Kartengroesse", fileName);
  const size_t cells = static_cast<size_t>(w) * h;
  // Tested before the globals change, so a map size the file cannot back leaves the former
  // dimensions in place.
  if (cells * sizeof(MapCell) > in.left()) return refuse("Karte", fileName);
  mapWidth = static_cast<int>(w);
  mapHeight = static_cast<int>(h);
  mapCellCount = static_cast<int>(cells);
  (void)dataHooks.createMapSurfaces();
  mapCells = static_cast<MapCell*>(heap_block(cells * sizeof(MapCell)));
  return mapCells && in.take(mapCells, cells * sizeof(MapCell));
}

bool read_map_objects(SectionReader& in, uint32_t* troopCount, const char* fileName) {
  uint32_t n = 0, unused = 0;
  if (!in.u16(&n) || !in.u16(troopCount) || !in.u16(&unused)) return refuse("Objekte", fileName);
  if (static_cast<size_t>(n) * 8 > in.left()) return refuse("Objekte", fileName);
  // The spare slots are marked free below and give room for objects that are created after the
  // file's own, such as those of place_structures.
  const int capacity = static_cast<int>(n) + kMapObjectSpare;
  mapObjects = static_cast<MapObject*>(heap_block(capacity * sizeof(MapObject)));
  if (!mapObjects) return false;
  // The file brings 8 bytes per record whatever the size of MapObject; the check above guarantees
  // that they are there.
  for (uint32_t i = 0; i < n; ++i) in.take(&mapObjects[i], 8);
  for (int i = static_cast<int>(n); i < capacity; ++i) mapObjects[i].type = kMapObjectFree;
  mapObjectCount = mapObjectCapacity = capacity;
  objectsInFile = static_cast<int>(n);
  return true;
}

bool read_id_lists(SectionReader& in, const char* fileName) {
  // These lengths hold for a file without the OBJKCH_LEN tag, where the ids follow directly.
  uint32_t l1 = kDefaultIdListLength, l2 = kDefaultIdListLength;
  if (in.tag("OBJKCH_LEN") && (!in.u32(&l1) || !in.u32(&l2))) return refuse("OBJKCH_LEN", fileName);
  // Dividing what is left avoids overflow from doubling a 32-bit count. The first test must pass
  // before the subtraction: with 1000 bytes left and l1 = 300, l2 may be at most 200.
  if (l1 > in.left() / 2 || l2 > (in.left() - 2 * static_cast<size_t>(l1)) / 2) return refuse("OBJKCH_LEN", fileName);
  tileElementCount = static_cast<int32_t>(l1) + kTileListSpare;
  levelObjectCount = static_cast<int32_t>(l2) + kObjectListSpare;
  tileElementIds = static_cast<int16_t*>(heap_block(tileElementCount * sizeof(int16_t)));
  levelObjectIds = static_cast<int16_t*>(heap_block(levelObjectCount * sizeof(int16_t)));
  if (!tileElementIds || !levelObjectIds) return false;
  // Filled over the full length, so the spare entries past the file's ids stay empty.
  std::fill_n(tileElementIds, tileElementCount, kEmptyId);
  std::fill_n(levelObjectIds, levelObjectCount, kEmptyId);
  uint8_t two[2] = {};
  // The comma makes take fill the two bytes before read_le16 decodes them.
  for (uint32_t i = 0; i < l1; ++i) tileElementIds[i] = static_cast<int16_t>((in.take(two, 2), read_le16(two)));
  for (uint32_t i = 0; i < l2; ++i) levelObjectIds[i] = static_cast<int16_t>((in.take(two, 2), read_le16(two)));
  return true;
}

bool read_troop(SectionReader& in, int t, int* nextFigure, const char* fileName) {
  // A troop slot that already exists is reused, and its whole content is replaced by the file's
  // record.
  if (!troops[t] && !alloc_troop(t)) return false;
  Troop& troop = *troops[t];
  if (!in.take(&troop, sizeof(Troop))) return refuse("Truppen", fileName);
  // Together these two limits keep the index i below within figureList.
  if (troop.figureCount > troop.fullStrength || troop.fullStrength > kMaxTroopFigures)
    return refuse("Figuren", fileName);
  // Room is tested for the full strength, but numbers are used up by the present figures: a troop
  // with 3 of 10 figures starting at 50 is tested with 60, and the next troop starts at 53.
  if (*nextFigure + troop.fullStrength > kLastLevelFigure) return refuse("Figuren", fileName);
  // Only the figures read here belong to the troop; list entries the file brings name nothing.
  for (auto& entry : troop.figureList) entry = 0;
  for (int i = 0; i < troop.figureCount; ++i) {
    const int f = (*nextFigure)++;
    // The record is buffered first because its first byte decides which kind of figure
    // alloc_figure has to make.
    uint8_t record[kFigureBytes];
    if (!in.take(record, sizeof record)) return refuse("Figuren", fileName);
    if (!alloc_figure(f, record[0] == kHeroClassLetter)) return false;
    std::memcpy(figures[f], record, sizeof record);
    figures[f]->meleeCooldown = 0;  // the editor writes its troop byte here
    // The troop number follows from the order in the file; whatever the record held here is
    // replaced.
    figures[f]->troop = static_cast<int16_t>(t);
    troop.figureList[i] = static_cast<uint16_t>(f);
  }
  // The record read over the troop also filled this pointer with bytes from the file, so it must
  // be cleared before the early return for a troop without event code.
  troop.eventCode.set(nullptr);
  troop.eventCodeSize = 0;
  if (!troop.hasEventCode) return true;
  uint32_t k = 0;
  // The length with its spare must fit 16 bits, because both sizes are packed into one 32-bit word
  // below.
  if (!in.u32(&k) || k > in.left() || k + kEventCodeSpare > 0xffff) return refuse("Befehle", fileName);
  auto* code = static_cast<uint8_t*>(heap_block(k + kEventCodeSpare));
  if (!code) return false;
  in.take(code, k);
  troop.eventCode.set(code);
  // The low half is the length in use, the high half the length allocated: k = 100 gives 100 below
  // and 100 + kEventCodeSpare above. A high half of 0x8000 or more makes the value negative, so it
  // has to be unpacked as unsigned.
  troop.eventCodeSize = static_cast<int32_t>(k | (k + kEventCodeSpare) << 16);
  return true;
}

bool read_events(SectionReader& in, const char* fileName) {
  uint32_t count = 0;
  // An object section may follow at once, with no event count before it. Read as a count, the
  // letters "OB" would be 16,975, far above the limit of 1024, so no acceptable count is mistaken
  // for them.
  if (in.next_is("OB") || !in.u16(&count) || count == 0) return true;
  if (count > 1024) return refuse("Ereignisse", fileName);
  for (uint32_t k = 0; k < count; ++k) {
    uint32_t unused = 0, id = 0, length = 0;
    if (!in.u16(&unused) || !in.u16(&id) || !in.u32(&length) || length > in.left())
      return refuse("Ereignisse", fileName);
    auto* code = static_cast<uint8_t*>(heap_block(length));
    if (!code) return false;
    in.take(code, length);
    dataHooks.storeEventScript(static_cast<int>(k), code, static_cast<int32_t>(length));
    for (int i = 0; i < objectsInFile; ++i) {
      MapObject& o = mapObjects[i];
      // Compared as unsigned, since the file's id runs to 65,535 while graphicId is signed. An
      // event with index 3 and id 70 turns an object of type 5 and graphic 70 into type 16 and
      // graphic 3. The new type also keeps later events from matching it again, so the first of
      // two equal ids wins.
      if (o.type == 5 && static_cast<uint16_t>(o.graphicId) == id) {
        o.type = 16;
        o.graphicId = static_cast<int16_t>(k);
      }
    }
  }
  return true;
}

// The game holds a structure's hit points as int16: stored values above 6,553 (x5) and the full
// hit points of a damaged structure stop at its largest value instead of wrapping.
constexpr uint32_t kMaxStructureHitPoints = 32767;

// A stored value above 15,000 counts as 1, and values above 10 are multiplied by 5: 10 stays 10,
// 11 becomes 55, 6,553 becomes 32,765 and 6,554 meets the limit.
uint32_t current_hit_points(uint32_t stored) {
  uint32_t h = stored > 15000 ? 1 : stored;
  if (h > 10) h *= 5;
  return std::min(h, kMaxStructureHitPoints);
}

// Full hit points of a structure from its current ones and damage state.
uint32_t full_hit_points(uint32_t h, int state) {
  // Current points of 60 give 80 in state 2, 120 in state 3 and 240 in state 4; other states leave
  // them as they are. Fractions are dropped, so 50 in state 2 gives 66.
  if (state == 2) h = h * 100 / 75;
  if (state == 3) h = h * 100 / 50;
  if (state == 4) h = h * 100 / 25;
  return std::min(h, kMaxStructureHitPoints);
}

// Needs cellAreas allocated and filled with defaults beforehand. Without either tag it succeeds
// and leaves those defaults and the empty tables.
bool read_object_section(SectionReader& in, const char* fileName) {
  const bool current = in.next_is("OBJEKTENEU");
  if (!current && !in.next_is("OBJEKTEDEF")) return true;
  in.tag(current ? "OBJEKTENEU" : "OBJEKTEDEF");
  if (!in.take(cellAreas, static_cast<size_t>(mapCellCount) * sizeof(CellArea))) return refuse("Bereiche", fileName);
  uint32_t count = 0;
  // Dividing what is left by the record size bounds the count before it sizes an allocation.
  if (!in.u32(&count) || count > in.left() / kComplexFileBytes) return refuse("Komplexe", fileName);
  complexes = static_cast<Complex*>(heap_block(count * sizeof(Complex)));
  if (!complexes) return false;
  complexCount = static_cast<int>(count);
  for (uint32_t i = 0; i < count; ++i) {
    uint8_t* slot = reinterpret_cast<uint8_t*>(&complexes[i]);
    in.take(slot, kComplexFileBytes);
    // The copy must come before the next line clears byte 1, where the file keeps the state.
    slot[2] = slot[1];  // the state; the file's byte 2 is dropped
    slot[1] = 0;
  }
  uint32_t defs = 0;
  const size_t stored = current ? kObjectDefinitionBytes : kLegacyDefinitionBytes;
  if (!in.u32(&defs) || defs > in.left() / stored) return refuse("Objektdefinitionen", fileName);
  if (defs > 0) {
    levelObjectDefinitions = static_cast<uint8_t*>(heap_block(static_cast<size_t>(defs) * kObjectDefinitionBytes));
    if (!levelObjectDefinitions) return false;
    // Both formats are laid out with the same stride in memory, so stored must not exceed
    // kObjectDefinitionBytes; a legacy record fills just the start of its slot.
    for (uint32_t i = 0; i < defs; ++i) in.take(levelObjectDefinitions + i * kObjectDefinitionBytes, stored);
    levelObjectDefinitionCount = static_cast<int32_t>(defs);
  }
  uint32_t blob = 0;
  if (!in.u32(&blob) || blob > in.left()) return refuse("Objektdaten", fileName);
  // An empty blob leaves objectBlob null and its size 0.
  if (blob > 0) {
    objectBlob = static_cast<uint8_t*>(heap_block(blob));
    if (!objectBlob) return false;
    in.take(objectBlob, blob);
    objectBlobSize = static_cast<int32_t>(blob);
  }
  return true;
}

// Every structure gets its hit points and its anchor object.
void place_structures() {
  // On entry maxHp still holds the file's stored current value. Stored 30 in state 3 gives h =
  // 150, so maxHp becomes 300 and the object is created with 150. A second run would convert the
  // result again, so this may run once per load.
  for (int i = 0; i < complexCount; ++i) {
    Complex& c = complexes[i];
    const uint32_t h = current_hit_points(c.maxHp);
    c.maxHp = static_cast<uint16_t>(full_hit_points(h, c.complexState));
    create_map_object(25, 0, c.definition & 0xff, c.definition >> 8, i, kCreateAlways, c.anchorCol, c.anchorRow,
                      static_cast<int>(h));
  }
}

// The indices the file brings, checked before anything follows them.
bool check_indices(const char* fileName) {
  // The braces call the three checks before the loop starts, so the later ones run even when the
  // first has found a fault; the first fault in this order is reported.
  for (const char* fault : {check_object_chains(objectsInFile), check_structures(), check_footprints()}) {
    if (fault) return refuse(fault, fileName);
  }
  return true;
}

// True when the event and object sections, as far as `in` has them, fill it exactly: walks their
// counts and lengths on a copy of the reader without storing anything.
bool optional_sections_fill(SectionReader in, size_t cells) {
  // Judges the layout alone: the limit of 1024 events is not applied here but by the reader that
  // follows.
  uint32_t count = 0;
  if (!in.next_is("OB") && in.u16(&count)) {
    for (uint32_t k = 0; k < count; ++k) {
      uint32_t word = 0, length = 0;
      if (!in.u16(&word) || !in.u16(&word) || !in.u32(&length) || !in.skip(length)) return false;
    }
  }
  const bool current = in.next_is("OBJEKTENEU");
  if (current || in.next_is("OBJEKTEDEF")) {
    uint32_t complexesIn = 0, defs = 0, blob = 0;
    const size_t stored = current ? kObjectDefinitionBytes : kLegacyDefinitionBytes;
    // Both tags are ten letters long, hence the skip of 10.
    if (!in.skip(10) || !in.skip(cells * sizeof(CellArea)) || !in.u32(&complexesIn) ||
        !in.skip(static_cast<size_t>(complexesIn) * kComplexFileBytes) || !in.u32(&defs) ||
        !in.skip(static_cast<size_t>(defs) * stored) || !in.u32(&blob) || !in.skip(blob))
      return false;
  }
  // Leftover bytes mean that the assumed end of the sections was wrong.
  return in.left() == 0;
}

// True when the file ends in a whole trailer whose LevelInfo carries its "INFO" tag.
bool ends_in_tagged_trailer(const uint8_t* bytes, size_t size) {
  // Must come first, or the pointer below could lie before the start of the buffer.
  if (size < kLevelTrailerBytes) return false;
  const uint8_t* info = bytes + size - kLevelInfoBytes;
  // Five bytes are compared, so the tag's closing zero has to match too.
  return std::memcmp(info + offsetof(LevelInfo, tag), "INFO", 5) == 0;
}

// The troops' records walked as read_troop reads them; null when they are whole.
const char* troops_fault(SectionReader& in, uint32_t troopCount) {
  if (troopCount > kLevelTroops) return "Truppen";
  // Figure numbers start at 1, as in read_level_sections, because 0 marks an empty entry in
  // figureList.
  int nextFigure = 1;
  for (uint32_t t = 0; t < troopCount; ++t) {
    // The record goes into a local, so the walk leaves the loaded troops alone.
    Troop troop;
    if (!in.take(&troop, sizeof troop)) return "Truppen";
    if (troop.figureCount > troop.fullStrength || troop.fullStrength > kMaxTroopFigures) return "Figuren";
    if (nextFigure + troop.fullStrength > kLastLevelFigure) return "Figuren";
    // Moves on by the present figures and not by the full strength, as read_troop does; otherwise
    // the two would refuse different files.
    nextFigure += troop.figureCount;
    if (!in.skip(static_cast<size_t>(troop.figureCount) * kFigureBytes)) return "Figuren";
    if (!troop.hasEventCode) continue;
    uint32_t k = 0;
    if (!in.u32(&k) || k + kEventCodeSpare > 0xffff || !in.skip(k)) return "Befehle";
  }
  return nullptr;
}

// The event and object sections walked as read_events and read_object_section read them.
const char* optional_sections_fault(SectionReader& in, size_t cells) {
  uint32_t count = 0;
  if (!in.next_is("OB") && in.u16(&count) && count != 0) {
    if (count > 1024) return "Ereignisse";
    for (uint32_t k = 0; k < count; ++k) {
      uint32_t word = 0, length = 0;
      if (!in.u16(&word) || !in.u16(&word) || !in.u32(&length) || !in.skip(length)) return "Ereignisse";
    }
  }
  const bool current = in.next_is("OBJEKTENEU");
  if (!current && !in.next_is("OBJEKTEDEF")) return nullptr;
  // The result needs no test, because next_is has just seen these ten bytes.
  in.skip(10);
  if (!in.skip(cells * sizeof(CellArea))) return "Bereiche";
  uint32_t complexesIn = 0, defs = 0, blob = 0;
  if (!in.u32(&complexesIn) || !in.skip(static_cast<size_t>(complexesIn) * kComplexFileBytes)) return "Komplexe";
  const size_t stored = current ? kObjectDefinitionBytes : kLegacyDefinitionBytes;
  if (!in.u32(&defs) || !in.skip(static_cast<size_t>(defs) * stored)) return "Objektdefinitionen";
  if (!in.u32(&blob) || !in.skip(blob)) return "Objektdaten";
  return nullptr;
}

}  // namespace

// Has to refuse what the loader's readers refuse, in the same order and under the same names, so a
// changed limit or section there must be changed here as well.
const char* level_file_fault(const uint8_t* bytes, size_t size) {
  const bool tagged = ends_in_tagged_trailer(bytes, size);
  SectionReader in(bytes, tagged ? size - kLevelTrailerBytes : size);
  uint32_t w = 0, h = 0;
  if (!in.u16(&w) || !in.u16(&h) || w == 0 || h == 0) return "Kartengroesse";
  const size_t cells = static_cast<size_t>(w) * h;
  if (!in.skip(cells * sizeof(MapCell))) return "Karte";
  uint32_t objects = 0, troopCount = 0, unused = 0;
  if (!in.u16(&objects) || !in.u16(&troopCount) || !in.u16(&unused) || !in.skip(static_cast<size_t>(objects) * 8))
    return "Objekte";
  uint32_t l1 = kDefaultIdListLength, l2 = kDefaultIdListLength;
  if (in.tag("OBJKCH_LEN") && (!in.u32(&l1) || !in.u32(&l2))) return "OBJKCH_LEN";
  if (!in.skip(2 * static_cast<size_t>(l1)) || !in.skip(2 * static_cast<size_t>(l2))) return "OBJKCH_LEN";
  if (const char* fault = troops_fault(in, troopCount)) return fault;
  if (!tagged && in.left() >= kLevelTrailerBytes) {
    SectionReader held = in;
    held.hold_back(kLevelTrailerBytes);
    // The shortened reader is adopted just when the sections fill it exactly; otherwise the walk
    // goes on with the bytes up to the real end.
    if (optional_sections_fill(held, cells)) in = held;
  }
  return optional_sections_fault(in, cells);
}

bool check_level_file(const char* fileName, bool report) {
  std::vector<uint8_t> bytes;
  if (!fileName || !plat::read_file(fileName, bytes)) {
    // errno is taken straight after the failed read, before another call can change it.
    if (report) report_error(static_cast<uint32_t>(errno), ERROR_KIND_WINDOWS, "CreateFile", fileName ? fileName : "");
    return false;
  }
  const char* fault = level_file_fault(bytes.data(), bytes.size());
  if (fault && report) refuse(fault, fileName);
  return fault == nullptr;
}

int loaded_troop_count() { return troopsInFile; }
int loaded_map_object_count() { return objectsInFile; }

bool read_level_sections(const uint8_t* bytes, size_t size, const char* fileName) {
  // The tables of an earlier load are forgotten here, not freed, so that a load refused halfway
  // does not leave them pointing at old structures.
  troopsInFile = objectsInFile = 0;
  complexes = nullptr;
  complexCount = 0;
  levelObjectDefinitions = objectBlob = nullptr;
  levelObjectDefinitionCount = objectBlobSize = 0;
  const bool tagged = ends_in_tagged_trailer(bytes, size);
  SectionReader in(bytes, tagged ? size - kLevelTrailerBytes : size);
  loadProgress = kLoadProgressStart;
  uint32_t troopCount = 0;
  // The order is that of the file: the troop count stands in the object header, but the troops
  // themselves come after the id lists.
  if (!read_cells(in, fileName) || !read_map_objects(in, &troopCount, fileName) || !read_id_lists(in, fileName)) {
    return false;
  }
  // Must precede the loop, which uses t as an index into troops.
  if (troopCount > kLevelTroops) return refuse("Truppen", fileName);
  int nextFigure = 1;
  for (uint32_t t = 0; t < troopCount; ++t) {
    if (!read_troop(in, static_cast<int>(t), &nextFigure, fileName)) return false;
  }
  troopsInFile = static_cast<int>(troopCount);
  // Without a tagged trailer the file may still end in a whole untagged one: then the sections stop
  // exactly where it begins. Otherwise it was cut after its troops, events or objects or inside its
  // trailer, and the sections read what there is.
  if (!tagged && in.left() >= kLevelTrailerBytes) {
    SectionReader held = in;
    held.hold_back(kLevelTrailerBytes);
    // The test works on a copy of held, so held still stands at the start of the events when it
    // replaces in.
    if (optional_sections_fill(held, static_cast<size_t>(mapCellCount))) in = held;
  }
  if (!read_events(in, fileName)) return false;
  cellAreas = static_cast<CellArea*>(heap_block(static_cast<size_t>(mapCellCount) * sizeof(CellArea)));
  if (!cellAreas) return false;
  // Defaults for a file without an object section; read_object_section overwrites them when there
  // is one.
  for (int i = 0; i < mapCellCount; ++i) {
    cellAreas[i].areaBits = 0x6000;
    cellAreas[i].complexRef = kComplexNone;
  }
  loadProgress += 30;
  // The structures are placed after the check because create_map_object is given their definitions
  // and anchors from the file.
  if (!read_object_section(in, fileName) || !check_indices(fileName)) return false;
  place_structures();
  for (int i = 0; i < mapCellCount; ++i) {
    // Drops the top three bits of the reference, so 0x6005 becomes 0x0005, and the next line drops
    // the top bit of areaBits. This comes after the checks and the placing, which therefore run
    // with the full words.
    cellAreas[i].complexRef = static_cast<uint16_t>(cellAreas[i].complexRef & 0x1fff);
    cellAreas[i].areaBits = static_cast<uint16_t>(cellAreas[i].areaBits & 0x7fff);
  }
  loadProgress += 30;
  // A failure to take over the trailer fails the whole load. An untagged trailer is not read: it
  // was merely held back from the sections, and the defaults apply.
  if (tagged) return take_level_trailer(bytes, size, true);
  set_default_level_trailer();
  return true;
}
