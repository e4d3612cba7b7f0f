// The unit types the editor places: the "new_unit" archive (one entry per type: the 509-byte
// troop, an int16 figure count, the 68-byte figures, an int16, then a 1239-byte animation record
// for every used animation slot of every figure) and the extra unit files "unit*.dat" of
// saveFolder, which carry their own graphics block after 224 + 16,384 further bytes. Each accepted
// type is laid out in the formation libraryFormation.
// Figure 0 of unitTypeFigures is never used; a type's figure list points into it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "battle/troops/troop_records.h"

constexpr int kUnitTypeSlots = 5000;
constexpr int kUnitFigureSlots = 4000;

struct UnitExtraInfo {
  int32_t unitType;
  int16_t unitId;              // the number in the file name
  std::vector<uint8_t> block;  // the file's graphics block
  int64_t blockPosition;       // its position in the file
};

extern std::vector<Troop> unitTypes;
extern std::vector<Figure> unitTypeFigures;
extern int32_t unitTypeCount;
extern std::vector<UnitExtraInfo> unitExtraInfo;
extern std::vector<int32_t> unitViewAll;  // view 0 of the unit palette

using LoadProgress = std::function<void(const std::string&)>;

// Reads the archive's types (each must pass check_unit_type), then the extra unit files; reports
// "Einheiten laden: %s" / "Extraeinheiten laden: %s" per type. A missing archive leaves no archive
// types. 1.
int load_unit_library(const LoadProgress& progress);
// 1 when every figure of type t that has graphics has a first picture of some size.
int check_unit_type(int32_t t);
void free_unit_library();
