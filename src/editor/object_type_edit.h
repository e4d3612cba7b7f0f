// The edits that the object type editor makes to one `ObjectType` record: its part table (rows are
// phases, parts the parent and up to three children), phases, children, offsets, extra parameters,
// name and hit points, and the footprint grid under its preview. Every index is checked, so that a
// record read from a damaged "objinfo.dat" is edited without reading outside it.
#pragma once

#include <cstdint>
#include <string>

#include "editor/object_types.h"

constexpr int kTypePartRows = 6;     // "Normal", "Offen", "Zerst1".."Zerst3", "Extra"
constexpr int kTypePartsPerRow = 4;  // "Parent", "Child1".."Child3"
constexpr int kTypeExtraRow = 5;     // the row "Extra", which has two parts
constexpr int kTypeFootprintPhases = 5;
constexpr int kTypeFootprintSide = 13;
constexpr int kMaxTypeNameChars = 18;

// The part-table text of a part: the name of the object type its library number names, "Empty"
// for -1 and "" for a number outside the table.
std::string part_type_name(const ObjectType& type, int row, int part);
// Whether the part button of (row, part) can be chosen: part below partCount (rows 0..4) and the
// row's phase present; of the row "Extra" parts 0 and 1 while bit 4 of phaseMask is set.
bool part_enabled(const ObjectType& type, int row, int part);

// Phase i (0..4) of phaseMask on or off.
void set_phase_present(ObjectType& type, int phase, bool present);
// Child check box k (0..2): partCount k + 2 when on, k + 1 when off.
void set_child_present(ObjectType& type, int child, bool present);
// Moves the offsets of a part.
void move_part(ObjectType& type, int row, int part, int dx, int dy);
// "Setzen" (libNumber) and "Empty" (-1): the part's library number with offsets 0. The main part
// (0, 0) stays; false for it and for a place outside the table.
bool set_part_object(ObjectType& type, int row, int part, int16_t libNumber);
// extraParams[which] + 1, back to 0 after 7.
void step_extra_param(ObjectType& type, int which);
// The name as typed, cut to 18 characters and terminated.
void set_object_type_name(ObjectType& type, const std::string& name);
// A signed decimal number as the hit point edit holds it; 0 when the text is not a number.
int32_t parse_signed_number(const std::string& text);
// A single-part type without phases whose main offsets leave -127..127 (they cannot be stored in
// a map's object record).
bool main_offsets_too_large(const ObjectType& type);

// The footprint grid cell under a point of the dialog (the grid's top-left at 20, 64; cells 42 x 34,
// odd rows 21 pixels to the right). False outside the 13 x 13 grid and while editRow is "Extra".
bool footprint_cell_at(int32_t x, int32_t y, int editRow, int& fx, int& fy);
// Writes a footprint cell of a phase (0..4); false outside.
bool set_footprint_cell(ObjectType& type, int phase, int fx, int fy, int16_t value);

// Gives every object of the map whose graphic is `graphic` the offsets (dx, dy); the number moved.
int32_t align_placed_objects(int32_t graphic, int16_t dx, int16_t dy);
