/*
 * Runs two modal dialogs, each on a working copy of its texts kept in a file-level record with the
 * focused field and the hovered button. The opening call fills that copy from the caller's record
 * and draws nothing. Every later event first handles a click, then a key, then works out the hover
 * and redraws the whole dialog. Only the confirming button copies the texts back. Closing goes
 * through end_dialog and returns at once, so no redraw follows it.
 */
#include "ui/battle/lobby_dialogs.h"

#include <cstdio>
#include <cstring>

#include "base/shared_flags.h"
#include "display/display_fonts.h"
#include "platform/window/input.h"
#include "ui/battle/letter_case.h"
#include "ui/screen/dialog_canvas.h"
#include "ui/screen/frame_box.h"
#include "ui/screen/modal_dialog.h"

namespace {

// Stands for "no field" in focus and "no button" in hover, both of which count from 0.
constexpr int kNone = -1;
constexpr int kLabelFont = 2, kFieldFont = 1, kButtonFont = 12;
constexpr int32_t kEnter = 13;
constexpr int32_t kBoxStyle = 5, kBoxFill = 3;
// DT_VCENTER takes effect only together with DT_SINGLELINE, so the two belong together.
constexpr uint32_t kOneLine = plat::gdi::DT_SINGLELINE | plat::gdi::DT_VCENTER;

// ---- What both dialogs share ----

void end_dialog(int32_t result) {
  // The result is stored before the flag goes, so code that acts on the cleared flag already finds
  // it.
  dialogResult = result;
  plat::flags_clear(uiFlags, UF_MODAL_DIALOG);
}

// The top bit of the 16-bit key state means that the key is down now; the mask leaves out the low
// bit, which can be set for an earlier press.
bool held(int vk) { return (plat::GetAsyncKeyState(vk) & 0x8000) != 0; }

bool escape(int32_t key) { return key == plat::VK_ESCAPE || held(plat::VK_ESCAPE); }

// One key into a field of `size` bytes: a character (32..255, and Enter where the field takes line
// breaks) is appended while there is room for it and the terminating zero; Backspace, pressed or
// held, removes the last character.
void type_into(char* field, size_t size, int32_t key, bool takesEnter) {
  const size_t length = strnlen(field, size - 1);
  if ((key >= 32 && key <= 255) || (takesEnter && key == kEnter)) {
    // Needs room for the character and its zero. With size 100, a text of 98 still takes one at
    // index 98 and the zero at 99; at 99 characters the key is dropped. The case functions return
    // digits, punctuation and Enter unchanged, so Shift matters for letters only.
    if (length + 1 < size) {
      const auto c = static_cast<uint8_t>(key);
      field[length] = static_cast<char>(shiftDown.load() ? cp1252_upper(c) : cp1252_lower(c));
      field[length + 1] = '\0';
    }
    return;
  }
  if ((key == plat::VK_BACK || held(plat::VK_BACK)) && length > 0) field[length - 1] = '\0';
}

// Copies a caller's text of at most size - 1 characters into a field of `size` bytes.
void copy_field(char* field, size_t size, const char* from) {
  // A null source gives an empty field. Longer texts are cut: a 20-byte field keeps 19 characters.
  // strnlen stops there too, so a source array of the same size needs no terminating zero.
  const size_t n = from ? strnlen(from, size - 1) : 0;
  if (n) std::memcpy(field, from, n);
  field[n] = '\0';
}

// Transparent background mode keeps the box fill visible behind the letters. The font stays
// selected until the next SelectObject, so callers change it between groups of texts.
void begin_texts(plat::gdi::HDC dc, int font) {
  plat::gdi::SetTextColor(dc, 0);
  plat::gdi::SetBkMode(dc, plat::gdi::TRANSPARENT);
  plat::gdi::SelectObject(dc, fonts[font]);
}

void draw_text(plat::gdi::HDC dc, const char* text, plat::RECT area, uint32_t format) {
  plat::gdi::DrawText(dc, text, -1, &area, format);
}

// A field's text followed by the caret "_" while it has the focus.
void draw_field(plat::gdi::HDC dc, const char* text, bool focused, plat::RECT area, uint32_t format) {
  // Large enough for the longest field: 799 characters of mail text, the caret and the terminating
  // zero make 801 bytes.
  char shown[802];
  std::snprintf(shown, sizeof shown, "%s%s", text, focused ? "_" : "");
  draw_text(dc, shown, area, format);
}

// ---- The password dialog ----

constexpr int kPasswordFields = 3;
// These values index the texts, the boxes and focus alike, so the boxes must be listed in this
// order.
enum : int { NEW_PASSWORD = 0, CONFIRMATION = 1, EMAIL = 2 };
constexpr size_t kPasswordFieldSize = sizeof(PasswordRecord::password);
constexpr DialogButton kChange{391, 573, 491, 603};
constexpr DialogButton kPasswordCancel{533, 573, 633, 603};
// A field's box; a click inside it (its edges' rows excluded, as for the buttons) gives it the focus.
constexpr DialogButton kPasswordBoxes[kPasswordFields] = {
    {337, 298, 687, 328}, {337, 398, 687, 428}, {337, 498, 687, 528}};

struct PasswordDialog {
  char fields[kPasswordFields][kPasswordFieldSize] = {};
  int focus = kNone;
  int hover = kNone;
};
PasswordDialog password;

// Lengths count bytes, which is one a letter in code page 1252. A field can hold 99 of them, so a
// text past the maximum can be typed but makes the pair invalid until it is shortened.
bool password_valid() {
  const size_t n = std::strlen(password.fields[NEW_PASSWORD]);
  return n >= kPasswordMinLength && n <= kPasswordMaxLength &&
         std::strcmp(password.fields[NEW_PASSWORD], password.fields[CONFIRMATION]) == 0;
}

void draw_password() {
  // Taken once for the whole drawing, so that the button's frame and its label appear or vanish
  // together.
  const bool valid = password_valid();
  if (lock_dialog_canvas()) {
    draw_frame_box(312, 238, 712, 638, kBoxStyle, kBoxFill);
    for (const DialogButton& b : kPasswordBoxes) draw_frame_box(b.left, b.top, b.right, b.bottom, kBoxStyle, kBoxFill);
    if (valid) draw_dialog_button(kChange, password.hover == 0);
    draw_dialog_button(kPasswordCancel, password.hover == 1);
    unlock_dialog_canvas();
  }
  // The device context is asked for only after the canvas is unlocked. A failed lock skips the
  // boxes but not the texts.
  plat::gdi::HDC dc = dialog_dc();
  if (!dc) return;
  begin_texts(dc, kLabelFont);
  draw_text(dc, "Neues Passwort:", plat::RECT{337, 258, 687, 288}, plat::gdi::DT_SINGLELINE);
  // The escape is the code page 1252 byte of the umlaut. A hex escape swallows all hex digits
  // after it, so a text going on with a to f would have to be split there.
  draw_text(dc, "Best\xE4tigung:", plat::RECT{337, 358, 687, 388}, plat::gdi::DT_SINGLELINE);
  draw_text(dc, "eMail:", plat::RECT{337, 458, 687, 488}, plat::gdi::DT_SINGLELINE);
  for (int f = 0; f < kPasswordFields; ++f) {
    // Only the two password fields are masked, one star a byte. A field holds at most 99
    // characters, so the stars and their zero fit in the 100 bytes.
    char stars[kPasswordFieldSize];
    const char* shown = password.fields[f];
    if (f != EMAIL) {
      const size_t n = std::strlen(shown);
      std::memset(stars, '*', n);
      stars[n] = '\0';
      shown = stars;
    }
    const DialogButton& b = kPasswordBoxes[f];
    draw_field(dc, shown, password.focus == f, plat::RECT{b.left + 5, b.top, b.right - 5, b.bottom}, kOneLine);
  }
  plat::gdi::SelectObject(dc, fonts[kButtonFont]);
  if (valid) draw_button_label(dc, "\xC4ndern", plat::RECT{391, 573, 491, 603}, plat::RECT{392, 573, 492, 603});
  draw_button_label(dc, "Abbrechen", plat::RECT{533, 573, 633, 603}, plat::RECT{534, 573, 634, 603});
  release_dialog_dc(dc);
}

// ---- The mail dialog ----

constexpr int kMailFields = 3;
enum : int { RECIPIENT = 0, TOPIC = 1, TEXT = 2 };
constexpr DialogButton kSend{391, 644, 491, 674};
constexpr DialogButton kMailCancel{533, 644, 633, 674};
constexpr DialogButton kMailBoxes[kMailFields] = {{287, 119, 737, 139}, {287, 199, 737, 219}, {287, 279, 737, 599}};

struct MailDialog {
  MailRecord fields = {};
  int focus = kNone;
  int hover = kNone;
};
MailDialog mail;

// The mail field `f` and its size.
char* mail_field(int f, size_t* size) {
  // The comma expressions set the size first and then return the pointer. Whatever is neither
  // RECIPIENT nor TOPIC gets the text field, so callers must rule out kNone before.
  MailRecord& m = mail.fields;
  if (f == RECIPIENT) return *size = sizeof m.recipient, m.recipient;
  if (f == TOPIC) return *size = sizeof m.topic, m.topic;
  return *size = sizeof m.text, m.text;
}

void draw_mail() {
  if (lock_dialog_canvas()) {
    draw_frame_box(262, 59, 762, 709, kBoxStyle, kBoxFill);
    for (const DialogButton& b : kMailBoxes) draw_frame_box(b.left, b.top, b.right, b.bottom, kBoxStyle, kBoxFill);
    draw_dialog_button(kSend, mail.hover == 0);
    draw_dialog_button(kMailCancel, mail.hover == 1);
    unlock_dialog_canvas();
  }
  plat::gdi::HDC dc = dialog_dc();
  if (!dc) return;
  begin_texts(dc, kLabelFont);
  draw_text(dc, "An:", plat::RECT{287, 79, 737, 109}, plat::gdi::DT_SINGLELINE);
  draw_text(dc, "Topic:", plat::RECT{287, 159, 737, 189}, plat::gdi::DT_SINGLELINE);
  draw_text(dc, "Text:", plat::RECT{287, 239, 737, 269}, plat::gdi::DT_SINGLELINE);
  // The boxes are lower here than in the password dialog, 20 rows against 30, and the field texts
  // get a font of their own.
  plat::gdi::SelectObject(dc, fonts[kFieldFont]);
  draw_field(dc, mail.fields.recipient, mail.focus == RECIPIENT, plat::RECT{292, 119, 732, 139}, kOneLine);
  draw_field(dc, mail.fields.topic, mail.focus == TOPIC, plat::RECT{292, 199, 732, 219}, kOneLine);
  // The long text wraps at words inside its box, inset by 5 pixels on each side, instead of being
  // centred on one line.
  draw_field(dc, mail.fields.text, mail.focus == TEXT, plat::RECT{292, 284, 732, 594}, plat::gdi::DT_WORDBREAK);
  plat::gdi::SelectObject(dc, fonts[kButtonFont]);
  draw_button_label(dc, "Abschicken", plat::RECT{391, 644, 491, 674}, plat::RECT{392, 644, 492, 674});
  draw_button_label(dc, "Abbrechen", plat::RECT{533, 644, 633, 674}, plat::RECT{534, 644, 634, 674});
  release_dialog_dc(dc);
}

// The field under (x, y), or kNone.
template <size_t N>
int field_at(const DialogButton (&boxes)[N], int32_t x, int32_t y) {
  // The position in the array is the field number, which is why both box lists follow the order of
  // their enums.
  for (size_t f = 0; f < N; ++f)
    if (boxes[f].contains(x, y)) return static_cast<int>(f);
  return kNone;
}

}  // namespace

void change_password_proc(int type, int, int32_t event, void* text) {
  auto* record = static_cast<PasswordRecord*>(text);
  if (type == DIALOG_OPEN) {
    dialogResult = 0;
    password = PasswordDialog{};
    if (record) {
      // The stored password fills both fields, so if its length is allowed the change button is
      // offered from the start.
      copy_field(password.fields[NEW_PASSWORD], kPasswordFieldSize, record->password);
      copy_field(password.fields[CONFIRMATION], kPasswordFieldSize, record->password);
      copy_field(password.fields[EMAIL], kPasswordFieldSize, record->email);
    }
    return;
  }
  if (type != DIALOG_EVENT) return;
  const int32_t x = mouseX.load(), y = mouseY.load();
  if (event == IE_MOUSE && leftButton.load()) {
    // Validity is asked again because a hidden button still has its rectangle: a click there while
    // the passwords differ must not confirm. It then goes on to the focus line and, lying in no
    // field, takes the focus away.
    if (kChange.contains(x, y) && password_valid()) {
      if (record) {
        copy_field(record->password, sizeof record->password, password.fields[NEW_PASSWORD]);
        copy_field(record->email, sizeof record->email, password.fields[EMAIL]);
      }
      return end_dialog(1);
    }
    if (kPasswordCancel.contains(x, y)) return end_dialog(0);
    password.focus = field_at(kPasswordBoxes, x, y);
  }
  if (event == IE_KEY) {
    const int32_t key = lastKey.load();
    if (escape(key)) return end_dialog(0);
    // Without a focused field the key is ignored. Enter is not accepted in any of these three
    // fields.
    if (password.focus != kNone) type_into(password.fields[password.focus], kPasswordFieldSize, key, false);
  }
  // Worked out after the key was handled, so a character that makes the passwords valid or invalid
  // shows in the button at this very event.
  password.hover = kChange.contains(x, y) && password_valid() ? 0 : kPasswordCancel.contains(x, y) ? 1 : kNone;
  draw_password();
}

void compose_mail_proc(int type, int, int32_t event, void* text) {
  auto* record = static_cast<MailRecord*>(text);
  if (type == DIALOG_OPEN) {
    dialogResult = 0;
    mail = MailDialog{};
    // Only recipient and topic are taken over; the text starts empty even when the record holds
    // one.
    if (record) {
      copy_field(mail.fields.recipient, sizeof mail.fields.recipient, record->recipient);
      copy_field(mail.fields.topic, sizeof mail.fields.topic, record->topic);
    }
    return;
  }
  if (type != DIALOG_EVENT) return;
  const int32_t x = mouseX.load(), y = mouseY.load();
  if (event == IE_MOUSE && leftButton.load()) {
    if (kSend.contains(x, y)) {
      if (record) {
        // copy_field writes no further than the terminating zero, so without this the bytes behind
        // shorter new texts would keep parts of the old record.
        std::memset(record, 0, sizeof *record);
        copy_field(record->recipient, sizeof record->recipient, mail.fields.recipient);
        copy_field(record->topic, sizeof record->topic, mail.fields.topic);
        copy_field(record->text, sizeof record->text, mail.fields.text);
      }
      return end_dialog(1);
    }
    if (kMailCancel.contains(x, y)) return end_dialog(0);
    mail.focus = field_at(kMailBoxes, x, y);
  }
  if (event == IE_KEY) {
    const int32_t key = lastKey.load();
    if (escape(key)) return end_dialog(0);
    if (mail.focus != kNone) {
      size_t size = 0;
      char* field = mail_field(mail.focus, &size);
      // Enter is passed on as a character only for the text; it is stored as the single byte 13.
      type_into(field, size, key, mail.focus == TEXT);
    }
  }
  mail.hover = kSend.contains(x, y) ? 0 : kMailCancel.contains(x, y) ? 1 : kNone;
  draw_mail();
}

// Closing a dialog leaves its texts in these records; they are emptied here or at the next
// opening.
void reset_lobby_dialogs() {
  password = PasswordDialog{};
  mail = MailDialog{};
}
