/*
 * Holds the loaded level's id lists, object definitions and footprint blob as bare pointers with
 * their counts, and gives range-checked access to the definition records. Each pointer belongs
 * with its count, so the two must change together. Nothing here frees a block: the reset only
 * drops the pointers.
 */
#include "data/level_tables.h"

#include "platform/sys/byte_order.h"

int16_t* tileElementIds = nullptr;
int32_t tileElementCount = 0;
int16_t* levelObjectIds = nullptr;
int32_t levelObjectCount = 0;
uint8_t* levelObjectDefinitions = nullptr;
int32_t levelObjectDefinitionCount = 0;
uint8_t* objectBlob = nullptr;
int32_t objectBlobSize = 0;
std::atomic<int32_t> loadProgress{0};

void add_load_progress(int points) { loadProgress.fetch_add(points); }

const ObjectDefinition* object_definition(int index) {
  if (!levelObjectDefinitions || index < 0 || index >= levelObjectDefinitionCount) return nullptr;
  return reinterpret_cast<const ObjectDefinition*>(levelObjectDefinitions +
                                                   static_cast<size_t>(index) * kObjectDefinitionBytes);
}

int definition_object(int definition, int phase, int part) {
  if (!levelObjectDefinitions || definition < 0 || definition >= levelObjectDefinitionCount) return -1;
  if (phase < 0 || phase >= 6 || part < 0 || part >= 4) return -1;
  // A part takes 6 bytes (code, dx, dy), so phase 2, part 3 starts (2 * 4 + 3) * 6 = 66 bytes into
  // its 176-byte record.
  const uint8_t* word =
      levelObjectDefinitions + static_cast<long>(definition) * kObjectDefinitionBytes + (phase * 4 + part) * 6;
  if (read_le16(word) == 0xffff) return -1;  // no graphic
  // The top four bits are the part kind and are masked off: 0x3005 gives object 5.
  const int index = read_le16(word) & 0xfff;
  return index < levelObjectCount ? index : -1;
}

void reset_level_tables() {
  tileElementIds = levelObjectIds = nullptr;
  tileElementCount = levelObjectCount = 0;
  levelObjectDefinitions = objectBlob = nullptr;
  levelObjectDefinitionCount = objectBlobSize = 0;
  loadProgress = 0;
}
