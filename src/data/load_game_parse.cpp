/*
 * Walks a save file from its version tag to its closing tag and records in a SaveImage where each
 * section lies and what its counts are. parse_save_image drives the section parsers in file order
 * over one shared ImageReader, and later parsers rely on values set by earlier ones, such as
 * cells, the table counts and effectSlots. Failure is sticky: after the first bad step, reads give
 * null or 0 and consume nothing more, and that step's name is reported at the end. Campaign saves
 * skip the battle sections.
 */
#include "data/load_game_parse.h"

#include <strings.h>
#include <cstring>

#include "battle/troops/map_records.h"
#include "battle/troops/troop_tables.h"
#include "data/hooks.h"
#include "data/level_tables.h"
#include "data/map_graphics.h"
#include "platform/sys/byte_order.h"

namespace {

// A bounded cursor over the file; every step checks what is left and a failed step names the part.
class ImageReader {
 public:
  ImageReader(const uint8_t* bytes, size_t size) : bytes_(bytes), size_(size) {}
  size_t left() const { return size_ - pos_; }
  const uint8_t* here() const { return bytes_ + pos_; }
  bool failed() const { return what_ != nullptr; }
  const char* what() const { return what_; }
  // Keeps the first failure only, since later ones may merely follow from it; returning false lets
  // a check end in `|| fail(what)`.
  bool fail(const char* what) {
    if (!what_) what_ = what;
    return false;
  }
  // The next n bytes (null when the file ends first).
  const uint8_t* take(size_t n, const char* what) {
    // Comparing n with left() instead of adding it to pos_ cannot overflow; a refused step leaves
    // the cursor where it was.
    if (failed() || n > left()) return fail(what), nullptr;
    const uint8_t* p = here();
    pos_ += n;
    return p;
  }
  // Records of a table: count x size bytes, with the count checked first.
  const uint8_t* table(int32_t count, size_t size, const char* what) {
    // The product is formed in 64 bits, so a huge count cannot wrap into a small size; 3 records
    // of 68 bytes take 204. A count of 0 passes and takes nothing.
    if (count < 0 || static_cast<uint64_t>(count) * size > left()) return fail(what), nullptr;
    return take(static_cast<size_t>(count) * size, what);
  }
  // Gives 0 once the reader has failed, so telling a stored 0 from a failure needs failed(). Bytes
  // 2C 01 00 00 read as 300.
  int32_t i32(const char* what) {
    const uint8_t* p = take(4, what);
    return p ? static_cast<int32_t>(read_le32(p)) : 0;
  }
  bool tag(const char* text, const char* what) {
    const uint8_t* p = take(kSaveTagBytes, what);
    return p && (std::memcmp(p, text, kSaveTagBytes) == 0 || fail(what));
  }
  // True (and consumed) when the next 10 bytes are `text`.
  bool optional_tag(const char* text) {
    // A missing tag is no failure and leaves the cursor in place, so the next section can be tried
    // at the same spot.
    if (failed() || left() < kSaveTagBytes || std::memcmp(here(), text, kSaveTagBytes) != 0) return false;
    pos_ += kSaveTagBytes;
    return true;
  }
  // Lets the owner of a block measure it; the block's bytes, empty when its tag is not there.
  SavedRange block(int block, const char* what) {
    if (failed()) return {};
    // The false asks the hook to measure without applying. A measured 0 gives a non-null pointer
    // with size 0, so the size, not the pointer, tells whether the block is there.
    const int64_t n = dataHooks.readSaveBlock(block, here(), static_cast<int64_t>(left()), false);
    if (n < 0 || static_cast<uint64_t>(n) > left()) return fail(what), SavedRange{};
    return {take(static_cast<size_t>(n), what), static_cast<size_t>(n)};
  }

 private:
  const uint8_t* bytes_;
  size_t size_;
  // Never exceeds size_, which keeps the unsigned subtraction in left() from wrapping.
  size_t pos_ = 0;
  const char* what_ = nullptr;
};

void parse_map_variables(ImageReader& in, SaveImage& s) {
  s.width = in.i32("Kartengroesse");
  s.height = in.i32("Kartengroesse");
  s.cells = in.i32("Kartengroesse");
  // cells sizes several later tables, so it is tied to the map here: 100 x 80 needs exactly 8000.
  // The last test refuses a count whose map cells alone would not fit in the rest of the file.
  if (s.width <= 0 || s.height <= 0 || static_cast<int64_t>(s.width) * s.height != s.cells ||
      static_cast<uint64_t>(s.cells) * sizeof(MapCell) > in.left()) {
    in.fail("Kartengroesse");
  }
  s.hostility = in.take(kHostilityBytes, "Reiche");
  s.tileElementCount = in.i32("Anzahlen");
  s.mapObjectCount = in.i32("Anzahlen");
  const int32_t tileCopy = in.i32("Anzahlen");
  s.levelObjectCount = in.i32("Anzahlen");
  if (s.tileElementCount != tileCopy || s.tileElementCount < 0 || s.mapObjectCount < 0 || s.levelObjectCount < 0) {
    in.fail("Anzahlen");
  }
  for (int32_t& v : s.playArea) v = in.i32("Spielfeld");
  s.viewRect = in.take(kViewRectBytes, "Ansicht");
  s.neighbourSteps = in.take(kNeighbourStepBytes, "Nachbarn");
  s.colourPitch = in.i32("Farbkarte");
  // 0 means no colour map; otherwise a row needs at least two bytes per cell of width, so width
  // 100 wants a pitch of 200 or more. A negative pitch is refused too.
  if (s.colourPitch != 0 && (s.colourPitch < 2 * static_cast<int64_t>(s.width))) in.fail("Farbkarte");
  if (s.colourPitch > 0) s.colourMap = in.table(s.height, static_cast<size_t>(s.colourPitch), "Farbkarte");
}

void parse_troops(ImageReader& in, SaveImage& s) {
  const uint8_t* present = in.take(kTroopSlots, "Truppen");
  for (int t = 0; present && t < kTroopSlots && !in.failed(); ++t) {
    if (present[t] > 1) in.fail("Truppen");
    if (present[t] != 1) continue;
    // Braces evaluate from left to right, which the two reads need: the record comes before the
    // path in the file.
    SavedTroop saved{t, in.take(sizeof(Troop), "Truppen"), in.take(sizeof(TroopPath), "Truppen"), {}};
    if (in.failed()) return;
    Troop troop;
    std::memcpy(&troop, saved.troop, sizeof troop);
    // An engine's crew counts among its figures beyond its full strength of one: the bound is the
    // figure list.
    if (troop.fullStrength > kMaxTroopFigures || troop.figureCount > kMaxTroopFigures) in.fail("Figuren");
    if (troop.hasEventCode) {
      // The high half is the number of bytes stored, and the low half must not exceed it:
      // 0x00400010 holds 64 and 16, so 64 bytes are taken.
      const uint32_t size = static_cast<uint32_t>(troop.eventCodeSize);
      if ((size & 0xffff) > size >> 16) in.fail("Befehle");
      saved.code = {in.take(size >> 16, "Befehle"), size >> 16};
    }
    s.troops.push_back(saved);
  }
}

void parse_figures(ImageReader& in, SaveImage& s) {
  const uint8_t* present = in.take(kFigureSlots, "Figuren");
  if (present && present[0] != 0) in.fail("Figuren");  // number 0 is never a figure
  for (int f = 1; present && f < kFigureSlots && !in.failed(); ++f) {
    if (present[f] > 2) in.fail("Figuren");
    if (present[f] == 0) continue;
    // Mark 1 stands for a 68-byte record and 2 for a 108-byte one; the wrong size would shift
    // everything read behind it.
    const bool hero = present[f] == 2;
    const uint8_t* record = in.take(hero ? kHeroFigureBytes : kFigureBytes, "Figuren");
    s.figures.push_back({f, hero, record, in.take(sizeof(FigureMotion), "Figuren")});
  }
}

void parse_events_and_structures(ImageReader& in, SaveImage& s) {
  const uint8_t* lengths = in.take(4 * kSavedEvents, "Ereignisse");
  for (int e = 0; lengths && e < kSavedEvents; ++e) {
    const auto length = static_cast<int32_t>(read_le32(lengths + 4 * e));
    if (length < 0) in.fail("Ereignisse");
    if (length > 0) s.events[e] = {in.table(length, 1, "Ereignisse"), static_cast<size_t>(length)};
  }
  in.tag(kTagEffects, "SAVESFX");
  // Particle buffers carry no length in the file: each size is worked out from the slot's kind and
  // launch height, so parse_battle_sections must have read effectSlots first. 0 means the slot has
  // no buffer.
  for (int k = 0; s.effectSlots && k < kEffectSlots && !in.failed(); ++k) {
    EffectSlot slot;
    std::memcpy(&slot, s.effectSlots + k * sizeof slot, sizeof slot);
    const int bytes = particle_buffer_bytes(slot.kind, slot.launchHeight);
    if (bytes < 0) in.fail("Partikel");
    if (bytes > 0) s.particles[k] = {in.table(bytes, 1, "Partikel"), static_cast<size_t>(bytes)};
  }
  s.troopEffects = in.table(kTroopEffectSlots, sizeof(SpellEffect), "Effekte");
  in.tag(kTagObjects, "SAVEADDOBJ");
  s.complexCount = in.i32("Komplexe");
  s.definitionCount = in.i32("Objektdefinitionen");
  s.blobSize = in.i32("Objektdaten");
  s.cellAreas = in.table(s.cells, sizeof(CellArea), "Bereiche");
  s.complexes = in.table(s.complexCount, sizeof(Complex), "Komplexe");
  s.definitions = in.table(s.definitionCount, kObjectDefinitionBytes, "Objektdefinitionen");
  s.blob = in.table(s.blobSize, 1, "Objektdaten");
}

void parse_battle_sections(ImageReader& in, SaveImage& s) {
  in.tag(kTagMap, "SAVEMAP");
  s.mapCells = in.table(s.cells, sizeof(MapCell), "Karte");
  in.tag(kTagUnits, "SAVEUNITS");
  parse_troops(in, s);
  parse_figures(in, s);
  s.tileElements = in.table(s.tileElementCount, sizeof(TileElement), "Kartenteile");
  s.levelObjects = in.table(s.levelObjectCount, sizeof(LevelObject), "Objekte");
  s.mapObjects = in.table(s.mapObjectCount, sizeof(MapObject), "Objekte");
  s.effectSlots = in.table(kEffectSlots, sizeof(EffectSlot), "Effekte");
}

// Where the passes stand and the two sight maps; a cursor or map index outside its range is damage.
void parse_passes(ImageReader& in, SaveImage& s) {
  s.controlScan = in.take(kControlScanPartBytes, "SAVEPASSES");
  s.sightCursor = in.i32("Sicht");
  s.sightDecayIndex = in.i32("Sicht");
  if (s.sightCursor < 0 || s.sightCursor >= kRegimentSlots || (s.sightDecayIndex != 0 && s.sightDecayIndex != 1)) {
    in.fail("Sicht");
  }
  for (const uint8_t*& map : s.sightMaps) map = in.table(s.cells, 1, "Sicht");
}

// Sections 28 to 32 and the passes behind 31: each optional part is recognised by its tag; the file
// must end with the closing tag, so a file cut anywhere is refused.
void parse_tail(ImageReader& in, SaveImage& s, bool campaign) {
  if (!campaign) {
    in.tag(kTagPlayers, "SAVEPLMU");
    s.playerTable = in.block(SAVE_BLOCK_PLAYER_TABLE, "PLAYERDATA");
    s.commandBar = in.block(SAVE_BLOCK_COMMAND_BAR, "BALKMENU");
  }
  // The tests follow the order of the file: a section out of place is not recognised, and the
  // closing tag check then fails on it.
  if (in.optional_tag(kTagCampaign)) {
    s.campaignTag = true;
    s.campaign = in.block(SAVE_BLOCK_CAMPAIGN, "Kampagne");
  }
  if (in.optional_tag(kTagGameClock)) s.gameClock = in.take(kGameClockBytes, "NEUERBLOCK");
  if (in.optional_tag(kTagLoot)) s.loot = in.take(kPlayerLootBytes, "SAVEBEUTE");
  if (in.optional_tag(kTagReferee)) {
    const SavedRange referee = in.block(SAVE_BLOCK_REFEREE, "SCHIRI");
    s.referee = referee.at;
    s.refereeBytes = referee.size;
  }
  if (!campaign && in.optional_tag(kTagPasses)) parse_passes(in, s);
  if (!campaign && in.optional_tag(kTagDice)) {
    s.diceSaved = true;
    s.diceState = static_cast<uint32_t>(in.i32("SAVEDICE"));
  }
  in.tag(kTagDone, "SAVEDONE");
}

}  // namespace

// Expects a fresh SaveImage: troops and figures are appended, and absent sections leave their
// fields alone. The file's bytes must outlive `out`, which points into them. After
// SAVE_FILE_DAMAGED `out` is partly filled and not to be used.
int parse_save_image(const uint8_t* bytes, size_t size, bool campaign, SaveImage* out, const char** what) {
  if (size < kSaveTagBytes || strncasecmp(reinterpret_cast<const char*>(bytes), kVersionTag, kSaveTagBytes) != 0) {
    return SAVE_FILE_NOT_A_SAVE;
  }
  SaveImage& s = *out;
  ImageReader in(bytes + kSaveTagBytes, size - kSaveTagBytes);
  in.take(kSaveDirBytes, "Ordner");
  if (!campaign) parse_map_variables(in, s);
  s.settings = static_cast<uint32_t>(in.i32("Einstellungen"));
  s.settings2 = static_cast<uint32_t>(in.i32("Einstellungen"));
  s.worldClock = in.block(SAVE_BLOCK_WORLD_CLOCK, "HexGlobs");
  if (!campaign) parse_battle_sections(in, s);
  s.menuPosition = in.take(kMenuPositionBytes, "Menue");
  if (!campaign) parse_events_and_structures(in, s);
  parse_tail(in, s, campaign);
  if (in.failed()) {
    *what = in.what();
    return SAVE_FILE_DAMAGED;
  }
  return SAVE_FILE_OK;
}
