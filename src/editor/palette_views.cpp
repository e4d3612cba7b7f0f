/*
 * Reads the three view files into tables of names and member lists, and writes them back.
 * read_views does the parsing and hands each member number to a callback of its palette, which
 * turns it into a load index, appends it to the view and notes the view in a reverse table. Tiles,
 * objects and unit types must be loaded before their views, because numbers without a loaded item
 * are skipped. Loading tile views also fills the tile sets and the set numbers of the tile types.
 */
#include "editor/palette_views.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "editor/editor_paths.h"
#include "editor/object_graphics.h"
#include "editor/object_types.h"
#include "editor/text_table.h"
#include "editor/tile_elements.h"
#include "editor/tile_types.h"
#include "editor/unit_library.h"
#include "platform/sys/dialog.h"
#include "platform/sys/paths.h"

PaletteViews tileViews, objectViews, unitViews;
std::vector<int32_t> tileViewOfLibNumber;
std::vector<int32_t> objectViewOfLibNumber;
std::vector<int32_t> unitViewOfType;

namespace {

constexpr const char* kTileViewFile = "KchView.txt";
constexpr const char* kObjectViewFile = "ObjView.txt";
constexpr const char* kUnitViewFile = "EhtView.txt";
constexpr int kSetRowOfView = 5;  // tile view v fills tile-set row v + 5

using AddMember = std::function<void(long number, int view)>;

void add_named_view(PaletteViews& views, const std::string& line) {
  // The number is raised first, so the first named view is 1. View 0 is already in both vectors by
  // then, so the name and member list pushed below land at index v.
  const int v = ++views.count;
  // Skips the "n" and the character after it. A line with nothing further still opens a view, with
  // an empty name.
  std::string name = line.size() > 2 ? line.substr(2) : std::string();
  if (name.size() > kViewNameLength) name.resize(kViewNameLength);
  views.names.push_back(name);
  views.members.emplace_back();
  const size_t cut = name.find('_');
  // A name without an underscore serves as both menu and item.
  const std::string menu = cut == std::string::npos ? name : name.substr(0, cut);
  const std::string item = cut == std::string::npos ? name : name.substr(cut + 1);
  build_view_menu(views.menu, menu, item, kViewCommandBase + v);
}

bool read_views(const char* file, PaletteViews& views, const std::vector<int32_t>& all, const AddMember& add) {
  std::vector<std::string> lines;
  // A missing file returns before `views` is cleared, so the previous views stay. The callers have
  // already zeroed their reverse tables by then.
  if (!read_table_lines(file, lines)) return false;
  views = PaletteViews{};
  views.names.push_back("");
  views.members.push_back(all);
  for (const std::string& line : lines) {
    if (!line.empty() && line[0] == 'n') {
      // Stops the whole reading, not just this view; otherwise the members of the 200th view would
      // be added to view 199.
      if (views.count == kNamedViewSlots) break;
      add_named_view(views, line);
      continue;
    }
    char* end = nullptr;
    const long number = std::strtol(line.c_str(), &end, 10);
    // strtol leaves `end` at the start of the line when there is no number, which tells such a
    // line from a real 0. Text after the number is ignored. views.count is the view opened last,
    // or 0 before the first "n" line.
    if (end != line.c_str()) add(number, views.count);
  }
  return true;
}

// Does not raise views.count, so this view sits at index count + 1, and write_views, which stops
// at count, never writes it.
void add_unnamed_view(PaletteViews& views, std::vector<int32_t> members) {
  views.names.push_back("");
  views.members.push_back(std::move(members));
}

// `number` turns a member index back into the number used in the file, the reverse of what the
// loading callback did.
bool write_views(const char* file, const PaletteViews& views, bool everyView,
                 const std::function<long(int32_t)>& number) {
  std::string text;
  char buf[160];
  for (int v = 1; v <= views.count && v < views.total(); ++v) {
    // Leaving out a view moves the later ones down by one when the file is read again. Unit views
    // are written with everyView set, so nameless ones keep their place and the numbers stay the
    // same.
    if (!everyView && views.names[static_cast<size_t>(v)].empty()) continue;
    text += "n " + views.names[static_cast<size_t>(v)] + "\r\n";
    for (int32_t m : views.members[static_cast<size_t>(v)]) {
      std::snprintf(buf, sizeof buf, "%li\r\n", number(m));
      text += buf;
    }
  }
  enter_data_folder("");
  return plat::write_file(file, text.data(), text.size());
}

// Object library numbers that another loaded object lists among its parts.
std::vector<bool> parts_of_other_objects() {
  std::vector<bool> part(kObjectLibNumbers, false);
  if (objectTypes.empty()) return part;
  for (int lib = 0; lib < kObjectLibNumbers; ++lib) {
    if (objectByLibNumber[lib] < 0) continue;
    // objectTypes is indexed by library number here, not by graphic index.
    const ObjectType& t = objectTypes[static_cast<size_t>(lib)];
    for (int row = 0; row < 5; ++row)
      for (int p = 0; p < 3; ++p) {
        const int id = t.partIds[row][p];
        // An object that lists itself is not marked by that, since it would otherwise vanish from
        // the unnamed view.
        if (id >= 0 && id < kObjectLibNumbers && id != lib) part[static_cast<size_t>(id)] = true;
      }
  }
  return part;
}

void report_dropped(const char* what, int dropped) {
  if (dropped > 0) plat::OutputDebugString(std::string(what) + ": " + std::to_string(dropped) + " dropped\n");
}

}  // namespace

int load_tile_views() {
  tileViewOfLibNumber.assign(kTileLibNumbers, 0);
  for (auto& row : tileSets)  // the members that an earlier reading added
    std::fill(row + kTileSetMembersAt, row + kTileSetRowSize, int16_t{0});
  int dropped = 0;
  // The callback appends to the same tileViews that read_views is filling; this works because view
  // v's member list exists before its first member is reported.
  const bool read = read_views(kTileViewFile, tileViews, tileViewAll, [&dropped](long lib, int v) {
    if (lib < 0 || lib >= kTileLibNumbers || tileByLibNumber[lib] < 0) return;
    const int32_t e = tileByLibNumber[lib];
    tileViews.members[static_cast<size_t>(v)].push_back(e);
    tileViewOfLibNumber[static_cast<size_t>(lib)] = v;
    // Members before the first "n" line belong to view 0 and join no tile set.
    if (v == 0) return;
    const int row = v + kSetRowOfView;
    // View 3 fills row 8. When the row does not exist or is full, the tile still stays in its
    // view; only the tile-set entry is left out and counted as dropped.
    if (row >= kTileSetRows || tileSets[row][kTileSetCountAt] >= kTileSetMemberLimit) {
      ++dropped;
      return;
    }
    int16_t& count = tileSets[row][kTileSetCountAt];
    if (!tileTypes.empty()) tileTypes[static_cast<size_t>(e)].setNumber = static_cast<int16_t>(row);
    // `count` refers to the counter in the row itself: the element goes into the slot of the old
    // count, then the counter rises.
    tileSets[row][kTileSetMembersAt + count++] = static_cast<int16_t>(e);
  });
  if (!read) return 0;
  report_dropped("KchView.txt: tile-set members beyond their row", dropped);
  std::vector<int32_t> rest;
  // Walks the library numbers, so the unnamed view is ordered by them and not by load order. It
  // can only be built after the file is read, when the reverse table shows which tiles have no
  // view.
  for (int lib = 0; lib < kTileLibNumbers; ++lib) {
    const int32_t e = tileByLibNumber[lib];
    if (e >= 0 && tileViewOfLibNumber[static_cast<size_t>(lib)] == 0 &&
        tileElements[static_cast<size_t>(e)].setSlot == 0)
      rest.push_back(e);
  }
  add_unnamed_view(tileViews, std::move(rest));
  return 1;
}

int load_object_views() {
  objectViewOfLibNumber.assign(kObjectLibNumbers, 0);
  const bool read = read_views(kObjectViewFile, objectViews, objectViewAll, [](long lib, int v) {
    if (lib < 0 || lib >= kObjectLibNumbers || objectByLibNumber[lib] < 0) return;
    objectViews.members[static_cast<size_t>(v)].push_back(objectByLibNumber[lib]);
    objectViewOfLibNumber[static_cast<size_t>(lib)] = v;
  });
  if (!read) return 0;
  const std::vector<bool> parts = parts_of_other_objects();
  std::vector<int32_t> rest;
  for (int lib = 0; lib < kObjectLibNumbers; ++lib) {
    if (objectByLibNumber[lib] >= 0 && objectViewOfLibNumber[static_cast<size_t>(lib)] == 0 &&
        !parts[static_cast<size_t>(lib)])
      rest.push_back(objectByLibNumber[lib]);
  }
  add_unnamed_view(objectViews, std::move(rest));
  return 1;
}

int load_unit_views() {
  unitViewOfType.assign(kUnitTypeSlots, 0);
  return read_views(kUnitViewFile, unitViews, unitViewAll,
                    [](long t, int v) {
                      // The file holds unit type indices directly, so no library lookup is needed.
                      // Unit views get no closing unnamed view.
                      if (t < 0 || t >= unitTypeCount) return;
                      unitViews.members[static_cast<size_t>(v)].push_back(static_cast<int32_t>(t));
                      unitViewOfType[static_cast<size_t>(t)] = v;
                    })
             ? 1
             : 0;
}

int save_tile_views() {
  return write_views(kTileViewFile, tileViews, false,
                     [](int32_t e) { return static_cast<long>(tileElements[static_cast<size_t>(e)].libNumber); })
             ? 1
             : 0;
}

int save_object_views() {
  return write_views(kObjectViewFile, objectViews, false,
                     [](int32_t g) { return static_cast<long>(objectGraphics[static_cast<size_t>(g)].lib_number()); })
             ? 1
             : 0;
}

int save_unit_views() {
  return write_views(kUnitViewFile, unitViews, true, [](int32_t t) { return static_cast<long>(t); }) ? 1 : 0;
}

void free_palette_views() {
  // With total() at 0, palette_list gives an empty span for each view until the files are loaded
  // again.
  tileViews = objectViews = unitViews = PaletteViews{};
  tileViewOfLibNumber.clear();
  objectViewOfLibNumber.clear();
  unitViewOfType.clear();
}
