// The full test level and the hostile variants of it that a level reader must refuse.

#include <array>
#include <cstdint>

#include "platform/sys/byte_order.h"
#include "testdata/level_files.h"

namespace testdata {

namespace {

// Width and height of the full level. Cells are numbered row by row, so (col, row) is cell row * 6
// + col.
constexpr uint16_t kSide = 6;

// A definition whose phases have `counts` footprint cells from `offsets` on.
std::array<uint8_t, 176> definition(std::array<uint8_t, 6> counts, std::array<int16_t, 6> offsets) {
  std::array<uint8_t, 176> d{};
  for (int p = 0; p < 6; ++p) {
    d[static_cast<size_t>(144 + p)] = counts[static_cast<size_t>(p)];
    write_le16(d.data() + 150 + 2 * p, static_cast<uint16_t>(offsets[static_cast<size_t>(p)]));
  }
  return d;
}

LevelObjectRecord record(uint8_t type, int16_t graphic, uint16_t next) {
  LevelObjectRecord o;
  o.type = type;
  o.graphic = graphic;
  o.next = next;
  return o;
}

// One way to damage the full level; `what` becomes the name of the resulting file.
struct Spoil {
  const char* what;
  void (*spoil)(LevelRecipe&);
};

// Each change is made to a fresh full level, so its numbers depend on that recipe: 4 object
// records make index 4 the first one outside, and 2 structures and 2 definitions do the same for
// index 2. The figure case needs 200 troops of 20 to reach 4000.
const Spoil kSpoils[] = {
    {"801 troops", [](LevelRecipe& r) { r.troopCount = 801; }},
    {"a troop of 21 figures", [](LevelRecipe& r) { r.troops[0] = level_troop(21, 0, 2); }},
    {"more living figures than the troop's strength",
     [](LevelRecipe& r) { r.troops[1].troop.figureCount = static_cast<uint8_t>(r.troops[1].troop.fullStrength + 1); }},
    {"figure number 4000", [](LevelRecipe& r) { r.troops.assign(200, level_troop(20, 0, 0)); }},
    {"orders of 65,036 bytes", [](LevelRecipe& r) { r.troops[0].eventCode.assign(65036, 0); }},
    {"1,025 events", [](LevelRecipe& r) { r.eventCount = 1025; }},
    {"a map object chain in a circle", [](LevelRecipe& r) { r.objects[2].next = 1; }},
    {"a map object chain past the records", [](LevelRecipe& r) { r.objects[2].next = 4; }},
    {"a cell's first map object past the records", [](LevelRecipe& r) { r.cells[7].firstObject = 4; }},
    {"two cells sharing a map object chain", [](LevelRecipe& r) { r.cells[7].firstObject = 2; }},
    {"a map object chain through a free record", [](LevelRecipe& r) { r.objects[2].type = 255; }},
    {"a cell of a structure past the structures", [](LevelRecipe& r) { r.cellWords[28] = 2u << 16; }},
    {"a structure of a definition past the definitions", [](LevelRecipe& r) { r.structures[1].definition = 2; }},
    {"a structure anchored off the map", [](LevelRecipe& r) { r.structures[1].col = kSide; }},
    {"a footprint one byte past its block",
     [](LevelRecipe& r) {
       // A footprint cell takes 4 bytes and the block has 16, so 12 is the last offset that fits;
       // from 13 the cell would need byte 16.
       r.definitions[1] = definition({1, 0, 0, 0, 0, 0}, {13, 0, 0, 0, 0, 0});
     }},
    {"a footprint of a negative offset",
     [](LevelRecipe& r) {
       // Written as 0x8000, which lies outside the block whether it is read as signed or unsigned.
       r.definitions[1] = definition({0, 0, 1, 0, 0, 0}, {0, 0, -32768, 0, 0, 0});
     }},
};

}  // namespace

LevelRecipe full_level_recipe() {
  LevelRecipe r;
  r.width = r.height = kSide;
  r.cells.resize(kSide * kSide);
  // Cell 0 starts the chain 1, 2, where a `next` of 0 ends it; cell 7, at (1, 1), holds record 3
  // alone.
  r.cells[0].firstObject = 1;
  r.cells[7].firstObject = 3;
  // The empty record is given here, so the writer adds none and the indices stay as written.
  // Record 3, of type 5 and graphic 1, triggers the event with id 1.
  r.objects = {{}, record(0, 1, 2), record(0, 1, 0), record(5, 1, 0)};
  r.tileIds = {-1, 500, -1};
  r.objectIds = {-1, 1902, -1};
  r.troops = {level_troop(2, 0, 2), level_troop(1, 5, 5, 2)};
  r.troops[0].troop.hasEventCode = 1;
  r.troops[0].eventCode = {3, 1, 0, 0};
  r.events = {{0, {1, 0}}, {1, {2, 0}}};
  r.cellWords.assign(kSide * kSide, 0xffff0000u);
  r.cellWords[21] = r.cellWords[22] = 0x00000001u;  // structure 0 over (3,3) and (4,3)
  r.cellWords[28] = 0x00010001u;                    // structure 1 over (4,4)
  r.structures = {{1, 0, 100, 3, 3, 0}, {0, 2, 200, 4, 4, 1}};
  r.definitions = {definition({2, 1, 0, 0, 0, 0}, {0, 8, 0, 0, 0, 0}),
                   definition({1, 0, 0, 0, 0, 0}, {12, 0, 0, 0, 0, 0})};
  // Four bytes per footprint cell: offset 0 holds two cells, (0, 0) and (1, 0) from the anchor,
  // which match cells 21 and 22 of structure 0. Offsets 8 and 12 hold one cell each.
  r.blob = {0, 0, 19, 0, 1, 0, 19, 0, 0, 0, 5, 0, 0, 0, 19, 0};
  return r;
}

std::vector<HostileLevel> hostile_levels() {
  std::vector<HostileLevel> out;
  for (const Spoil& s : kSpoils) {
    LevelRecipe r = full_level_recipe();
    s.spoil(r);
    out.push_back({s.what, level_bytes(r)});
  }
  LevelLayout layout;
  const std::vector<uint8_t> whole = level_bytes(full_level_recipe(), &layout);
  // Stops before the last part, the trailer, because cut_level keeps that in every file.
  for (size_t i = 0; i + 1 < layout.size(); ++i) {
    const LevelPart& part = layout[i];
    const size_t next = layout[i + 1].offset;
    // A file ending before the events or the object section is valid, so those two cuts are left
    // out; the cuts halfway through them are still made.
    if (!part.mayEndHere) out.push_back({"cut before " + part.name, cut_level(whole, part.offset)});
    // A part of one byte has no middle: the halved offset would round down to its start.
    if (next - part.offset >= 2) {
      out.push_back({"cut halfway through " + part.name, cut_level(whole, (part.offset + next) / 2)});
    }
  }
  return out;
}

}  // namespace testdata
