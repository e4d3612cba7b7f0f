// Starting the menus and entering a menu: the stack push and the reset of every element.
#include <strings.h>
#include <cstring>

#include "base/shared_flags.h"
#include "gfx3d/anim_item.h"
#include "platform/sound/sound.h"
#include "platform/window/input.h"
#include "ui/menu/action_compiler.h"
#include "ui/menu/action_records.h"
#include "ui/menu/army_purchase.h"
#include "ui/menu/hooks.h"
#include "ui/menu/menu_callbacks.h"
#include "ui/menu/menu_draw.h"
#include "ui/menu/menu_file_list.h"
#include "ui/menu/menu_runtime.h"
#include "ui/menu/menu_stack.h"
#include "ui/menu/menu_state.h"
#include "ui/menu/menu_table.h"
#include "ui/menu/menu_variables.h"
#include "ui/screen/wrapped_text.h"
#include "view/level_inputs.h"

namespace {

constexpr uint32_t kMilesServicePreference = 42;
constexpr int32_t kMilesServiceRate = 25;

// The menu index of a name (any case); -1 when no menu has it.
int find_menu(const char* name) {
  // A null name and menus without a name match nothing; when two menus share a name, the one with
  // the lower index is found.
  if (!name) return -1;
  for (int i = 0; i < menuCount; ++i) {
    const char* menuName = menus[i].name.get<const char>();
    if (menuName && strcasecmp(menuName, name) == 0) return i;
  }
  return -1;
}

bool names_script(const char* file) { return file && (std::strstr(file, ".txt") || std::strstr(file, ".TXT")); }

// Only the low byte of the value is cleared and the upper bits stay, so 0x30005 becomes 0x30000.
// The callback comes last and therefore sees the button already reset.
void reset_button(MenuButton* b) {
  b->state = 0;
  b->value &= ~0xFF;
  call_element_callback(b->callback, CALLBACK_REFRESH, &b->head, 0, 0);
}

void reset_list(MenuListBox* list) {
  list->topRow = list->selectedRow = list->drawRow = 0;
  const char* file = list->file.get<const char>();
  // Only KEPT skips the refresh callback. A list without a file, one whose file is "empty", and
  // the results UNCHANGED and REBUILT all go on to it.
  if (file && strcasecmp(file, "empty") != 0 && rebuild_file_list(list) == FileList::KEPT) return;
  call_element_callback(list->callback, CALLBACK_REFRESH, &list->head, 0, 0);
}

// The slider takes over what its variable holds now; without a variable it keeps its old value.
void reset_slider(MenuSlider* slider) {
  if (const MenuVariable* v = menu_variable_at(slider->variable)) slider->value = static_cast<int32_t>(v->get());
}

// Resets every element of the menu on top of the stack; the last function area with OnInit.
MenuFunctionArea* reset_elements() {
  MenuFunctionArea* onInit = nullptr;
  bool firstEdit = true;
  MenuWalk walk(current_menu());
  for (MenuElement* e = walk.next(); e; e = walk.next()) {
    if (auto* b = menu_record<MenuButton>(e, MENU_BUTTON)) reset_button(b);
    // The radio's action list is read here, not run: its bit records are compared with the
    // variables to find out whether the radio starts selected.
    if (auto* r = menu_record<MenuRadio>(e, MENU_RADIO)) apply_menu_bits(r->actions, r->actionBytes, e);
    if (auto* l = menu_record<MenuListBox>(e, MENU_LISTBOX)) reset_list(l);
    if (auto* s = menu_record<MenuSlider>(e, MENU_SLIDER)) reset_slider(s);
    if (auto* ed = menu_record<MenuEdit>(e, MENU_EDIT)) {
      // Only the first edit field is offered the focus. If that one is an output field, no field
      // of the menu has the focus afterwards.
      if (firstEdit) set_edit_focus(ed);
      firstEdit = false;
      call_element_callback(ed->callback, CALLBACK_REFRESH, e, 0, 0);
    }
    // Only remembered during the walk, so that enter_menu runs its actions once all the elements
    // are reset.
    if (auto* f = menu_record<MenuFunctionArea>(e, MENU_FUNCTION_AREA); f && (f->events & FUNK_ON_INIT)) onInit = f;
    if (auto* s = menu_record<MenuScript>(e, MENU_SCRIPT); s && names_script(s->script.get<const char>()))
      load_anim_script(s->script.get<const char>());
  }
  return onInit;
}

}  // namespace

bool call_element_callback(int32_t ref, int32_t type, MenuElement* element, intptr_t a, int32_t b) {
  MenuCallback callback = menu_callback_at(ref);
  if (!callback) return false;
  callback(type, element, a, b);
  return true;
}

void run_element_actions(Addr32 actions, int32_t bytes) {
  if (actions.value() && bytes > 0) menuHooks.runMenuAction(actions.get<const uint8_t>(), bytes);
}

// A valid index wins and the name is looked up only when the index is out of range, which is why
// callers pass -1 to enter by name. Returns 0 for an unknown menu or a full stack; the stack is
// then not pushed, but the book, cursor graphic and help text have already been reset.
int enter_menu(int index, const char* name) {
  bookLinkCount = 0;
  if (menuHooks.bookIsOpen()) menuHooks.bookClose();
  menuCursorGraphic.store(CURSOR_NORMAL);
  helpText = nullptr;
  if (index < 0 || index >= menuCount) index = find_menu(name);
  if (index < 0 || index >= menuCount) return 0;
  // A GOSUBMENU chain deeper than the stack is refused rather than written past its end.
  if (menuStackTop < -1) menuStackTop = -1;
  if (menuStackTop + 1 >= kMenuStackSize) return 0;
  // The push has to come before reset_elements, since that function and its helpers work on
  // current_menu().
  menuStack[++menuStackTop] = index;
  clear_purchase_lists();
  // Button events queued under the menu before are dropped here, ahead of the OnInit actions.
  buttonQueueCount.store(0);
  leftButton.store(0);
  if (MenuFunctionArea* onInit = reset_elements()) run_element_actions(onInit->actions, onInit->actionBytes);
  return 1;
}

// Empties the stack first, so the menu entered lands in slot 0. The mode and the window request
// are set before enter_menu, so OnInit actions already run in GM_MENUS; a failed entry takes both
// back and leaves the pointer visible.
int start_menus(int index, const char* name) {
  menuStackTop = -1;
  wndProcRequest.store(1);
  gameMode.store(GM_MENUS);
  bookLinkCount = 0;
  plat::AIL_set_preference(kMilesServicePreference, kMilesServiceRate);
  plat::AIL_serve();
  if (!enter_menu(index, name)) {
    wndProcRequest.store(-1);
    gameMode.store(GM_NONE);
    return 0;
  }
  draw_menu(menu_top());
  plat::ShowCursor(false);
  return 1;
}

// Pops and pushes, so the depth stays the same: with the top at 2 it goes to 1 and back to 2. If
// the name is not found, the pop stands and the menu below is drawn.
void replace_top_menu(const char* name) {
  if (menuStackTop >= 0) --menuStackTop;
  enter_menu(-1, name);
  draw_top_menu();
}

// The target is whatever nextMenuName holds at the call; the stack loses no more than its top
// entry.
void return_to_previous_menu() { replace_top_menu(nextMenuName); }

void draw_top_menu() { draw_menu(menu_top()); }

void apply_menu_bits(Addr32 actions, int32_t bytes, MenuElement* element) {
  const uint8_t* list = actions.get<const uint8_t>();
  if (!list) return;
  MenuRadio* radio = menu_record<MenuRadio>(element, MENU_RADIO);
  for (int32_t at = 0; at < bytes;) {
    // Records vary in length, so each step needs the size of the current one, measured against the
    // bytes that are left.
    const int32_t size = action_record_size(list + at, bytes - at);
    if (size == 0) return;  // an opcode the walk does not know ends it
    const int32_t op = action_opcode(list + at);
    // Steps through 0, 1, 2 and back to 0, whatever kind of element owns the list.
    if (op == ACT_MESH_ROT) menuMeshRotation = (menuMeshRotation + 1) % 3;
    if (radio && (op == ACT_SETBITS || op == ACT_UNSETBITS)) {
      const MenuVariable* v = menu_variable_at(action_field(list + at, 8));
      // One common bit is enough: mask 0x4 against a value of 0x6 counts as set. A missing
      // variable counts as not set, which selects a radio with ACT_UNSETBITS.
      const bool set = v && (v->get() & static_cast<uint32_t>(action_field(list + at, 4))) != 0;
      if (set == (op == ACT_SETBITS)) {
        // The group number sits in the upper 16 bits and the selected flag in the lower ones, so
        // 0x20001 is group 2, selected. The group is cleared first because that also clears this
        // radio; the other order would lose the new flag.
        clear_radio_group(radio->group >> 16);
        radio->group = (radio->group & ~0xFFFF) | 1;
      } else {
        radio->group &= ~0xFFFF;
      }
    }
    at += size;
  }
}

// Takes the group number already shifted down, and touches only the menu on top of the stack.
void clear_radio_group(int32_t group) {
  MenuWalk walk(current_menu());
  for (MenuElement* e = walk.next(); e; e = walk.next())
    if (auto* r = menu_record<MenuRadio>(e, MENU_RADIO); r && (r->group >> 16) == group) r->group &= ~0xFFFF;
}

// One pass gives the focus to one field and takes it from the others. An output field never gets
// it, yet the others still lose theirs; null leaves no field focused.
void set_edit_focus(MenuEdit* edit) {
  MenuWalk walk(current_menu());
  for (MenuElement* e = walk.next(); e; e = walk.next())
    if (auto* ed = menu_record<MenuEdit>(e, MENU_EDIT)) ed->focused = ed == edit && !(ed->editMode & EDIT_OUTPUT);
}
