// Writing a save game: the file image built in memory section by section, then written safely.

#include <cstring>

#include "base/error_report.h"
#include "base/globals.h"
#include "base/play_area.h"
#include "base/shared_flags.h"
#include "base/world_lock.h"
#include "battle/troops/battle_dice.h"
#include "battle/troops/effect_slot.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/path_work_maps.h"
#include "battle/troops/sight.h"
#include "battle/troops/troop_tables.h"
#include "data/hooks.h"
#include "data/level_tables.h"
#include "data/map_graphics.h"
#include "data/save_game.h"
#include "data/save_game_format.h"
#include "platform/sys/last_error.h"
#include "platform/sys/paths.h"

namespace {

constexpr int kFlagWaitHundredths = 500;

// Appends to a vector owned by the caller, which must outlive the writer. Nothing is ever inserted
// earlier in the image, so the order of the calls is the order of the fields in the file.
class ImageWriter {
 public:
  explicit ImageWriter(std::vector<uint8_t>& out) : out_(out) {}
  void bytes(const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    // With n of 0 the pointer is not used, so callers may pass null for an empty item, as the
    // event scripts do.
    if (n) out_.insert(out_.end(), b, b + n);
  }
  // The text must hold at least kSaveTagBytes characters; the closing NUL of a ten-character tag
  // is not written.
  void tag(const char* text) { bytes(text, kSaveTagBytes); }
  void i32(int32_t v) {
    uint8_t b[4];
    store_le(b, v);
    bytes(b, 4);
  }
  void part(int part, int size) {
    // The buffer starts as zeros, so bytes that the hook leaves alone reach the file as 0 and not
    // as chance values.
    std::vector<uint8_t> b(static_cast<size_t>(size));
    dataHooks.getSavePart(part, b.data(), size);
    bytes(b.data(), b.size());
  }
  // The owner of the block gets the vector itself, so the length of the block is not fixed here,
  // unlike that of a part.
  void block(int block) { dataHooks.writeSaveBlock(block, &out_); }
  // Appends `size` bytes of a record whose `slots` pointer slots start at `offset`, each written
  // as stored_pointer.
  void record(const void* p, size_t size, size_t offset = 0, int slots = 0) {
    // Remembers the record's start as an index, because appending may move the vector's storage.
    // Only the copy in the image is changed afterwards; the live record keeps its addresses.
    const size_t at = out_.size();
    bytes(p, size);
    for (int i = 0; i < slots; ++i) {
      uint8_t* slot = out_.data() + at + offset + 4 * static_cast<size_t>(i);
      // An address becomes 0xFFFFFFFF, while 0 and ids below the reserved start stay as they are.
      store_le(slot, stored_pointer(read_le32(slot)));
    }
  }
  // Appends a record whose `slots` pointer slots from `offset` are written as empty.
  void record_without_pointers(const void* p, size_t size, size_t offset, int slots) {
    const size_t at = out_.size();
    bytes(p, size);
    std::memset(out_.data() + at + offset, 0, 4 * static_cast<size_t>(slots));
  }
  // `n` bytes of a table; zeros for a table that is not there, so the file always holds what its
  // counts say.
  void table_bytes(const void* p, size_t n) {
    if (p) {
      bytes(p, n);
    } else {
      out_.resize(out_.size() + n, 0);
    }
  }
  template <class T>
  void table(const T* records, int count) {
    // A count of zero or less writes nothing, even when the table exists.
    if (count > 0) table_bytes(records, sizeof(T) * static_cast<size_t>(count));
  }

 private:
  std::vector<uint8_t>& out_;
};

void write_map_variables(ImageWriter& w) {
  w.i32(mapWidth);
  w.i32(mapHeight);
  w.i32(mapCellCount);
  w.part(SAVE_PART_REALM_HOSTILITY, kHostilityBytes);
  w.i32(tileElementCount);
  w.i32(mapObjectCount);
  // The layout holds the tile element count twice, before and after the map object count. Leaving
  // one out would shift every field behind it.
  w.i32(tileElementCount);
  w.i32(levelObjectCount);
  for (const auto& v : playArea) w.i32(v.load());
  w.part(SAVE_PART_VIEW_RECT, kViewRectBytes);
  w.part(SAVE_PART_NEIGHBOUR_STEPS, kNeighbourStepBytes);
  int32_t pitch = 0;
  const uint8_t* colours = dataHooks.cellColourMap(&pitch);
  // A missing colour map or a negative pitch is stored as pitch 0, which announces pitch x height
  // = 0 bytes, and none follow. With pitch 128 and height 100, 12800 bytes follow.
  if (!colours || pitch < 0) pitch = 0;
  w.i32(pitch);
  if (colours) w.bytes(colours, static_cast<size_t>(pitch) * static_cast<size_t>(mapHeight));
}

void write_units(ImageWriter& w) {
  w.tag(kTagUnits);
  // One array serves both maps: first kTroopSlots bytes for the troops, then all kFigureSlots
  // bytes for the figures, which overwrite the troop marks.
  uint8_t present[kFigureSlots] = {};  // the presence maps' scratch area
  for (int t = 0; t < kTroopSlots; ++t) present[t] = troops[t] ? 1 : 0;
  w.bytes(present, kTroopSlots);
  for (int t = 0; t < kTroopSlots; ++t) {
    if (!troops[t]) continue;
    const Troop& troop = *troops[t];
    w.record(&troop, sizeof troop, offsetof(Troop, eventCode), 1);
    // A troop without a path still gets a path record with default values, so each present troop
    // takes up the same fixed part before its event code.
    const TroopPath path = troopPaths[t] ? *troopPaths[t] : TroopPath{};
    w.record(&path, sizeof path);
    if (!troop.hasEventCode) continue;
    // The upper 16 bits of eventCodeSize are the capacity in bytes: 0x00400000 gives 64.
    std::vector<uint8_t> code(static_cast<uint32_t>(troop.eventCodeSize) >> 16);
    if (const auto* stored = troop.eventCode.get<uint8_t>()) {
      // A buffer of the level heap is never read past its end, whatever the stored capacity says.
      const size_t held = levelHeap ? plat::heap_block_size(levelHeap, stored) : 0;
      // When the heap block is shorter than the capacity, the rest stays zero: 40 bytes held of 64
      // leave 24 zero bytes. The file carries the full capacity either way, as the stored
      // eventCodeSize says.
      std::memcpy(code.data(), stored, held > 0 && held < code.size() ? held : code.size());
    }
    w.bytes(code.data(), code.size());
  }
  for (int f = 0; f < kFigureSlots; ++f) {
    const int size = figure_record_size(f);
    // The mark also tells the size of the record that follows: 1 for the plain figure, 2 for the
    // hero figure. The second loop relies on these marks alone.
    present[f] = static_cast<uint8_t>(size == 0 ? 0 : size == kHeroFigureBytes ? 2 : 1);
  }
  w.bytes(present, kFigureSlots);
  for (int f = 0; f < kFigureSlots; ++f) {
    if (!present[f]) continue;
    const bool hero = present[f] == 2;
    const size_t bytes = hero ? kHeroFigureBytes : kFigureBytes;
    // The 40 extra bytes of the 108-byte hero record match its ten further 4-byte animation slots.
    const int slots = hero ? 20 : 10;
    // A figure of a special slot (a scratch copy) gets no graphics on load: its references are
    // written as none, so a loaded battle saves to the same bytes.
    if (figures[f]->troop >= kRegimentSlots) {
      w.record_without_pointers(figures[f], bytes, offsetof(Figure, anims), slots);
    } else {
      w.record(figures[f], bytes, offsetof(Figure, anims), slots);
    }
    // As with the paths, a figure without motion data gets a default record, so one motion record
    // follows each figure.
    const FigureMotion motion = figureMotions[f] ? *figureMotions[f] : FigureMotion{};
    w.record(&motion, sizeof motion);
  }
}

void write_level_graphics(ImageWriter& w) {
  // Stands in for each entry when the table is missing, so that the number of records still agrees
  // with the counts written in write_map_variables.
  const TileElement noElement{};
  for (int i = 0; i < tileElementCount; ++i) {
    w.record(tileElements ? &tileElements[i] : &noElement, sizeof(TileElement), offsetof(TileElement, sprites), 1);
  }
  const LevelObject noObject{};
  for (int i = 0; i < levelObjectCount; ++i) {
    w.record(levelObjects ? &levelObjects[i] : &noObject, sizeof(LevelObject), offsetof(LevelObject, frames),
             kLevelObjectFrames);
  }
  w.table(mapObjects, mapObjectCount);
}

void write_effect_slots(ImageWriter& w) {
  for (const EffectSlot& slot : effectSlots) {
    // The picture field is a pointer only for the kinds that keep a particle buffer; for other
    // kinds its value is written unchanged.
    w.record(&slot, sizeof slot, offsetof(EffectSlot, picture), particle_kind(slot.kind) ? 1 : 0);
  }
}

// Sections 21 to 26: the events, the particle buffers, the troop effects and the structures with
// their definitions and footprint data (the whole blob).
void write_events_and_structures(ImageWriter& w) {
  const uint8_t* scripts[kSavedEvents] = {};
  int32_t lengths[kSavedEvents] = {};
  for (int e = 0; e < kSavedEvents; ++e) {
    scripts[e] = dataHooks.eventScript(e, &lengths[e]);
    // A missing script or a negative length counts as empty, so the lengths written here agree
    // with the bytes written by the next loop.
    if (!scripts[e] || lengths[e] < 0) lengths[e] = 0;
    w.i32(lengths[e]);
  }
  // The scripts follow without separators; only the 1024 lengths before them tell where each one
  // starts.
  for (int e = 0; e < kSavedEvents; ++e) w.bytes(scripts[e], static_cast<size_t>(lengths[e]));
  w.tag(kTagEffects);
  for (const EffectSlot& slot : effectSlots) {
    // For kinds with a buffer, launchHeight is passed as the particle count. Kind 15 with 10 gives
    // 120 bytes; kind 49 with 30 gives 60 / 21 = 2, plus 1, so 3 blocks or 63 bytes. Results of 0
    // and -1 write nothing.
    const int bytes = particle_buffer_bytes(slot.kind, slot.launchHeight);
    if (bytes <= 0) continue;
    const auto* buffer = plat::from_addr32<const uint8_t>(static_cast<uint32_t>(slot.picture.get()));
    // The slot's size is written even when it has no buffer, as zeros, because the size follows
    // from kind and count alone.
    std::vector<uint8_t> copy(static_cast<size_t>(bytes));
    if (buffer) std::memcpy(copy.data(), buffer, copy.size());
    w.bytes(copy.data(), copy.size());
  }
  w.table(troopEffects, kTroopEffectSlots);
  w.tag(kTagObjects);
  // The three counts come before all the tables, since they give the sizes of the complexes, the
  // definitions and the blob.
  w.i32(complexCount);
  w.i32(levelObjectDefinitionCount);
  w.i32(objectBlobSize);
  w.table(cellAreas, mapCellCount);
  w.table(complexes, complexCount);
  if (levelObjectDefinitionCount > 0) {
    w.table_bytes(levelObjectDefinitions, kObjectDefinitionBytes * static_cast<size_t>(levelObjectDefinitionCount));
  }
  if (objectBlobSize > 0) w.table_bytes(objectBlob, static_cast<size_t>(objectBlobSize));
}

// Where the passes stand and what the troops have seen, so a loaded battle goes on as it would have.
void write_passes(ImageWriter& w) {
  w.tag(kTagPasses);
  w.part(SAVE_PART_CONTROL_SCAN, kControlScanPartBytes);
  w.i32(sightCursor);
  w.i32(sightDecayIndex);
  // Maps made for another cell count are not this map's: zeros then.
  const bool sized = workMapCells == mapCellCount;
  for (const uint8_t* map : visibilityMaps) w.table_bytes(sized ? map : nullptr, static_cast<size_t>(mapCellCount));
}

void write_tail(ImageWriter& w, bool campaign) {
  // This depends on whether a campaign runs and not on the kind of save, so a battle save can hold
  // the section too.
  if (dataHooks.campaignActive()) {
    w.tag(kTagCampaign);
    w.block(SAVE_BLOCK_CAMPAIGN);
  }
  w.tag(kTagGameClock);
  w.part(SAVE_PART_GAME_CLOCK, kGameClockBytes);
  if (!campaign) {
    w.tag(kTagLoot);
    w.part(SAVE_PART_PLAYER_LOOT, kPlayerLootBytes);
    w.tag(kTagReferee);
    w.block(SAVE_BLOCK_REFEREE);
    write_passes(w);
    w.tag(kTagDice);
    w.i32(static_cast<int32_t>(battle_dice_state()));
  }
  w.tag(kTagDone);
}

}  // namespace

// Calls the section writers in the order of save_game_format.h; moving a call changes the file
// format. It takes no lock itself, so the caller must keep the world still, as save_game does with
// worldLock.
std::vector<uint8_t> save_game_bytes(bool campaign) {
  std::vector<uint8_t> out;
  ImageWriter w(out);
  dataHooks.showLoadProgress("Save Variables", 0);
  w.bytes(kVersionTag, kSaveTagBytes);
  w.bytes(saveDir, kSaveDirBytes);
  if (!campaign) write_map_variables(w);
  w.i32(static_cast<int32_t>(settingsFlags.load()));
  w.i32(static_cast<int32_t>(settingsFlags2.load()));
  w.block(SAVE_BLOCK_WORLD_CLOCK);
  if (!campaign) {
    dataHooks.showLoadProgress("Save Map", 0);
    w.tag(kTagMap);
    w.table(mapCells, mapCellCount);
    dataHooks.showLoadProgress("Save Units", 0);
    write_units(w);
    dataHooks.showLoadProgress("Save Objecs", 0);
    write_level_graphics(w);
    dataHooks.showLoadProgress("Save Arrays", 0);
    write_effect_slots(w);
  }
  w.part(SAVE_PART_MENU_POSITION, kMenuPositionBytes);
  if (!campaign) {
    dataHooks.showLoadProgress("Save Events", 0);
    write_events_and_structures(w);
    w.tag(kTagPlayers);
    w.block(SAVE_BLOCK_PLAYER_TABLE);
    w.block(SAVE_BLOCK_COMMAND_BAR);
  }
  write_tail(w, campaign);
  return out;
}

int save_game(const char* path, int campaignOnly) {
  dataHooks.showLoadProgress("save_game", 0);
  // CF_SAVE_LOAD stays set until the file has been written or has failed, and is cleared on both
  // ways out.
  plat::flags_set(controlFlags, CF_SAVE_LOAD);
  wait_for_flags(controlFlags, CF_FRAME | CF_DISPLAY_CREATE, kFlagWaitHundredths, 1);
  std::vector<uint8_t> bytes;
  {
    // The lock covers only the building of the image. The slower disk write works on the finished
    // bytes, after the world has been released.
    WorldLockGuard lock(worldLock);
    bytes = save_game_bytes(campaignOnly != 0);
  }
  const bool written = path && write_save_file(path, bytes);
  // Read straight after the write, before the calls below can replace the last error. A null path
  // skips the write and ends in the same report, with an empty name.
  const uint32_t error = plat::GetLastError();
  plat::flags_clear(controlFlags, CF_SAVE_LOAD);
  if (!campaignOnly) dataHooks.clearCommandBarGroups();
  if (written) return 1;
  const std::string shown = path ? plat::host_path(path).string() : "";
  report_error(error, ERROR_KIND_WINDOWS, "Spielstand nicht gespeichert", shown.c_str());
  return 0;
}
