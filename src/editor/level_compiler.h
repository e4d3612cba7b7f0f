// The level compiler: turns the document into the ".gh2" level file that the game loads. The file
// is built whole in memory in this order, then written through a temporary file renamed into place:
//
//   uint16 width, uint16 height, 12-byte MapCell per cell row by row (graphic = list A position of
//     the base tile, first record, first figure on a troop's anchor, terrain, height)
//   uint16 N records (record 0 empty), uint16 T troops, uint16 F figures, N LevelObjectRecords: per
//     cell its first two overlays (kind 1, or 3 with the element index for a graphic wider than 56
//     or higher than 58), its tile event (kind 5, id event + 1), its effect or item, and each
//     object of one part without phases; a cell's records are consecutive and chained
//   "OBJKCH_LEN", int32 count A, int32 count B, list A (tile library numbers, a multi-piece tile as
//     one run), list B (object library numbers)
//   per troop slot: the 509-byte troop with its compile-time fields, figureCount 68-byte figures,
//     and when its event byte is set, int32 length and its orders
//   uint16 events + 1, then per event uint16 i, uint16 i, int32 length, code; event 0 is the mission
//     program
//   "OBJEKTENEU", uint32 per cell (areas | flammability << 13 | special object << 16, 0xFFFF none),
//     int32 S and S SpecialObjects, int32 D and D ObjectDefinitions, int32 B and the footprint block
//   the 194,300-byte trailer: the 310 x 310 preview and LevelInfo
//
// A level that the game could not hold as written is refused with a message naming the limit and
// no file is written: more than 65,535 records, troop orders over 65,035 bytes, more than 1,024
// events, a troop whose figure counts do not fit its list, more than 1,999 special objects or
// definitions, footprint offsets past 32,767. Special objects' hit values are kept at most 6,553.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "editor/level_compiler_types.h"

// Compiles the current document into `path`; "Compiliere Level..." and at the end "Bereit" in the
// status bar. False after a message when the level is refused or the file cannot be written (an
// old file of that name then stays as it was).
bool compile_level(const std::string& path);

// Position of a tile element in list A, appending it (a multi-piece tile as one run) when new; a
// further piece gives its run's first position plus its piece number. 0 when the list is full
// ("Zu viele Kachelelemente", once per list) or the element does not exist.
uint16_t add_tile_element(ElementList& list, int32_t element);
// Position of a library number in the list, appending it when new; 0 when the list is full.
uint16_t add_object_element(ElementList& list, int32_t libNumber);

// Index of the definition of the object type `libNumber`: an existing one whose first graphic is
// that number, else a new one with its footprint cells appended to the block. -1 after a message
// when 1,999 definitions exist or the new footprint cells would start past offset 32,767.
int16_t add_object_definition(DefinitionStore& store, int32_t libNumber);
// Turns the definition's library numbers into list B positions ORed with their class's kind << 12.
void remap_definition_ids(ElementList& listB, ObjectDefinition& definition);
// Hit points of an object in a damage phase: x 3/4 in phase 2, / 2 in 3, / 4 in 4.
int16_t scale_by_damage_state(int32_t value, int32_t phase);

int is_hero_unit_type(int32_t type);
int is_levelled_unit_type(int32_t type);

// Appends the event table: the mission program as event 0, then every event slot of the document.
void write_event_table(std::vector<uint8_t>& out);
