// A received mail appended to the user's own mailbox file ("GH2_SAVEGAMES" folder, "<user>mails.txt").
#include <cstdio>
#include <mutex>

#include "base/registry.h"
#include "net/netforum_client.h"
#include "net/netforum_internal.h"
#include "platform/sys/paths.h"

int CNetForumClient::AppendMail(const forum::NetMail& mail) {
  char folder[REGISTRY_STRING_SIZE] = {};
  read_registry_string("GH2_SAVEGAMES", folder);
  char file[forum::kNameSize + 16];
  {
    std::lock_guard hold(tableLock);
    std::snprintf(file, sizeof file, "%smails.txt", userName);
  }
  char path[REGISTRY_STRING_SIZE + sizeof file + 1];
  std::snprintf(path, sizeof path, "%s%s%s", folder, folder[0] ? "\\" : "", file);
  std::FILE* out = std::fopen(plat::host_path(path).c_str(), "a");
  if (!out) return 0;
  char topic[sizeof mail.topic], sender[sizeof mail.sender], text[sizeof mail.text];
  copy_field(topic, sizeof topic, mail.topic, sizeof mail.topic);
  copy_field(sender, sizeof sender, mail.sender, sizeof mail.sender);
  copy_field(text, sizeof text, mail.text, sizeof mail.text);
  std::fprintf(out, "#TOPIC\n%s\n#VON\n%s\n#TEXT\n%s\n", topic, sender, text);
  std::fclose(out);
  return 1;
}
