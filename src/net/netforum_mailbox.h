// The mailbox file ("<user>mails.txt" in the "GH2_SAVEGAMES" folder): records of "#TOPIC", the
// topic line, "#VON", the sender line, "#TEXT" and the text lines up to the next "#TOPIC". A text
// line that begins with "#" is written with one more "#" in front, which the reader takes off, so a
// mail's text never starts a record of its own. Line ends are LF; CR LF reads alike.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "net/forum_records.h"

struct MailboxRecord {
  forum::NetMail mail;
  size_t begin = 0, end = 0;  // the record's bytes in the file
};

// Every record of the file's bytes; lines before the first "#TOPIC" are skipped. The topic keeps
// at most 48 characters, the sender 18, the text 799 (line ends included).
std::vector<MailboxRecord> parse_mailbox(std::string_view file);
// One record as the file keeps it: a text that does not end in a line feed gets one, so the next
// record starts on a line of its own; an appended mail always gets one more.
std::string mailbox_record(const forum::NetMail& mail, bool appended);
