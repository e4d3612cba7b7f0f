// The login: the authentication server's answer to the login request (go on, update, moved) and
// to the credentials (accepted or made, naming the game server, or refused), then the game server's
// check of the credentials and the entry into the lobby.
#include <cstring>

#include "fields.h"
#include "lobby.h"
#include "platform/sys/clock.h"

namespace nfserver {
namespace {

enum : int32_t {
  kMoved = 0,
  kGoOn = 1,
  kAccepted = 2,
  kGameChecked = 4,
  kRefusedPassword = 5,
  kMade = 7,
  kUpdate = 7,
  kAlreadyIn = 8,
  kTaken = 10,
  kNotMade = 11,
};
enum : int32_t { kNewAccount = 0, kCredentials = 1, kConfirmed = 3 };

constexpr uint16_t kAuthAnswerType = 8;
constexpr uint16_t kLoginType = 0;

bool credentials(const forum::LoginRecord& r, std::string* user, std::string* password) {
  return field_text(r.userName, sizeof r.userName, user) && field_text(r.password, sizeof r.password, password);
}

}  // namespace

bool Lobby::login_request(Session& s, const uint8_t* p) {
  const auto request = record_at<forum::LoginRequest>(p);
  std::string game, version;
  if (s.requested || request.six != 6 || !field_text(request.gameId, sizeof request.gameId, &game) ||
      !field_text(request.version, sizeof request.version, &version) || game != "GH2")
    return false;
  s.requested = true;
  forum::AuthAnswer answer{};
  UpdateConfig update;
  const uint64_t fileTime = request.fileTime[0] | uint64_t{request.fileTime[1]} << 32;
  if (!options_.movedTo.empty()) {
    answer.subCode = kMoved;
    put_text(answer.text, options_.movedTo);
  } else if (store_.load_update(&update, false) && (fileTime != update.fileTime || request.crc != update.crc)) {
    answer.subCode = kUpdate;
    s.mayUpdate = true;
  } else {
    answer.subCode = kGoOn;
    s.mayLogIn = true;
  }
  send(s, kAuthAnswerType, &answer, sizeof answer);
  return true;
}

bool Lobby::password_accepted(const Session& s, const std::string& user, const std::string& password) {
  const uint32_t now = plat::GetTickCount();
  std::erase_if(failures_, [&](const Failure& f) { return now - f.ms >= options_.loginFailureWindowMs; });
  const std::string account = fold(user);
  size_t ofAddress = 0, ofAccount = 0;
  bool addressFailedAccount = false;
  for (const Failure& f : failures_) {
    ofAddress += f.address == s.peer;
    ofAccount += f.account == account;
    addressFailedAccount = addressFailedAccount || (f.address == s.peer && f.account == account);
  }
  if (ofAddress >= kFailuresPerAddress || (ofAccount >= kFailuresPerAccount && addressFailedAccount)) {
    log_("login throttled " + user + " from " + s.peer);
    return false;
  }
  if (store_.check_password(user, password)) return true;
  failures_.push_back({now, s.peer, account});
  return false;
}

// The authentication server takes one login or one new account per connection.
bool Lobby::auth_login(Session& s, const uint8_t* p) {
  const auto record = record_at<forum::LoginRecord>(p);
  std::string user, password;
  if (!s.mayLogIn || (record.code != kCredentials && record.code != kNewAccount) ||
      !credentials(record, &user, &password))
    return false;
  s.mayLogIn = false;
  forum::LoginRecord answer{};
  put_text(answer.userName, user);
  if (record.code == kCredentials) {
    const bool known = password_accepted(s, user, password);
    answer.code = !known ? kRefusedPassword : online(user) ? kAlreadyIn : kAccepted;
    log_((known ? "login " : "login refused ") + user + " from " + s.peer);
  } else {
    switch (store_.create_account(user, password)) {
      case Store::Made::kMade: answer.code = kMade; break;
      case Store::Made::kTaken: answer.code = kTaken; break;
      case Store::Made::kFailed: answer.code = kNotMade; break;
    }
    if (answer.code == kMade) log_("account made " + user);
  }
  if (answer.code == kAccepted || answer.code == kMade) {
    put_text(answer.address, options_.gameAddress);
    answer.port = options_.gamePort;
  }
  send(s, kLoginType, &answer, sizeof answer);
  return true;
}

// The game server checks the credentials again (code 1), then takes the confirmation (code 3).
bool Lobby::game_login(Session& s, const uint8_t* p) {
  auto record = record_at<forum::LoginRecord>(p);
  std::string user, password;
  if (s.inLobby || !credentials(record, &user, &password)) return false;
  std::memset(record.password, 0, sizeof record.password);
  if (s.checked) {
    if (record.code != kConfirmed || fold(user) != fold(s.user)) return false;
    enter_lobby(s);
    return true;
  }
  if (record.code != kCredentials) return false;
  if (!password_accepted(s, user, password)) {
    record.code = kRefusedPassword;
  } else if (online(user)) {
    record.code = kAlreadyIn;
  } else {
    bool found = false;
    const forum::NetProfile profile = profile_of(user, &found);
    s.user = found ? profile.name : user;
    s.checked = true;
    record.code = kGameChecked;
  }
  send(s, kLoginType, &record, sizeof record);
  return true;
}

// The own profile (the client is then in the lobby), the lobby's players, the open games of every
// room, and the mail that waited.
void Lobby::enter_lobby(Session& s) {
  if (!place(s, 0)) {
    log_("lobby full: " + s.user + " dropped");
    s.dropped = true;
    return;
  }
  s.inLobby = true;
  log_("lobby " + s.user);
  bool found = false;
  const forum::NetProfile profile = profile_of(s.user, &found);
  send_block(s, 0, reinterpret_cast<const uint8_t*>(&profile), sizeof profile, 0, 1, -1);
  room_players(s, 0);
  open_games(s);
  for (const forum::NetMail& m : store_.take_mails(s.user)) send(s, 155, &m, sizeof m);
}

}  // namespace nfserver
