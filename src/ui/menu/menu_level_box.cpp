// The level box of a level list: the selected level's preview and its name, facts and description
// in the menu's first three edit fields, read again only when the level or the menu changes.
#include <cstdio>
#include <cstring>
#include <string>

#include "core/init_globals.h"
#include "core/text_table.h"
#include "data/data_location.h"
#include "data/level_file.h"
#include "platform/sys/byte_order.h"
#include "platform/sys/paths.h"
#include "render/primitives/render_target.h"
#include "ui/menu/menu_draw.h"
#include "ui/menu/menu_level_info.h"
#include "ui/menu/menu_table.h"
#include "ui/screen/frame_box.h"

char infoLevelName[kInfoNameSize] = {};
char infoMenuName[kInfoNameSize] = {};
int32_t infoLevelWidth = 0, infoLevelHeight = 0;

namespace {

constexpr int32_t kBoxLeft = 700, kBoxTop = 85, kBoxRight = 1010, kBoxBottom = 395;
constexpr int kWeatherSetting = 2, kWindSetting = 4;  // bytes of LevelInfo.settings

void copy_name(char* out, const char* name) { std::snprintf(out, kInfoNameSize, "%s", name ? name : ""); }

// Edit field n of the current menu gets the text, cut to its capacity.
void set_edit_text(int n, const char* text) {
  MenuWalk walk(current_menu());
  for (MenuElement* e = walk.next(); e; e = walk.next()) {
    MenuEdit* edit = menu_record<MenuEdit>(e, MENU_EDIT);
    // The count drops only at edit fields, because the left test ends the condition for other
    // elements. For n = 1 the first edit field lowers it to 0 and the second takes the text.
    if (!edit || n-- != 0) continue;
    char* buffer = edit->text.get<char>();
    if (buffer && edit->capacity > 0) std::snprintf(buffer, static_cast<size_t>(edit->capacity), "%s", text);
    return;
  }
}

// A NUL-terminated copy of a fixed text field.
template <size_t N>
std::string field_text(const char (&field)[N]) {
  // The length is bounded by N, so a field filled to its last byte without a NUL is still read
  // correctly.
  return std::string(field, strnlen(field, N));
}

void show_level_facts() {
  const LevelInfo& info = levelTrailer.info;
  const uint8_t side = info.partySides[1];
  // The side comes from the level file and is checked against the table size before it is used as
  // an index; an unknown realm shows as empty text.
  const char* realm = side < kRealmNames && realmNames[side] ? realmNames[side] : "";
  char key[16];
  // The weather text is looked up by a key built from the setting, so 3 gives "WETTER3".
  std::snprintf(key, sizeof key, "WETTER%d", info.settings[kWeatherSetting]);
  const char* weather = lngTable2.LookupText(key);
  char facts[512];
  // The literal is split after \xDF because the "e" that follows is a hex digit and would be read
  // as part of the escape.
  std::snprintf(facts, sizeof facts,
                "Gegner:%s\nGr\xF6\xDF"
                "e:%d x %d\nWetter:%s\nWindst\xE4rke:%d\n",
                realm, infoLevelWidth, infoLevelHeight, weather ? weather : "", info.settings[kWindSetting]);
  set_edit_text(0, field_text(info.name).c_str());
  set_edit_text(1, facts);
  set_edit_text(2, field_text(info.generalDescription).c_str());
}

void show_missing_level() {
  // Blanks the picture of the level shown before. The name, the description and the size below are
  // still those left in the globals by earlier reads.
  for (auto& pixel : levelTrailer.preview) pixel = 0;
  char fallback[64];
  std::snprintf(fallback, sizeof fallback, "Orks\n%d X %d\nT\xF6te alle", infoLevelWidth, infoLevelHeight);
  set_edit_text(0, field_text(levelTrailer.info.name).c_str());
  set_edit_text(1, fallback);
  set_edit_text(2, field_text(levelTrailer.info.generalDescription).c_str());
}

void read_level(const char* path) {
  std::FILE* file = std::fopen(plat::host_path(path).string().c_str(), "rb");
  if (!file) {
    show_missing_level();
    return;
  }
  // The file starts with width and height as 16-bit little-endian numbers: the bytes 80 00 40 00
  // mean 128 x 64. A file shorter than that leaves the previous size.
  uint8_t size[4] = {};
  if (std::fread(size, 1, 4, file) == 4) {
    infoLevelWidth = read_le16s(size);
    infoLevelHeight = read_le16s(size + 2);
  }
  read_level_info(file, nullptr, true);
  std::fclose(file);
  // Must follow the read, as the facts are taken from levelTrailer and the two size globals.
  show_level_facts();
}

void copy_preview() {
  for (int32_t row = 0; row < kPreviewSide; ++row) {
    for (int32_t col = 0; col < kPreviewSide; ++col) {
      // Tested for each pixel, so a box that is partly outside the clip still shows the rest of
      // its picture.
      if (!in_render_clip(kBoxLeft + col, kBoxTop + row)) continue;
      *render_pixel(kBoxLeft + col, kBoxTop + row) = levelTrailer.preview[row * kPreviewSide + col];
    }
  }
}

}  // namespace

void draw_level_box(const MenuListBox* l) {
  draw_frame_box(kBoxLeft, kBoxTop, kBoxRight, kBoxBottom, 5, -1);
  // Without a selection the first item is shown.
  const char* item = list_item(l, l->selectedRow < 0 ? 0 : l->selectedRow);
  char path[kLevelPathSize];
  // The extension is added only when the item has none, so "a" and "a.gh2" lead to the same path;
  // a missing item leaves just ".gh2".
  std::snprintf(path, sizeof path, "%s%s", item ? item : "",
                item && (std::strstr(item, ".gh2") || std::strstr(item, ".GH2")) ? "" : ".gh2");
  locate_data_file(path);
  const Menu* menu = current_menu();
  const char* menuName = menu ? menu->name.get<const char>() : nullptr;
  // The menu name is compared too, because another menu has its own edit fields, which need
  // filling even when the level is the same.
  if (std::strcmp(path, infoLevelName) != 0 || std::strcmp(menuName ? menuName : "", infoMenuName) != 0) {
    // Both names are stored before the read, so a file that cannot be opened is not tried again on
    // each draw.
    copy_name(infoLevelName, path);
    copy_name(infoMenuName, menuName);
    read_level(path);
  }
  // Needed on each draw, since the frame box has just been drawn anew; the pixels come from
  // levelTrailer without touching the file.
  copy_preview();
}

// Emptying the names makes the comparison in draw_level_box fail, so the next draw reads the level
// again.
void reset_level_box() {
  infoLevelName[0] = infoMenuName[0] = '\0';
  infoLevelWidth = infoLevelHeight = 0;
}
