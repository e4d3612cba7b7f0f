// Dialog procedures of run_modal_dialog that collect text for the online lobby: a new password with
// its confirmation and the e-mail address, and a mail with recipient, topic and text. A click picks
// the field that takes the keys; typed characters follow Shift (capitals while it is held), Backspace
// removes the last one, Escape cancels and leaves the caller's record as it was.
#pragma once

#include <cstddef>
#include <cstdint>

// The caller's records, as the lobby client keeps them.
struct PasswordRecord {
  char password[100];
  char email[100];
};
static_assert(sizeof(PasswordRecord) == 200);
static_assert(offsetof(PasswordRecord, email) == 100);

struct MailRecord {
  char recipient[20];
  char topic[50];
  char text[800];
};
static_assert(sizeof(MailRecord) == 870);
static_assert(offsetof(MailRecord, topic) == 20);
static_assert(offsetof(MailRecord, text) == 70);

// Text argument: a PasswordRecord. "Ändern" is offered only while the new password and its
// confirmation are equal and 6 to 9 characters long; it writes both fields back (dialogResult 1).
// "Abbrechen" or Escape: dialogResult 0, the record unchanged.
constexpr size_t kPasswordMinLength = 6;
constexpr size_t kPasswordMaxLength = 9;
void change_password_proc(int type, int reserved, int32_t event, void* text);

// Text argument: a MailRecord whose recipient and topic start the mail, or null for an empty mail.
// "Abschicken" clears the record and writes the three fields into it (dialogResult 1); "Abbrechen"
// or Escape: dialogResult 0, the record unchanged. Enter is a line break of the text.
void compose_mail_proc(int type, int reserved, int32_t event, void* text);

// Both dialogs' state back to its start (reset_battle_ui_state).
void reset_lobby_dialogs();
