// What a player asks of the lobby: profiles and portraits, a new password, mail, the player
// search, the news, the ranking and the battle histories.
#include <algorithm>
#include <cstring>

#include "fields.h"
#include "lobby.h"
#include "net/frames/forum_frame.h"
#include "platform/sys/byte_order.h"

namespace nfserver {
namespace {

constexpr uint16_t kMailType = 155, kSearchType = 156, kMailAnswerType = 157;
enum : int32_t { kMailOnline = 0, kMailOffline = 1, kMailboxFull = 2, kMailUnknown = 3 };
constexpr size_t kRequestNameSize = 44;
constexpr int32_t kHistorySubCodes[kHistoryKinds] = {13, 14, 15};
constexpr int32_t kPortraitSubCode = 7, kNewsSubCode = 9, kRankingSubCode = 16, kProfileSubCode = 0;

// Client type 102: a mail with its recipient and sender.
struct MailRecord {
  char recipient[forum::kNameSize];
  char topic[50];
  char text[800];
  char sender[forum::kNameSize];
};
static_assert(sizeof(MailRecord) == 890 && offsetof(MailRecord, text) == 70 && offsetof(MailRecord, sender) == 870);

// Client type 4: a new password.
struct PasswordRecord {
  char name[forum::kNameSize];
  char password[forum::kPasswordSize];
  char gameId[20];
};
static_assert(sizeof(PasswordRecord) == 50 && offsetof(PasswordRecord, gameId) == 30);

// A player's name in a request field: a name that an account may have.
bool requested_name(const uint8_t* p, size_t size, std::string* name) {
  return field_text(reinterpret_cast<const char*>(p), size, name) && name->size() <= kMaxNameLength;
}

bool contains_folded(const std::string& name, const std::string& part) {
  return fold(name).find(fold(part)) != std::string::npos;
}

}  // namespace

// A profile as sent: the password field empty, the room where the player is (-1 offline), the rank
// by points.
forum::NetProfile Lobby::profile_of(const std::string& name, bool* found) {
  forum::NetProfile profile{};
  *found = store_.load_profile(name, &profile);
  if (!*found) return profile;
  const Session* s = online(name);
  profile.room = s && s->inLobby ? s->room : -1;
  profile.rank = store_.rank(name);
  return profile;
}

bool Lobby::profile_request(Session& s, const uint8_t* p) {
  std::string name;
  if (!requested_name(p, kRequestNameSize, &name)) return false;
  bool found = false;
  const forum::NetProfile profile = profile_of(name, &found);
  if (found) send_block(s, kProfileSubCode, reinterpret_cast<const uint8_t*>(&profile), sizeof profile, 0, 1, -1);
  return true;
}

bool Lobby::portrait_request(Session& s, const uint8_t* p) {
  std::string name;
  if (!requested_name(p, kRequestNameSize, &name)) return false;
  Bytes image;
  if (store_.load_portrait(name, &image))
    send_block(s, kPortraitSubCode, image.data(), static_cast<int32_t>(image.size()), 0, 1, -1);
  return true;
}

// Type 4: only the own password, never empty. The new hash is made off the lobby's thread (it takes
// a large part of a second) and written on it; the player goes on meanwhile.
bool Lobby::password(Session& s, const uint8_t* p) {
  const auto r = record_at<PasswordRecord>(p);
  std::string name, password, game;
  if (!field_text(r.name, sizeof r.name, &name) || !field_text(r.password, sizeof r.password, &password) ||
      !field_text(r.gameId, sizeof r.gameId, &game) || fold(name) != fold(s.user) || password.empty())
    return false;
  const uint64_t change = passwordChanges_[fold(s.user)] = ++passwordChangeCount_;
  auto hash = std::make_shared<std::string>();
  auto work = [this, hash, password] { *hash = store_.hash(password); };
  auto done = [this, hash, user = s.user, change] {
    const auto latest = passwordChanges_.find(fold(user));
    if (latest == passwordChanges_.end() || latest->second != change) return;  // a later change follows
    passwordChanges_.erase(latest);
    log_(store_.set_password_hash(user, *hash) ? "password changed " + user : "password not changed " + user);
  };
  in_background(std::move(work), std::move(done));
  return true;
}

// Type 102: to an online recipient at once (157 0 and 155), to an offline one into his mailbox of
// 20 (157 1, or 2 when full), to no one 157 3. The sender is the session's user whatever the record
// says.
bool Lobby::mail(Session& s, const uint8_t* p) {
  const auto r = record_at<MailRecord>(p);
  std::string recipient, topic, text, sender;
  if (!field_text(r.recipient, sizeof r.recipient, &recipient) || !field_text(r.topic, sizeof r.topic, &topic) ||
      !field_text(r.text, sizeof r.text, &text) || !field_text(r.sender, sizeof r.sender, &sender))
    return false;
  forum::NetMail mail{};
  put_text(mail.topic, topic);
  put_text(mail.sender, s.user);
  put_text(mail.text, text);
  int32_t answer = kMailUnknown;
  if (Session* to = online(recipient); to && to->inLobby) {
    send(*to, kMailType, &mail, sizeof mail);
    answer = kMailOnline;
  } else if (store_.exists(recipient)) {
    answer = store_.add_mail(recipient, mail) ? kMailOffline : kMailboxFull;
  }
  send_int(s, kMailAnswerType, answer);
  return true;
}

// Type 101: the names that contain the text (without regard to case), at most 100, in parts of 20
// names and an empty part at the end.
bool Lobby::search(Session& s, const uint8_t* p) {
  std::string part;
  if (!field_text(reinterpret_cast<const char*>(p), forum::kNameSize, &part)) return false;
  std::vector<std::string> hits;
  for (const std::string& name : store_.user_names())
    if (hits.size() < static_cast<size_t>(forum::kSearchResults) && contains_folded(name, part)) hits.push_back(name);
  for (size_t at = 0;; at += forum::kSearchBatch) {
    forum::SearchAnswer answer{};
    for (size_t k = 0; k < static_cast<size_t>(forum::kSearchBatch) && at + k < hits.size(); ++k)
      put_text(answer.names[k], hits[at + k]);
    send(s, kSearchType, &answer, sizeof answer);
    if (at >= hits.size()) break;
  }
  return true;
}

// Type 29: the news text, cut to what one block carries.
void Lobby::news(Session& s) {
  std::string text = store_.news();
  const size_t room = netframe::kForumMaxPayload - sizeof(forum::DataBlockHead) - 1;
  if (text.size() > room) text.resize(room);
  send_block(s, kNewsSubCode, reinterpret_cast<const uint8_t*>(text.c_str()), static_cast<int32_t>(text.size() + 1), 0,
             1, -1);
}

// Type 106: the ten best, the own rank and the ten around it.
void Lobby::ranking(Session& s) {
  const std::vector<Standing>& table = store_.standings();
  forum::NetRanking r{};
  for (size_t k = 0; k < 10 && k < table.size(); ++k) {
    put_text(r.topNames[k], table[k].name);
    r.topPoints[k] = table[k].points;
  }
  const int own = store_.rank(s.user);
  r.ownRank = own;
  const size_t index = own > 0 ? static_cast<size_t>(own - 1) : 0;
  size_t first = own == 0 ? 0 : index - std::min<size_t>(index, 5);
  if (table.size() >= 10) first = std::min(first, table.size() - 10);
  for (size_t k = 0; k < 10 && first + k < table.size(); ++k) {
    put_text(r.nearNames[k], table[first + k].name);
    r.nearPoints[k] = table[first + k].points;
  }
  send_block(s, kRankingSubCode, reinterpret_cast<const uint8_t*>(&r), sizeof r, 0, 1, -1);
}

// Types 107..109: a player's normal, two- and three-player history (empty for an unknown player, so
// the asking screen's wait ends).
bool Lobby::history(Session& s, int kind, const uint8_t* p) {
  std::string name;
  if (!requested_name(p, forum::kNameSize, &name)) return false;
  const Bytes history = store_.exists(name) ? store_.load_history(name, kind) : Bytes(kHistorySizes[kind], 0);
  send_block(s, kHistorySubCodes[kind], history.data(), static_cast<int32_t>(history.size()), 0, 1, -1);
  return true;
}

}  // namespace nfserver
