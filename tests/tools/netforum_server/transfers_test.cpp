// Transfers: a level upload put together from its blocks and held apart until released, the
// download list and a download paced by acknowledgements, and the program update offered to a
// client whose program differs, which the client installs only when the data folder's key signed it.
#include <sodium.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "base/shared_flags.h"
#include "core/startup_globals.h"
#include "server_fixture.h"
#include "update_signing.h"

namespace nftest {
namespace {

using namespace forum;

Bytes pattern(size_t n, int seed) {
  Bytes out(n);
  for (size_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>((i * 31 + seed) ^ (i >> 7));
  return out;
}

std::string file_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The blocks of an upload as the client cuts a file: full blocks of 990 bytes numbered from 2,
// then the rest numbered -1.
std::vector<UploadBlock> upload_blocks(int32_t subCode, const Bytes& file) {
  const auto full = static_cast<int32_t>(file.size() / kBlockData);
  std::vector<UploadBlock> out;
  for (int32_t i = 0; i <= full; ++i) {
    UploadBlock b{};
    const int32_t offset = i * kBlockData;
    const int32_t size = i < full ? kBlockData : static_cast<int32_t>(file.size()) - offset;
    b.subCode = subCode;
    b.size = size;
    b.offset = offset;
    b.blocks = full + 1;
    b.number = i < full ? i + 2 : -1;
    std::memcpy(b.data, file.data() + offset, static_cast<size_t>(size));
    out.push_back(b);
  }
  return out;
}

class ServerTransfers : public ServerTest {};

TEST_F(ServerTransfers, ALevelUploadIsStoredByteForByteAndOfferedOnceReleased) {
  start_server();
  ASSERT_EQ(login(0, "Anna", "eins", 0), 1);
  CNetForumClient& c = client(0);
  c.currentRoom.store(0);
  const Bytes level = pattern(2500, 1);
  const auto blocks = upload_blocks(17, level);
  ASSERT_EQ(blocks.size(), 3u);
  EXPECT_EQ(static_cast<int32_t>(blocks[1].number), 3);
  c.serverAck.store(1);
  for (const UploadBlock& b : blocks) send(0, 14, bytes_of(b));
  ASSERT_TRUE(wait_for([&] { return c.serverAck.load() == 2; }));
  EXPECT_TRUE(file_text(data / "uploads" / "1.upload") == std::string(level.begin(), level.end()));

  // Not offered before the operator releases it.
  c.replyState.store(-1);
  send(0, 103, Bytes(4, 0));
  ASSERT_TRUE(answered(0));
  EXPECT_EQ(c.downloadCount, 0);
  ASSERT_TRUE(nfserver::Store(data).release_upload(1, "anna.gh2"));
  // A level of three blocks beside it.
  const Bytes big = pattern(2 * nfserver::kDownloadUnit + 123, 2);
  std::ofstream(data / "levels" / "gross.gh2", std::ios::binary)
      .write(reinterpret_cast<const char*>(big.data()), static_cast<std::streamsize>(big.size()));
  c.replyState.store(-1);
  send(0, 103, Bytes(4, 0));
  ASSERT_TRUE(answered(0));
  ASSERT_EQ(c.downloadCount, 2);
  EXPECT_STREQ(c.downloads[0], "anna.gh2");
  EXPECT_STREQ(c.downloads[1], "gross.gh2");

  std::snprintf(c.downloadName, sizeof c.downloadName, "gross.gh2");
  Bytes name(64, 0);
  std::memcpy(name.data(), "gross.gh2", 9);
  send(0, 104, name);
  EXPECT_EQ(take_status(), -14);
  EXPECT_EQ(net_message(), "Leveldownload beendet");
  EXPECT_TRUE(file_text(home.path() / "saves" / "gross.gh2") == std::string(big.begin(), big.end()));
  const auto sentBlocks = sent("Anna", 7);
  int levelBlocks = 0;
  for (const Sent& s : sentBlocks) levelBlocks += read_le32s(s.payload.data()) == 11;
  EXPECT_EQ(levelBlocks, 3);
}

// Held uploads count against a quota of their sender and one of all senders: an upload over either
// is taken to its end and refused (154), and nothing of it is kept.
TEST_F(ServerTransfers, LevelUploadsOverTheQuotaAreRefused) {
  options.lobby.uploadQuotaPerAccount = 5 * kBlockData;
  options.lobby.uploadQuotaTotal = 7 * kBlockData;
  start_server();
  ASSERT_EQ(login(0, "Anna", "eins", 0), 1);
  ASSERT_EQ(login(1, "Bert", "zwei", 0), 1);
  const auto upload = [&](int which, size_t size) {
    client(which).serverAck.store(1);
    for (const UploadBlock& b : upload_blocks(17, pattern(size, which))) send(which, 14, bytes_of(b));
    EXPECT_TRUE(wait_for([&] { return client(which).serverAck.load() != 1; }));
    return client(which).serverAck.load();
  };
  struct Case {
    const char* what;
    int which;
    size_t size;
    int32_t ack;  // 2 stored, 3 refused
  } cases[] = {
      {"Anna's first", 0, 2500, 2},   // 3 blocks of her 5
      {"Anna's second", 0, 2500, 3},  // 3 more: over her 5
      {"Bert's first", 1, 3500, 2},   // 4 blocks: within the 7 of all beside Anna's 2500 bytes
      {"Bert's second", 1, 500, 3},   // 1 block: within his 5, over the 7 of all
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    EXPECT_EQ(upload(k.which, k.size), k.ack);
  }
  std::vector<std::string> held;
  for (const auto& entry : std::filesystem::directory_iterator(data / "uploads"))
    held.push_back(entry.path().filename().string());
  std::sort(held.begin(), held.end());
  EXPECT_EQ(held, (std::vector<std::string>{"1.from", "1.upload", "2.from", "2.upload"}));
  // Once the operator released Anna's, she may upload again.
  ASSERT_TRUE(nfserver::Store(data).release_upload(1, "anna.gh2"));
  EXPECT_EQ(upload(0, 2500), 2);
}

TEST_F(ServerTransfers, APortraitUploadIsShownToWhoeverAsksAndOneAbove10082BytesIsRefused) {
  start_server();
  ASSERT_EQ(login(0, "Anna", "eins", 0), 1);
  CNetForumClient& c = client(0);
  c.currentRoom.store(0);
  struct Case {
    size_t size;
    int32_t ack;  // serverAck after the upload: 2 stored, 3 refused
  } cases[] = {{1500, 2}, {10083, 3}};
  const Bytes stored = pattern(1500, 5);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.size);
    c.serverAck.store(1);
    for (const UploadBlock& b : upload_blocks(7, k.size == stored.size() ? stored : pattern(k.size, 6)))
      send(0, 14 | 0x8000, bytes_of(b));
    ASSERT_TRUE(wait_for([&] { return c.serverAck.load() == k.ack; }));
  }
  Bytes name(44, 0);
  std::memcpy(name.data(), "anna", 4);
  send(0, 25, name);
  ASSERT_TRUE(wait_for([&] {
    std::lock_guard hold(c.tableLock);
    return c.portraitSize == static_cast<int32_t>(stored.size());
  }));
  std::lock_guard hold(c.tableLock);
  EXPECT_TRUE(std::equal(stored.begin(), stored.end(), c.portrait));
}

TEST_F(ServerTransfers, AnUploadWhoseBlocksDoNotFollowEachOtherDropsTheClient) {
  start_server();
  ASSERT_EQ(login(0, "Anna", "eins", 0), 1);
  auto blocks = upload_blocks(17, pattern(2500, 3));
  send(0, 14, bytes_of(blocks[1]));  // block 3 first
  EXPECT_TRUE(wait_for([&] { return (client(0).state.load() & NF_FAILED) != 0; }));
  EXPECT_TRUE(std::filesystem::is_empty(data / "uploads"));
}

class ServerUpdate : public ServerTest {
 protected:
  // The data folder's release key signs an archive for a program other than the client's; with
  // `foreignKey` another key signs it instead.
  void configure(bool foreignKey) {
    nfserver::Store store(data);
    ASSERT_TRUE(store.open());
    ASSERT_FALSE(nfserver::make_release_key(store).empty());
    std::ofstream(home.path() / "archive.zip", std::ios::binary)
        .write(reinterpret_cast<const char*>(archive.data()), static_cast<std::streamsize>(archive.size()));
    std::ofstream(home.path() / "new.exe") << "the new program";
    ASSERT_EQ(nfserver::sign_update(store, home.path() / "archive.zip", home.path() / "new.exe", 2), "");
    if (foreignKey) {
      // The client trusts a key of its own instead.
      std::filesystem::remove(data / "update" / "release.pub");
      uint8_t other[64], pub[32];
      crypto_sign_keypair(pub, other);
      std::ofstream(data / "update" / "release.pub", std::ios::binary).write(reinterpret_cast<const char*>(pub), 32);
    }
  }
  const Bytes archive = pattern(2 * nfserver::kDownloadUnit + 500, 4);
};

TEST_F(ServerUpdate, AClientWithAnotherProgramIsOfferedTheUpdateAndInstallsItSigned) {
  configure(false);
  start_server();
  EXPECT_EQ(login(0, "Anna", "eins", 0), 0);
  EXPECT_EQ(take_status(), -10);
  EXPECT_EQ(menus(), std::vector<std::string>{"I_GETUPDATE"});
  send(0, 21, Bytes{1, 0, 0, 0});
  ASSERT_TRUE(wait_for([] { return updateKind.load() != 0; }));
  EXPECT_EQ(updateKind.load(), 2);
  EXPECT_TRUE(file_text(programDir / "gh2.zip") == std::string(archive.begin(), archive.end()));

  // The client running the update's program logs in without one.
  client(0).Disconnect();
  std::filesystem::copy_file(home.path() / "new.exe", programDir / "gh2.exe",
                             std::filesystem::copy_options::overwrite_existing);
  std::filesystem::last_write_time(programDir / "gh2.exe", std::filesystem::last_write_time(home.path() / "new.exe"));
  EXPECT_EQ(login(0, "Anna", "eins", 0), 1);
}

TEST_F(ServerUpdate, AnUpdateSignedWithAnotherKeyIsNotInstalled) {
  configure(true);
  start_server();
  EXPECT_EQ(login(0, "Anna", "eins", 0), 0);
  EXPECT_EQ(take_status(), -10);
  send(0, 21, Bytes{1, 0, 0, 0});
  ASSERT_TRUE(wait_for([&] { return !messages().empty(); }));
  EXPECT_EQ(messages().back(), "Das Update ist unvollst\xE4ndig oder nicht echt\nund wurde verworfen.");
  EXPECT_EQ(updateKind.load(), 0);
  EXPECT_FALSE(std::filesystem::exists(programDir / "gh2.zip"));
}

}  // namespace
}  // namespace nftest
