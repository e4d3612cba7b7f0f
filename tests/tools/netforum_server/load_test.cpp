// The server under load: a client that stops reading is closed without holding up the others, and
// the password checks of many logins at once run beside the lobby.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <memory>
#include <thread>

#include "server_fixture.h"
#include "store.h"

namespace nftest {
namespace {

class ServerLoad : public ServerTest {
 protected:
  // Accounts made before the server starts, at the least cost.
  void make_accounts(const std::vector<std::pair<std::string, std::string>>& accounts) {
    nfserver::Store store(data, nfserver::HashCost::kMinimal);
    ASSERT_TRUE(store.open());
    for (const auto& [name, password] : accounts)
      ASSERT_EQ(store.create_account(name, password), nfserver::Store::Made::kMade);
  }
  // A chat line of client `from` that shows on client `to` (both in the lobby).
  bool chat_reaches(int from, int to, const std::string& text) {
    Bytes line(103, 0);
    std::memcpy(line.data(), text.data(), text.size());
    send(from, 3, line);
    const std::string expected = std::string(client(from).userName) + ": " + text;
    return wait_for([&] {
      std::lock_guard hold(client(to).tableLock);
      return expected == client(to).chat[0][0];
    });
  }
  // Anna and Bert in the lobby with new accounts.
  void log_in_both() {
    ASSERT_EQ(login(0, "Anna", "eins", 0), 1);
    ASSERT_EQ(login(1, "Bert", "zwei", 0), 1);
    for (int which : {0, 1}) client(which).currentRoom.store(0);
  }
  // Logs a raw client in on the game server: the credentials, then the confirmation.
  static void enter_lobby(RawClient& c, const std::string& name, const std::string& password) {
    ASSERT_TRUE(c.connected());
    ASSERT_TRUE(c.send_login(1, name, password));
    uint16_t type = 0;
    Bytes answer;
    ASSERT_TRUE(c.next(&type, &answer));
    ASSERT_EQ(type, 0);
    forum::LoginRecord record{};
    ASSERT_EQ(answer.size(), sizeof record);
    std::memcpy(&record, answer.data(), sizeof record);
    ASSERT_EQ(record.code, 4);
    ASSERT_TRUE(c.send_login(3, name, password));
  }
};

TEST_F(ServerLoad, AClientThatStopsReadingIsClosedAndTheOthersChatOn) {
  make_accounts({{"Carl", "drei"}});
  // News that does not pack, so each answer is nearly a whole frame.
  std::string news(9000, 'a');
  uint32_t seed = 1;
  for (char& c : news) c = static_cast<char>('a' + (seed = seed * 1103515245 + 12345) % 26);
  std::ofstream(data / "news.txt", std::ios::binary) << news;
  start_server();
  log_in_both();
  ASSERT_TRUE(chat_reaches(0, 1, "hallo"));

  RawClient carl(address(5), address(1), options.gamePort, 4096);
  enter_lobby(carl, "Carl", "drei");
  // Carl asks for the news again and again and reads none of it: far more than his queue holds.
  for (int i = 0; i < 3000; ++i) ASSERT_TRUE(carl.send(29, Bytes(4, 0)));
  EXPECT_TRUE(chat_reaches(0, 1, "noch da?"));
  EXPECT_TRUE(chat_reaches(1, 0, "ja"));
  EXPECT_TRUE(carl.ended());
  EXPECT_TRUE(chat_reaches(0, 1, "Carl ist weg"));
}

TEST_F(ServerLoad, PasswordChecksDoNotHoldUpTheLobby) {
  {
    // An account of the server's own cost: each check takes a large part of a second.
    nfserver::Store store(data, nfserver::HashCost::kInteractive);
    ASSERT_TRUE(store.open());
    ASSERT_EQ(store.create_account("Dora", "vier"), nfserver::Store::Made::kMade);
  }
  // One thread checks, so the checks take as long one after the other as they did on the serving
  // thread before.
  options.passwordThreads = 1;
  start_server();
  // Eight logins at once on the game server (one with a wrong password, one whose client goes
  // before its answer) on connections older than Bert's, so a server that checks on its own
  // thread would come to Bert's chat line only after them.
  ASSERT_EQ(login(0, "Anna", "eins", 0), 1);
  std::vector<std::unique_ptr<RawClient>> logins;
  for (int k = 0; k < 8; ++k) {
    logins.push_back(std::make_unique<RawClient>(address(10 + k), address(1), options.gamePort));
    ASSERT_TRUE(logins.back()->connected());
  }
  ASSERT_EQ(login(1, "Bert", "zwei", 0), 1);
  for (int which : {0, 1}) client(which).currentRoom.store(0);
  for (int k = 0; k < 8; ++k) ASSERT_TRUE(logins[k]->send_login(1, "Dora", k == 1 ? "falsch" : "vier"));
  logins[2].reset();
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  ASSERT_TRUE(chat_reaches(1, 0, "schnell"));
  // The chat did not wait for the checks.
  std::vector<Bytes> answers(logins.size());
  int answered = 0;
  for (size_t k = 0; k < logins.size(); ++k) {
    uint16_t type = 0;
    answered += logins[k] && logins[k]->next(&type, &answers[k], 0);
  }
  EXPECT_LT(answered, 7);
  // Each login gets its answer: the first one accepted is in, the other right ones are told that
  // Dora is in already, the wrong password is refused.
  std::vector<int32_t> codes;
  for (size_t k = 0; k < logins.size(); ++k) {
    if (!logins[k]) continue;
    uint16_t type = 0;
    if (answers[k].empty()) {
      ASSERT_TRUE(logins[k]->next(&type, &answers[k]));
    }
    forum::LoginRecord record{};
    ASSERT_EQ(answers[k].size(), sizeof record);
    std::memcpy(&record, answers[k].data(), sizeof record);
    codes.push_back(record.code);
  }
  ASSERT_EQ(codes.size(), 7u);
  EXPECT_EQ(codes[1], 5);
  EXPECT_EQ(std::count(codes.begin(), codes.end(), 4), 1);
  EXPECT_EQ(std::count(codes.begin(), codes.end(), 8), 5);
}

// Type 4 hashes the new password as a login checks one: off the serving thread. Of several changes in
// flight the last one is kept.
TEST_F(ServerLoad, APasswordChangeDoesNotHoldUpTheLobby) {
  options.passwordCost = nfserver::HashCost::kInteractive;
  options.passwordThreads = 1;
  start_server();
  log_in_both();
  const auto change = [&](const char* password) {
    Bytes record(50, 0);
    std::memcpy(record.data(), "Anna", 4);
    std::memcpy(record.data() + 20, password, std::strlen(password));
    std::memcpy(record.data() + 30, "gh2", 3);
    send(0, 4, record);
  };
  for (const char* password : {"neu1", "neu2", "neu3"}) change(password);
  // Bert's line comes while the hashes are being made (each a large part of a second).
  ASSERT_TRUE(chat_reaches(1, 0, "schnell"));
  EXPECT_FALSE(logged("password changed Anna")) << "the chat waited for the changes";
  ASSERT_TRUE(wait_for([] { return logged("password changed Anna"); }));
  client(0).Disconnect();

  nfserver::Store store(data, nfserver::HashCost::kInteractive);
  ASSERT_TRUE(store.open());
  struct Case {
    const char* password;
    bool valid;
  } cases[] = {{"eins", false}, {"neu2", false}, {"neu3", true}};
  for (const Case& c : cases) EXPECT_EQ(store.check_password("Anna", c.password), c.valid) << c.password;
}

}  // namespace
}  // namespace nftest
