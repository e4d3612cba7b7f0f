/*
 * Runs the dialog that shows a network level's preview, its general description and the limits on
 * what one party may deploy. Opening clears the state, reads the level trailer through a hook and
 * converts the preview once; each later event polls the mouse, updates the OK button and repaints
 * everything. The trailer and the dialog state are file-wide, so the drawing relies on the open
 * step having run first. A negative party means that no level was read, and then only the frames
 * and the button appear.
 */
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/shared_flags.h"
#include "data/level_file.h"
#include "display/display_fonts.h"
#include "display/dxdriver.h"
#include "platform/sys/byte_order.h"
#include "render/primitives/pixel_format.h"
#include "render/primitives/render_target.h"
#include "ui/battle/choice_dialogs.h"
#include "ui/battle/hooks.h"
#include "ui/screen/dialog_canvas.h"
#include "ui/screen/frame_box.h"
#include "ui/screen/modal_dialog.h"

namespace {

constexpr int kNone = -1;
constexpr int kParties = 3;
constexpr int kTextFont = 12;
constexpr int32_t kPreviewX = 259, kPreviewY = 62;
constexpr DialogButton kOk{462, 680, 562, 710};

// The deployment classes as the dialog lists them: the class's bit in the party's allowed kinds and
// the offset of the party's limits (int16 per party) in LevelInfo.settings.
struct ClassLine {
  // Flag and offset must stay paired. Each limit block holds three int16 values, so for party 1
  // the mages' limit lies at 36 + 2 * 1 = 38.
  const char* label;
  uint8_t flag;
  int limitOffset;
};
constexpr ClassLine kClasses[] = {{"Reiter: ", 0x1, 18},
                                  {"Fusstruppen: ", 0x2, 24},
                                  {"Arbeiter: ", 0x4, 42},
                                  {"Magier: ", 0x8, 36},
                                  {"Helden: ", 0x10, 30}};
constexpr int kAllowedKindsOffset = 9;

struct DeployConditions {
  bool pressed = false;
  int hover = kNone;
  int party = kNone;  // the party of this machine's seat, -1 when the level was not read
};
DeployConditions dlg;
LevelTrailer trailer;

// The result is stored before the modal flag is cleared, so that code which sees the flag down
// finds the result in place.
void end_dialog(int32_t result) {
  dialogResult = result;
  plat::flags_clear(uiFlags, UF_MODAL_DIALOG);
}

// The level's 5-5-5 preview in the display's format.
void convert_preview() {
  // Shifting red and green up by one bit leaves green's new lowest bit 0: full green 0x03E0
  // becomes 0x07C0 and white 0x7FFF becomes 0xFFDF. A second pass over the same pixels would spoil
  // them, so this runs once after each read.
  if (!(renderFlags.load() & RF_565)) return;
  for (le16& pixel : trailer.preview) {
    const uint16_t p = pixel.get();
    pixel = static_cast<uint16_t>(((p >> 5) << 6) | (p & 0x1F));
  }
}

std::string conditions_text() {
  const LevelInfo& info = trailer.info;
  // A party number above 2 falls back to party 0, which keeps the reads inside the per-party
  // values.
  const int party = dlg.party >= 0 && dlg.party < kParties ? dlg.party : 0;
  const uint8_t allowed = info.settings[kAllowedKindsOffset + party];
  std::string text;
  for (const ClassLine& c : kClasses) {
    char line[40];
    const int16_t limit = load_le<int16_t>(info.settings + c.limitOffset + 2 * party);
    // The allowed bit is tested first: a forbidden class reads "keine" whatever its limit says,
    // and only then does -1 stand for no limit.
    if (!(allowed & c.flag))
      std::snprintf(line, sizeof line, "%skeine\n", c.label);
    else if (limit == -1)
      std::snprintf(line, sizeof line, "%smax\n", c.label);
    else
      std::snprintf(line, sizeof line, "%s%i\n", c.label, limit);
    text += line;
  }
  return text;
}

void copy_preview() {
  if (!renderTarget.renderPixels) return;
  // The copy is cut at the clip's right and bottom edges, while the source still advances by a
  // full preview row.
  const int32_t rows = std::min<int32_t>(kPreviewSide, renderTarget.clipBottom - kPreviewY);
  const int32_t cols = std::min<int32_t>(kPreviewSide, renderTarget.clipRight - kPreviewX);
  if (rows <= 0 || cols <= 0) return;
  for (int32_t r = 0; r < rows; ++r)
    std::memcpy(renderTarget.renderPixels + (kPreviewY + r) * renderTarget.pitch + kPreviewX * 2,
                &trailer.preview[r * kPreviewSide], static_cast<size_t>(cols) * 2);
}

void draw() {
  if (lock_dialog_canvas()) {
    draw_frame_box(239, 42, 784, 726, 5, 3);
    draw_frame_box(259, 62, 569, 372, 5, 3);
    draw_frame_box(259, 402, 764, 647, 5, 3);
    draw_frame_box(599, 62, 764, 372, 5, 3);
    if (dlg.party >= 0) copy_preview();
    draw_dialog_button(kOk, dlg.hover == 0);
    unlock_dialog_canvas();
  }
  plat::gdi::HDC dc = dialog_dc();
  if (!dc) return;
  plat::gdi::SetTextColor(dc, 0);
  plat::gdi::SetBkMode(dc, plat::gdi::TRANSPARENT);
  plat::gdi::SelectObject(dc, fonts[kTextFont]);
  if (dlg.party >= 0) {
    // The extra zero byte ends the string even when the description fills its whole field.
    char description[sizeof trailer.info.generalDescription + 1] = {};
    std::memcpy(description, trailer.info.generalDescription, sizeof trailer.info.generalDescription);
    plat::RECT general{269, 412, 754, 637};
    plat::gdi::DrawText(dc, description, -1, &general, plat::gdi::DT_WORDBREAK);
    plat::RECT heading{604, 67, 759, 367};
    // Drawing the heading again one pixel to the right makes it look bold.
    plat::RECT heavy{605, 67, 760, 367};
    plat::gdi::DrawText(dc, "Aufstellbedingungen", -1, &heading, plat::gdi::DT_CENTER);
    plat::gdi::DrawText(dc, "Aufstellbedingungen", -1, &heavy, plat::gdi::DT_CENTER);
    plat::RECT limits{604, 100, 759, 367};
    plat::gdi::DrawText(dc, conditions_text().c_str(), -1, &limits, plat::gdi::DT_WORDBREAK);
  }
  draw_button_label(dc, "OK", plat::RECT{462, 680, 562, 710}, plat::RECT{463, 680, 563, 710});
  release_dialog_dc(dc);
}

}  // namespace

void deploy_conditions_proc(int type, int, int32_t, void*) {
  if (type == DIALOG_OPEN) {
    dialogResult = 0;
    dlg = DeployConditions{};
    dlg.party = battleUiHooks.readNetLevelTrailer(&trailer);
    if (dlg.party >= 0) convert_preview();
    return;
  }
  if (type != DIALOG_EVENT) return;
  const int32_t x = mouseX.load(), y = mouseY.load();
  if (leftButton.load()) {
    // The press is remembered until the button comes up, and the release closes the dialog
    // wherever the pointer is by then.
    if (kOk.contains(x, y)) dlg.pressed = true;
  } else if (dlg.pressed) {
    return end_dialog(1);
  }
  dlg.hover = kOk.contains(x, y) ? 0 : kNone;
  draw();
}

void reset_deploy_conditions_dialog() { dlg = DeployConditions{}; }
