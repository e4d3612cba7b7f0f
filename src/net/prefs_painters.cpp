// The settings screen's five frames: each title drawn bold at the top of its element, then its
// labels at fixed places of the 1024 x 768 layout (scaled with the menu script on an 800-pixel
// screen). The alliance frame shows each player's group by colour.
#include <cstdint>

#include "display/display_fonts.h"
#include "net/game_session.h"
#include "net/prefs_screen.h"
#include "ui/menu/menu_build.h"
#include "ui/menu/menu_records.h"

namespace {

namespace gdi = plat::gdi;

constexpr int kTitleFont = 12;
constexpr int kFrameInset = 5;
constexpr gdi::COLORREF kBlack = 0;
// The colour value has blue in its high byte, which is why 0x0000FF is red. The index is the
// alliance group, not the player.
constexpr gdi::COLORREF kGroupColours[kSeats] = {0x0000FF, 0x00FF00, 0xFF0000};  // red, green, blue
constexpr uint32_t kLine = gdi::DT_SINGLELINE | gdi::DT_NOPREFIX | gdi::DT_VCENTER;

// A text with its four edges (not width and height) in the 1024 x 768 layout; scaled() turns them
// into screen pixels.
struct Label {
  const char* text;
  int left, top, right, bottom;
};

// Twice, one pixel apart: the game's bold look.
void draw_bold(gdi::HDC dc, const char* text, plat::RECT r, uint32_t format) {
  gdi::DrawText(dc, text, -1, &r, format);
  // Both edges move, so the width stays the same and centred text shifts by exactly one pixel. The
  // rectangle is a copy, and the caller's stays as it was.
  r.left += 1;
  r.right += 1;
  gdi::DrawText(dc, text, -1, &r, format);
}

plat::RECT scaled(const Label& l) {
  return plat::RECT{scale_button_value(l.left), scale_button_value(l.top), scale_button_value(l.right),
                    scale_button_value(l.bottom)};
}

// Draws with the font, colour and transparent background that begin_frame left in the device
// context, so it must come after that call. `format` adds to the flags of kLine, for example
// DT_RIGHT.
void draw_label(gdi::HDC dc, const Label& l, uint32_t format = 0) {
  plat::RECT r = scaled(l);
  gdi::DrawText(dc, l.text, -1, &r, kLine | format);
}

// The frame's title in font 12; the device context of a draw call, or null for any other call.
gdi::HDC begin_frame(int32_t type, MenuElement* element, intptr_t a, const char* title) {
  const auto dc = reinterpret_cast<gdi::HDC>(a);
  auto* edit = menu_record<MenuEdit>(element, MENU_EDIT);
  // The value in `a` is used as a device context only for a draw call; each painter stops on the
  // null returned here.
  if (type != CALLBACK_DRAW || !dc || !edit) return nullptr;
  gdi::SelectObject(dc, fonts[kTitleFont]);
  gdi::SetBkMode(dc, gdi::TRANSPARENT);
  gdi::SetTextColor(dc, kBlack);
  const MenuRect& m = edit->rect;
  // The element's rectangle has a width and height and is used without scaled(). With x 100 and w
  // 300 the title lies between 105 and 395.
  const plat::RECT r{m.x + kFrameInset, m.y + kFrameInset, m.x + m.w - kFrameInset, m.y + m.h - kFrameInset};
  draw_bold(dc, title, r, gdi::DT_CENTER | gdi::DT_SINGLELINE | gdi::DT_NOPREFIX | gdi::DT_TOP);
  return dc;
}

bool three_players() { return gameSession.playersExpected.load() >= 3; }

// The seven class names stand 50 apart in screen order, which is not the bit order of unitClasses:
// the click callbacks give Helden bit 2 and Arbeiter bit 4.
void PrefsDrawAufstellen(int32_t type, MenuElement* element, intptr_t a, int32_t) {
  const gdi::HDC dc = begin_frame(type, element, a, "Aufstellen");
  if (!dc) return;
  static const Label kLabels[] = {
      {"Gold:", 80, 235, 180, 265},     {"Eht:", 80, 285, 180, 315},        {"Reiter", 130, 335, 250, 365},
      {"Fussvolk", 130, 385, 250, 415}, {"Arbeiter", 130, 435, 250, 465},   {"Magier", 130, 485, 250, 515},
      {"Helden", 130, 535, 250, 565},   {"Artillerie", 130, 585, 250, 615}, {"Gro\xDFger\xE4te", 130, 635, 250, 665},
  };
  for (const Label& l : kLabels) draw_label(dc, l);
}

void PrefsDrawWetter(int32_t type, MenuElement* element, intptr_t a, int32_t) {
  const gdi::HDC dc = begin_frame(type, element, a, "Wetter/Tageszeit");
  if (dc) draw_label(dc, {"Startzeit", 260, 410, 430, 450}, gdi::DT_RIGHT);
}

void PrefsDrawSpezial(int32_t type, MenuElement* element, intptr_t a, int32_t) {
  const gdi::HDC dc = begin_frame(type, element, a, "Spezial");
  if (!dc) return;
  static const Label kLabels[] = {{"Kriegsnebel", 320, 535, 460, 565},
                                  {"Aufstellgebiet", 320, 585, 460, 615},
                                  {"Spielgesch.", 495, 535, 640, 565},
                                  {"Pause", 495, 585, 640, 615}};
  for (const Label& l : kLabels) draw_label(dc, l);
}

void PrefsDrawReich(int32_t type, MenuElement* element, intptr_t a, int32_t) {
  const gdi::HDC dc = begin_frame(type, element, a, "Reiche und Verb\xFCndete");
  if (!dc) return;
  const char* const names[kSeats] = {"Spieler 1", "Spieler 2", "Spieler 3"};
  const int players = three_players() ? 3 : 2;
  for (int column = 0; column < 2; ++column)
    for (int p = 0; p < players; ++p) {
      // The two groups of names stand one below the other, not side by side. The second starts 180
      // lower, room for three rows even with two players: p 1 in column 1 gives 175 + 60 + 180 =
      // 415.
      const int top = 175 + 60 * p + 180 * column;
      draw_label(dc, {names[p], 680, top, 800, top + 30});
    }
}

void PrefsDrawBundniss(int32_t type, MenuElement* element, intptr_t a, int32_t) {
  const gdi::HDC dc = begin_frame(type, element, a, "B\xFCndnisse");
  if (!dc) return;
  const char* const names[kSeats] = {"Sp. 1", "Sp. 2", "Sp. 3"};
  const int players = three_players() ? 3 : 2;
  for (int p = 0; p < players; ++p) {
    const int group = gameSession.settings.allianceGroup[p];
    // A group number beyond the colour table is drawn in black instead of reading past its end.
    // With two players EnterIPrefs sets groups 0 and 1, so the names are red and green.
    gdi::SetTextColor(dc, group < kSeats ? kGroupColours[group] : kBlack);
    const int left = 680 + 95 * p;
    const plat::RECT r = scaled({names[p], left, 610, left + 65, 640});
    draw_bold(dc, names[p], r, kLine | gdi::DT_CENTER);
  }
}

}  // namespace

// The painters are local to this namespace and are reached through this table alone.
// bind_prefs_callbacks matches the names letter by letter with the menu's callback rows, so a
// changed spelling leaves a painter unbound.
const PrefsCallback prefsPainters[5] = {{"PrefsDrawAufstellen", PrefsDrawAufstellen},
                                        {"PrefsDrawWetter", PrefsDrawWetter},
                                        {"PrefsDrawSpezial", PrefsDrawSpezial},
                                        {"PrefsDrawReich", PrefsDrawReich},
                                        {"PrefsDrawBundniss", PrefsDrawBundniss}};
