// Mail and lists: mail to an online, an offline, a full and an unknown mailbox; the player search
// in parts of 20; the ranking, the news and the three histories with their exact sizes.
#include <fstream>

#include "server_fixture.h"

namespace nftest {
namespace {

using namespace forum;

Bytes mail_to(const std::string& recipient, const std::string& topic) {
  Bytes m(890, 0);
  std::memcpy(m.data(), recipient.data(), recipient.size());
  std::memcpy(m.data() + 20, topic.data(), topic.size());
  std::memcpy(m.data() + 70, "Hallo!", 6);
  std::memcpy(m.data() + 870, "Falscher", 8);  // the server names the sender itself
  return m;
}

Bytes name_field(const std::string& name, size_t size) {
  Bytes out(size, 0);
  std::memcpy(out.data(), name.data(), name.size());
  return out;
}

class ServerMail : public ServerTest {
 protected:
  ServerMail() { start_server(); }
  // The answer to one mail: the text of the box it showed.
  std::string mail_answer(const std::string& recipient, const std::string& topic) {
    const size_t before = messages().size();
    client(0).replyState.store(-1);
    send(0, 102, mail_to(recipient, topic));
    if (!answered(0) || messages().size() != before + 1) return "no answer";
    return messages().back();
  }
};

TEST_F(ServerMail, MailGoesToAnOnlineUserAtOnceAndToAnOfflineOneAtHisNextLogin) {
  ASSERT_EQ(login(1, "Bert", "zwei", 0), 1);
  client(1).Disconnect();
  ASSERT_EQ(login(0, "Anna", "eins", 0), 1);
  client(0).currentRoom.store(0);
  EXPECT_EQ(mail_answer("Bert", "offline"), "Mail angekommen!\nUser ist offline");
  EXPECT_EQ(mail_answer("Keiner", "unbekannt"), "Mail nicht angekommen!\nunbekannter User");

  ASSERT_EQ(login(1, "Bert", "zwei"), 1);
  EXPECT_TRUE(wait_for([&] { return client(1).newMail.load() == 1; }));
  client(1).newMail.store(0);
  EXPECT_EQ(mail_answer("bert", "online"), "Mail angekommen!\nUser ist online");
  EXPECT_TRUE(wait_for([&] { return client(1).newMail.load() == 1; }));
  // Both mails in Bert's mailbox file, sent by Anna.
  std::ifstream in(home.path() / "saves" / "Bertmails.txt");
  const std::string box{std::istreambuf_iterator<char>(in), {}};
  EXPECT_EQ(box, "#TOPIC\noffline\n#VON\nAnna\n#TEXT\nHallo!\n#TOPIC\nonline\n#VON\nAnna\n#TEXT\nHallo!\n");
}

TEST_F(ServerMail, TheTwentyFirstMailToAnOfflineUserFindsHisMailboxFull) {
  ASSERT_EQ(login(1, "Bert", "zwei", 0), 1);
  client(1).Disconnect();
  ASSERT_EQ(login(0, "Anna", "eins", 0), 1);
  for (int n = 1; n <= 20; ++n) ASSERT_EQ(mail_answer("Bert", std::to_string(n)), "Mail angekommen!\nUser ist offline");
  EXPECT_EQ(mail_answer("Bert", "21"), "Mail nicht angekommen!\nMailbox ist voll");
  // At his login the twenty come, oldest first, and the mailbox is empty again.
  client(0).Disconnect();
  ASSERT_EQ(login(1, "Bert", "zwei"), 1);
  ASSERT_TRUE(wait_for([&] { return sent("Bert", 155).size() == 20; }));
  NetMail first;
  std::memcpy(&first, sent("Bert", 155)[0].payload.data(), sizeof first);
  EXPECT_STREQ(first.topic, "1");
  EXPECT_STREQ(first.sender, "Anna");
  EXPECT_EQ(nfserver::Store(data).mail_count("Bert"), 0);
}

TEST_F(ServerMail, SearchRankingNewsAndHistoriesComeWithTheirExactSizes) {
  {
    nfserver::Store store(data);
    ASSERT_TRUE(store.open());
    for (int n = 0; n < 25; ++n)
      ASSERT_EQ(store.create_account("Spieler" + std::to_string(n), "pw"), nfserver::Store::Made::kMade);
    NetProfile profile{};
    ASSERT_TRUE(store.load_profile("Spieler7", &profile));
    profile.points = 500;
    ASSERT_TRUE(store.save_profile(profile));
    std::ofstream(data / "news.txt") << "Neue Karten im Katalog.";
  }
  ASSERT_EQ(login(0, "Anna", "eins", 0), 1);
  CNetForumClient& c = client(0);
  c.currentRoom.store(0);

  c.replyState.store(-1);
  send(0, 101, name_field("spieler", 20));
  ASSERT_TRUE(answered(0));
  const auto parts = sent("Anna", 156);
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_EQ(c.searchCount, 25);
  EXPECT_EQ(parts[1].payload[0] != 0 && parts[1].payload[5 * 20] == 0, true);  // five names in the second part
  EXPECT_EQ(parts[2].payload, Bytes(400, 0));

  struct Case {
    uint16_t type;
    Bytes payload;
    int32_t subCode;
    size_t size;
  } cases[] = {
      {106, Bytes(4, 0), 16, 484},
      {29, Bytes(4, 0), 9, 24},
      {107, name_field("Anna", 20), 13, 932},
      {108, name_field("Anna", 20), 14, 1412},
      {109, name_field("Niemand", 20), 15, 1628},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.type);
    c.replyState.store(-1);
    send(0, k.type, k.payload);
    ASSERT_TRUE(answered(0));
    EXPECT_EQ(c.replyState.load(), 1);
    const auto blocks = sent("Anna", 7);
    ASSERT_FALSE(blocks.empty());
    EXPECT_EQ(read_le32s(blocks.back().payload.data()), k.subCode);
    EXPECT_EQ(blocks.back().payload.size(), 20 + k.size);
  }
  EXPECT_STREQ(c.newsText, "Neue Karten im Katalog.");
  EXPECT_STREQ(c.ranking.topNames[0], "Spieler7");
  EXPECT_EQ(static_cast<int32_t>(c.ranking.topPoints[0]), 500);
  EXPECT_EQ(static_cast<int32_t>(c.ranking.ownRank), 2);  // Anna with 0 points after Spieler7
}

// The profiles and the standings are the server's own once read: a profile file changed behind its
// back is not read again, and its own changes reach the files.
TEST_F(ServerMail, TheServerKeepsTheProfilesAndWritesItsChangesThrough) {
  ASSERT_EQ(login(0, "Anna", "eins", 0), 1);
  ASSERT_EQ(login(1, "Bert", "zwei", 0), 1);
  CNetForumClient& c = client(0);
  c.currentRoom.store(0);
  {
    nfserver::Store other(data);
    NetProfile bert{};
    ASSERT_TRUE(other.load_profile("Bert", &bert));
    bert.points = 900;
    ASSERT_TRUE(other.save_profile(bert));
  }
  c.replyState.store(-1);
  send(0, 106, Bytes(4, 0));
  ASSERT_TRUE(answered(0));
  EXPECT_EQ(static_cast<int32_t>(c.ranking.topPoints[0]), 0);
  EXPECT_EQ(static_cast<int32_t>(c.ranking.ownRank), 1);  // Anna before Bert, both with 0 points

  // Anna's own text goes to her file.
  NetProfile own{};
  std::snprintf(own.name, sizeof own.name, "Anna");
  std::snprintf(own.text, sizeof own.text, "Neu hier.");
  UploadBlock block{};
  block.size = sizeof own;
  block.blocks = 1;
  std::memcpy(block.data, &own, sizeof own);
  send(0, 14, bytes_of(block));
  sync(0);
  NetProfile anna{};
  ASSERT_TRUE(nfserver::Store(data).load_profile("Anna", &anna));
  EXPECT_STREQ(anna.text, "Neu hier.");
}

}  // namespace
}  // namespace nftest
