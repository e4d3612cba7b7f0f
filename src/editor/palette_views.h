// The named views of the three palettes, read from and written to "KchView.txt", "ObjView.txt"
// and "EhtView.txt" in the start folder. A line "n <name>" opens the next view (at most 199; the
// file's later lines are not read); any other line names one member by its first number: a tile
// or object library number, or a unit type index. Members of numbers that are not loaded are
// skipped. A name "<menu>_<item>" becomes an item of the palette's view menu (command 2000 + v).
//
// View 0 lists everything in load order (and any members before the first "n" line). Tiles and
// objects end with one unnamed view of every loaded number that no named view lists, apart from
// objects that are parts of another object and tiles with a tile-set slot. Every member of tile
// view v also joins row v + 5 of the tile sets (at most 29 members) and takes v + 5 as its set.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "editor/view_menu.h"

constexpr int kNamedViewSlots = 199;
constexpr int kViewNameLength = 99;

struct PaletteViews {
  std::vector<std::string> names;             // names[v] for views 0..; view 0 and the last unnamed view: ""
  std::vector<std::vector<int32_t>> members;  // members[v]: element, object graphic or unit type indices
  int32_t count = 0;                          // named views
  ViewMenu menu;

  int32_t total() const { return static_cast<int32_t>(members.size()); }  // views including 0 and the last
};

extern PaletteViews tileViews, objectViews, unitViews;
extern std::vector<int32_t> tileViewOfLibNumber;    // per tile library number, 0 none
extern std::vector<int32_t> objectViewOfLibNumber;  // per object library number
extern std::vector<int32_t> unitViewOfType;         // per unit type index

// 0 when the file is missing.
int load_tile_views();
int load_object_views();
int load_unit_views();
// 0 when the file cannot be written.
int save_tile_views();
int save_object_views();
int save_unit_views();
void free_palette_views();
