// The .MAP reader (layout in map_file.h). Every count, size, index and length taken from the file is
// checked before it is used; a damaged file is refused whole, so the current document stays.
#include <algorithm>
#include <cstring>
#include <memory>
#include <span>

#include <strings.h>

#include "editor/editor_message.h"
#include "editor/formation_layout.h"
#include "editor/game_tables.h"
#include "editor/hooks.h"
#include "editor/library_numbers.h"
#include "editor/map_file.h"
#include "editor/object_types.h"
#include "editor/tile_elements.h"
#include "editor/troop_marks.h"
#include "editor/undo_store.h"
#include "editor/unit_library.h"
#include "platform/sys/byte_order.h"
#include "platform/sys/dialog.h"
#include "platform/sys/paths.h"

namespace {

constexpr size_t kCellBytes = sizeof(EditorCell), kSlotlessCellBytes = 132, kOldestCellBytes = 112;
// Where the microcode text starts inside the mission block; read_mission empties the text there
// when the block is cut short.
constexpr size_t kMissionTextAt = offsetof(MissionParameters, reserved366);
constexpr uint8_t kCampaignFlag = 0x80;
constexpr int32_t kMaxObjectPhase = 4;

void notice(const std::string& text) { editor_message(text, plat::MB_OK); }

std::string cell_name(int32_t col, int32_t row) { return std::to_string(col) + "x" + std::to_string(row); }

// Reads one file from front to back through the cursor pos_. The order of the sections matters:
// read_cells marks the events that cells refer to, which read_events needs to keep and renumber
// them, and it counts the troops, which sets the length of the troop lists after the mission
// block. An instance serves for one read into a fresh document, because its marks and the
// document's troop and figure counts are carried on, not reset.
class MapReader {
 public:
  MapReader(const std::vector<uint8_t>& bytes, EditorDocument& doc) : in_(bytes), doc_(doc) {}

  bool read(std::string& error) {
    // The && chain stops at the first section that fails, with the reason in error_. By then doc_
    // may be partly filled, so the caller must not use it.
    const bool ok = read_size() && read_cells() && read_texts() && read_events() && read_after_events();
    if (!ok) error = error_;
    return ok;
  }

 private:
  bool fail(const std::string& reason) {
    error_ = reason;
    return false;
  }
  // pos_ never passes the end, since it moves only over bytes known to be there, so this
  // subtraction cannot wrap.
  size_t left() const { return in_.size() - pos_; }
  // The next n bytes, or null (and nothing taken) when fewer are left.
  const uint8_t* take(size_t n) {
    if (left() < n) return nullptr;
    const uint8_t* p = in_.data() + pos_;
    pos_ += n;
    return p;
  }
  // Leaves v unchanged when fewer than four bytes are left.
  bool take_int(int32_t& v) {
    const uint8_t* p = take(4);
    if (p != nullptr) v = read_le32s(p);
    return p != nullptr;
  }

  bool read_size() {
    int32_t form = 0;
    if (!take_int(form)) return fail("Datei zu kurz");
    // The oldest form has no form word, so its first number is already the width: 100 means 100
    // columns of 112-byte cells. A 0 also goes that way and fails the size test below.
    if (form < 0) {
      if (!take_int(width_) || !take_int(height_)) return fail("Datei zu kurz");
      recordBytes_ = form == -1 ? kSlotlessCellBytes : kCellBytes;
    } else {
      width_ = form;
      if (!take_int(height_)) return fail("Datei zu kurz");
      recordBytes_ = kOldestCellBytes;
    }
    if (width_ < 1 || width_ > kMaxMapSize || height_ < 1 || height_ > kMaxMapSize)
      return fail("Kartengr\366\337e " + std::to_string(width_) + "x" + std::to_string(height_));
    // Each cell takes its record and a 4-byte piece offset, so 100 x 100 cells in the current form
    // need 1,400,000 bytes. read_cells relies on this test: its takes cannot fail, and it copies
    // without looking for null.
    if (left() / (recordBytes_ + 4) < static_cast<size_t>(width_) * static_cast<size_t>(height_))
      return fail("Datei endet in den Feldern");
    doc_.mapWidth = width_;
    doc_.mapHeight = height_;
    return true;
  }

  bool read_cells() {
    for (int32_t c = 0; c < width_; ++c) {
      for (int32_t r = 0; r < height_; ++r) {
        // An older, shorter record fills only the front of the cell; the zeros set here stand for
        // the rest.
        EditorCell cell{};
        std::memcpy(&cell, take(recordBytes_), recordBytes_);
        int32_t pieceOffset = 0;
        take_int(pieceOffset);
        // A zero left here would name troop slot 0; -1 makes convert_troop give out the next slot
        // instead.
        if (recordBytes_ < kCellBytes) cell.savedTroopSlot = -1;
        std::string reason;
        // check_cell must come first, because the conversions use the overlay and object counts as
        // loop limits.
        if (!check_cell(cell, reason) || !convert_tiles(cell, pieceOffset, reason) || !convert_troop(cell, reason))
          return fail("Feld " + cell_name(c, r) + ": " + reason);
        convert_objects(cell);
        count_event_references(cell, c, r);
        // The file runs down each column, while editorMap is indexed by row first. The copy is
        // made last, after the event references have been brought to their final form.
        doc_.editorMap[r][c] = cell;
      }
    }
    return check_troop_slots();
  }

  static bool check_cell(const EditorCell& cell, std::string& reason) {
    // The first test that fails gives the reason, and an empty reason means the cell passed. Event
    // numbers are held below kEventSlots because they index marked_ and, later, newNumber.
    if (cell.overlayCount > kCellOverlays)
      reason = "zu viele \334berlagerungen";
    else if (cell.objectCount > kCellObjects)
      reason = "zu viele Objekte";
    else if (cell.objectPhase < 0 || cell.objectPhase > kMaxObjectPhase)
      reason = "ung\374ltige Objektphase";
    else if (cell.effect > sfxInfoCount)
      reason = "unbekannter Effekt";
    else if (cell.troopEvent >= kEventSlots || cell.tileEvent >= kEventSlots)
      reason = "ung\374ltige Eventnummer";
    return reason.empty();
  }

  static bool convert_tiles(EditorCell& cell, int32_t pieceOffset, std::string& reason) {
    const int32_t stored = cell.tile;
    // The lookup ignores the sign, so a further piece stored with a negative number finds the
    // tile's first element too. If number 300 starts at element 10, a stored -300 with piece
    // offset 2 becomes element 12.
    int32_t e = tile_of_lib_number(stored);
    if (e < 0) {
      e = 0;
    } else if ((tileElements[e].pieceFlags & kFirstPiece) != 0) {
      e = tile_piece_of_lib_number(stored, pieceOffset);
      if (e < 0) {
        reason = "ung\374ltiges Kachelteilst\374ck";
        return false;
      }
    }
    cell.tile = static_cast<int16_t>(e);
    for (int i = 0; i < cell.overlayCount; ++i) {
      // An overlay is always a whole tile: a negative number names no loaded tile.
      const int32_t o = cell.overlays[i] >= 0 ? tile_of_lib_number(cell.overlays[i]) : -1;
      cell.overlays[i] = static_cast<int16_t>(o < 0 ? 0 : o);
    }
    return true;
  }

  void convert_objects(EditorCell& cell) const {
    // The oldest cells hold no hit points: each slot gets -1, then objects whose type has bit 0 of
    // phaseMask take the type's default. This must run before the loop below, while objects still
    // holds the library numbers that index objectTypes.
    if (recordBytes_ == kOldestCellBytes) {
      for (les16& hp : cell.objectHitPoints) hp = -1;
      for (int i = 0; i < cell.objectCount; ++i) {
        const int32_t lib = cell.objects[i];
        if (lib < 0 || static_cast<size_t>(lib) >= objectTypes.size()) continue;
        const ObjectType& type = objectTypes[lib];
        if ((type.phaseMask & 1) != 0) cell.objectHitPoints[i] = static_cast<int16_t>(type.defaultHitPoints.get());
      }
    }
    for (int i = 0; i < cell.objectCount; ++i) {
      const int32_t o = object_of_lib_number(cell.objects[i]);
      cell.objects[i] = static_cast<int16_t>(o < 0 ? 0 : o);
    }
  }

  // In the file troopRef is a unit type index; here it becomes a troop slot. The troop starts as a
  // copy of its unit type with figures of its own, and the troop lists after the mission block
  // later overwrite its side, name and other values.
  bool convert_troop(EditorCell& cell, std::string& reason) {
    if (cell.troopRef < 0) {
      cell.troopRef = kNoTroop;
      return true;
    }
    const int32_t u = cell.troopRef;
    // Without a saved slot the troops are numbered in reading order: the first gets slot 0, the
    // next slot 1.
    const int32_t s = cell.savedTroopSlot == -1 ? doc_.editorTroopCount : cell.savedTroopSlot.get();
    if (u >= unitTypeCount || static_cast<size_t>(u) >= unitTypes.size())
      reason = "unbekannter Einheitentyp";
    else if (doc_.editorTroopCount >= kMaxEditorTroops)
      reason = "zu viele Truppen";
    else if (s < 0 || s >= kMaxEditorTroops)
      reason = "ung\374ltiger Truppenplatz";
    else if (slotUsed_[s])
      reason = "Truppenplatz doppelt belegt";
    if (!reason.empty()) return false;

    const Troop& type = unitTypes[u];
    const int figures = std::min<int>(type.figureCount, kMaxTroopFigures);
    // Tested before the troop is written, so that the copying loop below stays inside
    // editorFigures.
    if (doc_.editorFigureCount + figures > kMaxEditorFigures) {
      reason = "zu viele Figuren";
      return false;
    }
    Troop& troop = doc_.editorTroops[s];
    troop = type;
    doc_.troopUnitTypes[s] = u;
    // The list copied with the type still points into unitTypeFigures. Each figure is therefore
    // copied to the next free place and its entry renumbered: with 10 figures in use, a type of
    // three gets 10, 11 and 12. An index outside unitTypeFigures gives an empty figure.
    for (int j = 0; j < figures; ++j) {
      const size_t from = type.figureList[j];
      Figure& f = doc_.editorFigures[doc_.editorFigureCount];
      f = from < unitTypeFigures.size() ? unitTypeFigures[from] : Figure{};
      troop.figureList[j] = static_cast<uint16_t>(doc_.editorFigureCount++);
    }
    const std::span<Figure> all(doc_.editorFigures, kEditorFigureSlots);
    const uint32_t placement = cell.troopPlacement;
    // One number holds both values, the high 16 bits for the layout and the low 16 for the
    // rotation: 0x00020003 gives 2 and 3.
    layout_formation(troop, all, static_cast<int32_t>(placement >> 16));
    rotate_formation(troop, all, static_cast<int32_t>(placement & 0xFFFF));
    cell.troopRef = static_cast<int16_t>(s);
    slotUsed_[s] = true;
    ++doc_.editorTroopCount;
    return true;
  }

  // Troop slots 0..editorTroopCount-1 must all be in use.
  bool check_troop_slots() {
    // Slots are distinct, so if the first editorTroopCount are in use, none lies above them. Two
    // troops in slots 0 and 2 fail at slot 1. The troop lists later in the file are read by slot
    // number and depend on this.
    for (int32_t s = 0; s < doc_.editorTroopCount; ++s)
      if (!slotUsed_[s]) return fail("Truppenpl\344tze nicht l\374ckenlos");
    return true;
  }

  void count_event_references(EditorCell& cell, int32_t col, int32_t row) {
    if (cell.troopEvent < 0) cell.troopEvent = -1;
    if (cell.tileEvent < 0) cell.tileEvent = -1;
    const auto reference = [&](int32_t event, const char* text) {
      if (event < 0) return;
      // A repeated reference counts again, though its event is marked once. Troop and tile events
      // share one set of numbers, so a number used by both also counts as double.
      ++references_;
      if (marked_[event]) {
        notice(std::string(text) + std::to_string(event) + " auf " + cell_name(col, row));
      } else {
        marked_[event] = true;
      }
    };
    reference(cell.troopEvent, "Doppelter Einheiteneventverweis ");
    reference(cell.tileEvent, "Doppelter Kacheleventverweis ");
  }

  void read_text(char* field, size_t size) {
    std::memset(field, 0, size);
    const size_t n = std::min(size, left());
    std::memcpy(field, take(n), n);
    // Ends a text that fills its whole field without a zero byte.
    field[size - 1] = '\0';
  }

  bool read_texts() {
    if (left() < kGeneralDescriptionSize + kSpecialDescriptionSize + kLevelNameSize)
      return fail("Datei endet in den Texten");
    read_text(doc_.generalDescription, sizeof doc_.generalDescription);
    read_text(doc_.specialDescription, sizeof doc_.specialDescription);
    read_text(doc_.levelName, sizeof doc_.levelName);
    return true;
  }

  bool read_events() {
    int32_t n = 0;
    if (!take_int(n)) return fail("Datei endet in den Events");
    // A wrong count is only reported; n from the file still decides how many events are read, and
    // a negative n reads none.
    if (n != references_) notice("Eventanzahl ungeleich!");
    // newNumber[j]: the kept number of file event j, -1 when it was dropped or is missing.
    int32_t newNumber[kEventSlots];
    std::fill_n(newNumber, kEventSlots, -1);
    int32_t kept = 0;
    for (int32_t i = 0; i < n; ++i) {
      int32_t length = 0;
      if (!take_int(length)) return fail("Datei endet in den Events");
      // n is not limited, so the index is tested before marked_ is read.
      const bool marked = i < kEventSlots && marked_[i];
      if (!marked) {
        // The code of an event without a reference is skipped, to bring the cursor to the next
        // length.
        if (length > 0 && take(static_cast<size_t>(length)) == nullptr) return fail("Datei endet in den Events");
        notice("Zu viele Events und zu wenig Verweise");
      } else if (length < 1) {
        notice("Nullevent gefunden");
      } else {
        const uint8_t* code = take(static_cast<size_t>(length));
        if (code == nullptr) return fail("Datei endet in den Events");
        if (kept >= kMaxEvents) return fail("zu viele Events");
        doc_.events[kept].assign(code, code + length);
        // Kept events close up: if cells refer to events 0 and 2 of three, event 1 is dropped, 0
        // stays 0 and 2 becomes 1.
        newNumber[i] = kept++;
      }
    }
    doc_.eventCount = kept;
    // The cells were read before the events and still hold the file's numbers.
    renumber_events(newNumber);
    return true;
  }

  // References to kept events take their new numbers; those to dropped or missing events become -1.
  void renumber_events(const int32_t (&newNumber)[kEventSlots]) {
    for (int32_t r = 0; r < height_; ++r) {
      for (int32_t c = 0; c < width_; ++c) {
        EditorCell& cell = doc_.editorMap[r][c];
        // check_cell has kept these numbers below kEventSlots, so they fit the table.
        if (cell.troopEvent >= 0) cell.troopEvent = newNumber[cell.troopEvent];
        if (cell.tileEvent >= 0) cell.tileEvent = static_cast<int16_t>(newNumber[cell.tileEvent]);
      }
    }
  }

  void read_mission() {
    auto* block = reinterpret_cast<uint8_t*>(&doc_.missionParameters);
    // A short file overwrites only the front of the block, and the rest keeps the document's
    // defaults.
    const size_t n = std::min(sizeof(MissionParameters), left());
    std::memcpy(block, take(n), n);
    doc_.missionMicrocodeText.clear();
    if (n < sizeof(MissionParameters)) {
      // The text may have been cut off in the middle, so it is emptied rather than kept in part.
      block[kMissionTextAt] = 0;
      return;
    }
    const char* text = doc_.missionParameters.reserved366;
    // strnlen stops at the field's end when the text has no zero byte.
    doc_.missionMicrocodeText.assign(text, strnlen(text, sizeof doc_.missionParameters.reserved366));
  }

  // When bytes are missing, side and AI mode keep the values copied from the unit type, while the
  // name becomes empty and the item 0.
  void read_troop_lists() {
    const int32_t n = doc_.editorTroopCount;
    for (int32_t s = 0; s < n; ++s)
      if (const uint8_t* p = take(1)) doc_.editorTroops[s].side = *p;
    for (int32_t s = 0; s < n; ++s) {
      char* name = doc_.editorTroops[s].name;
      const uint8_t* p = take(sizeof doc_.editorTroops[s].name);
      std::memset(name, 0, sizeof doc_.editorTroops[s].name);
      // One byte less than the field is copied, so the name stays ended by a zero.
      if (p != nullptr) std::memcpy(name, p, sizeof doc_.editorTroops[s].name - 1);
    }
    for (int32_t s = 0; s < n; ++s) {
      int32_t mode = 0;
      if (take_int(mode)) doc_.editorTroops[s].aiStance = mode;
    }
    for (int32_t s = 0; s < n; ++s) {
      const uint8_t* p = take(1);
      doc_.editorTroops[s].items[0] = p != nullptr ? *p : uint8_t{0};
    }
  }

  void read_victory_texts() {
    for (auto& slot : doc_.victoryTexts)
      for (auto& list : slot)
        for (auto& party : list)
          for (std::string& text : party) {
            const auto* start = in_.data() + pos_;
            // Without a zero byte the text runs to the end of the file, and the texts after it
            // come out empty. The bytes "AB", 0, 0, "C" at the end of a file give "AB", an empty
            // text and "C".
            const auto* end = std::find(start, in_.data() + in_.size(), uint8_t{0});
            text.assign(start, end);
            pos_ = static_cast<size_t>(end - in_.data()) + (end != in_.data() + in_.size() ? 1 : 0);
          }
  }

  bool read_microcode_block() {
    const size_t mark = pos_;
    // Ten bytes are the nine letters and their zero, so a longer word with the same beginning does
    // not match.
    const uint8_t* tag = take(10);
    if (tag == nullptr || strncasecmp(reinterpret_cast<const char*>(tag), "microcode", 10) != 0) {
      // No block here: these bytes are given back, since the campaign flags are read from them
      // next.
      pos_ = mark;
      return true;
    }
    int32_t length = 0;
    const uint8_t* text = nullptr;
    if (!take_int(length) || length < 0 || (text = take(static_cast<size_t>(length))) == nullptr)
      return fail("Datei endet im Mikrocode");
    const auto* chars = reinterpret_cast<const char*>(text);
    // Replaces the text that read_mission took from the mission block, and ends at the first zero
    // byte.
    doc_.missionMicrocodeText.assign(chars, strnlen(chars, static_cast<size_t>(length)));
    return true;
  }

  // Everything after the events may be missing; only a microcode block longer than the file fails.
  bool read_after_events() {
    read_mission();
    read_troop_lists();
    read_victory_texts();
    if (!read_microcode_block()) return false;
    read_last_troop_lists();
    return true;
  }

  void read_last_troop_lists() {
    const int32_t n = doc_.editorTroopCount;
    for (int32_t s = 0; s < n; ++s) {
      const uint8_t* p = take(1);
      Troop& t = doc_.editorTroops[s];
      // Without a stored byte the unit type's flags stay, but with the campaign flag cleared.
      t.troopFlags = p != nullptr ? *p : static_cast<uint8_t>(t.troopFlags & ~kCampaignFlag);
    }
    for (int32_t s = 0; s < n; ++s)
      if (const uint8_t* p = take(1)) doc_.editorTroops[s].level = *p;
  }

  static constexpr int32_t kMaxEvents = kEventSlots - 1;
  const std::vector<uint8_t>& in_;
  EditorDocument& doc_;
  size_t pos_ = 0;
  int32_t width_ = 0, height_ = 0;
  size_t recordBytes_ = kCellBytes;
  std::string error_;
  bool marked_[kEventSlots]{};
  int32_t references_ = 0;
  bool slotUsed_[kEditorTroopSlots]{};
};

}  // namespace

bool read_map_document(const std::vector<uint8_t>& bytes, EditorDocument& doc, std::string& error) {
  MapReader reader(bytes, doc);
  return reader.read(error);
}

bool load_map_file(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (!plat::read_file(path, bytes)) return false;
  auto fresh = std::make_unique<EditorDocument>();
  std::string error;
  if (!read_map_document(bytes, *fresh, error)) {
    editor_message("Die Karte " + path + " ist besch\344digt und wurde nicht geladen (" + error + ").",
                   plat::MB_OK | plat::MB_ICONERROR);
    return false;
  }
  // Done only after the whole read has passed, so a refused file has not touched editorDoc.
  swap_documents(editorDoc, *fresh);
  discard_undo_steps();  // the saved cells belong to the old map
  // Anchors first, then the marks slot by slot, so that no mark hides an anchor still to be found.
  EditorDocument& d = editorDoc;
  // convert_troop and check_troop_slots have made sure that each slot below editorTroopCount
  // belongs to one anchor cell, so the slot numbers fit this list and no entry stays unset.
  std::vector<CellPos> anchors(static_cast<size_t>(d.editorTroopCount));
  for (int32_t r = 0; r < d.mapHeight; ++r)
    for (int32_t c = 0; c < d.mapWidth; ++c)
      if (is_troop_anchor(d.cell(c, r).troopRef)) anchors[d.cell(c, r).troopRef] = CellPos{c, r};
  for (size_t s = 0; s < anchors.size(); ++s) mark_troop(static_cast<int32_t>(s), anchors[s]);
  update_next_group_id();
  editorHooks.scrollMapView(0, 0);
  return true;
}
