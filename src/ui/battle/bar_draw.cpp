// The command bar's frame: the drag selection, the buttons' pointer states and clicks, the popup
// with its text rows and card, and the bottom panel, recomposed only after a change.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/screen_mode.h"
#include "base/shared_flags.h"
#include "base/world_lock.h"
#include "battle/troops/hooks.h"
#include "battle/troops/troop_tables.h"
#include "core/sound_system.h"
#include "data/ghlib.h"
#include "data/lib_sprite.h"
#include "display/cdisplay.h"
#include "display/display_fonts.h"
#include "gfx3d/model_list.h"
#include "platform/gdi/gdi.h"
#include "render/blit/sprite_draw_table.h"
#include "render/blit/tinted_sprite_drawer.h"
#include "render/primitives/pixel_format.h"
#include "render/primitives/render_target.h"
#include "ui/battle/command_bar.h"
#include "ui/battle/interface_words.h"
#include "ui/battle/keyed_copy.h"
#include "ui/battle/unit_card.h"
#include "ui/screen/frame_box.h"
#include "view/level_inputs.h"
#include "view/view_inputs.h"

namespace {

namespace gdi = plat::gdi;

// Entries 22 and 23 are played by button_pass: the first when a button starts to be hovered, the
// second when a press ends as a click.
constexpr int kHoverSoundEntry = 22, kClickSoundEntry = 23;
constexpr int kPressed = 4, kHover = 1, kHighlighted = 3, kNormal = 0;
constexpr uint32_t kPointerOverButton = 0x4;  // uiFlags
constexpr int kPopupStyle = 3, kPopupVariant = 3;
// A fade starting at 0 reaches 252 after 63 ticks and is capped at 255 on the 64th.
constexpr int kFadePerTick = 4, kFadeFull = 255;
constexpr int kPanelWidth = 1024, kPanelHeight = 128;
constexpr int kPanelPointerRows = 160;
constexpr int kKeptPanelFrames = 2;
constexpr int kPanelBackground = 10099;
constexpr int kOutlineLevel = 15;
constexpr int kLabelX = 5, kLabelY = 2;
constexpr gdi::COLORREF kWhite = 0xffffff, kBlack = 0;
constexpr int kRegenTicksPerSecond = 5;
constexpr int kRegimentSlots = 800;
constexpr int kFramePortrait = 10757;
constexpr int kFirstPortrait = 8000, kLastPortrait = 8999;
constexpr int kPanelItemSprite = 11988, kPanelItemStep = 12;
constexpr uint8_t kWarMachineGroup = 31, kMountedGroup = 162;
constexpr uint8_t kHeroClass = 'q';

const RleSprite* art_sprite(int entry) { return artLib ? lib_sprite(artLib, entry) : nullptr; }

void draw_sprite(const RleSprite* s, int x, int y) {
  if (s) sprite_drawer(SDT_ROW_DEFAULT, *s)(x, y, s, spriteParam);
}

bool inside(const CommandButton& b, int32_t x, int32_t y) {
  return x >= b.hotLeft && x < b.hotRight && y >= b.hotTop && y < b.hotBottom;
}

// Only a real change of state clears the flag. Clear means that draw_panel must recompose, so a
// button that keeps its state causes no work.
void set_state(CommandButton& b, int state) {
  if (b.state == state) return;
  b.state = state;
  uiFlags &= ~UF_COMMAND_BAR_DRAW;
}

void play_bar_sound(int entry) { play_interface_sound(nullptr, entry, 100, 64, -1, 1); }

// A used regiment slot, or null.
const Troop* panel_troop(int32_t troop) { return troop >= 0 && troop < kRegimentSlots ? troop_at(troop) : nullptr; }

std::string troop_text(const char (&field)[80]) { return std::string(field, strnlen(field, sizeof field)); }

// The popup row's text: the regeneration time or the chat line for action 0, else its own label or
// the cached label of its action. Empty when it has none.
std::string row_text(CCommandBar& bar, const CommandButton& b) {
  char line[kChatLineSize + 32];
  if (b.action == 0) {
    const Troop* t = troop_at(activeTroop.load());
    const Figure* leader = t && t->figureCount ? member_figure(*t, 0) : nullptr;
    if (leader) {
      const int c = leader->actionTimer;
      // The timer counts fifths of a second, and each left-over fifth adds 20 to the part after
      // the point: 13 gives 2 and 3 * 20, shown as 2.60, while 10 gives 2.0.
      std::snprintf(line, sizeof line, "Regenerationszeit %d.%d", c / kRegenTicksPerSecond,
                    (c % kRegenTicksPerSecond) * 20);
      // An expired timer calls BuildButtons in the middle of drawing a row; the line already
      // formatted is still returned for this frame.
      if (c == 0) bar.BuildButtons(activeTroop.load(), -1);
      return line;
    }
    if (activeTroop.load() < 0 && troopsHooks.multiplayerOn())
      return std::string(chatLine, strnlen(chatLine, sizeof chatLine));
  }
  // For a text row the untyped picture pointer holds a C string, whereas draw_icon reads the same
  // field as a sprite; kind decides which cast is valid.
  if (b.picture) return static_cast<const char*>(b.picture);
  const char* cached = bar.GetText(b.action);
  return cached ? cached : "";
}

// Composes text row i in the picture surface and copies it into the frame.
void draw_text_row(CCommandBar& bar, int i) {
  plat::dd::Surface* picture = panelSurface;
  // A copy, not a reference: row_text can call BuildButtons before the blit at the end, and
  // position, size and state must stay those of the row that was begun.
  const CommandButton b = bar.buttons[i];
  const int32_t w = b.hotRight - b.x, h = b.hotBottom - b.y;
  // The fill below covers rows 0 to h inclusive, h + 1 in all, so the surface must be strictly
  // taller than h: a row 20 high needs 21.
  if (!picture || w <= 0 || h <= 0 || w > picture->width() || h >= picture->height()) return;
  const uint16_t key = static_cast<uint16_t>(channelMasks[CM_GREEN]);
  for (int32_t r = 0; r <= h; ++r) {
    auto* row = reinterpret_cast<uint16_t*>(picture->pixels() + static_cast<intptr_t>(r) * picture->pitch());
    std::fill(row, row + picture->width(), key);
  }
  // The card gets the surface itself. A device context is taken only for the other rows, and if
  // that fails the row is copied with nothing but the key colour.
  if (b.action == kCardAction) {
    draw_unit_card(activeTroop.load(), activeFigure.load(), picture, w, h);
  } else if (gdi::HDC dc = gdi::get_surface_dc(picture)) {
    const std::string text = row_text(bar, b);
    gdi::SelectObject(dc, fonts[0]);
    gdi::SetBkMode(dc, gdi::TRANSPARENT);
    gdi::SetTextSmoothing(dc, 0);  // over the key colour: a blended edge would stay green
    gdi::SetTextColor(dc, b.state == kHover || b.state == kPressed ? kWhite : kBlack);
    gdi::TextOut(dc, kLabelX, kLabelY, text.c_str(), static_cast<int>(text.size()));
    // A separator is drawn only if another text row follows in the list, so the last row has none.
    // LineTo leaves out its end point, which puts the line on pixels 0 to w - 1.
    if (i + 1 < bar.buttonCount.load() && bar.buttons[i + 1].kind == kTextRow) {
      gdi::SetDCPenColor(dc, kBlack);
      gdi::MoveToEx(dc, 0, h - 1, nullptr);
      gdi::LineTo(dc, w, h - 1);
    }
    gdi::release_dc(dc);
  }
  blit_keyed_sprite16(b.x, b.y, w, h, picture->pixels(), picture->pitch(), kFadeFull);
}

void draw_popup_frame(const CCommandBar& bar) {
  const int count = bar.buttonCount.load();
  const CommandButton* first = nullptr;
  int32_t right = 0, bottom = 0;
  for (int i = 0; i < count; ++i) {
    const CommandButton& b = bar.buttons[i];
    if (b.kind != kTextRow) continue;
    // The first text row in the list supplies the left and top edges, so it must be the upper left
    // one; right and bottom are the maxima over all text rows.
    if (!first) first = &b;
    right = std::max(right, b.hotRight);
    bottom = std::max(bottom, b.hotBottom);
  }
  if (!first) return;
  // The shift turns the fade into 16 levels, passed as thousands: 0 gives 1003, 100 gives 6 * 1000
  // + 1003 = 7003 and 255 gives 16003.
  draw_frame_box(first->x, first->y, right, bottom, kPopupStyle, (bar.popupFade >> 4) * 1000 + 1000 + kPopupVariant);
}

// One pass over the buttons: pointer states, clicks, text rows. False when a click changed the
// list and the pass must start again.
bool button_pass(CCommandBar& bar, bool& over) {
  const int32_t x = mouseX.load(), y = mouseY.load();
  const bool held = leftButton.load() != 0;
  for (int i = 0; i < bar.buttonCount.load(); ++i) {
    CommandButton& b = bar.buttons[i];
    if (!inside(b, x, y)) {
      // A pressed button keeps its state while the pointer is elsewhere; the click is decided once
      // the pointer is inside with the mouse button up.
      if (b.state != kPressed)
        set_state(b, selectedTroop.load() >= 0 && activeTroop.load() < 0 ? kHighlighted : kNormal);
    } else {
      over = true;
      if (b.state == kPressed && !held) {
        play_bar_sound(kClickSoundEntry);
        // Reset before Click, which may change the list behind b. With the state back to normal, a
        // repeated pass does not take the same press for a second click.
        set_state(b, kNormal);
        if (bar.Click(i, 2) == 1) return false;
        // Click can shorten the list without asking for a new pass, and i would then lie beyond
        // its end.
        if (i >= bar.buttonCount.load()) break;
      } else if (b.state != kPressed && held) {
        set_state(b, kPressed);
      } else if (b.state != kPressed && b.state != kHover) {
        set_state(b, kHover);
        play_bar_sound(kHoverSoundEntry);
      }
    }
    if (bar.buttons[i].kind == kTextRow) draw_text_row(bar, i);
  }
  return true;
}

// Copies the kept panel into the frame's bottom rows.
void copy_panel(const RenderTarget& frame) {
  plat::dd::Surface* panel = commandBarSurface;
  if (!panel || !frame.renderPixels) return;
  const int32_t top = screenHeight - kPanelHeight;
  const int32_t width = std::min({kPanelWidth, panel->width(), frame.clipRight});
  for (int32_t r = 0; r < kPanelHeight && r < panel->height(); ++r) {
    if (top + r < 0 || top + r >= frame.clipBottom) continue;
    std::memcpy(frame.renderPixels + static_cast<intptr_t>(top + r) * frame.pitch,
                panel->pixels() + static_cast<intptr_t>(r) * panel->pitch(), 2 * static_cast<size_t>(width));
  }
}

void draw_icon(const CommandButton& b) {
  const auto* picture = static_cast<const RleSprite*>(b.picture);
  const auto* hot = static_cast<const RleSprite*>(b.pictureHot);
  if (b.state == kHover || b.state == kPressed) {
    // A hot picture replaces the plain one. Without it, four copies shifted by one pixel and
    // tinted red lie under the plain picture and leave an outline. An icon that has only a hot
    // picture stays blank until it is hovered or pressed.
    if (hot) {
      draw_sprite(hot, b.x, b.y);
      return;
    }
    if (picture) {
      const uint32_t tint = (channelMasks[CM_RED] & 0xffffu) | (kOutlineLevel << 16);
      for (auto [dx, dy] : {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}}) {
        draw_sprite_tinted(b.x + dx, b.y + dy, picture, tint);
      }
    }
  }
  draw_sprite(picture, b.x, b.y);
}

void compose_panel(CCommandBar& bar) {
  if (const RleSprite* back = art_sprite(kPanelBackground)) {
    draw_sprite(back, sprite_hot_x(*back), kPanelHeight + sprite_hot_y(*back) - sprite_height(*back));
  }
  for (int i = 0; i < bar.buttonCount.load(); ++i) {
    if (bar.buttons[i].kind == kIconButton) draw_icon(bar.buttons[i]);
  }
}

void draw_panel(CCommandBar& bar) {
  plat::dd::Surface* panel = commandBarSurface;
  if (!panel) return;
  // The flag reads as "up to date": set_state and AddButton clear it, and the end of this function
  // sets it again.
  const bool changed = !(uiFlags.load() & UF_COMMAND_BAR_DRAW);
  const bool pointerNear = mouseY.load() > screenHeight - kPanelPointerRows;
  // After the last change or nearby pointer the panel is redrawn for two more frames, barRedraws
  // going 0, 1, 2; from then on neither panel nor frame is touched here.
  if (!changed && !pointerNear && bar.barRedraws >= kKeptPanelFrames) return;
  // Saved because set_render_target points the global target at the panel; the same copy tells
  // copy_panel where the frame lies.
  const RenderTarget frame = renderTarget;
  set_render_target(panel->pixels(), panel->pitch(), std::min(kPanelWidth, panel->width()),
                    std::min(kPanelHeight, panel->height()));
  if (changed) compose_panel(bar);
  bar.DrawPanelPortraits(2);
  renderTarget = frame;
  bar.DrawPanelTexts();
  copy_panel(frame);
  if (changed) {
    uiFlags |= UF_COMMAND_BAR_DRAW;
    bar.barRedraws = 0;
  } else if (pointerNear) {
    bar.barRedraws = 0;
  } else {
    ++bar.barRedraws;
  }
}

// The panel's portrait: from the troop's portrait entry on, the first that exists and is not both
// wider than 58 and lower than 63 pixels, wrapping from 8999 to 8000 once round.
const RleSprite* panel_portrait(const Troop& t) {
  const int span = kLastPortrait - kFirstPortrait + 1;
  const int start = t.unitValue229.get() % span;
  for (int k = 0; k < span; ++k) {
    const RleSprite* s = art_sprite(kFirstPortrait + (start + k) % span);
    if (s && !(sprite_width(*s) > 58 && sprite_height(*s) < 63)) return s;
  }
  return nullptr;
}

// The target troop when it is set and differs from the selected and active troops.
const Troop* other_target(int32_t* index) {
  const int32_t v = targetTroop.load();
  if (v == selectedTroop.load() || v == activeTroop.load()) return nullptr;
  *index = v;
  return panel_troop(v);
}

}  // namespace

void CCommandBar::RecordLastPick() {
  const int32_t troop = selectedTroop.load();
  const Troop* t = panel_troop(troop);
  // The shown slot remembers the last troop recorded, so keeping the selection does not repeat the
  // work in each frame.
  if (!t || troop == g.lastPicked[kShownTroopSlot]) return;
  const auto pick = [&](int kind) { g.lastPicked[kind] = static_cast<int16_t>(troop); };
  pick(kShownTroopSlot);
  // A troop of full strength 1 is sorted by magic first, so a magic one of class 'q' goes to 1 and
  // not to 3; unitKind 34 is entered under 0 as well. Larger troops go to 4 or 5, and to 6 besides
  // when groupClass is 162.
  if (t->fullStrength == 1) {
    if (t->magic) {
      pick(1);
      if (t->unitKind == 34) pick(0);
    } else {
      pick(t->subClass == kWarMachineGroup ? 2 : t->troopClass == kHeroClass ? 3 : 0);
    }
  } else {
    pick(t->rangedKind ? 5 : 4);
    if (t->groupClass == kMountedGroup) pick(6);
  }
}

void CCommandBar::DrawPanelTexts() {
  plat::dd::Surface* panel = commandBarSurface;
  if (!panel || (selectedTroop.load() < 0 && activeTroop.load() < 0 && targetTroop.load() < 0)) return;
  gdi::HDC dc = gdi::get_surface_dc(panel);
  if (!dc) return;
  gdi::SelectObject(dc, fonts[0]);
  gdi::SetTextColor(dc, kWhite);
  gdi::SetBkMode(dc, gdi::TRANSPARENT);
  const auto write = [&](const Troop& t, int titleY, int hpY) {
    const std::string title = troop_text(t.text);
    gdi::TextOut(dc, 8, titleY, title.c_str(), static_cast<int>(title.size()));
    const Figure* leader = member_figure(t, 0);
    char line[32];
    std::snprintf(line, sizeof line, "%d/%d", leader ? leader->hp.get() : 0, t.hitPoints.get());
    gdi::TextOut(dc, 70, hpY, line, static_cast<int>(std::strlen(line)));
  };
  const Troop* own = panel_troop(activeTroop.load());
  if (!own) own = panel_troop(selectedTroop.load());
  if (own) write(*own, 32, 16);
  int32_t v = -1;
  if (const Troop* target = other_target(&v)) write(*target, 115, 99);
  gdi::release_dc(dc);
}

void CCommandBar::DrawPanelPortraits(int which) {
  int32_t v = -1;
  const Troop* t = which == 2 ? other_target(&v) : nullptr;
  if (!t) return;
  draw_sprite(art_sprite(kFramePortrait), 5, 50);
  draw_sprite(panel_portrait(*t), 11, 50);
  for (int s = 0; s < 5; ++s) {
    if (t->items[s] == 0) continue;
    const RleSprite* sp = art_sprite(kPanelItemSprite + kPanelItemStep * t->items[s]);
    if (!sp) continue;
    // Centred on x 80, 105, 130, 155 and 180 for the five slots and on y 80, then moved by the
    // sprite's hot spot.
    draw_sprite(sp, 80 + 25 * s + sprite_hot_x(*sp) - sprite_width(*sp) / 2,
                sprite_hot_y(*sp) + 80 - sprite_height(*sp) / 2);
  }
}

void CCommandBar::Draw() {
  WorldLockGuard lock(worldLock);
  // Dragging needs an empty button list and no active troop. RecordLastPick comes second so that
  // it reads the selection as DragSelect leaves it.
  if (activeTroop.load() < 0 && leftButtonHeld.load() && buttonCount.load() == 0 && gameMode.load() == GM_BATTLE) {
    DragSelect();
    RecordLastPick();
  }
  bool over = false;
  do {
    // Drawn first in each pass because the rows lie on it, and again after a click that changed
    // the list, as its size follows the rows.
    draw_popup_frame(*this);
    over = false;
  } while (!button_pass(*this, over));
  if (over) {
    uiFlags |= kPointerOverButton;
  } else {
    uiFlags &= ~kPointerOverButton;
  }
  popupFade = std::min(kFadeFull, popupFade + kFadePerTick * troopsHooks.passTicks());
  if (runFlags.load() & RF_COMMAND_BAR_BAND) draw_panel(*this);
}
