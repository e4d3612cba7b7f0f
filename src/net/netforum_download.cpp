// The server's data blocks (type 7): profiles, a room's players, the games of a room, portraits,
// news, histories and the ranking, and the blocks of a level or program download. A download is
// written only when every block came once within a bounded total; an update must also carry a valid
// signature of the release key.
#include <sodium.h>
#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "core/startup_globals.h"
#include "net/hooks.h"
#include "net/mp_level.h"
#include "net/netforum_client.h"
#include "net/netforum_internal.h"
#include "platform/sys/paths.h"

namespace {

using namespace forum;

constexpr int kTitleEdit = 0;
constexpr int32_t kUpdateAck = 4;
constexpr int32_t kLevelAck = 12;

constexpr char kUpdateRefused[] = "Das Update ist unvollst\xE4ndig oder nicht echt\nund wurde verworfen.";
constexpr char kLevelNameRefused[] = "Der Name des Levels ist ung\xFCltig!\nDer Level wurde nicht gespeichert.";
constexpr char kDownloadTooLarge[] = "Der Download ist zu gro\xDF!";
constexpr char kDownloadBroken[] = "Der Leveldownload ist unvollst\xE4ndig\nund wurde verworfen.";

void send_ack(CNetForumClient& client, int32_t subCode) {
  UploadBlock ack{};
  ack.subCode = subCode;
  client.Send(&ack, sizeof ack, kUploadType);
}

int64_t download_limit(bool update) { return kMaxDownloadBytes + (update ? kUpdateSignatureSize : 0); }

// A text of a received record ends within its field.
template <size_t N>
void end_text(char (&text)[N]) {
  text[N - 1] = '\0';
}

}  // namespace

void CNetForumClient::data_block() {
  static thread_local uint8_t area[kForumAreaSize];
  GetPayload(area, sizeof area);
  const uint32_t length = std::min<uint32_t>(payload_length(), sizeof area);
  DataBlockHead head;
  std::memcpy(&head, area, sizeof head);
  const uint8_t* data = area + sizeof head;
  const uint32_t available = length > sizeof head ? length - static_cast<uint32_t>(sizeof head) : 0;
  const int screen = currentScreen.load();
  switch (static_cast<int32_t>(head.subCode)) {
    case 0: {
      NetProfile profile;
      std::memcpy(&profile, data, sizeof profile);
      end_text(profile.name);
      end_text(profile.password);
      end_text(profile.mail);
      end_text(profile.text);
      if (screen == NFS_PROFILE || screen == NFS_SEARCH) {
        {
          std::lock_guard hold(tableLock);
          viewedProfile = profile;
          if (screen == NFS_PROFILE && strncasecmp(profile.name, userName, kNameSize) == 0) ownProfile = profile;
        }
        if (screen == NFS_PROFILE) netHooks.setEditText(kTitleEdit, "Profil");
        redraw_forum_screen();
      } else if (screen == NFS_LOGIN || screen == NFS_UPDATE) {
        {
          std::lock_guard hold(tableLock);
          ownProfile = profile;
        }
        currentScreen.store(NFS_LOBBY);
        replyState.store(1);
      }
      sodium_memzero(&profile, sizeof profile);
      return;
    }
    case 1: {
      NetPlayer room[kRoomSlots];
      std::memcpy(room, data, sizeof room);
      const int number = room[0].room;
      if (!valid_room(number)) return;
      char own[kNameRequestSize] = {};
      {
        std::lock_guard hold(tableLock);
        for (auto& p : room) end_text(p.name);
        std::memcpy(players[number], room, sizeof room);
        RebuildRoomIndex();
        std::memcpy(own, ownProfile.name, sizeof ownProfile.name);
      }
      own[sizeof own - 1] = '\0';
      Send(own, sizeof own, kProfileRequest);
      redraw_forum_screen();
      return;
    }
    case 2:
    case 3:
    case 11: download_block(head, data, available); return;
    case 7: {
      const int32_t size = head.size;
      if (size <= 0 || static_cast<uint32_t>(size) > available) return;
      auto* image = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(size)));
      if (!image) return;
      std::memcpy(image, data, static_cast<size_t>(size));
      {
        std::lock_guard hold(tableLock);
        std::free(portrait);
        portrait = image;
        portraitSize = size;
      }
      redraw_forum_screen();
      return;
    }
    case 9: {
      auto* text = static_cast<char*>(std::malloc(available + 1));
      if (!text) return;
      std::memcpy(text, data, available);
      text[available] = '\0';
      {
        std::lock_guard hold(tableLock);
        std::free(newsText);
        newsText = text;
      }
      replyState.store(1);
      if (screen == NFS_NEWS) {
        netHooks.setEditText(kTitleEdit, "Neuigkeiten");
        redraw_forum_screen();
      }
      return;
    }
    case 10: {
      NetGame list[kGames];
      std::memcpy(list, data, sizeof list);
      for (auto& g : list) end_text(g.levelName);
      {
        std::lock_guard hold(tableLock);
        std::memcpy(games, list, sizeof list);
      }
      if (screen == NFS_GAMES) redraw_forum_screen();
      return;
    }
    case 13:
    case 14:
    case 15:
    case 16: {
      const int32_t sub = head.subCode;
      {
        std::lock_guard hold(tableLock);
        if (sub == 13) std::memcpy(normalHistory, data, sizeof normalHistory);
        if (sub == 14) std::memcpy(duelHistory, data, sizeof duelHistory);
        if (sub == 15) std::memcpy(trioHistory, data, sizeof trioHistory);
        if (sub == 16) std::memcpy(&ranking, data, sizeof ranking);
      }
      replyState.store(1);
      if ((sub == 16 && screen == NFS_RANKING) || (sub != 16 && screen == NFS_PROFILE)) redraw_forum_screen();
      return;
    }
    default: return;
  }
}

void CNetForumClient::drop_download() {
  std::lock_guard hold(tableLock);
  std::free(download);
  std::free(blockSeen);
  download = nullptr;
  blockSeen = nullptr;
  downloadSize = 0;
  downloadBlocks = 0;
  chunksReceived = 0;
  bytesReceived = 0;
}

// One block of a download. The first block of a download fixes the block size and the count; the
// total is refused above 20,000,000 bytes (and the signature of an update), and a block size that no
// message can carry is refused before anything is allocated. A block that does not
// sit on a block boundary inside the buffer, came before, or claims more bytes than arrived is
// dropped.
void CNetForumClient::download_block(const DataBlockHead& head, const uint8_t* data, uint32_t available) {
  const int32_t sub = head.subCode;
  const bool update = sub != 11;
  const int32_t size = head.size, offset = head.offset, blocks = head.blocks;
  const bool last = head.lastMarker < 0;
  if (!download) {
    // Both factors are 32-bit, so their product fits 64 bits. The last block may be short: the
    // smallest file these blocks can make must stay within the limit.
    const int64_t total = static_cast<int64_t>(blocks) * size;
    const bool tooLarge = blocks > 0 && size > 0 && total - size + 1 > download_limit(update);
    // Every block arrives in one message: a larger block could never come, so its buffer is never made.
    const bool unsendable = size > static_cast<int32_t>(kForumAreaSize - sizeof(DataBlockHead));
    if (blocks <= 0 || size <= 0 || unsendable || tooLarge) {
      if (tooLarge) forumCalls.showMessage(kDownloadTooLarge);
      if (update) send_ack(*this, kUpdateAck);
      return;
    }
    std::lock_guard hold(tableLock);
    download = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(total)));
    blockSeen = static_cast<uint8_t*>(std::calloc(static_cast<size_t>(blocks), 1));
    if (!download || !blockSeen) {
      std::free(download);
      std::free(blockSeen);
      download = nullptr;
      blockSeen = nullptr;
      return;
    }
    downloadSize = total;
    downloadBlocks = blocks;
    chunksReceived = 0;
    bytesReceived = 0;
  }
  const int64_t unit = downloadSize / downloadBlocks;
  const bool fits = offset >= 0 && size >= 0 && size <= unit && static_cast<uint32_t>(size) <= available &&
                    offset % unit == 0 && offset / unit < downloadBlocks &&
                    static_cast<int64_t>(offset) + size <= downloadSize && !blockSeen[offset / unit];
  if (fits) {
    std::lock_guard hold(tableLock);
    std::memcpy(download + offset, data, static_cast<size_t>(size));
    blockSeen[offset / unit] = 1;
    ++chunksReceived;
    bytesReceived += size;
  }
  char title[80];
  if (update) {
    send_ack(*this, kUpdateAck);
    if (currentScreen.load() == NFS_UPDATE) {
      std::snprintf(title, sizeof title, "Bitte warten, Update wird geladen! (%i von %i)", chunksReceived,
                    downloadBlocks);
      netHooks.setEditText(kTitleEdit, title);
      redraw_forum_screen();
    }
    if (last) finish_update(sub);
    return;
  }
  if (!last) {
    send_ack(*this, kLevelAck);
    if (currentScreen.load() == NFS_DOWNLOAD) {
      std::snprintf(title, sizeof title, "Bitte warten (%i von %i)", chunksReceived, downloadBlocks);
      netHooks.setEditText(kTitleEdit, title);
      for (int button = 0; button < 3; ++button) netHooks.setButtonValue(button, 1);
    }
    return;
  }
  finish_level();
}

namespace {

// Every block came once, and the blocks fill the buffer up to the last one's end.
bool download_complete(const CNetForumClient& c, bool update) {
  if (!c.download || c.chunksReceived != c.downloadBlocks || c.bytesReceived > download_limit(update)) return false;
  return std::all_of(c.blockSeen, c.blockSeen + c.downloadBlocks, [](uint8_t seen) { return seen != 0; });
}

}  // namespace

void CNetForumClient::finish_update(int subCode) {
  bool written = false;
  if (download_complete(*this, true) && bytesReceived > kUpdateSignatureSize) {
    const auto signedBytes = static_cast<unsigned long long>(bytesReceived - kUpdateSignatureSize);
    const uint8_t* signature = download + signedBytes;
    if (forumCalls.updateKey != nullptr && sodium_init() >= 0 &&
        crypto_sign_verify_detached(signature, download, signedBytes, forumCalls.updateKey) == 0) {
      const std::string path = forumCalls.programDir() + "/gh2.zip";
      written = plat::write_file(path, download, static_cast<size_t>(signedBytes));
    }
  }
  drop_download();
  if (!written) {
    forumCalls.showMessage(kUpdateRefused);
    return;
  }
  updateKind.store(subCode == 2 ? 1 : 2);
  forumCalls.closeGame();
}

void CNetForumClient::finish_level() {
  const bool complete = download_complete(*this, false);
  char name[kDownloadFileNameSize];
  {
    std::lock_guard hold(tableLock);
    std::memcpy(name, downloadName, sizeof name);
  }
  const bool plain = is_plain_level_name(name, sizeof name);
  char path[260];
  bool written = false;
  if (complete && plain && level_path(path, sizeof path, name))
    written = plat::write_file(path, download, static_cast<size_t>(bytesReceived));
  drop_download();
  if (currentScreen.load() == NFS_DOWNLOAD) {
    for (int button = 0; button < 3; ++button) netHooks.setButtonValue(button, 0);
    netHooks.setEditText(kTitleEdit, "Download");
  }
  if (!plain) {
    forumCalls.showMessage(kLevelNameRefused);
    return;
  }
  if (!complete) {
    forumCalls.showMessage(kDownloadBroken);
    return;
  }
  if (written) show_net_forum_status(12);
}
