// The level load: turns a ".gh2" file into the battle's tables on levelHeap (cells, map objects,
// the two graphic id lists, troops with figures and event code, event scripts, cell areas,
// structures and object definitions), builds the map graphics, loads the unit graphics, adds the
// player's bought or campaign army, places every troop and prepares the battle's work data.
//
// Every count, index and size taken from the file is checked before it is used: a file that is
// truncated or holds more than the tables can take (801 troops, figures past number 3999, more
// figures than a troop's list, more than 1024 events, event code too large to pack), or whose
// indices lead nowhere (a map object chain that circles or leaves the records, a structure
// reference or definition past its table, a footprint outside its block) is refused with a report
// and the partly loaded level is unloaded, never half loaded. Structure hit points stop at 32,767.
#pragma once

#include <cstddef>
#include <cstdint>

// 1 when the level is ready, 0 on failure (after a complete unload).
int load_level(const char* fileName);

// The part of load_level that reads the file's sections (held whole in memory) into the tables;
// false when the file fails a check (reported). Exposed for the fuzz target.
bool read_level_sections(const uint8_t* bytes, size_t size, const char* fileName);

// The sections of a level file walked by their counts and lengths as read_level_sections reads
// them, storing nothing: null when the loader's reader takes them, else the name of the part it
// refuses (as its report names it). The index checks that need the loaded tables are left out.
const char* level_file_fault(const uint8_t* bytes, size_t size);

// Reads the level file and walks its sections: false when it cannot be read or is refused, which
// `report` reports as the load does ("CreateFile", "Fehlerhafte Leveldatei").
bool check_level_file(const char* fileName, bool report);

// The number of troop and map object records that read_level_sections took from the file.
int loaded_troop_count();
int loaded_map_object_count();

// Merges `required` into the id list once: an entry equal to the next required id uses it up, an
// empty entry (-1) receives it; ends when the sequence or the list ends.
void merge_required_ids(int16_t* list, int count, const int16_t* required, int requiredCount);

// The required tile ids of the terrain transitions (4 families of a base and 18 transitions).
constexpr int kTransitionFamilies = 4;
constexpr int kTransitionTilesPerFamily = 18;
extern const int16_t kRequiredTransitionIds[kTransitionFamilies * (1 + kTransitionTilesPerFamily)];

// Sets formationOffsets once per program run.
void build_formation_table();
extern int formationTableBuilt;
