/*
 * Keeps one packed word per row of the level list and uses it to draw the row's icons and to sort
 * the rows. The list callback fills the words from the play mode's cache file or, when that does
 * not serve, by opening every listed level; its draw calls then only unpack them. The sort
 * callback moves names and words together, because a word belongs to its row by position alone.
 * Reading levels overwrites the global map size and level trailer, which afterwards describe the
 * last level read.
 */
#include "ui/menu/level_choice.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "base/globals.h"
#include "battle/troops/map_tables.h"
#include "data/join_path.h"
#include "data/level_file.h"
#include "platform/sys/byte_order.h"
#include "platform/sys/paths.h"
#include "ui/menu/callback_draw.h"
#include "ui/menu/level_icons.h"
#include "ui/menu/menu_draw.h"
#include "ui/menu/menu_state.h"
#include "ui/menu/menu_table.h"

namespace fs = std::filesystem;
namespace gdi = plat::gdi;

std::vector<int32_t> levelListInfo;

namespace {

constexpr size_t kLevelNameCut = 49;
constexpr int32_t kDefaultGold = 3500;
// Index 54: the settings bytes are counted from byte 2016 of the level's block.
constexpr size_t kSettingMultiplayer = 2070 - 2016;

struct LevelRow {
  std::string name;
  int32_t info;
};

std::string host_file(const char* name) { return plat::host_path(join_path(saveDir, name)).string(); }

// The level file a list item names: ".gh2" added unless the name holds it.
std::string level_file_name(const char* item) {
  std::string name = item;
  if (name.find(".gh2") == std::string::npos && name.find(".GH2") == std::string::npos) name += ".gh2";
  return name;
}

// Copies the texts, which lets SortEinzel overwrite the items buffer while it still uses them.
// Stops at the first missing item, so the result can be shorter than itemCount.
std::vector<std::string> list_names(const MenuListBox* l) {
  std::vector<std::string> names;
  for (int32_t row = 0; row < l->itemCount; ++row) {
    const char* item = list_item(l, row);
    if (!item) break;
    names.emplace_back(item);
  }
  return names;
}

// Takes the size class from the global map size, which must be loaded first. Realm 3, a 200 by 180
// map (class 2), players value 1 and victory condition 4 give 0x04010203.
int32_t info_word(const LevelInfo& info) {
  const int32_t players = info.settings[kSettingMultiplayer] == 0 ? 0 : 1 + (info.partySides[2] != 0);
  return info.partySides[0] << kInfoRealmShift | map_size_class(mapWidth, mapHeight) << kInfoSizeShift |
         players << kInfoPlayersShift | info.victoryCondition << kInfoVictoryShift;
}

// Reads the level's map size and trailer; false when the file cannot be opened.
bool read_level_word(const std::string& name, int32_t* word) {
  // When the file does not open, *word keeps its old value.
  std::FILE* file = std::fopen(host_file(name.c_str()).c_str(), "rb");
  if (!file) return false;
  uint8_t size[4] = {};
  if (std::fread(size, 1, sizeof size, file) == sizeof size) {
    mapWidth = read_le16s(size);
    mapHeight = read_le16s(size + 2);
  }
  read_level_info(file, nullptr, false);
  std::fclose(file);
  LevelInfo& info = levelTrailer.info;
  // A level without the tag gets a cleared trailer with realm 1, so its players and victory bytes
  // are 0: a 150 by 120 map gives 1 + (1 << 8) = 257.
  if (std::memcmp(info.tag, "INFO", 4) != 0) {
    std::memset(&levelTrailer, 0, sizeof levelTrailer);
    std::memcpy(info.name, name.c_str(), std::min(name.size(), kLevelNameCut));
    info.partySides[0] = 1;
    info.partyGold[0] = kDefaultGold;
  }
  *word = info_word(info);
  return true;
}

// The cache holds a word per level and is no older than any listed level file.
bool read_cache(const std::string& cache, const std::vector<std::string>& names) {
  std::error_code ec;
  const uintmax_t bytes = fs::file_size(cache, ec);
  // The file holds bare words without names, word i for name i, so the count is the only check on
  // its content: 10 levels need 40 bytes.
  if (ec || bytes / 4 != names.size()) return false;
  const fs::file_time_type cached = fs::last_write_time(cache, ec);
  if (ec) return false;
  for (const std::string& name : names) {
    const fs::file_time_type level = fs::last_write_time(host_file(level_file_name(name.c_str()).c_str()), ec);
    // A level whose time cannot be read does not reject the cache; only one strictly newer than
    // the cache does.
    if (!ec && level > cached) return false;
  }
  std::FILE* file = std::fopen(cache.c_str(), "rb");
  if (!file) return false;
  std::vector<uint8_t> raw(names.size() * 4);
  const bool read = raw.empty() || std::fread(raw.data(), 1, raw.size(), file) == raw.size();
  std::fclose(file);
  if (!read) return false;
  // Replaced only after a complete read, so a failed attempt leaves the old words in place.
  levelListInfo.assign(names.size(), 0);
  for (size_t i = 0; i < names.size(); ++i) levelListInfo[i] = read_le32s(raw.data() + 4 * i);
  return true;
}

// The vector must already hold at least count words; build_level_words sees to that before it
// calls.
void write_cache(const std::string& cache, size_t count) {
  std::vector<uint8_t> raw(count * 4);
  for (size_t i = 0; i < count; ++i) write_le32(raw.data() + 4 * i, static_cast<uint32_t>(levelListInfo[i]));
  std::FILE* file = std::fopen(cache.c_str(), "wb");
  if (!file) return;  // no cache this time
  if (!raw.empty()) std::fwrite(raw.data(), 1, raw.size(), file);
  std::fclose(file);
}

void build_level_words(const MenuListBox* l, bool useCache) {
  // Writes the clamped mode back to the global, not just to a local copy.
  playMode = std::clamp<int32_t>(playMode, PLAY_TUTORIAL, PLAY_MULTI);
  const std::vector<std::string> names = list_names(l);
  const std::string cache = host_file(level_cache_name(playMode));
  if (useCache && read_cache(cache, names)) return;
  // Only grows here: entries beyond a shorter list stay, and the drawing ignores them by checking
  // itemCount.
  if (levelListInfo.size() < names.size()) levelListInfo.resize(names.size(), 0);
  for (size_t i = 0; i < names.size(); ++i) read_level_word(level_file_name(names[i].c_str()), &levelListInfo[i]);
  // Also written after a forced rebuild, so the next cached call finds the new words.
  write_cache(cache, names.size());
}

// The row's name up to its first '.', without a leading "0_".
std::string shown_level_name(const char* item) {
  // "0_Sumpf.gh2" becomes "Sumpf". A name without a dot stays whole, since substr accepts npos as
  // its length.
  std::string name = item;
  if (name.rfind("0_", 0) == 0) name.erase(0, 2);
  return name.substr(0, name.find('.'));
}

// Runs once per pass: with a device context in a it writes the name, with a zero it draws the
// icons from the row's word.
void draw_level_row(MenuListBox* l, intptr_t a, int32_t b) {
  // Rows below the last level stay empty: the pixel pass asks for every row of the list.
  const int32_t row = drawn_list_row(l, a, b);
  if (row < 0 || row >= l->itemCount) return;
  const int32_t x = draw_x(b), y = draw_y(b);
  if (a != 0) {
    const char* item = list_item(l, row);
    if (!item) return;
    const auto dc = reinterpret_cast<gdi::HDC>(a);
    select_font(dc, 1);
    draw_row_text(dc, shown_level_name(item).c_str(), l->rect.x + 10, y, l->rect.x + l->rowWidth - 5, y + l->rowHeight,
                  row == l->selectedRow);
    return;
  }
  if (row >= static_cast<int32_t>(levelListInfo.size())) return;
  const int32_t word = levelListInfo[row];
  // Masking after the shift leaves one byte, whatever sign bits the shift brought in. A value of 0
  // gets no players icon.
  const int32_t players = word >> kInfoPlayersShift & 0xFF;
  draw_menu_icon(realm_arms_icon(word & 0xFF), x + 370, y + 10);
  draw_menu_icon(victory_icon((word >> kInfoVictoryShift & 0xFF) % 6), x + 340, y + 10);
  draw_menu_icon(size_class_icon(word >> kInfoSizeShift & 0xFF), x + 310, y + 10);
  if (players == 1 || players == 2) draw_menu_icon(players_icon(players), x + 280, y + 10);
}

// The sort key of a clicked button: the number among the menu's buttons of the last one of its text.
int32_t sort_key(const MenuButton* clicked) {
  // Later matches overwrite earlier ones, ignoring case: with texts A, B, A a click on either A
  // gives 2. The button order in the menu thus decides what each button sorts by.
  int32_t key = -1, n = 0;
  MenuWalk walk(current_menu());
  for (MenuElement* e = walk.next(); e; e = walk.next()) {
    const MenuButton* b = menu_record<MenuButton>(e, MENU_BUTTON);
    if (!b) continue;
    if (strcasecmp(b->text, clicked->text) == 0) key = n;
    ++n;
  }
  return key;
}

bool by_name(const LevelRow& a, const LevelRow& b) { return strcasecmp(a.name.c_str(), b.name.c_str()) < 0; }

void sort_rows(std::vector<LevelRow>& rows, int32_t key) {
  if (key == 4) return std::sort(rows.begin(), rows.end(), by_name);
  // Keys 0 to 3 pick a byte of the info word: realm, size class, players, victory condition. Key 1
  // shifts 0x04010203 by 8 and compares the 2. Size and players sort largest first, and equal
  // bytes fall back to the name. Any other key leaves the order alone.
  if (key < 0 || key > 3) return;
  const int shift = key * 8;
  const bool descending = key == 1 || key == 2;
  std::sort(rows.begin(), rows.end(), [&](const LevelRow& a, const LevelRow& b) {
    const int8_t x = static_cast<int8_t>(a.info >> shift), y = static_cast<int8_t>(b.info >> shift);
    if (x != y) return descending ? x > y : x < y;
    return by_name(a, b);
  });
}

}  // namespace

const char* level_cache_name(int32_t mode) {
  static const char* const kNames[] = {"TLIST.LST", "ELIST.LST", "MLIST.LST"};
  return kNames[std::clamp<int32_t>(mode, PLAY_TUTORIAL, PLAY_MULTI)];
}

void AuswahlSchlacht(int32_t type, MenuElement* element, intptr_t a, int32_t b) {
  MenuListBox* l = element ? menu_record<MenuListBox>(element, MENU_LISTBOX) : first_menu_list();
  if (!l) return;
  // Type 0 for a given list may use the cache; type 2 without an element works on the menu's first
  // list and reads every level anew.
  if ((type == 0 && element) || (type == 2 && !element)) build_level_words(l, type == 0);
  if (type == 1) draw_level_row(l, a, b);
}

void SortEinzel(int32_t type, MenuElement* element, intptr_t, int32_t) {
  const MenuButton* clicked = menu_record<MenuButton>(element, MENU_BUTTON);
  MenuListBox* l = last_menu_list();
  if (type != 2 || !clicked || !l) return;
  const std::vector<std::string> names = list_names(l);
  if (levelListInfo.size() < names.size()) levelListInfo.resize(names.size(), 0);
  std::vector<LevelRow> rows;
  for (size_t i = 0; i < names.size(); ++i) rows.push_back({names[i], levelListInfo[i]});
  sort_rows(rows, sort_key(clicked));
  // The same names in a new order fill the same bytes of the items buffer.
  char* items = l->items.get<char>();
  // Names lie back to back with their terminators, so each copy takes size + 1 bytes and the next
  // starts right behind it: "B" at 0, "A" at 2.
  size_t at = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    levelListInfo[i] = rows[i].info;
    std::memcpy(items + at, rows[i].name.c_str(), rows[i].name.size() + 1);
    at += rows[i].name.size() + 1;
  }
}

void reset_level_choice() { levelListInfo.clear(); }
