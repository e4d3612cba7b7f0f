// The lobby's password and mail dialogs run through run_modal_dialog on the headless display, fed
// by the scripted poll; their records, answers and recorded texts are checked.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/shared_flags.h"
#include "platform/window/input.h"
#include "screen_fixture.h"
#include "ui/battle/lobby_dialogs.h"
#include "ui/battle/reset.h"
#include "ui/screen/modal_dialog.h"

using namespace screentest;

namespace {

// Each test scripts a user's session as a list of mouse and key events, plays it through a modal
// dialog and checks what is left behind. The helpers here build the events and join them into
// lists. The fixture's run() hands the list to run_modal_dialog and takes a snapshot of the drawn
// texts at each poll, so shown_after() can later ask what stood on the screen after a given event.
// The tests then compare dialogResult, 1 for accepted and 0 for cancelled, and the caller's
// record.
ScriptedEvent click(int32_t x, int32_t y) { return ScriptedEvent{IE_MOUSE, x, y, 1}; }
// The zeros fill the mouse members, so that the key and the shift state land in the last two.
ScriptedEvent key(int32_t k, int32_t shift = 0) { return ScriptedEvent{IE_KEY, 0, 0, 0, k, shift}; }
// Reading the text as unsigned char keeps a byte such as 0xE4 at 228; as a signed char it would
// become the key -28.
std::vector<ScriptedEvent> typed(const std::string& text, int32_t shift = 0) {
  std::vector<ScriptedEvent> keys;
  for (unsigned char c : text) keys.push_back(key(c, shift));
  return keys;
}
// The left list is taken by value, so a named list such as `entry` stays unchanged and its size
// can still serve as an event index afterwards.
std::vector<ScriptedEvent> operator+(std::vector<ScriptedEvent> a, const std::vector<ScriptedEvent>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Where the dialogs take clicks.
const ScriptedEvent kNewPassword = click(337, 310), kConfirmation = click(687, 410), kEmail = click(500, 510);
const ScriptedEvent kChange = click(391, 590), kPasswordCancel = click(633, 590);
const ScriptedEvent kRecipient = click(287, 120), kTopic = click(737, 218), kText = click(500, 598);
const ScriptedEvent kSend = click(450, 660), kMailCancel = click(600, 660);
const ScriptedEvent kEscape = key(plat::VK_ESCAPE);

class LobbyDialog : public ScreenTest {
 protected:
  // The battle state is reset after the base set-up and, in TearDown, before the base tear-down,
  // so both resets run while the screen fixture is up.
  void SetUp() override {
    ScreenTest::SetUp();
    reset_battle_ui_state();
  }
  void TearDown() override {
    reset_battle_ui_state();
    ScreenTest::TearDown();
  }
  // Runs the dialog over the events; keeps the texts of every pass, by the poll that followed it.
  void run(ModalDialogProc proc, void* record, const std::vector<ScriptedEvent>& events) {
    passes.clear();
    scriptedEvents.assign(events.begin(), events.end());
    pollCount = 0;
    // The first poll comes before any event is taken, so passes[0] is the untouched dialog and
    // passes[n + 1] the picture after event n.
    onPoll = [this] {
      std::vector<std::string> seen;
      for (const plat::gdi::TextCall& c : drawn_texts()) seen.push_back(c.text);
      passes.push_back(seen);
    };
    // 7 is neither of the two expected answers, so a dialog that ends without setting a result
    // fails the checks.
    dialogResult = 7;
    run_modal_dialog(proc, record);
    // The callback holds `this` and writes to `passes`; taking it out keeps later polls from
    // adding to the snapshots.
    onPoll = nullptr;
    EXPECT_TRUE(scriptedEvents.empty()) << "the dialog ended before its last event";
  }
  // Whether the pass drawn after event `n` (0-based) showed the text.
  bool shown_after(size_t n, const std::string& text) const {
    // The event that closes the dialog has no pass behind it and yields false. A check that a text
    // is absent therefore goes with one that finds another text in the same pass.
    if (n + 1 >= passes.size()) return false;
    // Texts are compared whole: "a" does not match "a_", which is how the tests tell a field with
    // the caret from one without.
    for (const std::string& t : passes[n + 1])
      if (t == text) return true;
    return false;
  }
  std::vector<std::vector<std::string>> passes;
};

// The record starts as zeros, so the bytes behind both strings are defined. The strings must fit
// the record's fields, as strcpy checks no length.
PasswordRecord password_record(const char* password, const char* email) {
  PasswordRecord r{};
  std::strcpy(r.password, password);
  std::strcpy(r.email, email);
  return r;
}

TEST_F(LobbyDialog, ChangeIsOfferedAndTakenOnlyForSixToNineEqualCharacters) {
  struct Case {
    std::string password, confirmation;
    bool valid;
  };
  // The cases stand on both sides of each limit: 5 and 10 characters are refused, 6 and 9 taken,
  // and two passwords of legal length that differ are refused.
  const Case cases[] = {
      {"abcde", "abcde", false},           {"abcdef", "abcdef", true},  {"abcdefghi", "abcdefghi", true},
      {"abcdefghij", "abcdefghij", false}, {"abcdef", "abcdeg", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.password + " / " + c.confirmation);
    PasswordRecord record = password_record("", "alt@example.org");
    // Both fields start with the old password (empty here); the events type both, then click "Ändern".
    const std::vector<ScriptedEvent> entry = std::vector<ScriptedEvent>{kNewPassword} + typed(c.password) +
                                             std::vector<ScriptedEvent>{kConfirmation} + typed(c.confirmation);
    std::vector<ScriptedEvent> events = entry + std::vector<ScriptedEvent>{kChange};
    // A click on the button does nothing while the entry is invalid, so Escape must end the
    // dialog. In a valid case the click ends it, and an extra Escape would be left over and fail
    // the check in run().
    if (!c.valid) events.push_back(kEscape);
    run(change_password_proc, &record, events);
    // The index is that of the last typed character: "abcdef" twice gives 1 + 6 + 1 + 6 = 14
    // events, so event 13 and passes[14]. \xC4 is the single-byte code of the capital A umlaut.
    EXPECT_EQ(shown_after(entry.size() - 1, "\xC4ndern"), c.valid);
    EXPECT_TRUE(shown_after(entry.size() - 1, "Abbrechen"));
    EXPECT_EQ(dialogResult, c.valid ? 1 : 0);
    EXPECT_STREQ(record.password, c.valid ? c.password.c_str() : "");
    EXPECT_STREQ(record.email, "alt@example.org");
  }
}

TEST_F(LobbyDialog, PasswordsShowAsStarsAndTypedLettersFollowShift) {
  PasswordRecord record = password_record("geheim1", "alt@example.org");
  const std::vector<ScriptedEvent> events =
      std::vector<ScriptedEvent>{kEmail} + std::vector<ScriptedEvent>(15, key(plat::VK_BACK)) + typed("a") +
      typed("b\xe4", 1) + typed("C") + std::vector<ScriptedEvent>{kNewPassword, kChange};
  run(change_password_proc, &record, events);
  // The passes show the e-mail field with its caret, then the new password's stars with it.
  EXPECT_TRUE(shown_after(0, "alt@example.org_"));
  EXPECT_TRUE(shown_after(0, "*******"));
  EXPECT_TRUE(shown_after(events.size() - 2, "*******_"));
  // The literal is split because "\xc4c" would be read as one hexadecimal escape that swallows the
  // final letter.
  EXPECT_TRUE(shown_after(events.size() - 2,
                          "aB\xc4"
                          "c"));
  // The password was never retyped, yet the change is accepted: both fields still hold the old
  // seven characters, which are equal and within six to nine.
  EXPECT_EQ(dialogResult, 1);
  EXPECT_STREQ(record.password, "geheim1");
  EXPECT_STREQ(record.email,
               "aB\xc4"
               "c");
}

TEST_F(LobbyDialog, EscapeAndCancelLeaveEitherRecordUnchanged) {
  for (const ScriptedEvent& end : {kEscape, kPasswordCancel}) {
    PasswordRecord record = password_record("geheim1", "alt@example.org");
    const PasswordRecord before = record;
    run(change_password_proc, &record,
        std::vector<ScriptedEvent>{kNewPassword} + typed("xyz") + std::vector<ScriptedEvent>{end});
    EXPECT_EQ(dialogResult, 0);
    // The whole record is compared, so a typed "xyz" that reached any byte of it would show.
    EXPECT_EQ(std::memcmp(&record, &before, sizeof record), 0);
  }
  for (const ScriptedEvent& end : {kEscape, kMailCancel}) {
    MailRecord record{};
    std::strcpy(record.recipient, "Bob");
    std::strcpy(record.text, "alter Text");
    const MailRecord before = record;
    run(compose_mail_proc, &record,
        std::vector<ScriptedEvent>{kText} + typed("neu") + std::vector<ScriptedEvent>{kRecipient} + typed("x") +
            std::vector<ScriptedEvent>{end});
    EXPECT_EQ(dialogResult, 0);
    EXPECT_EQ(std::memcmp(&record, &before, sizeof record), 0);
  }
}

TEST_F(LobbyDialog, EachMailFieldTakesItsLengthAndTheTextAlsoLineBreaks) {
  struct Case {
    ScriptedEvent field;
    // Lambdas without captures convert to this plain function pointer, which lets the table name
    // the field to read.
    const char* (*value)(const MailRecord&);
    size_t keys;
    size_t kept;
    bool takesEnter;
  };
  const Case cases[] = {
      {kRecipient, [](const MailRecord& m) -> const char* { return m.recipient; }, 25, 19, false},
      {kTopic, [](const MailRecord& m) -> const char* { return m.topic; }, 60, 49, false},
      {kText, [](const MailRecord& m) -> const char* { return m.text; }, 810, 799, true},
  };
  for (const Case& c : cases) {
    MailRecord record{};
    std::vector<ScriptedEvent> events{c.field};
    // Enter as the third last key that fits; the keys past the room are ignored.
    for (size_t k = 0; k < c.keys; ++k) events.push_back(key(k + 3 == c.kept ? 13 : 'a' + static_cast<int>(k % 26)));
    events.push_back(kSend);
    run(compose_mail_proc, &record, events);
    EXPECT_EQ(dialogResult, 1);
    const char* field = c.value(record);
    EXPECT_EQ(std::strlen(field), c.kept);
    EXPECT_EQ(field[c.kept - 3] == '\r', c.takesEnter);
  }
}

TEST_F(LobbyDialog, SendingClearsTheRecordAroundTheThreeFields) {
  MailRecord record;
  // The filler stays behind the short strings copied next and fills the whole text field. Any byte
  // the dialog fails to clear on sending shows up as a 'z' in the comparison.
  std::memset(&record, 'z', sizeof record);
  std::strcpy(record.recipient, "Bob");
  std::strcpy(record.topic, "Treffen");
  run(compose_mail_proc, &record,
      std::vector<ScriptedEvent>{kText} + typed("Hallo") + std::vector<ScriptedEvent>{kTopic} +
          std::vector<ScriptedEvent>(3, key(plat::VK_BACK)) + std::vector<ScriptedEvent>{kSend});
  EXPECT_EQ(dialogResult, 1);
  MailRecord expected{};
  std::strcpy(expected.recipient, "Bob");
  // Three backspaces shorten "Treffen" to "Tref", and "Hallo" arrives in lower case because its
  // keys are sent without shift.
  std::strcpy(expected.topic, "Tref");
  std::strcpy(expected.text, "hallo");
  EXPECT_EQ(std::memcmp(&record, &expected, sizeof record), 0);

  // Without a record the mail starts empty, and sending answers 1 all the same.
  run(compose_mail_proc, nullptr, {kRecipient, key('a'), kSend});
  EXPECT_EQ(dialogResult, 1);
}

TEST_F(LobbyDialog, AClickOutsideEveryFieldTakesTheFocusAway) {
  MailRecord record{};
  run(compose_mail_proc, &record,
      std::vector<ScriptedEvent>{kRecipient} + typed("a") + std::vector<ScriptedEvent>{click(300, 250)} + typed("b") +
          std::vector<ScriptedEvent>{kSend});
  EXPECT_STREQ(record.recipient, "a");
  // The caret goes with the focus.
  EXPECT_TRUE(shown_after(1, "a_"));
  EXPECT_TRUE(shown_after(2, "a"));
  EXPECT_FALSE(shown_after(2, "a_"));

  PasswordRecord password = password_record("", "");
  run(change_password_proc, &password,
      std::vector<ScriptedEvent>{kEmail} + typed("a") + std::vector<ScriptedEvent>{click(320, 450)} + typed("b") +
          std::vector<ScriptedEvent>{kEscape});
  // This dialog is left by Escape, since an empty password could not be accepted, so the evidence
  // is the pass after the typed 'b' (event 3) and not the record.
  EXPECT_TRUE(shown_after(3, "a"));
  EXPECT_FALSE(shown_after(3, "ab"));
}

}  // namespace
