// Client messages as the stand-in lobby server takes them: each message is one byte naming the
// connection (0 and 1 on the authentication server, 2 and 3 on the game server, logged in as
// "Anna" and "Bert" in the lobby), a little-endian 16-bit type, a 16-bit length and that many
// payload bytes. A dropped connection takes no more messages. The accounts are made once per
// process, at the least hash cost, in a data folder of the scratch folder; what the server sends
// goes nowhere.
#include <vector>

#include "fuzz_support.h"
#include "lobby.h"
#include "store.h"

namespace nfserver {

// Puts a game connection into the lobby as an account's user, as the login would.
struct LobbyAccess {
  static void log_in(Lobby& lobby, Session& s, const std::string& user) {
    s.checked = true;
    s.user = user;
    lobby.enter_lobby(s);
  }
};

}  // namespace nfserver

namespace {

nfserver::Store& store() {
  static nfserver::Store* made = [] {
    auto* s = new nfserver::Store(fuzz::scratch() + "/forum", nfserver::HashCost::kMinimal);
    if (s->open()) {
      s->create_account("Anna", "eins");
      s->create_account("Bert", "zwei");
    }
    return s;
  }();
  return *made;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::init();
  fuzz::InScratch here;
  nfserver::LobbyOptions options;
  options.gameAddress = "127.0.0.1";
  nfserver::Lobby lobby(
      store(), options, [](const nfserver::Session&, uint16_t, const uint8_t*, uint32_t) {}, [](const std::string&) {});
  int ids[4];
  for (int k = 0; k < 4; ++k) ids[k] = lobby.open(k >= 2, "127.0.0.2").id;
  nfserver::LobbyAccess::log_in(lobby, *lobby.session(ids[2]), "Anna");
  nfserver::LobbyAccess::log_in(lobby, *lobby.session(ids[3]), "Bert");
  for (size_t at = 0; at + 5 <= size;) {
    const int which = data[at] % 4;
    const uint16_t type = static_cast<uint16_t>(data[at + 1] | data[at + 2] << 8);
    const size_t length = data[at + 3] | static_cast<size_t>(data[at + 4]) << 8;
    at += 5;
    const size_t take = length < size - at ? length : size - at;
    std::vector<uint8_t> payload(data + at, data + at + take);  // exactly the message, for the sanitizers
    lobby.handle(ids[which], type, payload.data(), static_cast<uint32_t>(payload.size()));
    fuzz::clock().AdvanceMs(1000);
    lobby.tick();
    at += take;
  }
  for (int id : ids) lobby.close(id);
  return 0;
}
