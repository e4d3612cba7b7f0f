/*
 * Maps level properties to icon numbers and paints a level's seven info lines into an edit field.
 * Painting takes two passes: one without a device context draws the icons, one with a context
 * writes the labels. Both divide the field's height by the same formula, which keeps each label
 * beside its icon. The values come from the global level trailer and map size, so a level must be
 * loaded before the field is drawn.
 */
#include "ui/menu/level_icons.h"

#include <algorithm>
#include <string>

#include "battle/troops/map_tables.h"
#include "core/text_table.h"
#include "data/level_file.h"
#include "ui/menu/callback_draw.h"

namespace gdi = plat::gdi;

namespace {

constexpr int kInfoLines = 7;
// In line order: entry i labels the line on which info_icons draws icon i.
constexpr const char* kLabelKeys[kInfoLines] = {"GEGNER", "KGROES", "MISSTY", "SIGBED", "ARBEIT", "UHRZEI", "WETTER"};
// Offsets of LevelInfo's settings bytes (the block's byte less 2016).
constexpr int kFog = 0, kWeather = 2, kStartTime = 7, kAllowedKinds = 9, kTimeLimit = 55;
constexpr int32_t kTimeLimitIcon = 7142, kNoTimeLimitIcon = 7141;
constexpr int32_t kWorkersIcon = 7127, kNoWorkersIcon = 7128, kFogIcon = 7140, kRainIcon = 7137;

// Kept apart from the strings because a missing text is stored as an empty label and should not be
// looked up on each draw.
bool labelsFetched = false;
std::string labels[kInfoLines];

void fetch_labels() {
  if (labelsFetched) return;
  for (int i = 0; i < kInfoLines; ++i) {
    const char* text = lngTable2.GetText(kLabelKeys[i]);
    labels[i] = text ? text : "";
  }
  labelsFetched = true;
}

void info_icons(const MenuEdit* e) {
  const LevelInfo& info = levelTrailer.info;
  const MenuRect& r = e->textRect;
  // A third of the width beyond 110 moves the icons right: a field 200 wide gives d = 30 and x =
  // r.x + 140. Narrower fields get no shift.
  const int32_t d = r.w > 110 ? (r.w - 110) / 3 : 0;
  const int32_t x = r.x + d + 110;
  // Multiplies before dividing, so rounding does not add up: a height of 150 gives tops 0, 21, 42,
  // 64, 85, 107 and 128.
  auto top = [&r](int line) { return r.y + r.h * line / kInfoLines; };
  draw_menu_icon(realm_arms_icon(info.partySides[1]), x, top(0) + 3);
  draw_menu_icon(size_class_icon(map_size_class(mapWidth, mapHeight)), x, top(1) + 3);
  draw_menu_icon(victory_icon(info.victoryCondition), x, top(2) + 3);
  if (info.settings[kTimeLimit])
    draw_menu_icon(kTimeLimitIcon, r.x + d + 108, top(3), true);
  else
    draw_menu_icon(kNoTimeLimitIcon, x, top(3) + 3);
  draw_menu_icon(info.settings[kAllowedKinds] & 0x4 ? kWorkersIcon : kNoWorkersIcon, x, top(4) + 3);
  // The start time is two bytes, low byte first.
  draw_menu_icon(time_of_day_icon(info.settings[kStartTime] | info.settings[kStartTime + 1] << 8), x, top(5) + 3);
  if (info.settings[kFog]) draw_menu_icon(kFogIcon, r.x + d + 70, top(6) + 4);
  const int32_t weather = weather_icon(info.settings[kWeather]);
  // Weather values 1 and 5 (mod 7) give this icon, which is placed 65 further left and 74 higher
  // than the others.
  if (weather == kRainIcon)
    draw_menu_icon(weather, x - 65, top(6) + 3 - 74, true);
  else
    draw_menu_icon(weather, x, top(6) + 3);
}

void info_labels(gdi::HDC dc, const MenuEdit* e) {
  fetch_labels();
  select_font(dc, 12);
  gdi::SetBkMode(dc, gdi::TRANSPARENT);
  const MenuRect& r = e->textRect;
  for (int i = 0; i < kInfoLines; ++i) {
    const int32_t top = r.y + r.h * i / kInfoLines;
    gdi::SetTextColor(dc, kCallbackBlack);
    gdi::TextOut(dc, r.x + 10, top, labels[i].c_str(), static_cast<int>(labels[i].size()));
  }
}

}  // namespace

int32_t map_size_class(int32_t width, int32_t height) {
  const int32_t side = std::max(width, height);
  return side < 100 ? 0 : side < 175 ? 1 : side < 250 ? 2 : 3;
}

int32_t realm_arms_icon(int32_t realm) {
  switch (realm) {
    case 1: return 7123;
    case 4: return 7124;
    case 3: return 7125;
    default: return 7126;
  }
}

int32_t victory_icon(int32_t condition) {
  static constexpr int32_t kOrder[] = {3, 4, 0, 1, 2, 5};
  return 7113 + (condition >= 0 && condition < 6 ? kOrder[condition] : 0);
}

int32_t size_class_icon(int32_t sizeClass) { return 7119 + sizeClass; }

int32_t players_icon(int32_t players) { return players == 2 ? 7112 : 7111; }

// Adding 1600 makes the cycle start at 800: that time gives 7129, 1300 gives 500 / 450 = 1 and so
// 7130, and 700 gives 2300 / 450 = 5 and so 7134, the highest.
int32_t time_of_day_icon(int32_t startTime) { return 7129 + (startTime + 1600) % 2400 / 450; }

int32_t weather_icon(int32_t weather) {
  static constexpr int32_t kIcons[] = {7138, 7137, 7136, 7135, 7136, 7137, 7138};
  // The argument must not be negative, because % would keep its sign and index before the table.
  return kIcons[weather % 7];
}

// Acts in the icon pass alone; the text pass, where a holds a context, draws nothing.
void DrawWappen(int32_t type, MenuElement*, intptr_t a, int32_t b) {
  if (type == 1 && a == 0)
    draw_menu_icon(realm_arms_icon(levelTrailer.info.partySides[1]), draw_x(b) + 2, draw_y(b) + 1);
}

void Missioninfo(int32_t type, MenuElement* element, intptr_t a, int32_t) {
  const MenuEdit* e = menu_record<MenuEdit>(element, MENU_EDIT);
  if (type != 1 || !e) return;
  if (a == 0)
    info_icons(e);
  else
    info_labels(reinterpret_cast<gdi::HDC>(a), e);
}

void reset_level_icons() {
  labelsFetched = false;
  for (std::string& l : labels) l.clear();
}
