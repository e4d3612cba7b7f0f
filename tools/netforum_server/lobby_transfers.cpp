// Files in blocks: uploads put together from type-14 blocks (a portrait, a level held apart for
// the operator, the own profile), and downloads sent as type-7 blocks one per acknowledgement (a
// released level on the game server, the program update on the authentication server).
#include <algorithm>
#include <cstring>

#include "fields.h"
#include "lobby.h"
#include "platform/sys/byte_order.h"

namespace nfserver {
namespace {

enum : int32_t {
  kProfileBlock = 0,
  kUpdateAck = 4,
  kPortraitUpload = 7,
  kLevelDownload = 11,
  kLevelAck = 12,
  kLevelUpload = 17,
};
constexpr uint16_t kListType = 158, kFailedType = 154, kConfirmedType = 160;
constexpr int32_t kLastBlock = -1, kFirstFullBlock = 2;
constexpr int32_t kBlockData = forum::kBlockData;

int32_t max_blocks(int32_t subCode) {
  const size_t limit = subCode == kPortraitUpload ? kMaxPortraitBytes : kMaxLevelBytes;
  return static_cast<int32_t>(limit / kBlockData) + 1;
}

}  // namespace

// Type 14. On the authentication server only update acknowledgements; on the game server the
// profile, level acknowledgements and the blocks of an upload, which come in order: full blocks
// numbered from 2 at offsets 990 apart, then the last one (-1) with the rest.
bool Lobby::block(Session& s, const uint8_t* p) {
  const auto b = record_at<forum::UploadBlock>(p);
  const int32_t sub = b.subCode, size = b.size, offset = b.offset, blocks = b.blocks, number = b.number;
  if (!s.gameRole) {
    if (sub != kUpdateAck) return false;
    if (s.download.subCode >= 0) send_next_block(s);
    return true;
  }
  if (!s.inLobby) return false;
  if (sub == kLevelAck) {
    if (s.download.subCode == kLevelDownload) send_next_block(s);
    return true;
  }
  if (sub == kProfileBlock) {
    forum::NetProfile sent;
    if (size != sizeof sent || offset != 0 || blocks != 1) return false;
    std::memcpy(&sent, b.data, sizeof sent);
    std::string name;
    if (!field_text(sent.name, sizeof sent.name, &name) || fold(name) != fold(s.user)) return false;
    bool found = false;
    forum::NetProfile profile = profile_of(s.user, &found);
    if (!found) return true;
    // Only the player's own texts; points, games and rank are the server's, the password is not read.
    std::memcpy(profile.mail, sent.mail, sizeof profile.mail);
    std::memcpy(profile.text, sent.text, sizeof profile.text);
    profile.mail[sizeof profile.mail - 1] = '\0';
    profile.text[sizeof profile.text - 1] = '\0';
    store_.save_profile(profile);
    return true;
  }
  if (sub != kPortraitUpload && sub != kLevelUpload) return false;
  Upload& u = s.upload;
  if (u.subCode < 0) {
    if (blocks < 1 || blocks > max_blocks(sub)) return false;
    u = Upload{sub, blocks, kFirstFullBlock, {}, sub == kLevelUpload && !within_quota(s, blocks)};
  }
  const bool full = number == u.next && size == kBlockData && number - kFirstFullBlock < blocks - 1;
  const bool last = number == kLastBlock && size >= 0 && size < kBlockData && u.next - kFirstFullBlock == blocks - 1;
  const int32_t expectedOffset = (u.next - kFirstFullBlock) * kBlockData;
  if (sub != u.subCode || blocks != u.blocks || offset != expectedOffset || (!full && !last)) return false;
  if (!u.refused) u.data.insert(u.data.end(), b.data, b.data + size);
  ++u.next;
  if (last) upload_done(s);
  return true;
}

// A whole upload: a portrait replaces the player's, a level waits apart until the operator releases
// it. Type 160 {0} confirms; 154 tells of a failure.
void Lobby::upload_done(Session& s) {
  Upload u = std::move(s.upload);
  s.upload = Upload{};
  bool stored = false;
  if (u.refused) {
    log_("level upload from " + s.user + " refused: over the quota");
  } else if (u.subCode == kPortraitUpload) {
    stored = store_.save_portrait(s.user, u.data);
    log_("portrait of " + s.user + (stored ? " stored" : " refused"));
  } else if (!u.data.empty()) {
    const int number = store_.store_upload(s.user, u.data);
    stored = number > 0;
    log_("level upload " + std::to_string(number) + " from " + s.user + ", " + std::to_string(u.data.size()) +
         " bytes");
  }
  if (stored)
    send_int(s, kConfirmedType, 0);
  else
    send_int(s, kFailedType, 0);
}

// The blocks' room at most (the last one is shorter): the level's own share and the share of all
// beside the held uploads and those coming in.
bool Lobby::within_quota(const Session& s, int32_t blocks) {
  const uint64_t size = static_cast<uint64_t>(blocks) * kBlockData;
  uint64_t own = store_.held_upload_bytes(s.user), all = store_.held_upload_bytes();
  for (const auto& [id, other] : sessions_) {
    const Upload& u = other.upload;
    if (u.subCode != kLevelUpload || u.refused) continue;
    const uint64_t coming = static_cast<uint64_t>(u.blocks) * kBlockData;
    all += coming;
    if (fold(other.user) == fold(s.user)) own += coming;
  }
  return own + size <= options_.uploadQuotaPerAccount && all + size <= options_.uploadQuotaTotal;
}

// Type 103: the released levels (158: count, then the names one after another).
void Lobby::download_list(Session& s) {
  const std::vector<std::string> names = store_.levels();
  Bytes list(4, 0);
  int32_t count = 0;
  for (const std::string& name : names) {
    if (count == forum::kDownloads) break;
    list.insert(list.end(), name.begin(), name.end());
    list.push_back(0);
    ++count;
  }
  write_le32(list.data(), static_cast<uint32_t>(count));
  send(s, kListType, list.data(), static_cast<uint32_t>(list.size()));
}

// Type 104: a released level, block by block (an unknown name gets nothing).
bool Lobby::level_request(Session& s, const uint8_t* p) {
  std::string name;
  if (!field_text(reinterpret_cast<const char*>(p), forum::kDownloadNameSize, &name)) return false;
  Bytes level;
  if (!store_.load_level(name, &level)) return true;
  start_download(s, kLevelDownload, std::move(level));
  log_("download " + name + " to " + s.user);
  return true;
}

// Type 21 {1}: the update, when the login request was answered with one.
bool Lobby::update_request(Session& s, const uint8_t* p) {
  if (read_le32s(p) != 1 || !s.mayUpdate) return false;
  UpdateConfig update;
  if (!store_.load_update(&update)) return true;
  start_download(s, update.kind == 1 ? 2 : 3, std::move(update.image));
  log_("update to " + s.peer);
  return true;
}

void Lobby::start_download(Session& s, int32_t subCode, Bytes data) {
  Download& d = s.download;
  d.subCode = subCode;
  d.blocks = static_cast<int32_t>((data.size() + kDownloadUnit - 1) / kDownloadUnit);
  d.data = std::move(data);
  d.next = 0;
  send_next_block(s);
}

// The next block; the last one carries the marker -1, the others their number from 1.
void Lobby::send_next_block(Session& s) {
  Download& d = s.download;
  if (d.next >= d.blocks) {
    d = Download{};
    return;
  }
  const int32_t offset = d.next * kDownloadUnit;
  const int32_t size = std::min<int32_t>(kDownloadUnit, static_cast<int32_t>(d.data.size()) - offset);
  const bool last = d.next + 1 == d.blocks;
  send_block(s, d.subCode, d.data.data() + offset, size, offset, d.blocks, last ? kLastBlock : d.next + 1);
  ++d.next;
  if (last) d = Download{};
}

}  // namespace nfserver
