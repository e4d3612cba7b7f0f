// The mailbox file: its records read and written, a received mail appended (receive thread), the
// file rewritten after a deletion (timer thread). Append and rewrite hold one lock, and a rewrite
// goes through a temporary file renamed over the old one, so neither loses the other's mail.
#include "net/netforum_mailbox.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <system_error>

#include "base/registry.h"
#include "net/netforum_client.h"
#include "net/netforum_internal.h"
#include "platform/sys/paths.h"

namespace {

constexpr size_t kTopicKept = sizeof(forum::NetMail::topic) - 1;    // the line with its end, then one off
constexpr size_t kSenderKept = sizeof(forum::NetMail::sender) - 1;  // likewise
// One byte is held back for the closing zero, so a text of full length still ends inside its
// field.
constexpr size_t kTextKept = sizeof(forum::NetMail::text) - 1;

bool starts_with(std::string_view line, std::string_view head) { return line.substr(0, head.size()) == head; }

// The file's host path for the user.
std::string mailbox_path(CNetForumClient& client) {
  char folder[REGISTRY_STRING_SIZE] = {};
  read_registry_string("GH2_SAVEGAMES", folder);
  char name[forum::kNameSize];
  {
    // The inner block releases tableLock before the path is built. The callers take mailboxLock
    // only after this function returns, so the two locks are never nested here.
    std::lock_guard hold(client.tableLock);
    copy_field(name, sizeof name, client.userName, sizeof client.userName);
  }
  std::string path = folder;
  // An empty folder adds no backslash; a leading one would turn the name into a path from the
  // root.
  if (!path.empty()) path += '\\';
  path += name;
  path += "mails.txt";
  return plat::host_path(path);
}

// Binary mode keeps CR LF as two bytes, so the offsets parse_mailbox counts are true file
// positions. On failure `out` stays untouched.
bool read_file(const std::string& path, std::string* out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// A topic or sender line: the line with its line feed cut to `kept` characters, then its last
// character removed.
void take_line(char* out, size_t size, std::string_view line, size_t kept) {
  // With `kept` 49, a line of 60 characters is cut to 49 and loses one, leaving 48; a line of 10
  // gains a line feed and loses it again, staying 10. An empty line also gets the feed first, so
  // pop_back never meets an empty string.
  std::string withEnd(line.substr(0, kept));
  if (withEnd.size() < kept) withEnd += '\n';
  withEnd.pop_back();
  copy_field(out, size, withEnd.c_str(), withEnd.size() + 1);
}

// A field up to its first line end.
std::string_view first_line(const char* field, size_t size) {
  std::string_view text(field, strnlen(field, size));
  return text.substr(0, text.find_first_of("\r\n"));
}

}  // namespace

std::vector<MailboxRecord> parse_mailbox(std::string_view file) {
  std::vector<MailboxRecord> records;
  // TOPIC and SENDER take exactly the next line, BETWEEN waits for a head line, TEXT collects
  // until one comes. Every mode but SKIP implies that `records` is not empty.
  enum { SKIP, TOPIC, BETWEEN, SENDER, TEXT } mode = SKIP;
  size_t textLength = 0;
  for (size_t at = 0; at < file.size();) {
    const size_t feed = file.find('\n', at);
    const size_t next = feed == std::string_view::npos ? file.size() : feed + 1;
    std::string_view line = file.substr(at, (feed == std::string_view::npos ? file.size() : feed) - at);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const size_t lineStart = at;
    at = next;
    // Tested before the head lines, so a topic that itself reads "#TEXT" is stored as the topic
    // and does not switch the mode.
    if (mode == TOPIC || mode == SENDER) {
      forum::NetMail& m = records.back().mail;
      if (mode == TOPIC)
        take_line(m.topic, sizeof m.topic, line, kTopicKept);
      else
        take_line(m.sender, sizeof m.sender, line, kSenderKept);
      mode = BETWEEN;
    } else if (starts_with(line, "#TOPIC")) {
      if (!records.empty()) records.back().end = lineStart;
      records.emplace_back();
      // The zero fill is also what ends the text: the copying below never writes a closing zero.
      std::memset(&records.back().mail, 0, sizeof records.back().mail);
      records.back().begin = lineStart;
      textLength = 0;
      mode = TOPIC;
    } else if (mode != SKIP && starts_with(line, "#VON")) {
      mode = SENDER;
    } else if (mode != SKIP && starts_with(line, "#TEXT")) {
      mode = TEXT;
    } else if (mode == TEXT) {
      // Undoes the doubling of mailbox_record: "##TOPIC" matches no head line, arrives here and is
      // stored as "#TOPIC".
      if (!line.empty() && line[0] == '#') line.remove_prefix(1);
      forum::NetMail& m = records.back().mail;
      std::string piece(line);
      if (feed != std::string_view::npos) piece += '\n';
      // textLength never passes kTextKept, so the subtraction cannot wrap. Once the text is full n
      // is 0 and further lines are dropped from the mail, though they still count to the record's
      // bytes.
      const size_t n = std::min(piece.size(), kTextKept - textLength);
      std::memcpy(m.text + textLength, piece.data(), n);
      textLength += n;
    }
    if (!records.empty()) records.back().end = next;
  }
  return records;
}

std::string mailbox_record(const forum::NetMail& mail, bool appended) {
  std::string out = "#TOPIC\n";
  out += first_line(mail.topic, sizeof mail.topic);
  out += "\n#VON\n";
  out += first_line(mail.sender, sizeof mail.sender);
  out += "\n#TEXT\n";
  const std::string_view text(mail.text, strnlen(mail.text, sizeof mail.text));
  bool lineStart = true;
  for (char c : text) {
    // Only a "#" at a line's start is doubled; "a#b" stays as it is.
    if (lineStart && c == '#') out += '#';
    out += c;
    lineStart = c == '\n';
  }
  // "Hallo" and "Hallo\n" both come out of a rewrite as "Hallo\n", so repeated rewrites do not
  // lengthen a text. When appended, "Hallo\n" becomes "Hallo\n\n".
  if (appended || (!text.empty() && text.back() != '\n')) out += '\n';
  return out;
}

int CNetForumClient::AppendMail(const forum::NetMail& mail) {
  const std::string path = mailbox_path(*this);
  std::lock_guard hold(mailboxLock);
  std::FILE* out = std::fopen(path.c_str(), "ab");
  if (!out) return 0;
  const std::string record = mailbox_record(mail, true);
  const bool written = std::fwrite(record.data(), 1, record.size(), out) == record.size();
  // fclose stands first so that it runs even after a short write; it also flushes, so its result
  // decides whether the mail counts as stored.
  return std::fclose(out) == 0 && written ? 1 : 0;
}

void CNetForumClient::LoadMailbox() {
  const std::string path = mailbox_path(*this);
  std::lock_guard hold(mailboxLock);
  mailCount = 0;
  mailsLoaded = 0;
  std::string file;
  if (!read_file(path, &file)) return;
  const std::vector<MailboxRecord> records = parse_mailbox(file);
  // Records past kMails are not loaded. They lie behind mailsLoaded in the file, and SaveMailbox
  // carries them over.
  mailCount = static_cast<int32_t>(std::min<size_t>(records.size(), forum::kMails));
  for (int i = 0; i < mailCount; ++i) mails[i] = records[i].mail;
  mailsLoaded = mailCount;
}

// Writes the table's mails, then every file record from index mailsLoaded on, byte for byte.
// Example: 5 loaded, one deleted, one appended meanwhile: the file has 6 records, the output gets
// the 4 of the table and record 5, and mailsLoaded becomes 4.
void CNetForumClient::SaveMailbox() {
  const std::string path = mailbox_path(*this);
  std::lock_guard hold(mailboxLock);
  std::string file;
  read_file(path, &file);
  const std::vector<MailboxRecord> records = parse_mailbox(file);
  std::string out;
  for (int i = 0; i < mailCount; ++i) out += mailbox_record(mails[i], false);
  for (size_t i = static_cast<size_t>(mailsLoaded); i < records.size(); ++i)
    out.append(file, records[i].begin, records[i].end - records[i].begin);

  const std::string temporary = path + ".new";
  std::FILE* f = std::fopen(temporary.c_str(), "wb");
  if (!f) return;
  const bool written = std::fwrite(out.data(), 1, out.size(), f) == out.size();
  // Until the rename succeeds the old file and mailsLoaded stay unchanged, so they still match and
  // a later save can start again from them.
  if (std::fclose(f) != 0 || !written) {
    std::remove(temporary.c_str());
    return;
  }
  std::error_code error;
  std::filesystem::rename(temporary, path, error);
  if (error) {
    std::remove(temporary.c_str());
    return;
  }
  mailsLoaded = mailCount;
}
