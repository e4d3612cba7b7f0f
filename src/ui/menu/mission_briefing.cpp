// The briefing's level (`Mission`) and the forced results (`SetSieg`, `SetMiss`).
#include <cstdio>
#include <cstring>
#include <string>

#include "battle/control/gh2_schiri.h"
#include "battle/troops/map_tables.h"
#include "data/level_file.h"
#include "platform/sys/byte_order.h"
#include "platform/sys/paths.h"
#include "render/primitives/render_target.h"
#include "ui/menu/callback_draw.h"
#include "ui/menu/menu_access.h"
#include "ui/menu/menu_pictures.h"
#include "ui/menu/mission_screens.h"
#include "ui/screen/frame_box.h"

namespace gdi = plat::gdi;

namespace {

constexpr char kNoSpecialText[] = "Es liegen keine zus\xE4tzlichen Informationen vor.";
constexpr int32_t kFramePicture = 403;
// The preview's part (1, 1)..(308, 308) stretched onto the screen's (574, 50)..(974, 450).
constexpr int32_t kFromFirst = 1, kFromSpan = 307;
// The spans are exclusive at the far end: columns 574 to 973 and rows 50 to 449 are written.
constexpr int32_t kToLeft = 574, kToTop = 50, kToSpan = 400;

// A text field of the block, cut at its own end.
std::string field_text(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }

// Runs when Mission gets type 0. The later draw calls take the level name and the preview from the
// levelTrailer used here, without reading the file again.
void read_briefing_level() {
  // Cleared first, so a level that can't be opened or is shorter than four bytes shows 0 by 0
  // instead of keeping the previous map's size.
  mapWidth = mapHeight = 0;
  std::FILE* file = std::fopen(plat::host_path(briefing_level_path()).string().c_str(), "rb");
  if (file) {
    uint8_t size[4] = {};
    if (std::fread(size, 1, sizeof size, file) == sizeof size) {
      mapWidth = read_le16s(size);
      mapHeight = read_le16s(size + 2);
    }
  }
  // Gets either the open file, already read past the size, or the path when opening failed, never
  // both. The file is closed only after this call.
  read_level_info(file, file ? nullptr : briefing_level_path(), true);
  if (file) std::fclose(file);
  const LevelInfo& info = levelTrailer.info;
  menu_set_edit_text(0, field_text(info.name, sizeof info.name).c_str());
  menu_set_edit_text(2, "");
  menu_set_edit_text(1, field_text(info.generalDescription, sizeof info.generalDescription).c_str());
  const std::string special = field_text(info.specialDescription, sizeof info.specialDescription);
  menu_set_edit_text(3, special.empty() ? kNoSpecialText : special.c_str());
}

// The preview stretched onto the screen, each pixel inside the clip.
void draw_preview() {
  for (int32_t y = 0; y < kToSpan; ++y) {
    // Multiplying before dividing keeps the scale: y = 200 gives 200 * 307 / 400 = 153, so source
    // row 154.
    const int32_t row = kFromFirst + y * kFromSpan / kToSpan;
    for (int32_t x = 0; x < kToSpan; ++x) {
      // The write below goes straight into the target, so the clip has to be tested for each
      // pixel.
      if (!in_render_clip(kToLeft + x, kToTop + y)) continue;
      const int32_t col = kFromFirst + x * kFromSpan / kToSpan;
      *render_pixel(kToLeft + x, kToTop + y) = levelTrailer.preview[row * kPreviewSide + col];
    }
  }
}

}  // namespace

void Mission(int32_t type, MenuElement*, intptr_t a, int32_t) {
  if (type == 0) return read_briefing_level();
  if (type != 1) return;
  // Type 1 comes in two forms: a nonzero a is the device context for the level name, and 0 asks
  // for the pictures.
  if (a != 0) {
    const auto dc = reinterpret_cast<gdi::HDC>(a);
    gdi::SetBkMode(dc, gdi::TRANSPARENT);
    select_font(dc, 12);
    const LevelInfo& info = levelTrailer.info;
    draw_text_in(dc, field_text(info.name, sizeof info.name).c_str(), 60, 50, 534, 75, kTextCentred, kCallbackBlack);
    return;
  }
  if (!renderTarget.renderPixels) return;
  // The preview comes first because it overwrites its whole square; drawn later, it would cover
  // what the picture and frame put there.
  draw_preview();
  place_menu_picture(menu_entry(kFramePicture), 0, 0);
  draw_frame_box(kToLeft, kToTop, kToLeft + kToSpan, kToTop + kToSpan, 5, -1);
}

void SetSieg(int32_t type, MenuElement*, intptr_t, int32_t) {
  if (type == 2) referee.ForceResult(0);
}

void SetMiss(int32_t type, MenuElement*, intptr_t, int32_t) {
  if (type == 2) referee.ForceResult(1);
}
