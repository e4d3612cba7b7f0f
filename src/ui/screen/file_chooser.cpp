/*
 * Runs the dialog in which a file is picked or its name typed, drawn on the back buffer over the
 * current folder's list. file_chooser_proc gets the opening call, which remembers the start folder
 * and builds the list, and then the events: a press acts first, then a key, then the hover is
 * updated and everything is drawn from the result. Entering a folder changes the current folder,
 * and the confirmed path is built from it. Every ending goes through end_chooser, which restores
 * the start folder and sets dialogResult.
 */
#include "ui/screen/file_chooser.h"

#include <strings.h>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/shared_flags.h"
#include "data/ghlib.h"
#include "data/hooks.h"
#include "data/lib_sprite.h"
#include "display/display_fonts.h"
#include "platform/sys/paths.h"
#include "platform/window/input.h"
#include "render/blit/sprite_draw_table.h"
#include "ui/screen/dialog_canvas.h"
#include "ui/screen/file_list.h"
#include "ui/screen/frame_box.h"
#include "ui/screen/modal_dialog.h"

namespace {

using plat::RECT;

constexpr size_t kNameMax = 50;  // characters that can be typed
// Ten rows of 25 pixels fill kListArea from 217 to 467, so these two values and that area must
// change together.
constexpr int kVisibleRows = 10;
constexpr int32_t kRowPitch = 25;
constexpr int32_t kNone = -1;
enum : int32_t { HOVER_CONFIRM = 0, HOVER_CANCEL = 1, HOVER_UP = 2, HOVER_DOWN = 3 };

constexpr DialogButton kConfirm{391, 573, 491, 603};
constexpr DialogButton kCancel{533, 573, 633, 603};
constexpr DialogButton kUpArrow{742, 194, 792, 234};
constexpr DialogButton kDownArrow{742, 449, 792, 484};
constexpr DialogButton kListArea{242, 217, 722, 467};

constexpr int kTextFont = 2;
constexpr int kButtonFont = 12;
constexpr plat::gdi::COLORREF kBlack = 0;
constexpr plat::gdi::COLORREF kHoverRed = plat::gdi::RGB(255, 0, 0);

// Pictures of the menu archive: the arrows and where they are drawn.
struct Arrow {
  int picture;
  int32_t x, y;
};
constexpr Arrow kUp{386, 595, 184}, kUpHovered{388, 595, 160};
constexpr Arrow kDown{383, 595, 308}, kDownHovered{385, 596, 332};

// The state kept between calls of file_chooser_proc; there is one instance, so only one chooser
// can be open at a time.
struct Chooser {
  std::string startFolder;
  char name[kFileEntryNameSize] = {};  // a picked file's whole name fits
  int32_t firstRow = 0;
  int32_t hoverButton = kNone;
  int32_t hoverRow = kNone;
  bool clickHandled = false;
  FileList list;
};
Chooser chooser;

// The request's texts, which need not be terminated inside their fields.
template <size_t N>
std::string field(const char (&text)[N]) {
  // strnlen stops at the end of the field, so a text that fills it without a NUL is read whole and
  // no further.
  return std::string(text, strnlen(text, N));
}

// The current folder as a game path with backslashes, as c:\saves.
std::string current_folder() { return plat::full_path(".\\"); }

// The common end of a confirmed and a cancelled dialog. Clearing UF_MODAL_DIALOG marks it as over,
// which click checks; anything that needs the folder the user browsed to must be done before this
// call.
void end_chooser(int32_t result) {
  if (!chooser.startFolder.empty()) plat::set_current_dir(chooser.startFolder);
  chooser.list = FileList{};
  dialogResult = result;
  plat::flags_clear(uiFlags, UF_MODAL_DIALOG);
}

// The emptied path tells the caller that nothing was chosen, even if the request came in with a
// folder in it.
void cancel(FileChooserRequest& request) {
  request.path[0] = 0;
  end_chooser(0);
}

bool build_list(const FileChooserRequest& request) {
  return build_file_list(chooser.list, field(request.filter).c_str(), request.selection != 0);
}

// The folder, a backslash and the name, with the pattern's extension when names are typed and the
// name lacks it. A path that does not fit ends the dialog as cancelled.
void confirm(FileChooserRequest& request) {
  const std::string pattern = field(request.filter);
  // Dropping the '*' leaves the extension: "*.gka" gives ".gka". The test below compares the last
  // four characters, so it suits a dot and three letters: "spiel" becomes "spiel.gka", "SPIEL.GKA"
  // stays as typed.
  const std::string extension = pattern.empty() ? std::string() : pattern.substr(1);
  const size_t length = std::strlen(chooser.name);
  const bool hasExtension = length >= 4 && strcasecmp(chooser.name + length - 4, extension.c_str()) == 0;
  const char* suffix = request.mode != 0 && !hasExtension ? extension.c_str() : "";
  // Built before end_chooser runs, because that sets the current folder back and the path would
  // then name the wrong one.
  const int written =
      std::snprintf(request.path, sizeof request.path, "%s\\%s%s", current_folder().c_str(), chooser.name, suffix);
  if (written < 0 || static_cast<size_t>(written) >= sizeof request.path) return cancel(request);
  end_chooser(1);
}

// Gives the row on the screen, not the index in the list. The area's edges are excluded, so y runs
// from 218 to 466 and the result from 0 to 9; y = 242 is row 1.
int32_t row_under(int32_t x, int32_t y) { return kListArea.contains(x, y) ? (y - kListArea.top) / kRowPitch : kNone; }

void enter(FileChooserRequest& request, const FileEntry& entry) {
  // A folder that cannot be entered leaves the current one; its list is built again.
  const std::string target = entry.name;
  plat::set_current_dir(target);
  // The scroll position and the name belong to the folder just left; an old firstRow could lie
  // past the end of a shorter list.
  chooser.firstRow = 0;
  chooser.name[0] = 0;
  if (!build_list(request)) cancel(request);
}

void pick_row(FileChooserRequest& request, int32_t row) {
  const int32_t index = chooser.firstRow + row;
  // The row is tested by itself because kNone plus a scrolled firstRow looks valid: 5 + -1 is
  // index 4. The second test catches presses on the blank rows below a short list.
  if (row < 0 || index >= chooser.list.count) return;
  const FileEntry& entry = chooser.list.entries[index];
  // With selection 0 a folder is taken as a name like a file; otherwise picking it opens it.
  if (entry.kind == FILE_KIND_FILE || request.selection == 0) {
    std::snprintf(chooser.name, sizeof chooser.name, "%s", entry.name);
  } else {
    enter(request, entry);
  }
}

// One press of the button; false when the dialog ended.
bool click(FileChooserRequest& request, int32_t x, int32_t y) {
  if (kConfirm.contains(x, y)) {
    confirm(request);
    return false;
  }
  if (kCancel.contains(x, y)) {
    cancel(request);
    return false;
  }
  if (kUpArrow.contains(x, y)) {
    if (chooser.firstRow > 0) --chooser.firstRow;
  } else if (kDownArrow.contains(x, y)) {
    // The last entry stops at the bottom row: 12 entries let firstRow reach 2, and 10 or fewer do
    // not scroll.
    if (chooser.firstRow < chooser.list.count - kVisibleRows) ++chooser.firstRow;
  } else {
    pick_row(request, row_under(x, y));
  }
  // Entering a folder whose list cannot be built cancels the dialog from within pick_row, so the
  // flag decides whether the caller may go on drawing.
  return plat::flags_test(uiFlags, UF_MODAL_DIALOG);
}

// Code page 1252 letters change case as ASCII does, the accented ones 0xE0..0xFE with 0xC0..0xDE.
char with_case(unsigned char c, bool upper) {
  // The two cases differ by bit 0x20, as 0xE4 and 0xC4 do. 0xD7 and 0xF7 are signs and 0xDF and
  // 0xFF are no pair, so flipping the bit would turn them into other characters.
  const bool accented = c >= 0xC0 && c != 0xD7 && c != 0xF7 && c != 0xDF && c != 0xFF;
  const bool ascii = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  if (!accented && !ascii) return static_cast<char>(c);
  return static_cast<char>(upper ? (c & ~0x20) : (c | 0x20));
}

void type_key(int32_t key) {
  const size_t length = std::strlen(chooser.name);
  if (key >= 32 && key <= 255) {
    // The limit holds for typing only: a picked name may be longer, and then takes no more
    // characters but can still be shortened.
    if (length < kNameMax) {
      // Shift alone decides the case, whichever case the key code arrives in.
      chooser.name[length] = with_case(static_cast<unsigned char>(key), shiftDown.load() != 0);
      chooser.name[length + 1] = 0;
    }
    return;
  }
  // The key's present state counts as well, so a held backspace also deletes when another code
  // outside 32 to 255 arrives.
  const bool backspace = key == plat::VK_BACK || (plat::GetAsyncKeyState(plat::VK_BACK) & 0x8000) != 0;
  if (backspace && length > 0) chooser.name[length - 1] = 0;
}

// Runs after the click and key handling, so the drawing that follows marks what is under the
// pointer now.
void update_hover(int32_t x, int32_t y) {
  chooser.hoverButton = kConfirm.contains(x, y)     ? HOVER_CONFIRM
                        : kCancel.contains(x, y)    ? HOVER_CANCEL
                        : kUpArrow.contains(x, y)   ? HOVER_UP
                        : kDownArrow.contains(x, y) ? HOVER_DOWN
                                                    : kNone;
  chooser.hoverRow = row_under(x, y);
}

void draw_arrow(const Arrow& arrow) {
  const RleSprite* s = lib_sprite(menuLib, arrow.picture);
  if (!s) return;
  spriteX = arrow.x;
  spriteY = arrow.y;
  spritePtr = s;
  sprite_drawer(SDT_ROW_DEFAULT, *s)(arrow.x, arrow.y, s, spriteParam);
}

void draw_boxes() {
  if (!lock_dialog_canvas()) return;
  draw_frame_box(212, 154, 812, 634, 5, 3);
  draw_frame_box(237, 209, 727, 474, 5, 3);  // the list
  draw_frame_box(237, 504, 727, 534, 5, 3);  // the name
  draw_dialog_button(kConfirm, chooser.hoverButton == HOVER_CONFIRM);
  draw_dialog_button(kCancel, chooser.hoverButton == HOVER_CANCEL);
  draw_arrow(chooser.hoverButton == HOVER_UP ? kUpHovered : kUp);
  draw_arrow(chooser.hoverButton == HOVER_DOWN ? kDownHovered : kDown);
  // The lock must be given back before draw_texts asks for the device context of the same surface.
  unlock_dialog_canvas();
}

void draw_line(plat::gdi::HDC dc, const char* text, RECT r, uint32_t format) {
  plat::gdi::DrawText(dc, text, -1, &r, format);
}

void draw_texts(const FileChooserRequest& request) {
  plat::gdi::HDC dc = dialog_dc();
  if (!dc) return;
  plat::gdi::SetBkMode(dc, plat::gdi::TRANSPARENT);
  plat::gdi::SelectObject(dc, fonts[kTextFont]);
  plat::gdi::SetTextColor(dc, kBlack);
  draw_line(dc, current_folder().c_str(), RECT{237, 154, 727, 194}, plat::gdi::DT_SINGLELINE | plat::gdi::DT_VCENTER);
  for (int32_t i = 0; i < kVisibleRows && chooser.firstRow + i < chooser.list.count; ++i) {
    const FileEntry& entry = chooser.list.entries[chooser.firstRow + i];
    const int32_t top = kListArea.top + kRowPitch * i;
    plat::gdi::SetTextColor(dc, i == chooser.hoverRow ? kHoverRed : kBlack);
    // The 30-pixel box reaches 5 pixels into the next row; the transparent background mode keeps
    // neighbouring lines from erasing each other.
    draw_line(dc, entry.name, RECT{242, top, 665, top + 30}, plat::gdi::DT_SINGLELINE);
    if (entry.kind == FILE_KIND_FOLDER) draw_line(dc, "Dir", RECT{695, top, 722, top + 30}, plat::gdi::DT_SINGLELINE);
  }
  plat::gdi::SetTextColor(dc, kBlack);
  // One byte more than an entry name, so that the underscore shown as a cursor while typing fits
  // behind the longest name.
  char name[kFileEntryNameSize + 1];
  std::snprintf(name, sizeof name, request.mode != 0 ? "%s_" : "%s", chooser.name);
  draw_line(dc, name, RECT{242, 504, 727, 534}, plat::gdi::DT_SINGLELINE | plat::gdi::DT_VCENTER);
  plat::gdi::SelectObject(dc, fonts[kButtonFont]);
  const std::string caption = field(request.title);
  draw_button_label(dc, caption.c_str(), RECT{391, 573, 491, 603}, RECT{392, 573, 492, 603});
  draw_button_label(dc, "Abbrechen", RECT{533, 573, 633, 603}, RECT{534, 573, 634, 603});
  release_dialog_dc(dc);
}

void open(FileChooserRequest& request) {
  dialogResult = 0;
  chooser.hoverButton = kNone;
  chooser.hoverRow = kNone;
  chooser.name[0] = 0;
  // Recorded before the list is built, since a failure there cancels at once and end_chooser
  // returns to this folder.
  chooser.startFolder = current_folder();
  chooser.firstRow = 0;
  chooser.clickHandled = false;
  if (!build_list(request)) cancel(request);
}

}  // namespace

void file_chooser_proc(int type, int, int32_t event, void* text) {
  auto* request = static_cast<FileChooserRequest*>(text);
  if (!request) {
    // Nothing to fill: the dialog ends as cancelled instead of waiting for ever.
    if (type == DIALOG_OPEN) end_chooser(0);
    return;
  }
  if (type == DIALOG_OPEN) return open(*request);
  if (type != DIALOG_EVENT) return;
  const int32_t x = mouseX.load(), y = mouseY.load();
  const bool down = leftButton.load() != 0;
  if (!down) chooser.clickHandled = false;
  // One press acts once: clickHandled stays set while the button is held and is cleared by the
  // first event that finds it up, so moving the mouse with the button down does not scroll or pick
  // again.
  if (event == IE_MOUSE && down && !chooser.clickHandled) {
    chooser.clickHandled = true;
    // The dialog is over and its list is gone, so nothing more is drawn.
    if (!click(*request, x, y)) return;
  }
  if (event == IE_KEY && request->mode != 0) type_key(lastKey.load());
  update_hover(x, y);
  draw_boxes();
  draw_texts(*request);
}

void reset_file_chooser() { chooser = Chooser{}; }
