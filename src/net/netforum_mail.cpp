// The mailbox screen ("I_READMAILS"): the list read from the mailbox file, the mail shown, a mail
// deleted; and the mail dialog's three ways in (a new mail, a reply, a mail to a search result).
#include <strings.h>

#include <cstdio>
#include <cstring>
#include <mutex>

#include "net/hooks.h"
#include "net/netforum_actions.h"
#include "net/netforum_client.h"
#include "net/netforum_internal.h"
#include "net/setup_calls.h"
#include "ui/battle/lobby_dialogs.h"
#include "ui/screen/modal_dialog.h"

namespace {

// Shows the mailbox and sends mail. Entry loads the file into the client's mails, and list row i
// stands for mails[i]. PaintMailRow records the clicked row in selectedMail, which deleting and
// replying then use. A new mail, a reply and a mail to a search result differ only in how they
// prefill a MailRecord; compose_and_send does the rest.
enum : int { kTitleEdit = 0, kSenderEdit = 1, kTopicEdit = 2, kTextEdit = 3 };
constexpr int kMailList = 0;
constexpr uint32_t kMailType = 102;
// A topic this long or longer is not marked as a reply.
constexpr size_t kReplyTopicLimit = 45;

// Also rejects -1, the value of selectedMail while no mail is chosen.
bool valid_mail(const CNetForumClient& c, int row) { return row >= 0 && row < c.mailCount && row < forum::kMails; }

// The mail dialog on `mail`; on OK the mail goes out with the user as sender.
int compose_and_send(MailRecord* mail) {
  CNetForumClient& c = netForumClient;
  // Cleared first, so that the result of an earlier dialog cannot pass for an OK.
  dialogResult = 0;
  setupCalls.runDialog(compose_mail_proc, mail);
  if (dialogResult != 1) return 1;
  forum::MailOut out{};
  copy_field(out.recipient, sizeof out.recipient, mail->recipient, sizeof mail->recipient);
  copy_field(out.topic, sizeof out.topic, mail->topic, sizeof mail->topic);
  copy_field(out.text, sizeof out.text, mail->text, sizeof mail->text);
  {
    // The sender is the logged-in name, not something typed in the dialog. The lock is taken only
    // after the dialog has closed.
    std::lock_guard hold(c.tableLock);
    copy_field(out.sender, sizeof out.sender, c.userName, sizeof c.userName);
  }
  c.replyState.store(-1);
  // A failed send gets no answer, so replyState goes to 0 to end the wait.
  if (c.Send(&out, sizeof out, kMailType) < 0) c.replyState.store(0);
  return 1;
}

}  // namespace

int EnterIReadMails() {
  CNetForumClient& c = netForumClient;
  netHooks.setEditText(kTitleEdit, "Mailbox");
  c.currentScreen.store(NFS_MAILBOX);
  c.LoadMailbox();
  netHooks.listAdd(kMailList, nullptr);
  for (int i = 0; i < c.mailCount; ++i) {
    // Room for both texts, the ": " between them and the terminator.
    char row[sizeof c.mails[i].sender + sizeof c.mails[i].topic + 2];
    std::snprintf(row, sizeof row, "%s: %s", c.mails[i].sender, c.mails[i].topic);
    netHooks.listAdd(kMailList, row);
  }
  // Reloading may change which mail a row means, so the choice is dropped; deleting and replying
  // do nothing until a row is clicked.
  c.selectedMail.store(-1);
  netHooks.listSelect(kMailList, -1);
  for (int field : {kSenderEdit, kTopicEdit, kTextEdit}) netHooks.setEditText(field, "");
  return 1;
}

// Rows outside the loaded mails are ignored and leave the shown mail and the selection as they
// were.
void CNetForumClient::PaintMailRow(int32_t row) {
  if (currentScreen.load() != NFS_MAILBOX || !valid_mail(*this, row)) return;
  selectedMail.store(row);
  const forum::NetMail& m = mails[row];
  char line[sizeof m.topic + 16];
  std::snprintf(line, sizeof line, "von: %s", m.sender);
  netHooks.setEditText(kSenderEdit, line);
  std::snprintf(line, sizeof line, "betrifft: %s", m.topic);
  netHooks.setEditText(kTopicEdit, line);
  netHooks.setEditText(kTextEdit, m.text);
}

int OnReadMailsDel() {
  CNetForumClient& c = netForumClient;
  const int row = c.selectedMail.load();
  if (!valid_mail(c, row)) return 1;
  if (!confirm_setup_question("Diese Mail wirklich l\xF6schen?")) return 1;
  // Closes the gap: with 5 mails and row 1, the 3 records at 2 to 4 move to 1 to 3; for the last
  // row nothing moves. The ranges overlap, hence memmove.
  std::memmove(&c.mails[row], &c.mails[row + 1], sizeof c.mails[0] * static_cast<size_t>(c.mailCount - row - 1));
  --c.mailCount;
  // Must come before EnterIReadMails, which reloads the file and would bring the deleted mail
  // back.
  c.SaveMailbox();
  EnterIReadMails();
  return 1;
}

int OnSendMail() {
  MailRecord mail{};
  return compose_and_send(&mail);
}

int OnReplyMail() {
  CNetForumClient& c = netForumClient;
  const int row = c.selectedMail.load();
  if (!valid_mail(c, row)) return 1;
  const forum::NetMail& m = c.mails[row];
  MailRecord mail{};
  copy_field(mail.recipient, sizeof mail.recipient, m.sender, sizeof m.sender);
  const size_t length = strnlen(m.topic, sizeof m.topic);
  // A topic that already starts with "aw: " in any case is kept, so replies do not pile up marks:
  // "Treffen" becomes "AW: Treffen" and stays so on the next reply.
  if (strncasecmp(m.topic, "aw: ", 4) == 0 || length >= kReplyTopicLimit)
    copy_field(mail.topic, sizeof mail.topic, m.topic, sizeof m.topic);
  else
    std::snprintf(mail.topic, sizeof mail.topic, "AW: %.*s", static_cast<int>(length), m.topic);
  return compose_and_send(&mail);
}

// Without a valid chosen result the dialog opens with an empty recipient. The block releases
// tableLock before compose_and_send, which waits for the user and takes the lock itself.
int OnSendMailTo() {
  CNetForumClient& c = netForumClient;
  MailRecord mail{};
  {
    std::lock_guard hold(c.tableLock);
    const int row = c.selectedSearchResult.load();
    if (row >= 0 && row < c.searchCount && row < forum::kSearchResults)
      copy_field(mail.recipient, sizeof mail.recipient, c.searchResults[row], sizeof c.searchResults[row]);
  }
  return compose_and_send(&mail);
}
