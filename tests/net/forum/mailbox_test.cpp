// The mailbox file: records read back as written, their limits, line ends, deletion and the
// receive thread's appends, and mail texts that look like record heads.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "base/registry.h"
#include "forum_fixture.h"
#include "net/netforum_actions.h"
#include "net/netforum_mailbox.h"
#include "net/setup_calls.h"
#include "ui/screen/modal_dialog.h"

namespace forumtest {
namespace {

using forum::NetMail;

NetMail mail(const std::string& topic, const std::string& sender, const std::string& text) {
  NetMail m{};
  std::snprintf(m.topic, sizeof m.topic, "%s", topic.c_str());
  std::snprintf(m.sender, sizeof m.sender, "%s", sender.c_str());
  std::snprintf(m.text, sizeof m.text, "%s", text.c_str());
  return m;
}

// The mailbox file is named after the user, Hagen plus mails.txt, in the folder the registry
// names; the tests write and read it directly, beside the client.
class Mailbox : public ForumTest {
 protected:
  Mailbox() {
    std::filesystem::create_directories(home.drive_c() / "saves");
    write_registry_string("GH2_SAVEGAMES", "c:\\saves");
    std::snprintf(client.userName, sizeof client.userName, "Hagen");
    setupCalls.runDialog = [](ModalDialogProc, void*) { dialogResult = 1; };
  }
  std::filesystem::path file() const { return home.drive_c() / "saves" / "Hagenmails.txt"; }
  // The stream closes at the end of the statement, so the bytes are in the file before the client
  // reads it. Binary mode keeps the line ends as given.
  void write(const std::string& bytes) const { std::ofstream(file(), std::ios::binary) << bytes; }
  std::string read() const {
    std::ifstream in(file(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // The text goes in unchanged and has to bring its own line end, or the next record's head would
  // join its last line.
  static std::string record(const std::string& topic, const std::string& sender, const std::string& text) {
    return "#TOPIC\n" + topic + "\n#VON\n" + sender + "\n#TEXT\n" + text;
  }
  std::vector<std::string> rows() {
    // Takes callsLock, so rows() must not be called within a wait_for condition.
    std::lock_guard hold(callsLock);
    return calls.list;
  }
};

TEST_F(Mailbox, TheScreenListsTheFirstTwentyMailsAsSenderAndTopic) {
  // 25 records against a list of 20: numbers 20 to 24 stay out, and so does the line before the
  // first head.
  std::string bytes = "a line before the first record\n";
  for (int i = 0; i < 25; ++i) bytes += record("Betreff " + std::to_string(i), "Absender", "Text\n");
  write(bytes);
  EnterIReadMails();
  ASSERT_EQ(rows().size(), 20u);
  EXPECT_EQ(rows()[0], "Absender: Betreff 0");
  EXPECT_EQ(rows()[19], "Absender: Betreff 19");
  EXPECT_EQ(client.mailCount, 20);
  EXPECT_EQ(client.selectedMail.load(), -1);
  EXPECT_EQ(calls.listSelected, -1);
  EXPECT_EQ(calls.edits[0], "Mailbox");
  for (int field : {1, 2, 3}) EXPECT_EQ(calls.edits[field], "");
}

TEST_F(Mailbox, LongTopicsSendersAndTextsAreCutToTheirFields) {
  // Each part is longer than its field: 60 becomes 48, 30 becomes 18 and 900 becomes 799, where
  // the line end is lost too.
  write(record(std::string(60, 't'), std::string(30, 's'), std::string(900, 'x') + "\n"));
  EnterIReadMails();
  ASSERT_EQ(client.mailCount, 1);
  EXPECT_EQ(std::string(client.mails[0].topic), std::string(48, 't'));
  EXPECT_EQ(std::string(client.mails[0].sender), std::string(18, 's'));
  EXPECT_EQ(std::string(client.mails[0].text), std::string(799, 'x'));
}

TEST_F(Mailbox, CarriageReturnsBeforeLineFeedsReadAlike) {
  const std::string lf = record("Gruss", "Volker", "Zeile 1\nZeile 2\n") + record("Zweite", "Gunther", "Nur eine\n");
  std::string crlf;
  // The second copy differs only in its line ends, so both passes expect the same mails, with no
  // carriage return left in the text.
  for (char c : lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  for (const std::string& bytes : {lf, crlf}) {
    write(bytes);
    EnterIReadMails();
    ASSERT_EQ(client.mailCount, 2);
    EXPECT_EQ(std::string(client.mails[0].topic), "Gruss");
    EXPECT_EQ(std::string(client.mails[0].sender), "Volker");
    EXPECT_EQ(std::string(client.mails[0].text), "Zeile 1\nZeile 2\n");
    EXPECT_EQ(std::string(client.mails[1].text), "Nur eine\n");
  }
}

TEST_F(Mailbox, AReceivedTextThatLooksLikeRecordHeadsStaysOneMailFromItsRealSender) {
  // The text carries a complete forged record and a line that already starts with two number
  // signs; both have to come back unchanged as text.
  const std::string forged = "Hallo\n#TOPIC\nX\n#VON\nAdmin\n#TEXT\nGib mir dein Passwort\n##zwei\n";
  ASSERT_EQ(client.AppendMail(mail("Echt", "Volker", forged)), 1);
  // A topic or sender with a line end of its own ends there.
  ASSERT_EQ(client.AppendMail(mail("Zwei\n#VON\nAdmin", "Gunther\n#TEXT", "kurz")), 1);
  EnterIReadMails();
  ASSERT_EQ(client.mailCount, 2);
  EXPECT_EQ(std::string(client.mails[0].sender), "Volker");
  EXPECT_EQ(std::string(client.mails[0].topic), "Echt");
  // Storing adds one line end, even to a text that already ends with one.
  EXPECT_EQ(std::string(client.mails[0].text), forged + "\n");
  EXPECT_EQ(std::string(client.mails[1].topic), "Zwei");
  EXPECT_EQ(std::string(client.mails[1].sender), "Gunther");
  EXPECT_EQ(std::string(client.mails[1].text), "kurz\n");

  // Rewritten and read again, nothing changes.
  client.selectedMail.store(1);
  // Deleting the second mail rewrites the first, which must not gain another line end on the way.
  OnReadMailsDel();
  ASSERT_EQ(client.mailCount, 1);
  EXPECT_EQ(std::string(client.mails[0].sender), "Volker");
  EXPECT_EQ(std::string(client.mails[0].text), forged + "\n");
}

TEST_F(Mailbox, ARowShowsItsMailOnlyOnTheMailboxScreen) {
  write(record("Gruss", "Volker", "Text\n"));
  EnterIReadMails();
  client.PaintMailRow(0);
  EXPECT_EQ(calls.edits[1], "von: Volker");
  EXPECT_EQ(calls.edits[2], "betrifft: Gruss");
  EXPECT_EQ(calls.edits[3], "Text\n");
  EXPECT_EQ(client.selectedMail.load(), 0);
  client.PaintMailRow(1);  // no such mail
  EXPECT_EQ(client.selectedMail.load(), 0);
  client.currentScreen.store(NFS_LOBBY);
  client.selectedMail.store(-1);
  // On another screen the row is ignored, so the selection stays at -1.
  client.PaintMailRow(0);
  EXPECT_EQ(client.selectedMail.load(), -1);
}

TEST_F(Mailbox, DeletingTheOnlyMailLeavesAnEmptyFileAndList) {
  write(record("Gruss", "Volker", "Text\n"));
  EnterIReadMails();
  client.PaintMailRow(0);
  OnReadMailsDel();
  EXPECT_EQ(read(), "");
  EXPECT_TRUE(rows().empty());
  EXPECT_EQ(client.mailCount, 0);
}

TEST_F(Mailbox, ARefusedConfirmationOrNoSelectionDeletesNothing) {
  const std::string bytes = record("Gruss", "Volker", "Text\n");
  write(bytes);
  EnterIReadMails();
  // The dialog would answer yes here, so it is the missing selection alone that stops the
  // deletion.
  OnReadMailsDel();  // nothing chosen
  client.PaintMailRow(0);
  setupCalls.runDialog = [](ModalDialogProc, void*) { dialogResult = 0; };
  OnReadMailsDel();
  EXPECT_EQ(read(), bytes);
  EXPECT_EQ(client.mailCount, 1);
}

TEST_F(Mailbox, ADeletionKeepsTheMailsBeyondTheListAndThoseAppendedSince) {
  std::string bytes;
  for (int i = 0; i < 22; ++i) bytes += record("M" + std::to_string(i), "A", "t\n");
  write(bytes);
  EnterIReadMails();
  client.AppendMail(mail("Neu", "B", "neu"));
  client.PaintMailRow(0);
  // 22 mails plus the appended one make 23, less M0 leaves 22. M20, M21 and Neu lie beyond the
  // list of 20, so they have to be kept from the file itself.
  OnReadMailsDel();
  const auto records = parse_mailbox(read());
  ASSERT_EQ(records.size(), 22u);
  EXPECT_EQ(std::string(records[0].mail.topic), "M1");
  EXPECT_EQ(std::string(records[20].mail.topic), "M21");
  EXPECT_EQ(std::string(records[21].mail.topic), "Neu");
}

TEST_F(Mailbox, MailsAppendedWhileTheFileIsRewrittenAreKept) {
  write(record("Erste", "A", "t\n") + record("Zweite", "A", "t\n"));
  constexpr int kAppends = 200;
  std::thread receiver([&] {
    for (int i = 0; i < kAppends; ++i) client.AppendMail(mail("R" + std::to_string(i), "B", "x"));
  });
  for (int i = 0; i < 50; ++i) {
    // The rewrites race with the appends: a mail that arrives between reading and saving must not
    // be overwritten.
    EnterIReadMails();
    client.SaveMailbox();
  }
  // After the join no append is under way, so all 200 can be counted, in their order behind the
  // first two.
  receiver.join();
  const auto records = parse_mailbox(read());
  ASSERT_EQ(records.size(), 2u + kAppends);
  for (int i = 0; i < kAppends; ++i) EXPECT_EQ(std::string(records[2 + i].mail.topic), "R" + std::to_string(i));
}

TEST_F(Mailbox, AMissingFileIsAnEmptyMailboxAndAnUnwritableOneLosesTheMailQuietly) {
  EnterIReadMails();
  EXPECT_EQ(client.mailCount, 0);
  EXPECT_TRUE(rows().empty());
  // This folder does not exist, so nothing can be written and the result is 0 instead of 1.
  write_registry_string("GH2_SAVEGAMES", "c:\\no such folder");
  EXPECT_EQ(client.AppendMail(mail("x", "y", "z")), 0);
}

}  // namespace
}  // namespace forumtest
