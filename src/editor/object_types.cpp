/*
 * Loads and saves the tables that describe objects. build_object_info clears the class tables,
 * reads the two text files, copies the binary records over a zeroed table and then fills gaps from
 * the object archive. That last step reads objectByLibNumber and objectGraphics, so
 * map_object_library has to run earlier. write_object_info stores the same records back in their
 * memory layout.
 */
#include "editor/object_types.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "editor/editor_paths.h"
#include "editor/missing_data.h"
#include "editor/object_graphics.h"
#include "editor/text_table.h"
#include "platform/sys/dialog.h"
#include "platform/sys/paths.h"

char placementKindNames[kPlacementKindSlots][50];
int32_t objectClassCount = 0;
char objectClassNames[kObjectClassSlots][50];
int32_t kindOfClass[kObjectClassSlots];
int32_t layerOfClass[kObjectClassSlots];
std::vector<ObjectType> objectTypes;

namespace {

constexpr const char* kObjectInfoName = "objinfo.dat";

void clear_class_tables() {
  std::memset(placementKindNames, 0, sizeof placementKindNames);
  objectClassCount = 0;
  std::memset(objectClassNames, 0, sizeof objectClassNames);
  std::memset(kindOfClass, 0, sizeof kindOfClass);
  std::memset(layerOfClass, 0, sizeof layerOfClass);
}

void report_dropped(const char* file, size_t dropped) {
  if (dropped > 0) plat::OutputDebugString(std::string(file) + ": " + std::to_string(dropped) + " lines dropped\n");
}

bool read_placement_kinds() {
  std::vector<std::string> lines;
  if (!read_table_lines("objtypes.txt", lines)) return false;
  for (size_t i = 0; i < lines.size() && i < kPlacementKindSlots; ++i) copy_field(placementKindNames[i], lines[i]);
  report_dropped("objtypes.txt", lines.size() > kPlacementKindSlots ? lines.size() - kPlacementKindSlots : 0);
  return true;
}

bool read_object_classes() {
  std::vector<std::string> lines;
  if (!read_table_lines("objheights.txt", lines)) return false;
  for (const std::string& line : lines) {
    if (objectClassCount == kObjectClassSlots) break;
    char name[256] = {};
    int kind = 0, layer = 0;
    // A line such as "Wall;2;5" gives kind 2 and layer 5. Numbers that are missing keep their 0,
    // and the width 255 leaves room for the terminator in name.
    std::sscanf(line.c_str(), "%255[^;];%i;%i", name, &kind, &layer);
    const int c = objectClassCount++;
    copy_field(objectClassNames[c], name);
    kindOfClass[c] = kind;
    layerOfClass[c] = layer;
  }
  // The subtraction relies on the count having started at 0, which clear_class_tables ensures; 12
  // lines fill 10 slots and report 2.
  report_dropped("objheights.txt", lines.size() - static_cast<size_t>(objectClassCount));
  return true;
}

// Names and part counts of the loaded objects that the file leaves empty.
void complete_loaded_types() {
  for (int lib = 0; lib < kObjectTypeSlots; ++lib) {
    const int32_t g = objectByLibNumber[lib];
    if (g < 0) continue;
    ObjectType& t = objectTypes[static_cast<size_t>(lib)];
    if (t.objectTypeName[0] == '\0') {
      // strncpy adds no terminator when the archive name has 19 characters or more, hence the
      // explicit zero in the last byte.
      std::strncpy(t.objectTypeName, objectGraphics[static_cast<size_t>(g)].name(), 19);
      t.objectTypeName[19] = '\0';
    }
    // A record the file does not reach is all zeros, and 0 in a footprint is a terrain type; the
    // cells must become -1, or placing the object would overwrite the terrain around it.
    if (t.partCount == 0) {
      t.partCount = 1;
      for (auto& phase : t.footprint)
        for (auto& row : phase)
          for (auto& v : row) v = -1;
    }
  }
}

}  // namespace

void free_object_types() {
  objectTypes.clear();
  objectTypes.shrink_to_fit();
  clear_class_tables();
}

int build_object_info() {
  clear_class_tables();
  // Failing here leaves objectTypes as it was, whereas a missing "objinfo.dat" further down leaves
  // 7000 zeroed records.
  if (!read_placement_kinds() || !read_object_classes()) return 0;
  objectTypes.assign(kObjectTypeSlots, ObjectType{});
  enter_data_folder("");
  std::vector<uint8_t> bytes;
  if (!plat::read_file(kObjectInfoName, bytes)) {
    note_missing_data(kObjectInfoName);
    return 0;
  }
  // The smaller size wins, so a longer file cannot write past the table. The raw copy works
  // because ObjectType consists of byte-aligned fields at asserted offsets.
  const size_t n = std::min(bytes.size(), objectTypes.size() * sizeof(ObjectType));
  if (n > 0) std::memcpy(objectTypes.data(), bytes.data(), n);
  complete_loaded_types();
  return 1;
}

bool write_object_info() {
  // Refusing an empty table keeps the file from being replaced by an empty one after
  // free_object_types.
  if (objectTypes.empty()) return false;
  enter_data_folder("");
  return plat::write_file(kObjectInfoName, objectTypes.data(), objectTypes.size() * sizeof(ObjectType));
}
