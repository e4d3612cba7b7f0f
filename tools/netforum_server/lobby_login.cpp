// The login: the authentication server's answer to the login request (go on, update, moved) and
// to the credentials (accepted or made, naming the game server, or refused), then the game server's
// check of the credentials and the entry into the lobby.
#include <sodium.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "fields.h"
#include "lobby.h"
#include "platform/sys/clock.h"

namespace nfserver {
namespace {

// These values answer two different records. kMoved, kGoOn and kUpdate go into the subCode of a
// type 8 answer, the others into the code of a type 0 LoginRecord, so kMade and kUpdate can both
// be 7 without being confused.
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
// The codes a client puts into LoginRecord: 0 or 1 for auth_login, 1 and then 3 for game_login.
enum : int32_t { kNewAccount = 0, kCredentials = 1, kConfirmed = 3 };

constexpr uint16_t kAuthAnswerType = 8;
constexpr uint16_t kLoginType = 0;

bool credentials(const forum::LoginRecord& r, std::string* user, std::string* password) {
  return field_text(r.userName, sizeof r.userName, user) && field_text(r.password, sizeof r.password, password);
}

}  // namespace

// Answered once per connection; a second request or a malformed one returns false. The answer
// decides what the session may do next: go on sets mayLogIn, update sets mayUpdate, and moved sets
// neither, so auth_login then refuses the session.
bool Lobby::login_request(Session& s, const uint8_t* p) {
  const auto request = record_at<forum::LoginRequest>(p);
  std::string game, version;
  if (s.requested || request.six != 6 || !field_text(request.gameId, sizeof request.gameId, &game) ||
      !field_text(request.version, sizeof request.version, &version) || game != "GH2")
    return false;
  s.requested = true;
  forum::AuthAnswer answer{};
  UpdateConfig update;
  // The low half comes first, and the high half is widened before the shift: {1, 2} becomes
  // 0x200000001.
  const uint64_t fileTime = request.fileTime[0] | uint64_t{request.fileTime[1]} << 32;
  // A move takes precedence over an update. When load_update fails there is nothing to compare
  // with and the client goes on; otherwise a difference in either file time or CRC is enough for
  // an update.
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

// Expects the folded account name, as failures_ stores it. Many failures on one account block only
// an address that has itself failed on that account, so a player elsewhere is not locked out by
// them.
bool Lobby::throttled(const Session& s, const std::string& account) {
  const uint32_t now = plat::GetTickCount();
  // Unsigned subtraction keeps the age right when the tick count wraps: a failure at 0xFFFFFFF0
  // seen at 0x10 is 32 ms old.
  std::erase_if(failures_, [&](const Failure& f) { return now - f.ms >= options_.loginFailureWindowMs; });
  size_t ofAddress = 0, ofAccount = 0;
  bool addressFailedAccount = false;
  for (const Failure& f : failures_) {
    ofAddress += f.address == s.peer;
    ofAccount += f.account == account;
    addressFailedAccount = addressFailedAccount || (f.address == s.peer && f.account == account);
  }
  return ofAddress >= kFailuresPerAddress || (ofAccount >= kFailuresPerAccount && addressFailedAccount);
}

// A hash of the password keyed with ticketKey_, so a ticket can be matched without keeping the
// password itself.
Lobby::TicketKey Lobby::ticket_key(const std::string& password) const {
  TicketKey key{};
  crypto_generichash(key.data(), key.size(), reinterpret_cast<const unsigned char*>(password.data()), password.size(),
                     ticketKey_.data(), ticketKey_.size());
  return key;
}

void Lobby::give_ticket(const Session& s, const std::string& account, const TicketKey& key) {
  const uint32_t now = plat::GetTickCount();
  // Dropping the earlier ticket of the same address and account leaves at most one for each pair.
  std::erase_if(tickets_, [&](const Ticket& t) {
    return now - t.ms >= kTicketMs || (t.address == s.peer && t.account == account);
  });
  tickets_.push_back({s.peer, account, key, now});
}

// A ticket works once: the sweep erases the match together with the expired ones. Address, folded
// account and password key must all agree.
bool Lobby::take_ticket(const Session& s, const std::string& account, const TicketKey& key) {
  const uint32_t now = plat::GetTickCount();
  bool found = false;
  std::erase_if(tickets_, [&](const Ticket& t) {
    const bool fresh = now - t.ms < kTicketMs;
    const bool match = fresh && t.address == s.peer && t.account == account &&
                       sodium_memcmp(t.key.data(), key.data(), key.size()) == 0;
    found = found || match;
    return match || !fresh;
  });
  return found;
}

// Calls then with the verdict, either before returning or later from the background. The throttle
// comes first, so a throttled try neither uses up a ticket nor adds a failure.
void Lobby::check_password(Session& s, const std::string& user, const std::string& password, Checked then) {
  const std::string account = fold(user);
  if (throttled(s, account)) {
    log_("login throttled " + user + " from " + s.peer);
    then(s, false);
    return;
  }
  if (take_ticket(s, account, ticket_key(password))) {
    then(s, true);
    return;
  }
  s.checking = true;
  // Shared because work writes the result and done reads it after this function has returned.
  auto accepted = std::make_shared<bool>(false);
  auto work = [this, accepted, user, password] { *accepted = store_.check_password(user, password); };
  auto done = [this, accepted, id = s.id, peer = s.peer, account, then = std::move(then)] {
    // Counted before the session is looked up, so a client that disconnects early still adds its
    // failure. The session is found again by id because the reference may be stale by now.
    if (!*accepted) failures_.push_back({plat::GetTickCount(), peer, account});
    Session* checked = session(id);
    if (!checked || checked->dropped) return;
    checked->checking = false;
    then(*checked, *accepted);
  };
  in_background(std::move(work), std::move(done));
}

// Without background_ both steps run inside this call, so a caller must have its session state set
// before calling. done changes lobby state without a lock and therefore belongs on the lobby's
// thread.
void Lobby::in_background(std::function<void()> work, std::function<void()> done) {
  if (background_) {
    background_(std::move(work), std::move(done));
  } else {
    work();
    done();
  }
}

// A new account's password is hashed off the lobby's thread; the account is made on it.
void Lobby::new_account(Session& s, const std::string& user, const std::string& password) {
  const auto answer = [this](Session& to, const std::string& name, Store::Made made) {
    forum::LoginRecord record{};
    put_text(record.userName, name);
    record.code = made == Store::Made::kMade ? kMade : made == Store::Made::kTaken ? kTaken : kNotMade;
    if (made == Store::Made::kMade) {
      log_("account made " + name);
      put_text(record.address, options_.gameAddress);
      record.port = options_.gamePort;
    }
    send(to, kLoginType, &record, sizeof record);
  };
  if (!valid_user_name(user) || password.empty()) return answer(s, user, Store::Made::kFailed);
  // Saves hashing for a name already taken; create_account_hashed gives the final result, since
  // another connection may act while the hash runs.
  if (store_.exists(user)) return answer(s, user, Store::Made::kTaken);
  s.checking = true;
  auto hash = std::make_shared<std::string>();
  auto work = [this, hash, password] { *hash = store_.hash(password); };
  auto done = [this, hash, id = s.id, user, answer] {
    // An empty hash means hashing failed. The account is made even if the client has gone; only
    // the answer is then left out.
    const Store::Made made = hash->empty() ? Store::Made::kFailed : store_.create_account_hashed(user, *hash);
    Session* to = session(id);
    if (!to || to->dropped) return;
    to->checking = false;
    answer(*to, user, made);
  };
  in_background(std::move(work), std::move(done));
}

// The authentication server takes one login or one new account per connection.
bool Lobby::auth_login(Session& s, const uint8_t* p) {
  const auto record = record_at<forum::LoginRecord>(p);
  std::string user, password;
  if (!s.mayLogIn || (record.code != kCredentials && record.code != kNewAccount) ||
      !credentials(record, &user, &password))
    return false;
  // Cleared before the check starts, so a refused password also uses up the connection's one try.
  s.mayLogIn = false;
  if (record.code == kNewAccount) {
    new_account(s, user, password);
    return true;
  }
  check_password(s, user, password, [this, user, key = ticket_key(password)](Session& to, bool known) {
    forum::LoginRecord answer{};
    put_text(answer.userName, user);
    // Whether the user is online is told only to someone who gave the right password.
    answer.code = !known ? kRefusedPassword : online(user) ? kAlreadyIn : kAccepted;
    log_((known ? "login " : "login refused ") + user + " from " + to.peer);
    if (answer.code == kAccepted) {
      // Stored under the folded name, the form in which check_password looks it up when the client
      // reaches the game server.
      give_ticket(to, fold(user), key);
      put_text(answer.address, options_.gameAddress);
      answer.port = options_.gamePort;
    }
    send(to, kLoginType, &answer, sizeof answer);
  });
  return true;
}

// The game server checks the credentials again (code 1; at once with the authentication server's
// ticket), then takes the confirmation (code 3).
bool Lobby::game_login(Session& s, const uint8_t* p) {
  auto record = record_at<forum::LoginRecord>(p);
  std::string user, password;
  if (s.inLobby || !credentials(record, &user, &password)) return false;
  // The record is sent back as the answer, so the password is wiped from it first.
  std::memset(record.password, 0, sizeof record.password);
  // Second step: the confirmed name must equal the checked one apart from case. After a refusal
  // checked stays false, and code 1 may be sent again.
  if (s.checked) {
    if (record.code != kConfirmed || fold(user) != fold(s.user)) return false;
    enter_lobby(s);
    return true;
  }
  if (record.code != kCredentials) return false;
  check_password(s, user, password, [this, record, user](Session& to, bool accepted) mutable {
    if (!accepted) {
      // Asked again here, as the user may have come online since the authentication server's
      // answer.
      record.code = kRefusedPassword;
    } else if (online(user)) {
      record.code = kAlreadyIn;
    } else {
      bool found = false;
      const forum::NetProfile profile = profile_of(user, &found);
      // Takes the profile's spelling of the name rather than the one typed.
      to.user = found ? profile.name : user;
      to.checked = true;
      record.code = kGameChecked;
    }
    send(to, kLoginType, &record, sizeof record);
  });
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
  // Must precede profile_of, which reports room -1 for a session not yet in the lobby.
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
