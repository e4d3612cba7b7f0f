// Writers of unit types: entries of the unit archive and loose unit files with their own graphics
// block. Records are built byte by byte at the layout's offsets; every value a test does not set is
// zero.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace testdata {

constexpr int kUnitTroopBytes = 509;
constexpr int kUnitFigureBytes = 68;
constexpr int kUnitAnimBytes = 1239;

// One animation record: `frames` per direction (directions = frames.size() unless set), frame ids
// numbered from firstFrameId along directions and frames.
struct UnitAnim {
  int directions = -1;
  int id = 0;
  std::vector<int> frames = std::vector<int>(6, 1);
  int32_t firstFrameId = 0;
};
std::vector<uint8_t> unit_anim_bytes(const UnitAnim& anim);

struct UnitFigure {
  uint8_t classLetter = 'a';
  uint8_t height = 0;
  std::vector<int> slots = {0};  // animation slots 0..9 present
  std::vector<int> heroSlots;    // hero slots 0..9 (written for class 'q' in archive entries)
};

struct UnitType {
  std::vector<uint8_t> troop = std::vector<uint8_t>(kUnitTroopBytes);
  std::vector<UnitFigure> figures;
  int declaredFigures = -1;  // the count written; -1 = figures.size()
  // The record of figure c, slot s (10..19 hero slots); default 6 directions of 1 frame with id
  // c * 20 + s + 1.
  std::function<UnitAnim(int c, int s)> anim;
  uint8_t soundFill[2] = {0x11, 0x22};        // unit files: the bytes of the two sound sets
  std::vector<std::vector<uint8_t>> sprites;  // unit files: payloads of private key entries 1..
};

void put_text(UnitType& unit, int at, const std::string& text);
void put8(UnitType& unit, int at, uint8_t v);
void put16(UnitType& unit, int at, uint16_t v);

// An archive entry (with the 160 unread bytes and the hero extensions).
std::vector<uint8_t> unit_entry_bytes(const UnitType& unit);
// A unit file: template, figures, records, two sound sets, 16,384 skipped bytes, graphics block.
std::vector<uint8_t> unit_file_bytes(const UnitType& unit);

}  // namespace testdata
