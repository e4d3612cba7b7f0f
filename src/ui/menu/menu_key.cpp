// One key event of the menus: a running animation script is ended or skipped; otherwise the list
// boxes follow the arrow keys, the focused edit field takes the character, and function areas with
// OnEnter run on Return.
#include <cctype>
#include <cstring>

#include "base/shared_flags.h"
#include "campaign/campaign.h"
#include "gfx3d/anim_item.h"
#include "gfx3d/anim_player.h"
#include "platform/window/input.h"
#include "ui/menu/menu_access.h"
#include "ui/menu/menu_draw.h"
#include "ui/menu/menu_input.h"
#include "ui/menu/menu_runtime.h"
#include "ui/menu/menu_stack.h"
#include "ui/menu/menu_state.h"
#include "ui/menu/menu_table.h"

namespace {

constexpr int kEscape = 27, kBackspace = 8, kReturn = 13, kUp = 38, kDown = 40;

void key_during_animation(int key) {
  if (key == kEscape) stop_anim_script();
  if (campaign.IsActive()) {
    campaignTurnPending = 1;
    inputEvent.store(IE_MOUSE);
  }
  reset_anim_player();
  draw_menu(menu_top());
  MenuWalk walk(current_menu());
  const MenuScript* first = menu_record<MenuScript>(walk.next(), MENU_SCRIPT);
  const char* next = first ? first->onEndMenu.get<const char>() : nullptr;
  if (!next || !next[0]) return;
  --menuStackTop;
  enter_menu(-1, next);
  draw_menu(menu_top());
}

bool key_list(MenuListBox* l, int key) {
  if (key == kDown) return list_select_next(l);
  if (key == kUp) return list_select_previous(l);
  return false;
}

bool capitals() {
  return shiftDown.load() != 0 || (plat::GetKeyState(plat::VK_CAPITAL) & static_cast<int16_t>(0x8000)) != 0;
}

// The focused field takes the key; a field holds at most capacity - 2 characters.
bool key_edit(MenuEdit* e, int key) {
  char* text = e->text.get<char>();
  if (!e->focused || !text || e->capacity <= 0) return false;
  const int32_t length = static_cast<int32_t>(strnlen(text, static_cast<size_t>(e->capacity - 1)));
  const bool output = (e->editMode & EDIT_OUTPUT) != 0;
  const bool room = length + 2 < e->capacity && !output;
  // The receive thread copies edit texts under menuEditLock; the actions run without it.
  auto append = [&](char c) {
    std::lock_guard<std::recursive_mutex> hold(menuEditLock);
    text[length] = c;
    text[length + 1] = '\0';
  };
  if (key == kBackspace) {
    if (output || length == 0) return false;
    std::lock_guard<std::recursive_mutex> hold(menuEditLock);
    text[length - 1] = '\0';
    return true;
  }
  if (key == kReturn) {
    if (room && e->lines > 1) append('\n');
    run_element_actions(e->actions, e->actionBytes);
    return true;
  }
  if (key < 32 || key > 254 || !room) return false;
  if ((e->editMode & EDIT_DIGIT) && !std::isdigit(key)) return false;
  append(static_cast<char>(capitals() ? std::toupper(key) : std::tolower(key)));
  return true;
}

}  // namespace

void menu_key(int key, int) {
  if (animItemCount != 0) {
    key_during_animation(key);
    return;
  }
  const Menu* menu = current_menu();
  if (!menu || menu->elementCount <= 0) return;
  bool changed = false;
  const int before = menu_top();
  MenuWalk walk(menu);
  for (MenuElement* e = walk.next(); e && menu_top() == before; e = walk.next()) {
    if (auto* l = menu_record<MenuListBox>(e, MENU_LISTBOX)) changed |= key_list(l, key);
    if (auto* ed = menu_record<MenuEdit>(e, MENU_EDIT)) changed |= key_edit(ed, key);
    if (auto* f = menu_record<MenuFunctionArea>(e, MENU_FUNCTION_AREA);
        f && key == kReturn && (f->events & FUNK_ON_ENTER)) {
      run_element_actions(f->actions, f->actionBytes);
      changed = true;
    }
  }
  if (changed) draw_menu(menu_top());
}
