// Downloads: a program update is written and handed over only when every block came and its
// signature verifies; a level only under a plain name and within its size.
#include <sodium.h>

#include <filesystem>
#include <fstream>

#include "base/globals.h"
#include "base/shared_flags.h"
#include "core/startup_globals.h"
#include "forum_fixture.h"

namespace forumtest {
namespace {

using namespace forum;

Bytes archive_bytes(size_t n) {
  Bytes out(n);
  for (size_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>((i * 31) ^ 0xA5);
  return out;
}

std::string file_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class ForumDownload : public ForumTest {
 protected:
  // The archive with its signature behind it, signed with `key`.
  Bytes signed_update(const Bytes& archive, const uint8_t* key) {
    Bytes out = archive;
    out.resize(archive.size() + crypto_sign_BYTES);
    crypto_sign_detached(out.data() + archive.size(), nullptr, archive.data(), archive.size(), key);
    return out;
  }
  // The type-14 acknowledgements the server got, by sub-code.
  int acks(int32_t sub) {
    int n = 0;
    for (const auto& m : server->messages())
      if (m.type == 14 && m.payload.size() == sizeof(UploadBlock) && read_le32s(m.payload.data()) == sub) ++n;
    return n;
  }
  // Sends `data` as blocks of `unit` bytes (the numbers in `order`, the last one marked).
  void send_blocks(int32_t sub, const Bytes& data, int32_t unit, const std::vector<int>& order) {
    const auto blocks = static_cast<int32_t>((data.size() + unit - 1) / unit);
    for (size_t k = 0; k < order.size(); ++k) {
      const int32_t offset = order[k] * unit;
      const int32_t size = std::min<int32_t>(unit, static_cast<int32_t>(data.size()) - offset);
      const Bytes part(data.begin() + offset, data.begin() + offset + size);
      serve(7, data_block(sub, size, offset, blocks, k + 1 == order.size() ? -1 : 0, part));
    }
  }
  std::filesystem::path zip() const { return programDir / "gh2.zip"; }
};

TEST_F(ForumDownload, ASignedOneBlockUpdateIsAcknowledgedWrittenAndHandedOverByItsSubCode) {
  const Bytes archive = archive_bytes(900);
  for (int32_t sub : {2, 3}) {
    SCOPED_TRACE(sub);
    new_servers();
    client.Reset();
    calls.closes = 0;
    updateKind.store(0);
    std::filesystem::remove(zip());
    ASSERT_TRUE(connect_client());
    const auto before = server->messages().size();
    send_blocks(sub, signed_update(archive, updateSecret), 2000, {0});
    ASSERT_TRUE(wait_for([&] { return calls.closes == 1; }));
    ASSERT_TRUE(server->wait_messages(before + 1, kWaitMs));
    EXPECT_EQ(acks(4), 1);
    EXPECT_EQ(server->messages().size(), before + 1);
    EXPECT_EQ(file_text(zip()), std::string(archive.begin(), archive.end()));
    EXPECT_EQ(updateKind.load(), sub == 2 ? 1 : 2);
  }
}

TEST_F(ForumDownload, AnUpdateWithABadSignatureAMissingOrARepeatedBlockIsDiscarded) {
  const Bytes archive = archive_bytes(2500);
  uint8_t otherPublic[32], otherSecret[64];
  crypto_sign_keypair(otherPublic, otherSecret);
  struct Case {
    const char* what;
    const uint8_t* key;  // null: the archive alone, unsigned
    std::vector<int> order;
    bool keyBuiltIn = true;
  } cases[] = {
      {"signed with another key", otherSecret, {0, 1, 2}},
      {"not signed", nullptr, {0, 1, 2}},
      {"block 1 missing", updateSecret, {0, 2}},
      {"block 0 twice", updateSecret, {0, 0, 2}},
      {"a build without a release key", updateSecret, {0, 1, 2}, false},
  };
  ASSERT_TRUE(connect_client());
  const uint8_t* trusted = forumCalls.updateKey;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    calls.messages.clear();
    forumCalls.updateKey = c.keyBuiltIn ? trusted : nullptr;
    send_blocks(2, c.key != nullptr ? signed_update(archive, c.key) : archive, 1000, c.order);
    ASSERT_TRUE(wait_for([&] { return !calls.messages.empty(); }));
    EXPECT_EQ(calls.messages[0], "Das Update ist unvollst\xE4ndig oder nicht echt\nund wurde verworfen.");
    EXPECT_FALSE(std::filesystem::exists(zip()));
    EXPECT_EQ(calls.closes, 0);
    EXPECT_EQ(updateKind.load(), 0);
    EXPECT_EQ(client.download, nullptr);
  }
  // A flipped byte of the archive fails the signature as well.
  Bytes update = signed_update(archive, updateSecret);
  update[10] ^= 1;
  calls.messages.clear();
  send_blocks(3, update, 1000, {0, 1, 2});
  ASSERT_TRUE(wait_for([&] { return !calls.messages.empty(); }));
  EXPECT_FALSE(std::filesystem::exists(zip()));
}

TEST_F(ForumDownload, ALevelOfThreeBlocksIsAcknowledgedTwiceAndWrittenIntoTheLevelFolder) {
  const auto levels = home.path() / "levels";
  std::filesystem::create_directories(levels);
  std::snprintf(saveDir, sizeof saveDir, "%s", levels.c_str());
  ASSERT_TRUE(connect_client());
  std::snprintf(client.downloadName, sizeof client.downloadName, "burg.gh2");
  client.currentScreen.store(NFS_DOWNLOAD);
  const Bytes level = archive_bytes(2500);
  send_blocks(11, level, 1000, {0, 1, 2});
  ASSERT_TRUE(wait_for([] { return inputEvent.load() != 0; }));
  EXPECT_EQ(take_event(), -14);
  EXPECT_EQ(net_message(), "Leveldownload beendet");
  EXPECT_TRUE(wait_for([&] { return acks(12) == 2; }));
  sync();
  EXPECT_EQ(acks(12), 2);
  EXPECT_EQ(file_text(levels / "burg.gh2"), std::string(level.begin(), level.end()));
  EXPECT_EQ(calls.edits[0], "Download");
  EXPECT_EQ(calls.buttons[0], 0);
}

TEST_F(ForumDownload, ALevelNameWithAFolderOrDriveAndALevelAbove20MillionBytesAreRefused) {
  const auto levels = home.path() / "levels";
  std::filesystem::create_directories(levels);
  std::snprintf(saveDir, sizeof saveDir, "%s", levels.c_str());
  ASSERT_TRUE(connect_client());
  for (const char* name : {"..\\x.gh2", "c:\\x.gh2", "../x.gh2"}) {
    SCOPED_TRACE(name);
    calls.messages.clear();
    std::snprintf(client.downloadName, sizeof client.downloadName, "%s", name);
    send_blocks(11, archive_bytes(100), 1000, {0});
    ASSERT_TRUE(wait_for([&] { return !calls.messages.empty(); }));
    EXPECT_EQ(calls.messages[0], "Der Name des Levels ist ung\xFCltig!\nDer Level wurde nicht gespeichert.");
  }
  EXPECT_FALSE(std::filesystem::exists(home.path() / "x.gh2"));
  EXPECT_FALSE(std::filesystem::exists(home.drive_c() / "x.gh2"));
  EXPECT_EQ(take_event(), 0);

  // 20,204 blocks of 990 bytes make at least 20,000,971 bytes: the first block is refused and
  // nothing is allocated.
  calls.messages.clear();
  std::snprintf(client.downloadName, sizeof client.downloadName, "gross.gh2");
  serve(7, data_block(11, 990, 0, 20204, 0, Bytes(990, 1)));
  ASSERT_TRUE(wait_for([&] { return !calls.messages.empty(); }));
  EXPECT_EQ(calls.messages[0], "Der Download ist zu gro\xDF!");
  EXPECT_EQ(client.download, nullptr);
  // A count and size whose product overflows 32 bits are refused the same way.
  calls.messages.clear();
  serve(7, data_block(11, 0x40000000, 0, 0x40000, 0, Bytes(16, 1)));
  ASSERT_TRUE(wait_for([&] { return !calls.messages.empty(); }));
  EXPECT_EQ(client.download, nullptr);
  // One block of 1.6 GB makes a small smallest file, but no message carries such a block: nothing
  // is allocated for it.
  serve(7, data_block(11, 1600000000, 0, 1, 0, Bytes(16, 1)));
  sync();
  EXPECT_EQ(client.download, nullptr);
}

}  // namespace
}  // namespace forumtest
