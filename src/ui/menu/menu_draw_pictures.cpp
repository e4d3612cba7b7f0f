// The pixel pass of the menu drawing: each element's pictures, frame boxes and sprites, and the
// single-player overlay; the plain button and edit frames.
#include <algorithm>
#include <cstring>

#include "base/screen_mode.h"
#include "base/shared_flags.h"
#include "core/game_clock.h"
#include "display/dxdriver.h"
#include "display/frame_present.h"
#include "gfx3d/texture.h"
#include "gfx3d/water_surface.h"
#include "platform/sys/thread.h"
#include "render/primitives/pixel_format.h"
#include "render/primitives/render_target.h"
#include "ui/menu/hooks.h"
#include "ui/menu/menu_callbacks.h"
#include "ui/menu/menu_draw.h"
#include "ui/menu/menu_help.h"
#include "ui/menu/menu_pictures.h"
#include "ui/menu/menu_runtime.h"
#include "ui/menu/menu_stack.h"
#include "ui/menu/menu_state.h"
#include "ui/menu/menu_table.h"
#include "ui/screen/frame_box.h"

namespace {

// Paints a menu's elements in list order, so later ones cover earlier ones, with one painter for
// each record type. Missing pictures fall back to frame boxes or to a glass rectangle that blends
// with the pixels already in the back buffer. Parts that change with time set RF_MENU_ANIMATED.
// The walk also remembers the marked radios, because the single-player overlay drawn after it
// would hide them. A script that ends and enters another menu breaks off the walk, and the false
// result tells the caller to start over.
constexpr int32_t kSliderKnob = 181, kSliderLeft = 182, kSliderRight = 183;
constexpr int32_t kSinglePlayerPicture = 101;
constexpr int kWaterTextureSlot = 998;
constexpr char kSinglePlayerMenu[] = "EINZEL";

// The radios the overlay of the single-player menu shows again on top.
struct RadioMarks {
  // Both pointers borrow records of the menu being walked and last for one pass.
  const MenuRadio* selected = nullptr;
  const MenuRadio* lit = nullptr;
  bool any = false;
};

// Style bytes are stored unsigned but read as signed: 0xFF becomes -1, and a negative value means
// that no frame style is given.
int32_t signed_style(uint8_t v) { return static_cast<int8_t>(v); }

// The picture a button shows in this frame; steps its animation.
int32_t button_picture(MenuButton* b, int s) {
  const int count = std::clamp<int>(b->pictureCount[s], 0, kStatePictures);
  const bool single = (b->buttonFlags & BUTTON_SINGLEACTION) != 0;
  // Leaves before the animated flag is set, so a button with one picture does not keep the menu
  // redrawing.
  if (count <= 1 && !single) return b->pictures[s][0];
  plat::flags_set(runFlags, RF_MENU_ANIMATED);
  // The length of state 1's animation bounds the frame counter in both directions, whatever state
  // the button is in.
  const int lit = std::clamp<int>(b->pictureCount[1], 1, kStatePictures);
  b->frame = static_cast<int8_t>(std::clamp<int>(b->frame, 0, lit - 1));
  // Runs forward and stays on the last picture: with four pictures and the counter at 0,
  // successive frames show 1, 2, 3, 3.
  if (single && s == 1) {
    if (b->frame < lit - 1) ++b->frame;
    return b->pictures[1][b->frame];
  }
  // Runs the same pictures backwards once the button leaves state 1: from 3 it shows 3, 2, 1 and
  // then the normal picture.
  if (single && s == 0) {
    if (b->frame <= 0) return b->pictures[0][0];
    return b->pictures[1][b->frame--];
  }
  // The remaining buttons loop by the game clock, so buttons with equal counts change in step. A
  // count of 0 must not reach the modulo.
  return count > 0 ? b->pictures[s][gameClock.GetStepCount() % count] : b->pictures[s][0];
}

void draw_button(MenuButton* b) {
  // A nonzero low byte of value hides the button; button_text makes the same test, so the label
  // disappears with it.
  if (b->value & 0xFF) return;
  const int s = std::clamp(b->state, 0, kButtonStates - 1);
  const int32_t picture = button_picture(b, s);
  // -2 draws nothing at all, while 0 and -1 go to draw_plain_button, which tells them apart again:
  // -1 gives a frame box, 0 the glass rectangle.
  if (picture == -2) return;
  if (picture == 0 || picture == -1) {
    draw_plain_button(b);
    return;
  }
  draw_menu_picture(menu_picture(picture), b->stateX[s], b->stateY[s]);
}

void draw_radio(const MenuRadio* r, RadioMarks& marks) {
  marks.any = true;
  // The low 16 bits hold the state. States 1 and 2 share the pressed picture but are remembered
  // separately; if several radios have the same state, the last one in the menu is kept.
  const int32_t state = r->group & 0xFFFF;
  const bool pressed = state == 1 || state == 2;
  if (state == 1) marks.selected = r;
  if (state == 2) marks.lit = r;
  const int32_t picture = pressed ? r->picturePressed : r->pictureNormal;
  if (picture == 0) return;
  const int i = pressed ? 1 : 0;
  draw_menu_picture(menu_picture(picture), r->stateX[i], r->stateY[i], true);
}

void draw_help_box(const MenuText* t) {
  const char* text = t->text.get<const char>();
  // Matches text_element's case of help text placed by slot: x = -1 takes the position from the
  // help button's slot. The frame is painted here because the text is written over it in the later
  // pass.
  if (!text || std::strcmp(text, "FROM_HELP") != 0 || t->rect.x != -1 || !helpText) return;
  const HelpSlot* slot = help_slot(helpButtonNumber);
  if (slot) draw_frame_box(slot->boxLeft, kHelpBoxTop, slot->boxRight, kHelpBoxBottom, 3, 3);
}

void draw_slider(const MenuSlider* s) {
  const MenuRect& r = s->rect;
  const int32_t middle = r.y + r.h / 2;
  if (const RleSprite* left = menu_entry(kSliderLeft))
    draw_menu_picture(left, r.x - sprite_width(*left), middle - sprite_height(*left) / 2);
  if (const RleSprite* right = menu_entry(kSliderRight))
    draw_menu_picture(right, r.x + r.w, middle - sprite_height(*right) / 2);
  const int64_t range = static_cast<int64_t>(s->maximum) - s->minimum;
  // An empty range would divide by zero, so only the end pictures are shown.
  if (range <= 0) return;
  // Scales the value to the track: 25 in 0 to 100 on a track at x = 200, 120 wide, gives 230. The
  // 64-bit product cannot overflow.
  const int64_t knob = r.x + (static_cast<int64_t>(s->value) - s->minimum) * r.w / range;
  draw_menu_picture(menu_entry(kSliderKnob), static_cast<int32_t>(knob), middle - 2, true);
}

void draw_book(MenuBook* b) {
  // A closed book is opened instead of drawn, so bookDraw is first called in a later frame.
  if (menuHooks.bookIsOpen()) {
    menuHooks.bookDraw(nullptr);
    return;
  }
  const char* last = menuHooks.bookFileName();
  if (last && last[0]) {
    // Takes over the last file name the hook reports, cut to fit with its terminator, so that the
    // book reopens there.
    const size_t n = std::min(std::strlen(last), sizeof b->file - 1);
    std::memcpy(b->file, last, n);
    b->file[n] = '\0';
  }
  menuHooks.bookOpen(b->file);
}

void draw_edit(MenuEdit* e) {
  const MenuRect& r = e->rect;
  if (e->gfxPicture) draw_menu_picture(menu_entry_any(e->gfxPicture), e->gfxX, e->gfxY);
  // A style from 0 up gets a frame box. Below 0 the plain frame is drawn unless the owner draws
  // the field, and the callback follows in all cases so it can paint on top.
  if (signed_style(e->styleA) >= 0)
    draw_frame_box(r.x, r.y, r.x + r.w, r.y + r.h, signed_style(e->styleA), signed_style(e->styleB));
  else if (!(e->editMode & EDIT_OWNERDRAW))
    draw_plain_edit(e);
  call_element_callback(e->callback, CALLBACK_DRAW, &e->head, 0, r.x | r.y << 16);
}

void draw_water() {
  plat::d3d::Device* device = dxDispDev ? dxDispDev->getD3DDevice() : nullptr;
  if (device) {
    // Closes the pass only if it was opened here, so a pass already running is left alone.
    const bool opened = !plat::flags_test(runFlags, RF_3D_PASS) && begin_3d_pass();
    waterSurface.Draw(device, textureSlots[kWaterTextureSlot].GetTexture());
    if (opened) end_3d_pass();
  }
  plat::flags_set(runFlags, RF_MENU_ANIMATED);
}

// False when the script ended and its follow-up menu was entered.
bool draw_script(const MenuScript* s) {
  if (!step_anim_script()) return true;
  const char* next = s->onEndMenu.get<const char>();
  if (!next || !next[0]) return true;
  // Takes the finished menu off the stack first, so that it does not remain below its follow-up.
  --menuStackTop;
  enter_menu(-1, next);
  return false;
}

void draw_single_player_overlay(const Menu* menu, const RadioMarks& marks) {
  const char* name = menu->name.get<const char>();
  if (!marks.any || !name || std::strcmp(name, kSinglePlayerMenu) != 0) return;
  // Sets the target up for the full screen width, so the overlay does not depend on a clip left by
  // an element.
  set_render_target(renderTarget.renderPixels, renderTarget.pitch, screenWidth, renderTarget.height);
  // The two positions match by the factor 1024 / 800 = 1.28: 208 and 31 become 266 and 40 after
  // rounding. Every width other than 1024 uses the smaller pair.
  if (screenWidth == 1024)
    draw_menu_picture(menu_entry(kSinglePlayerPicture), 266, 40);
  else
    draw_menu_picture(menu_entry(kSinglePlayerPicture), 208, 31);
  for (const MenuRadio* r : {marks.selected, marks.lit})
    if (r && r->picturePressed) draw_menu_picture(menu_picture(r->picturePressed), r->stateX[1], r->stateY[1], true);
}

// The glass rectangle over rows top .. bottom - 1: lines by state, then every pixel at three
// quarters of its colour plus the tint.
void glass_rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t w, int state);

}  // namespace

bool draw_menu_pictures(const Menu* menu) {
  RadioMarks marks;
  MenuWalk walk(menu);
  for (MenuElement* e = walk.next(); e; e = walk.next()) {
    if (auto* b = menu_record<MenuButton>(e, MENU_BUTTON)) draw_button(b);
    if (auto* r = menu_record<MenuRadio>(e, MENU_RADIO)) draw_radio(r, marks);
    if (auto* l = menu_record<MenuListBox>(e, MENU_LISTBOX)) draw_list_box(l);
    if (auto* c = menu_record<MenuCut>(e, MENU_CUT)) draw_cut(c);
    if (auto* t = menu_record<MenuText>(e, MENU_TEXT)) draw_help_box(t);
    if (auto* s = menu_record<MenuSlider>(e, MENU_SLIDER)) draw_slider(s);
    if (auto* b = menu_record<MenuBook>(e, MENU_BOOK)) draw_book(b);
    if (auto* ed = menu_record<MenuEdit>(e, MENU_EDIT)) draw_edit(ed);
    if (auto* f = menu_record<MenuFunctionArea>(e, MENU_FUNCTION_AREA); f && (f->events & FUNK_ON_DRAW))
      run_element_actions(f->actions, f->actionBytes);
    if (menu_record<MenuMesh>(e, MENU_MESH)) draw_water();
    // Leaves at once, because the remaining elements and the overlay belong to a menu that is no
    // longer current.
    if (auto* s = menu_record<MenuScript>(e, MENU_SCRIPT); s && !draw_script(s)) return false;
    if (auto* g = menu_record<MenuGlass>(e, MENU_GLASS)) draw_frame_box(g->left, g->top, g->right, g->bottom, 4, -1);
  }
  draw_single_player_overlay(menu, marks);
  return true;
}

void draw_plain_button(const MenuButton* b) {
  // right is the last column inside the button, while bottom is the first row below it;
  // glass_rectangle relies on this difference.
  const int32_t left = b->rect.x, top = b->rect.y, right = b->rect.x + b->rect.w - 1, bottom = b->rect.y + b->rect.h;
  const int state = std::clamp(b->state, 0, 2);
  if (b->pictures[state][0] == -1) {
    // Each state has its own frame style, counted up from the base: styleA = 4 in state 1 draws
    // style 5. A styleB of 3 stays 3 in all states.
    const int32_t a = signed_style(b->styleA), c = signed_style(b->styleB);
    if (a < 0)
      draw_frame_box(left, top, right, bottom, state, state);
    else
      draw_frame_box(left, top, right, bottom, a + state, c == 3 ? 3 : c + state);
    return;
  }
  glass_rectangle(left, top, right, bottom, b->rect.w, state);
}

void draw_plain_edit(const MenuEdit* e) {
  if (e->editMode & EDIT_NORAHMEN) return;
  glass_rectangle(e->rect.x, e->rect.y, e->rect.x + e->rect.w - 1, e->rect.y + e->rect.h, e->rect.w,
                  e->focused ? 1 : 0);
}

namespace {

void put(int32_t x, int32_t y, uint16_t colour) {
  // Tested for each pixel because the border lines lie one pixel outside the element and may leave
  // the clip.
  if (in_render_clip(x, y)) *render_pixel(x, y) = colour;
}
void hline(int32_t x0, int32_t x1, int32_t y, uint16_t colour) {
  for (int32_t x = x0; x <= x1; ++x) put(x, y, colour);
}
void vline(int32_t x, int32_t y0, int32_t y1, uint16_t colour) {
  for (int32_t y = y0; y <= y1; ++y) put(x, y, colour);
}

void glass_rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t w, int state) {
  if (!renderTarget.renderPixels) return;
  const uint16_t white = pixelFormat565 ? 0xFFFF : 0x7FFF;
  const uint16_t yellow = pixelFormat565 ? 0xFFE0 : 0x7FE0;
  const uint16_t half = static_cast<uint16_t>(channelMasks[CM_HALF]);
  const uint16_t quarter = static_cast<uint16_t>(channelMasks[CM_QUARTER]);
  // A quarter of white, so three quarters of any colour plus the tint still fits its channel: a
  // 5-bit 31 becomes 15 + 7 + 7 = 29.
  uint16_t tint = static_cast<uint16_t>((white & quarter) >> 2);
  // State 0 has dark lines above and to the left, state 1 half-bright yellow on all four sides.
  // Other states have dark lines below and to the right and no tint, which makes the area darker.
  if (state == 0) {
    hline(left - 1, right, top - 1, 0);
    vline(left - 1, top - 1, bottom - 1, 0);
  } else if (state == 1) {
    const uint16_t lit = static_cast<uint16_t>((yellow & half) >> 1);
    hline(left - 1, right + 1, top - 1, lit);
    hline(left - 1, right + 1, bottom, lit);
    vline(left - 1, top - 1, bottom, lit);
    vline(right + 1, top - 1, bottom, lit);
  } else {
    vline(right + 1, top, bottom, 0);
    hline(left, right + 1, bottom, 0);
    tint = 0;
  }
  // Reads back what is already in the buffer, so filling the same area twice in a frame would
  // blend it twice. The masks drop the low bits that the shifts would push into the neighbouring
  // channel.
  for (int32_t y = top; y < bottom; ++y) {
    for (int32_t x = left; x < left + w; ++x) {
      if (!in_render_clip(x, y)) continue;
      uint16_t* p = render_pixel(x, y);
      *p = static_cast<uint16_t>(((*p & half) >> 1) + ((*p & quarter) >> 2) + tint);
    }
  }
}

}  // namespace
