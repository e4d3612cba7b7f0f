// One mouse event of the menus: the book links, then every element of the current menu in script
// order, then a redraw when anything changed.
#include <algorithm>
#include <cstdlib>

#include "base/shared_flags.h"
#include "campaign/campaign.h"
#include "display/screenshot.h"
#include "gfx3d/anim_item.h"
#include "ui/menu/hooks.h"
#include "ui/menu/menu_callbacks.h"
#include "ui/menu/menu_draw.h"
#include "ui/menu/menu_input.h"
#include "ui/menu/menu_runtime.h"
#include "ui/menu/menu_stack.h"
#include "ui/menu/menu_state.h"
#include "ui/menu/menu_table.h"
#include "ui/menu/menu_variables.h"
#include "ui/screen/wrapped_text.h"
#include "view/cursor.h"
#include "view/level_inputs.h"

namespace {

constexpr int32_t kDragRowStep = 33;
constexpr int32_t kKnobZone = 15;

enum : int { CLICK_UP = 0, CLICK_DOWN = 1, CLICK_RELEASED = 2 };

// Lives for one menu_tick call. The handlers only ever raise changed, so no later element can
// withdraw a redraw that an earlier one asked for.
struct Tick {
  int32_t x, y;
  int button;
  bool changed = false;
  bool menuLeft = false;  // an action entered another menu: the walk ends
  int32_t buttonNumber = 0;
  const MenuFunctionArea* area = nullptr;  // the first function area under the pointer
};

// True when the button is up now but was down when prevLeftButtonDown was last recorded.
bool released() { return leftButton.load() == 0 && prevLeftButtonDown == 1; }

// Book links: a released click on a link follows it; a released click elsewhere goes back to the
// page a link was followed from. True when the tick ends here.
bool follow_book_links(Tick& t) {
  if (!menuHooks.bookIsOpen() || !released()) return false;
  if (bookLinkCount > 0) {
    for (int i = 0; i < bookLinkCount && i < kBookLinkSlots; ++i) {
      const BookLink& link = bookLinks[i];
      if (t.x <= link.area[0] || t.x >= link.area[2] || t.y <= link.area[1] || t.y >= link.area[3]) continue;
      // File and page are noted while the book still shows them, before bookOpen switches to the
      // link's file.
      set_book_return(menuHooks.bookFileName(), menuHooks.bookPage());
      menuHooks.bookOpen(link.file);
      menuHooks.bookBuildNamedPage(link.page);
      bookReturnPending = 1;
      t.changed = true;
    }
    // Following a link does not end the tick: the elements still get the event, and t.changed asks
    // for the redraw.
    if (t.changed) return false;
  }
  if (!bookReturnPending) return false;
  menuHooks.bookOpen(bookReturnFile);
  menuHooks.bookBuildPage(bookReturnPage);
  // Returning true skips the end of menu_tick, so the button is recorded here; otherwise the same
  // release would be seen again at the next event.
  prevLeftButtonDown = leftButton.load();
  bookReturnPending = 0;
  draw_menu(menu_top());
  return true;
}

void click_button(Tick& t, MenuButton* b) {
  play_button_sound(b, 2);
  if (call_element_callback(b->callback, CALLBACK_CLICK, &b->head, 0, 0)) t.changed = true;
  if (b->actions.value() && b->actionBytes > 0) {
    // Comparing the top index before and after the actions tells whether they moved to another
    // menu; coming back to the same index counts as staying.
    const int before = menu_top();
    run_element_actions(b->actions, b->actionBytes);
    // Actions that pop the last entry leave -1; raising it to 0 makes the bottom entry current
    // again.
    if (menuStackTop < 0) menuStackTop = 0;
    const bool stayed = menu_top() == before;
    // The button is lit again only if its menu is still on top and no animation runs, since
    // menu_tick skips the elements during one and could not unlight it.
    b->state = animItemCount == 0 && stayed ? 1 : 0;
    t.changed = true;
    t.menuLeft = !stayed;
  } else {
    b->state = animItemCount == 0 ? 1 : 0;
  }
}

void tick_button(Tick& t, MenuButton* b) {
  ++t.buttonNumber;
  // A nonzero low byte of value switches the button off: its state stays frozen and it gives no
  // sound or help. It is still counted, so the numbers of later buttons do not shift.
  if (b->value & 0xFF) return;
  const bool active = (b->actions.value() && b->actionBytes > 0) || b->callback != 0;
  if (in_rect(b->rect, t.x, t.y)) {
    // A click needs state 2, set by an earlier event with the button down inside the rectangle.
    // Leaving the rectangle resets the state to 0, so a release outside does nothing.
    if (b->state == 2 && t.button == CLICK_RELEASED) {
      click_button(t, b);
    } else if (t.button == CLICK_UP && b->state != 1) {
      b->state = 1;
      play_button_sound(b, 1);
      t.changed |= active;
    } else if (t.button == CLICK_DOWN && b->state != 2) {
      b->state = 2;
      t.changed |= active;
    }
  } else if (b->state != 0) {
    b->state = 0;
    play_button_sound(b, 0);
    t.changed |= b->actions.value() && b->actionBytes > 0;
  }
  // menu_tick clears helpText at each event, so the help lasts only while a button stays lit; with
  // several lit, the last in script order wins.
  const int32_t lit = b->pictures[1][0];
  if (b->state == 1 && lit != 0 && lit != -1 && b->text[0] && b->actions.value() && b->actionBytes > 0) {
    helpText = b->text;
    helpButtonNumber = t.buttonNumber;
  }
}

void tick_radio(Tick& t, MenuRadio* r) {
  // The low 16 bits hold the state and the bits above them the group: group 3 selected is 0x30001.
  const int32_t state = r->group & 0xFFFF;
  auto set_state = [r](int32_t s) { r->group = (r->group & ~0xFFFF) | s; };
  if (in_rect(r->rect, t.x, t.y)) {
    if (state != 0 && t.button == CLICK_RELEASED) {
      const int before = menu_top();
      run_element_actions(r->actions, r->actionBytes);
      t.menuLeft = menu_top() != before;
      // The clearing reaches this radio too, so its own state must be set afterwards.
      clear_radio_group(r->group >> 16);
      set_state(1);
      t.changed = true;
    } else if (state != 0 && t.button == CLICK_DOWN) {
      set_state(2);
      t.changed = true;
    } else if (state == 0 && t.button == CLICK_UP) {
      set_state(2);
      t.changed = true;
    }
  } else if (state == 2) {
    set_state(0);
    t.changed = true;
  }
}

void tick_list(Tick& t, MenuListBox* l) {
  const MenuRect& r = l->rect;
  const bool inRows = t.x >= r.x + 2 && t.x < r.x + r.w - 4 && t.y >= r.y + 2;
  if (rightButton.load() && inRows && t.y < r.y + r.h - 4) {
    // Each 33 pixels move one row and the rest is carried over: a rest of 20 and a delta of 50
    // make 70, so topRow drops by 2 and 4 pixels stay.
    listDragRest += mouseDeltaY.load();
    l->topRow -= listDragRest / kDragRowStep;
    listDragRest %= kDragRowStep;
    menuCursorGraphic.store(CURSOR_DRAG);
    clamp_list_top(l);
    t.changed = true;
  }
  // From here on the list reacts to the button being down, not to its release, so further events
  // while it is held act again and the bar follows the pointer.
  if (t.button != CLICK_DOWN) return;
  if (inRows && t.y < r.y + r.h - 2 && l->rowHeight > 0) {
    // With r.y = 100, rows of 20 and topRow 5, a click at y = 145 gives 45 / 20 + 5 = row 7. The
    // callback gets the row before it is compared with itemCount.
    const int32_t row = (t.y - r.y) / l->rowHeight + l->topRow;
    if (call_element_callback(l->callback, CALLBACK_CLICK, &l->head, row, 0)) t.changed = true;
    if (row != l->selectedRow && row < l->itemCount) {
      l->selectedRow = row;
      t.changed = true;
    }
  }
  if (in_rect(l->down, t.x, t.y) && list_select_next(l)) t.changed = true;
  if (in_rect(l->up, t.x, t.y) && list_select_previous(l)) t.changed = true;
  const int32_t barHeight = l->down.y - l->up.y;
  if (l->itemCount > l->visibleRows && barHeight > 0 && t.x >= l->up.x - 15 && t.x < l->up.x + l->up.w &&
      t.y >= l->up.y && t.y < l->down.y) {
    // With 30 items, 10 visible and a 210 pixel bar there are 21 top rows of 10 pixels each: 105
    // pixels down gives 105 * 21 / 210 = 10.
    l->topRow =
        static_cast<int32_t>(static_cast<int64_t>(t.y - l->up.y) * (l->itemCount - l->visibleRows + 1) / barHeight);
    clamp_list_top(l);
    t.changed = true;
  }
}

void tick_cut(Tick& t, MenuCut* c) {
  if (!in_rect(c->rect, t.x, t.y)) return;
  if (!rightButton.load()) {
    menuCursorGraphic.store(CURSOR_NORMAL);
    return;
  }
  int32_t w = c->pictureHead[0], h = c->pictureHead[1];
  // The campaign map's size limits the scrolling when there is one; on null both values are read
  // again from the element, whatever the call left in them.
  if (campaign.GetMapPicture(&w, &h) == nullptr) {
    w = c->pictureHead[0];
    h = c->pictureHead[1];
  }
  c->scrollX -= mouseDeltaX.load();
  c->scrollY -= mouseDeltaY.load();
  clamp_cut_scroll(c, w, h);
  // The movement is used up here; left in place, it would be applied again at the next event.
  mouseDeltaX.store(0);
  mouseDeltaY.store(0);
  menuCursorGraphic.store(CURSOR_DRAG);
  t.changed = true;
}

void tick_edit(Tick& t, MenuEdit* e) {
  // The focused test keeps the actions from repeating while the button is held in a field that
  // took the focus.
  if (!leftButton.load() || e->focused || !in_rect(e->rect, t.x, t.y)) return;
  set_edit_focus(e);
  run_element_actions(e->actions, e->actionBytes);
  t.changed = true;
}

void tick_area(Tick& t, const MenuFunctionArea* f) {
  if (t.area || !in_rect(f->rect, t.x, t.y)) return;
  // The first area under the pointer claims the event even when none of its event bits fits, so it
  // hides overlapping areas later in the script.
  t.area = f;
  const bool runs = (f->events & FUNK_ON_MOVE) || ((f->events & FUNK_ON_LBUTT) && leftButton.load()) ||
                    ((f->events & FUNK_ON_RBUTT) && rightButton.load());
  if (!runs) return;
  const int before = menu_top();
  run_element_actions(f->actions, f->actionBytes);
  t.menuLeft = menu_top() != before;
  t.changed = true;
}

void tick_script(Tick& t, const MenuScript* s) {
  const char* next = s->onEndMenu.get<const char>();
  if (!next || !next[0]) return;
  // Popping first lets the next menu take this one's place instead of lying above it; index -1 is
  // outside the table, so enter_menu goes by name.
  --menuStackTop;
  enter_menu(-1, next);
  draw_menu(menu_top());
  t.changed = true;
  t.menuLeft = true;
}

void tick_slider(Tick& t, MenuSlider* s) {
  const MenuRect& r = s->rect;
  // The zone is slightly wider than the bar so that the maximum, at x = r.x + r.w, can be reached;
  // the clamp below catches the overshoot.
  if (!leftButton.load() || t.x <= r.x - 2 || t.x >= r.x + r.w + 2 || t.y <= r.y || t.y >= r.y + r.h) return;
  const int64_t range = static_cast<int64_t>(s->maximum) - s->minimum;
  if (range <= 0 || r.w <= 0) return;
  const int64_t knob = r.x + (static_cast<int64_t>(s->value) - s->minimum) * r.w / range;
  int64_t value = s->value;
  // Near the knob the value follows the pointer, further off it steps by a tenth of the range. For
  // 0 to 100 on a 200 pixel bar at x = 50, value 30 has its knob at 110: a click at 120 gives 35,
  // one at 200 gives 40.
  if (std::llabs(t.x - knob) <= kKnobZone)
    value = s->minimum + static_cast<int64_t>(t.x - r.x) * range / r.w;
  else
    value += t.x < knob ? -range / 10 : range / 10;
  s->value = static_cast<int32_t>(std::clamp<int64_t>(value, s->minimum, s->maximum));
  // The variable is set before the callback runs, so the callback finds both it and the slider up
  // to date.
  if (const MenuVariable* v = menu_variable_at(s->variable)) v->set(static_cast<uint32_t>(s->value));
  call_element_callback(s->callback, CALLBACK_VALUE, &s->head, 0, 0);
  t.changed = true;
}

void tick_element(Tick& t, MenuElement* e) {
  // menu_record gives null unless type and size fit, so at most one handler runs; types without a
  // handler here ignore the mouse.
  if (auto* b = menu_record<MenuButton>(e, MENU_BUTTON)) tick_button(t, b);
  if (auto* r = menu_record<MenuRadio>(e, MENU_RADIO)) tick_radio(t, r);
  if (auto* l = menu_record<MenuListBox>(e, MENU_LISTBOX)) tick_list(t, l);
  if (auto* c = menu_record<MenuCut>(e, MENU_CUT)) tick_cut(t, c);
  if (auto* ed = menu_record<MenuEdit>(e, MENU_EDIT)) tick_edit(t, ed);
  if (auto* f = menu_record<MenuFunctionArea>(e, MENU_FUNCTION_AREA)) tick_area(t, f);
  if (auto* s = menu_record<MenuScript>(e, MENU_SCRIPT)) tick_script(t, s);
  if (auto* s = menu_record<MenuSlider>(e, MENU_SLIDER)) tick_slider(t, s);
}

}  // namespace

void menu_tick(int x, int y, int button) {
  menuCursorX.store(x);
  menuCursorY.store(y);
  menuCursorGraphic.store(CURSOR_NORMAL);
  helpText = nullptr;
  if (animItemCount != 0) {
    // During an animation the button is forced up and its history cleared, so a press from before
    // it cannot turn into a book click afterwards.
    leftButton.store(0);
    draw_menu(menu_top());
    prevLeftButtonDown = 0;
    return;
  }
  if (campaignTurnPending) {
    // Lowered before the call, so that a turn requested during it is kept for the next event. The
    // current menu is read only later and reflects what the turn did to the stack.
    campaignTurnPending = 0;
    menuHooks.nextCampaignTurn();
  }
  Tick t{x, y, button};
  if (follow_book_links(t)) return;
  const Menu* menu = current_menu();
  if (!menu || menu->elementCount <= 0) return;
  MenuWalk walk(menu);
  // The walk belongs to the menu that was on top at the start; once an action leaves it, its
  // remaining elements must not get the event.
  for (MenuElement* e = walk.next(); e && !t.menuLeft; e = walk.next()) tick_element(t, e);
  if (t.changed) {
    // The top is read again here, so after a change of menu the new one is drawn.
    draw_menu(menu_top());
  } else {
    draw_cursor(3);
    capture_requested_front();
  }
  draw_cut_debug_overlay(current_menu());
  // Written last, because follow_book_links needs the button as the previous event left it.
  prevLeftButtonDown = leftButton.load();
}
