// The mailbox file as the lobby reads it back: every record's fields end within their sizes and lie
// within the file, and any mail read, written again, reads back as exactly one mail.
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "fuzz_support.h"
#include "net/netforum_mailbox.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view file(reinterpret_cast<const char*>(data), size);
  size_t previousEnd = 0;
  for (const MailboxRecord& r : parse_mailbox(file)) {
    if (r.begin < previousEnd || r.begin > r.end || r.end > size) std::abort();
    previousEnd = r.end;
    const forum::NetMail& m = r.mail;
    if (strnlen(m.topic, sizeof m.topic) >= sizeof m.topic || strnlen(m.sender, sizeof m.sender) >= sizeof m.sender ||
        strnlen(m.text, sizeof m.text) >= sizeof m.text)
      std::abort();
    if (parse_mailbox(mailbox_record(m, false)).size() != 1 || parse_mailbox(mailbox_record(m, true)).size() != 1)
      std::abort();
  }
  return 0;
}
