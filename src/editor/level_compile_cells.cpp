// The walk over the document's cells: map cells, chained object records, cell words, special
// objects and the troops' anchors; then the records' and definitions' ids become list positions.
#include <algorithm>
#include <string>

#include "editor/editor_message.h"
#include "editor/game_tables.h"
#include "editor/level_compile_build.h"
#include "editor/level_compiler.h"
#include "editor/object_graphics.h"
#include "editor/object_types.h"
#include "editor/tile_elements.h"
#include "platform/sys/dialog.h"

namespace {

constexpr int32_t kWideOverlayWidth = 56;
constexpr int32_t kWideOverlayHeight = 58;
constexpr int kRecordedOverlays = 2;
constexpr int16_t kAnchorRowPixels = 42;
constexpr int kDirectedEffectKind = 31;
constexpr int kFootprintSize = 13;
constexpr int kFootprintCentre = 6;

// Appends the records of one cell and chains them through their next index. Create it before the
// cell's first record and let nothing else append to the records meanwhile, since it takes the
// list's size at construction as the start of the chain.
class CellRecords {
 public:
  explicit CellRecords(LevelBuild& b) : b_(b), first_(b.records.size()) {}

  void add(uint8_t kind, int16_t id, RecordSource source = RecordSource::Fixed, uint8_t x = 0, uint8_t y = 0) {
    const size_t index = b_.records.size();
    // Links the previous record only if it belongs to this cell. With first_ 5, record 5 is linked
    // from nowhere here, and adding record 6 sets the next of record 5 to 6. Indices are cut to 16
    // bits; build_level_cells checks the total after the walk.
    if (index > first_) b_.records.back().next = static_cast<uint16_t>(index);
    b_.records.push_back({kind, 0, x, y, {}, {}});
    b_.records.back().id = id;
    b_.sources.push_back(source);
  }
  // The index of the cell's first record, 0 when it got none.
  uint16_t first() const { return b_.records.size() > first_ ? static_cast<uint16_t>(first_) : 0; }

 private:
  // Must outlive this object, which only refers to it.
  LevelBuild& b_;
  size_t first_;
};

void add_overlay_records(const EditorCell& c, CellRecords& records) {
  // An invalid overlay among the first two is skipped but not replaced by a third.
  const int n = std::min<int>(c.overlayCount, kRecordedOverlays);
  for (int k = 0; k < n; ++k) {
    const int32_t e = c.overlays[k];
    if (e < 0 || e >= tileElementCount || e >= static_cast<int32_t>(tileElements.size())) continue;
    const TileElement& t = tileElements[static_cast<size_t>(e)];
    const RleSprite* s = t.frames[0];
    // A picture of exactly 56 by 58 is still an ordinary overlay, and so is one without a sprite.
    // A wide one keeps its element number as a fixed id, while an ordinary one stores a library
    // number that later becomes a position in list A.
    if (s && (sprite_width(*s) > kWideOverlayWidth || sprite_height(*s) > kWideOverlayHeight)) {
      records.add(kWideOverlayRecord, static_cast<int16_t>(e));
    } else {
      records.add(kOverlayRecord, t.libNumber, RecordSource::Overlay);
    }
  }
}

void add_effect_record(const EditorCell& c, CellRecords& records) {
  if (c.effect == 0) return;
  // Effect numbers start at 1, as 0 means none: effect 1 reads entry 0.
  const SfxInfo& info = sfxInfos[c.effect - 1];
  const auto kind = static_cast<uint8_t>(info.kind & 0xff);
  // A directed effect takes its id from the cell instead of the table: high 2 and low 5 give 517.
  const int32_t id = kind == kDirectedEffectKind ? c.effectParamHigh * 256 + c.effectParamLow : info.value;
  records.add(kind, static_cast<int16_t>(id));
}

// Goes from a graphic number through its library number to the type. Null when either is out of
// range; *lib is to be used only when the result is not null.
const ObjectType* object_type_of(int32_t graphic, int32_t* lib) {
  if (graphic < 0 || graphic >= objectGraphicCount || graphic >= static_cast<int32_t>(objectGraphics.size()))
    return nullptr;
  *lib = objectGraphics[static_cast<size_t>(graphic)].lib_number();
  if (*lib < 0 || *lib >= static_cast<int32_t>(objectTypes.size())) return nullptr;
  return &objectTypes[static_cast<size_t>(*lib)];
}

int32_t kind_of_class(uint8_t objectClass) { return objectClass < kObjectClassSlots ? kindOfClass[objectClass] : 0; }

// The special object of object k of the cell, with the cells its phase-0 footprint covers marked.
bool add_special(LevelBuild& b, const EditorCell& c, int k, int32_t lib, const ObjectType& t, int32_t col,
                 int32_t row) {
  // Checked before anything is added, so a refused object leaves neither a definition nor
  // footprint bytes behind.
  if (static_cast<int32_t>(b.specials.size()) >= kMaxSpecialObjects) {
    editor_message("Zu viele Spezialobjekte!", plat::MB_OK);
    return false;
  }
  // Objects of the same type share one definition, so this may return an existing index.
  const int16_t definition = add_object_definition(b.definitions, lib);
  if (definition < 0) return false;
  SpecialObject s{};
  // A gate gets 3 when bit 0 of the cell's object flags is set and 1 when not; anything else gets
  // 0.
  s.state = (t.isGate & 1) ? ((c.objectFlags & 1) ? 3 : 1) : 0;
  s.phase = c.objectPhase;
  const int32_t stored = c.objectHitPoints[k];
  // A stored -1 stands for the type's default. The damage phase then scales the value: 200 becomes
  // 150 in phase 2, 100 in phase 3 and 50 in phase 4.
  const int32_t hit = scale_by_damage_state(stored == -1 ? t.defaultHitPoints.get() : stored, c.objectPhase);
  s.hitValue = static_cast<int16_t>(std::min(hit, kMaxComplexHitValue));
  s.col = static_cast<uint16_t>(col);
  s.row = static_cast<uint16_t>(row);
  s.definition = static_cast<uint16_t>(definition);
  const auto index = static_cast<uint32_t>(b.specials.size());
  b.specials.push_back(s);
  const EditorDocument& d = editorDoc;
  for (int j = 0; j < kFootprintSize; ++j) {
    for (int i = 0; i < kFootprintSize; ++i) {
      if (t.footprint[0][j][i] == -1) continue;
      const int32_t dy = j - kFootprintCentre;
      // The same shift as footprint_cell. Anchored at column 10, row 4, the entry i = 7, j = 5 has
      // dy -1 and marks column 12, row 3.
      const int32_t cc = col + i - kFootprintCentre + ((row % 2 == 0 && (dy & 1)) ? 1 : 0);
      const int32_t rr = row + dy;
      if (!d.in_map(cc, rr)) continue;
      uint32_t& word = b.cellWords[static_cast<size_t>(rr) * d.mapWidth + cc];
      // Puts the object's index in the high half and keeps the low half, which walk_cell may
      // already have filled. Where footprints overlap, the object added last wins.
      word = (word & 0xFFFF) | index << 16;
    }
  }
  return true;
}

bool add_objects(LevelBuild& b, const EditorCell& c, CellRecords& records, int32_t col, int32_t row) {
  for (int k = 0; k < std::min<int>(c.objectCount, kCellObjects); ++k) {
    int32_t lib = 0;
    const ObjectType* t = object_type_of(c.objects[k], &lib);
    if (!t) continue;
    // One part and no phase besides 0 fits a plain record; everything else needs a special object,
    // which adds no record to the cell's chain.
    if (t->partCount == 1 && t->phaseMask == 0) {
      // Offsets are stored as single bytes and wrap: an objectY of 50 gives 8, one of 30 gives
      // -12, stored as 244.
      records.add(static_cast<uint8_t>(kind_of_class(t->objectClass)), static_cast<int16_t>(lib), RecordSource::Object,
                  static_cast<uint8_t>(c.objectX[k] & 0xff),
                  static_cast<uint8_t>((c.objectY[k] - kAnchorRowPixels) & 0xff));
    } else if (!add_special(b, c, k, lib, *t, col, row)) {
      return false;
    }
  }
  return true;
}

bool walk_cell(LevelBuild& b, int32_t col, int32_t row) {
  EditorDocument& d = editorDoc;
  const EditorCell& c = d.cell(col, row);
  const size_t at = static_cast<size_t>(row) * d.mapWidth + col;
  MapCell& m = b.cells[at];
  // Base tiles enter list A at once, while overlays wait for build_level_cells.
  m.graphic = add_tile_element(b.listA, c.tile);
  m.terrain = static_cast<int8_t>(c.terrainOverride != kNoTerrainOverride ? c.terrainOverride : c.terrainType);
  m.elevation = static_cast<int8_t>(c.height & 0xff);
  // Only the low half: a special object anchored earlier may already cover this cell.
  uint32_t& word = b.cellWords[at];
  // Bits 0 to 12 hold the area mask and bits 13 to 15 the flammability: mask 5 with flammability 2
  // gives 0x4005.
  word = (word & 0xFFFF0000u) | (c.areaMask & 0x1FFFu) | static_cast<uint32_t>(c.flammability & 7) << 13;
  const int16_t t = c.troopRef;
  if (t >= 0 && t < kEditorTroopSlots) {
    // If several cells name the same troop, the last one in row order becomes its anchor.
    b.anchors[t] = {col, row, c.troopEvent};
    m.figureSlots[0] = d.editorTroops[t].figureList[0];
  }
  // The order of the following calls is the order of the cell's chain: overlays, event, effect,
  // objects.
  CellRecords records(b);
  add_overlay_records(c, records);
  // Events are stored one higher, so event 0 becomes 1; a negative number means no event.
  if (c.tileEvent >= 0) records.add(kEventRecord, static_cast<int16_t>(c.tileEvent + 1));
  add_effect_record(c, records);
  if (!add_objects(b, c, records, col, row)) return false;
  m.firstObject = records.first();
  return true;
}

}  // namespace

bool build_level_cells(LevelBuild& b) {
  const EditorDocument& d = editorDoc;
  const size_t cellCount = static_cast<size_t>(d.mapWidth) * d.mapHeight;
  b.cells.assign(cellCount, MapCell{});
  // A high half of 0xFFFF means that no special object covers the cell. The low half is replaced
  // for every cell during the walk.
  b.cellWords.assign(cellCount, 0xFFFFFFFFu);
  // Record 0 is a placeholder, so that index 0 can mean "no record" in firstObject. The sources
  // get a matching entry because both lists are read with the same index.
  b.records.assign(1, LevelObjectRecord{kEmptyRecord, 0, 0, 0, {}, {}});
  b.sources.assign(1, RecordSource::Fixed);
  for (int32_t row = 0; row < d.mapHeight; ++row) {
    for (int32_t col = 0; col < d.mapWidth; ++col) {
      if (!walk_cell(b, col, row)) return false;
    }
  }
  if (b.records.size() > static_cast<size_t>(kMaxLevelRecords)) {
    editor_message("Zu viele Kartenobjekte (" + std::to_string(b.records.size()) +
                       "): eine Leveldatei fasst h\366chstens " + std::to_string(kMaxLevelRecords) + ".",
                   plat::MB_OK | plat::MB_ICONERROR);
    return false;
  }
  // Replaces library numbers by list positions according to each record's source; fixed ids stay
  // as they are.
  for (size_t i = 0; i < b.records.size(); ++i) {
    LevelObjectRecord& r = b.records[i];
    if (b.sources[i] == RecordSource::Object) r.id = static_cast<int16_t>(add_object_element(b.listB, r.id));
    if (b.sources[i] == RecordSource::Overlay) r.id = static_cast<int16_t>(add_object_element(b.listA, r.id));
  }
  // Runs after the walk because add_object_definition finds existing definitions by the numbers
  // that this replaces.
  for (ObjectDefinition& def : b.definitions.definitions) remap_definition_ids(b.listB, def);
  return true;
}
