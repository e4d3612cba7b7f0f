// The small dialogs of the options and debug tools, drawn inside the game window. A dialog is a
// list of controls (buttons, check boxes, sliders, edit fields, group captions) laid out one row
// each in the order given, and a dialog procedure that gets the messages: DLG_INIT when it opens,
// DLG_COMMAND with the control id when a button or check box is clicked (a check box has already
// toggled), DLG_SLIDER when a slider moved, DLG_TIMER on each of its timer's periods. A procedure
// ends its dialog with end_dialog. Several dialogs may be open; the last opened is in front.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/window/window_types.h"

enum DialogMessage : int { DLG_INIT = 1, DLG_COMMAND = 2, DLG_SLIDER = 3, DLG_TIMER = 4 };
enum class ControlKind { Button, CheckBox, Slider, Edit, Group };

struct DialogControl {
  int id = 0;
  ControlKind kind = ControlKind::Button;
  std::string text;  // caption, or the edit field's contents
  plat::RECT rect;   // in dialog coordinates
  bool checked = false;
  int position = 0;  // slider
  int low = 0;
  int high = 100;
};

struct DialogBox;
using DialogProc = int (*)(DialogBox& dialog, int message, int id);

struct DialogBox {
  int resource = 0;
  std::string title;
  std::vector<DialogControl> controls;
  DialogProc proc = nullptr;
  plat::RECT rect;  // on the screen
  bool ended = false;
  int result = 0;
  int timerPeriodMs = 0;  // 0: no timer
  uint32_t timerElapsedMs = 0;

  DialogControl* control(int id);
  bool checked(int id);
  void check(int id, bool on);
  int position(int id);
  void set_range(int id, int low, int high);
  void set_position(int id, int position);
  std::string text(int id);
  void set_text(int id, const std::string& text);
  // Centres the dialog on the screen (screenWidth x screenHeight).
  void centre();
};

// What a dialog consists of before it opens: its controls' ids, kinds and captions.
struct ControlLayout {
  int id;
  ControlKind kind;
  const char* text;
};

// Builds the dialog with its controls laid out, puts it in front and sends DLG_INIT. Returns it;
// it stays open until its procedure ends it (the list then lets it go at the next event).
DialogBox* open_dialog(int resource, const char* title, const std::vector<ControlLayout>& controls, DialogProc proc);
// The open dialogs, the front one last.
const std::vector<std::unique_ptr<DialogBox>>& open_dialogs();
// The open dialog of a resource number, or null.
DialogBox* find_dialog(int resource);
// Ends a dialog with a result; it closes at once.
void end_dialog(DialogBox& dialog, int result);
// Puts an open dialog in front.
void bring_to_front(DialogBox& dialog);

// A click at screen position (x, y): the front dialog under it takes it; a check box toggles, a
// button or check box sends DLG_COMMAND, a slider takes the position under x and sends DLG_SLIDER.
// True when a dialog was hit.
bool dialog_click(int x, int y);
// Lets `ms` milliseconds pass for the dialogs' timers.
void dialog_time_passes(uint32_t ms);
// Draws the open dialogs, back to front, into the device context of the game's back buffer.
void draw_open_dialogs(plat::gdi::HDC hdc);

// Closes every dialog (tests).
void close_all_dialogs();
