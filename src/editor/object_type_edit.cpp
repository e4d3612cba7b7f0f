/*
 * Applies the type editor's single edits to an ObjectType passed by reference, and translates
 * between dialog input and record fields. The functions check their indexes first and leave the
 * record alone when one is out of range. Changes stay in memory; align_placed_objects is the one
 * function here that touches the map, carrying new offsets over to objects already placed.
 */
#include "editor/object_type_edit.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "editor/editor_document.h"

namespace {

bool in_table(int row, int part) { return row >= 0 && row < kTypePartRows && part >= 0 && part < kTypePartsPerRow; }

// Footprint grid in dialog pixels.
constexpr int32_t kGridLeft = 20, kGridTop = 64, kCellWidth = 42, kCellHeight = 34, kOddRowShift = 21;

}  // namespace

std::string part_type_name(const ObjectType& type, int row, int part) {
  if (!in_table(row, part)) return {};
  const int32_t lib = type.partIds[row][part];
  if (lib == -1) return "Empty";
  if (lib < 0 || lib >= static_cast<int32_t>(objectTypes.size())) return {};
  const char* name = objectTypes[static_cast<size_t>(lib)].objectTypeName;
  // The length is bounded by the field because a name read from the file may fill all 20 bytes
  // without a terminator.
  return std::string(name, strnlen(name, sizeof(ObjectType::objectTypeName)));
}

bool part_enabled(const ObjectType& type, int row, int part) {
  if (!in_table(row, part)) return false;
  const int32_t mask = type.phaseMask;
  if (row == kTypeExtraRow) return part < 2 && (mask & 0x10) != 0;
  if (part >= type.partCount) return false;
  // Row 0 has no phase bit and is present in every type; row r from 1 to 4 belongs to bit r - 1,
  // so row 3 tests bit 2.
  return row == 0 || (mask & (1 << (row - 1))) != 0;
}

void set_phase_present(ObjectType& type, int phase, bool present) {
  if (phase < 0 || phase >= kTypeFootprintPhases) return;
  if (present)
    type.phaseMask |= 1 << phase;
  else
    type.phaseMask &= ~(1 << phase);
}

void set_child_present(ObjectType& type, int child, bool present) {
  if (child < 0 || child >= kTypePartsPerRow - 1) return;
  // Children form a gapless run, so one box decides for its neighbours too: switching child 2 on
  // gives partCount 4 and includes children 0 and 1, while switching child 0 off gives 1 and drops
  // all three.
  type.partCount = present ? child + 2 : child + 1;
}

void move_part(ObjectType& type, int row, int part, int dx, int dy) {
  if (!in_table(row, part)) return;
  type.partDx[row][part] += static_cast<int16_t>(dx);
  type.partDy[row][part] += static_cast<int16_t>(dy);
}

bool set_part_object(ObjectType& type, int row, int part, int16_t libNumber) {
  if (!in_table(row, part) || (row == 0 && part == 0)) return false;
  type.partIds[row][part] = libNumber;
  type.partDx[row][part] = 0;
  type.partDy[row][part] = 0;
  return true;
}

void step_extra_param(ObjectType& type, int which) {
  if (which < 0 || which > 1) return;
  uint8_t& value = type.extraParams[which];
  value = value >= 7 ? 0 : static_cast<uint8_t>(value + 1);
}

void set_object_type_name(ObjectType& type, const std::string& name) {
  std::memset(type.objectTypeName, 0, sizeof type.objectTypeName);
  // At most 18 of the 20 bytes are copied, so the zeros written above always terminate the name.
  std::memcpy(type.objectTypeName, name.data(), std::min<size_t>(name.size(), kMaxTypeNameChars));
}

int32_t parse_signed_number(const std::string& text) {
  const char* first = text.data();
  const char* last = first + text.size();
  while (first < last && *first == ' ') ++first;
  // std::from_chars accepts a minus sign but neither leading spaces nor a plus, so both are
  // stepped over first.
  if (first < last && *first == '+') ++first;
  int32_t value = 0;
  const auto [end, error] = std::from_chars(first, last, value);
  // The whole rest must be consumed: "12a" gives 0, and so does a number too large for 32 bits.
  return error == std::errc{} && end == last ? value : 0;
}

bool main_offsets_too_large(const ObjectType& type) {
  const auto outside = [](int32_t v) { return v < -127 || v > 127; };
  return type.partCount == 1 && type.phaseMask == 0 && (outside(type.partDx[0][0]) || outside(type.partDy[0][0]));
}

bool footprint_cell_at(int32_t x, int32_t y, int editRow, int& fx, int& fy) {
  // Points above the grid are refused before dividing, since truncation would put the strip just
  // above it into row 0.
  if (editRow < 0 || editRow >= kTypeExtraRow || x < 0 || y < kGridTop) return false;
  fy = (y - kGridTop) / kCellHeight;
  // The row has to be known before the column, because odd rows start further right. Point (45,
  // 100) gives fy = 36 / 34 = 1, left = 41 and fx = 4 / 42 = 0.
  const int32_t left = kGridLeft + (fy % 2 == 1 ? kOddRowShift : 0);
  if (x < left) return false;  // truncation would fold the strip left of column 0 into it
  fx = (x - left) / kCellWidth;
  return fx < kTypeFootprintSide && fy < kTypeFootprintSide;
}

bool set_footprint_cell(ObjectType& type, int phase, int fx, int fy, int16_t value) {
  if (phase < 0 || phase >= kTypeFootprintPhases || fx < 0 || fy < 0 || fx >= kTypeFootprintSide ||
      fy >= kTypeFootprintSide)
    return false;
  type.footprint[phase][fy][fx] = value;
  return true;
}

int32_t align_placed_objects(int32_t graphic, int16_t dx, int16_t dy) {
  if (!editorDoc.editorMap) return 0;
  int32_t moved = 0;
  // The scan covers the whole cell array instead of the current map size, so matching objects in
  // cells beyond the map's edge are changed and counted as well.
  for (int32_t row = 0; row < kMaxMapSize; ++row) {
    for (int32_t col = 0; col < kMaxMapSize; ++col) {
      EditorCell& cell = editorDoc.editorMap[row][col];
      // The cap keeps a cell with an excessive stored count from being read past its object
      // arrays.
      const int count = std::min<int>(cell.objectCount, kCellObjects);
      for (int k = 0; k < count; ++k) {
        if (cell.objects[k] != graphic) continue;
        cell.objectX[k] = dx;
        cell.objectY[k] = dy;
        ++moved;
      }
    }
  }
  return moved;
}
