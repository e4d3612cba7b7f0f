// Object definitions of special objects: their parts per phase and their footprint cells.
#include <string>

#include "editor/editor_message.h"
#include "editor/level_compiler.h"
#include "editor/object_types.h"
#include "platform/sys/dialog.h"

namespace {

constexpr int kFootprintSize = 13;
constexpr int kFootprintCentre = 6;
constexpr int kFootprintPhases = 5;  // the type holds no footprint for the extra phase
constexpr int16_t kAnchorRowPixels = 42;

// Phase 0 is always there; phase n needs bit n - 1 of the mask, so a mask of 5 adds phases 1 and
// 3.
bool phase_present(const ObjectType& t, int phase) {
  return phase == 0 || (static_cast<uint32_t>(t.phaseMask) & (1u << (phase - 1))) != 0;
}

void fill_parts(const ObjectType& t, ObjectDefinition& d) {
  const int32_t parts = t.partCount;
  for (int phase = 0; phase < kDefinitionPhases; ++phase) {
    for (int k = 0; k < kDefinitionParts; ++k) {
      DefinitionPart& p = d.parts[phase][k];
      p.graphic = -1;
      p.x = 0;
      p.y = 0;
      // Absent parts keep graphic -1, which remap_definition_ids skips.
      if (!phase_present(t, phase) || k >= parts) continue;
      p.graphic = t.partIds[phase][k];
      p.x = t.partDx[phase][k];
      // Only the first part is raised by the anchor row's 42 pixels: a dy of 50 becomes 8 there
      // and stays 50 in the other parts.
      p.y = static_cast<int16_t>(t.partDy[phase][k] - (k == 0 ? kAnchorRowPixels : 0));
    }
  }
  // Sets the first two parts of the extra phase without the 42-pixel shift, whatever the loop
  // above left in them.
  const bool extra = phase_present(t, kExtraPhase);
  for (int k = 0; k < 2; ++k) {
    DefinitionPart& p = d.parts[kExtraPhase][k];
    p.graphic = extra ? t.partIds[kExtraPhase][k].get() : int16_t{-1};
    p.x = extra ? t.partDx[kExtraPhase][k].get() : int16_t{0};
    p.y = extra ? t.partDy[kExtraPhase][k].get() : int16_t{0};
  }
  if (extra) {
    d.extraParams[0] = t.extraParams[0];
    d.extraParams[1] = t.extraParams[1];
  }
}

// Appends the footprint cells of every present phase, column by column; false when a phase's cells
// would begin past what the game's int16 offset can name.
bool append_footprints(const ObjectType& t, ObjectDefinition& d, std::vector<uint8_t>& block) {
  for (int phase = 0; phase < kFootprintPhases; ++phase) {
    if (!phase_present(t, phase)) continue;
    // Tests only where the phase begins, so its cells may run past the limit. Phases already
    // appended stay in the block; the caller has to cut them off.
    if (block.size() > static_cast<size_t>(kMaxFootprintOffset)) return false;
    d.footprintOffsets[phase] = static_cast<int16_t>(block.size());
    // A byte is enough, as 13 by 13 gives at most 169 cells.
    uint8_t cells = 0;
    for (int i = 0; i < kFootprintSize; ++i) {
      for (int j = 0; j < kFootprintSize; ++j) {
        const int16_t terrain = t.footprint[phase][j][i];
        if (terrain == -1) continue;
        // Four bytes per cell: column offset, row offset, low byte of the terrain and a 0.
        // Negative offsets wrap, so -6 is stored as 250.
        block.push_back(static_cast<uint8_t>(i - kFootprintCentre));
        block.push_back(static_cast<uint8_t>(j - kFootprintCentre));
        block.push_back(static_cast<uint8_t>(terrain & 0xff));
        block.push_back(0);
        ++cells;
      }
    }
    d.footprintCells[phase] = cells;
  }
  return true;
}

}  // namespace

// Returns the index of the definition for a library number, adding it when it is new, or -1 on
// failure. An existing one is recognised by the graphic of its first phase-0 part, which is a
// library number only until remap_definition_ids runs, so all definitions must be added before
// that.
int16_t add_object_definition(DefinitionStore& store, int32_t libNumber) {
  for (size_t i = 0; i < store.definitions.size(); ++i) {
    if (store.definitions[i].parts[0][0].graphic == libNumber) return static_cast<int16_t>(i);
  }
  // Comes after the search, so a full store still serves types it already holds.
  if (static_cast<int32_t>(store.definitions.size()) >= kMaxDefinitions) {
    editor_message("Zu viele Spezialobjekte!", plat::MB_OK);
    return -1;
  }
  if (libNumber < 0 || libNumber >= static_cast<int32_t>(objectTypes.size())) return -1;
  const ObjectType& t = objectTypes[static_cast<size_t>(libNumber)];
  ObjectDefinition d{};
  fill_parts(t, d);
  const size_t blockBefore = store.footprints.size();
  if (!append_footprints(t, d, store.footprints)) {
    // Drops the phases appended before the failure, so the block holds only bytes of stored
    // definitions.
    store.footprints.resize(blockBefore);
    editor_message(
        "Zu viele Grundfl\344chen von Spezialobjekten: mehr als " + std::to_string(kMaxFootprintOffset) + " Bytes.",
        plat::MB_OK);
    return -1;
  }
  store.definitions.push_back(d);
  return static_cast<int16_t>(store.definitions.size() - 1);
}

// Run this once per definition: a second run would take the list positions for library numbers.
void remap_definition_ids(ElementList& listB, ObjectDefinition& definition) {
  for (auto& phase : definition.parts) {
    for (DefinitionPart& part : phase) {
      const int16_t lib = part.graphic;
      if (lib == -1) continue;
      int32_t kind = 0;
      if (lib >= 0 && lib < static_cast<int16_t>(objectTypes.size())) {
        const uint8_t objectClass = objectTypes[static_cast<size_t>(lib)].objectClass;
        if (objectClass < kObjectClassSlots) kind = kindOfClass[objectClass];
      }
      // The kind goes above the low 12 bits, which hold the position in list B: position 5 with
      // kind 3 gives 0x3005. A type outside the tables gets kind 0.
      part.graphic = static_cast<int16_t>(add_object_element(listB, lib) | (kind << 12));
    }
  }
}
