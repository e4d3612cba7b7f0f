// Accounts: a new account ends in the lobby with its own profile; wrong passwords, a second login
// of one name and a taken name are refused with their statuses; no password is kept or sent in
// the clear; type 4 changes the password.
#include <filesystem>
#include <fstream>

#include "base/registry.h"
#include "base/shared_flags.h"
#include "server_fixture.h"

namespace nftest {
namespace {

class ServerAccounts : public ServerTest {
 protected:
  ServerAccounts() {
    // The test's threads move the fake clock while they wait: a window no test run comes near.
    options.lobby.loginFailureWindowMs = 60 * 60 * 1000;
    start_server();
  }
};

bool contains(const Bytes& bytes, const std::string& text) {
  return std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end();
}

TEST_F(ServerAccounts, ANewAccountEndsInTheLobbyWithItsOwnProfileAndNoPasswordInTheClear) {
  ASSERT_EQ(login(0, "Holger", "Drachen7", 0), 1);
  CNetForumClient& c = client(0);
  EXPECT_EQ(c.currentScreen.load(), NFS_LOBBY);
  EXPECT_STREQ(c.ownProfile.name, "Holger");
  EXPECT_EQ(c.ownProfile.room, 0);
  // The lobby's players came with the own slot; the open games of every room.
  ASSERT_TRUE(wait_for([&] {
    std::lock_guard hold(c.tableLock);
    return std::string(c.players[0][0].name) == "Holger";
  }));
  EXPECT_EQ(sent("Holger", 159).size(), 1u);

  // No frame and no file holds the password.
  for (const Sent& s : sent("Holger", 7)) EXPECT_FALSE(contains(s.payload, "Drachen7"));
  for (const Sent& s : sent("", 0)) EXPECT_FALSE(contains(s.payload, "Drachen7"));
  for (const Sent& s : sent("Holger", 0)) EXPECT_FALSE(contains(s.payload, "Drachen7"));
  for (const auto& entry : std::filesystem::recursive_directory_iterator(data)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const Bytes bytes{std::istreambuf_iterator<char>(in), {}};
    EXPECT_FALSE(contains(bytes, "Drachen7")) << entry.path();
  }
}

TEST_F(ServerAccounts, RefusedLoginsGiveStatus6For_AWrongPassword11ForASecondLoginAnd7ForATakenName) {
  ASSERT_EQ(login(0, "Holger", "Drachen7", 0), 1);
  struct Case {
    const char* name;
    const char* password;
    int kind;
    const char* text;
  } cases[] = {
      {"Holger", "falsch", 1, "Login fehlgeschlagen"},
      {"Niemand", "Drachen7", 1, "Login fehlgeschlagen"},
      {"holger", "Drachen7", 1, "Dieser Benutzer ist schon angemeldet"},
      {"HOLGER", "anderes", 0, "Benutzername existiert schon"},
      {"   ", "leer", 0, "Anlegen des Benutzers fehlgeschlagen"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(login(1, c.name, c.password, c.kind), 0);
    EXPECT_EQ(take_status(), -13);
    EXPECT_EQ(net_message(), c.text);
    client(1).Disconnect();
  }
  // The first session goes on.
  client(0).currentRoom.store(0);
  sync(0);
}

// Wrong passwords from one address: after a few, that address is refused even the right one for a
// while, and the account's owner from another address still gets in.
TEST_F(ServerAccounts, FailedLoginsThrottleTheirAddressButNotTheOwner) {
  ASSERT_EQ(login(0, "Holger", "gut", 0), 1);
  client(0).Disconnect();
  for (size_t i = 0; i < nfserver::kFailuresPerAddress; ++i) {
    EXPECT_EQ(login(1, "Holger", "falsch"), 0);
    client(1).Disconnect();
  }
  EXPECT_EQ(login(1, "Holger", "gut"), 0) << "the address is throttled";
  client(1).Disconnect();
  EXPECT_EQ(login(0, "Holger", "gut"), 1) << "the owner from another address";
  client(0).Disconnect();
  clock.AdvanceMs(options.lobby.loginFailureWindowMs);
  EXPECT_EQ(login(1, "Holger", "gut"), 1) << "after the window";
}

TEST_F(ServerAccounts, APasswordChangesOnlyThroughType4AndNeverThroughTheProfile) {
  ASSERT_EQ(login(0, "Holger", "alt", 0), 1);
  client(0).currentRoom.store(0);
  // A profile upload with a password field: its text is taken, its password ignored.
  forum::NetProfile profile = client(0).ownProfile;
  std::snprintf(profile.password, sizeof profile.password, "profil");
  std::snprintf(profile.text, sizeof profile.text, "Ich k\xE4mpfe gern.");
  forum::UploadBlock block{};
  block.size = sizeof profile;
  block.blocks = 1;
  std::memcpy(block.data, &profile, sizeof profile);
  send(0, 14, bytes_of(block));
  Bytes change(50, 0);
  std::memcpy(change.data(), "Holger", 6);
  std::memcpy(change.data() + 20, "neu", 3);
  std::memcpy(change.data() + 30, "gh2", 3);
  send(0, 4, change);
  ASSERT_TRUE(wait_for([] { return logged("password changed Holger"); }));
  client(0).Disconnect();

  struct Case {
    const char* password;
    int reply;
  } cases[] = {{"profil", 0}, {"alt", 0}, {"neu", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.password);
    EXPECT_EQ(login(0, "Holger", c.password), c.reply);
    if (c.reply == 0) take_status();
    if (c.reply == 1) {
      EXPECT_STREQ(client(0).ownProfile.text, "Ich k\xE4mpfe gern.");
    }
    client(0).Disconnect();
  }
}

class ServerMoved : public ServerTest {
 protected:
  ServerMoved() {
    options.lobby.movedTo = "10.0.0.9";
    start_server();
  }
};

TEST_F(ServerMoved, AMovedServerNamesItsNewAddressWhichTheClientKeeps) {
  EXPECT_EQ(login(0, "Holger", "Drachen7", 0), 0);
  EXPECT_EQ(take_status(), -13);
  EXPECT_EQ(net_message(), "Der Spieleserver hat eine neue IP.\nBitte nochmal einloggen!");
  char stored[REGISTRY_STRING_SIZE] = {};
  read_registry_string("GH2_NETFORUM_AUTHIP", stored);
  EXPECT_STREQ(stored, "10.0.0.9");
}

}  // namespace
}  // namespace nftest
