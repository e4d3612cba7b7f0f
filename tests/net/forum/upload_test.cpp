// Uploads in blocks, the portrait and level uploads through the file chooser, and the download
// screen's requests.
#include "testdata/media.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "data/hooks.h"
#include "forum_fixture.h"
#include "net/netforum_actions.h"
#include "net/setup_calls.h"
#include "ui/screen/modal_dialog.h"

namespace forumtest {
namespace {

using forum::UploadBlock;

// One byte per pixel, all of the same grey, because the tests care about the picture's size and
// not its content.
std::vector<uint8_t> grey_jpeg(int width, int height) {
  return testdata::jpeg_bytes(width, height, 1, std::vector<uint8_t>(static_cast<size_t>(width * height), 128), 75);
}

// The file that the chooser gives (empty: cancelled).
std::string chosenFile;

// The fixture replaces the file chooser by one that picks whatever file the test wrote last, so
// the upload actions run without a dialog.
class Upload : public ForumTest {
 protected:
  Upload() {
    // The variable outlives a single test, so an earlier choice has to be removed.
    chosenFile.clear();
    setupCalls.runDialog = [](ModalDialogProc, void* argument) {
      auto* request = static_cast<FileChooserRequest*>(argument);
      // With no file chosen the dialog ends with 0, as if it had been cancelled.
      dialogResult = chosenFile.empty() ? 0 : 1;
      std::snprintf(request->path, sizeof request->path, "%s", chosenFile.c_str());
    };
  }
  // A file under c:\up of `size` bytes (or the given bytes); the chooser picks it.
  void choose(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(home.drive_c() / "up");
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before an upload opens it.
    std::ofstream(home.drive_c() / "up" / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    chosenFile = "c:\\up\\" + name;
  }
  void choose_size(const std::string& name, uintmax_t size) {
    std::filesystem::create_directories(home.drive_c() / "up");
    const auto path = home.drive_c() / "up" / name;
    std::ofstream(path, std::ios::binary).put('L');
    // The file is stretched from a single byte to its size, so a level of twenty million bytes
    // need not be built in memory. What is added reads as zeros and packs very well.
    std::filesystem::resize_file(path, size);
    chosenFile = "c:\\up\\" + name;
  }
  static UploadBlock block_of(const ScriptedPeer::Message& m) {
    // A payload of the wrong size fails the expectation, and the copy takes no more than the
    // smaller of the two sizes.
    UploadBlock b{};
    EXPECT_EQ(m.payload.size(), sizeof b);
    std::memcpy(&b, m.payload.data(), std::min(sizeof b, m.payload.size()));
    return b;
  }
  // The messages the server got once `count` came and a chat line behind them.
  std::vector<ScriptedPeer::Message> received(size_t count) {
    // At least this many messages are awaited, but all that came are returned, so callers check
    // the exact number themselves.
    EXPECT_TRUE(auth->wait_messages(count, kWaitMs));
    return auth->messages();
  }
};

TEST_F(Upload, FullBlocksAreNumberedFromTwoAndTheLastIsMinusOneWithTheRest) {
  ASSERT_TRUE(connect_client());
  struct Case {
    int32_t size;
    std::vector<int32_t> numbers, sizes;
  };
  // The number of blocks is size / 990 + 1. So 2000 bytes go as 990, 990 and 20, and exactly 990
  // need a second, empty block, because the block with number -1 ends the upload. An empty file
  // sends just that one.
  const Case cases[] = {
      {990, {2, -1}, {990, 0}},
      {100, {-1}, {100}},
      {2000, {2, 3, -1}, {990, 990, 20}},
      {0, {-1}, {0}},
  };
  // One connection serves all cases, so each looks only at the messages after those already seen.
  size_t seen = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    std::vector<uint8_t> data(static_cast<size_t>(c.size));
    // The changing pattern shows a block that was cut from the wrong place.
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7);
    client.UploadFile(c.size, data.data(), 14, 17);
    const auto messages = received(seen + c.numbers.size());
    ASSERT_EQ(messages.size(), seen + c.numbers.size());
    int32_t offset = 0;
    for (size_t k = 0; k < c.numbers.size(); ++k) {
      const auto& m = messages[seen + k];
      EXPECT_EQ(m.type, 14);
      const UploadBlock b = block_of(m);
      EXPECT_EQ(static_cast<int32_t>(b.subCode), 17);
      EXPECT_EQ(static_cast<int32_t>(b.blocks), static_cast<int32_t>(c.numbers.size()));
      EXPECT_EQ(static_cast<int32_t>(b.number), c.numbers[k]);
      EXPECT_EQ(static_cast<int32_t>(b.size), c.sizes[k]);
      // The offset is the number of bytes sent before this block.
      EXPECT_EQ(static_cast<int32_t>(b.offset), offset);
      if (c.sizes[k] > 0) {
        EXPECT_EQ(0, std::memcmp(b.data, data.data() + offset, static_cast<size_t>(c.sizes[k])));
      }
      offset += c.sizes[k];
    }
    seen = messages.size();
  }
}

TEST_F(Upload, ALevelOfTwentyMillionBytesIsSentAndOneByteMoreIsRefused) {
  ASSERT_TRUE(connect_client());
  choose_size("gross.gh2", 20'000'001);
  OnDownloadUpload();
  EXPECT_EQ(calls.messages, std::vector<std::string>{"Datei ist zu gro\xDF!\n"});
  choose_size("gerade.gh2", 20'000'000);
  OnDownloadUpload();
  // This gives 20202 full blocks and a last one with 20 bytes, 20203 in all. The refused file sent
  // nothing, or the count would not match.
  const size_t blocks = 20'000'000 / 990 + 1;
  const auto messages = received(blocks);
  ASSERT_EQ(messages.size(), blocks);
  const UploadBlock last = block_of(messages.back());
  EXPECT_EQ(static_cast<int32_t>(last.number), -1);
  EXPECT_EQ(static_cast<int32_t>(last.offset) + static_cast<int32_t>(last.size), 20'000'000);
  EXPECT_EQ(static_cast<int32_t>(last.subCode), 17);
  EXPECT_LT(messages.front().wireSize, sizeof(UploadBlock));  // a level's blocks go packed
  EXPECT_EQ(calls.messages.back(), "Level wurde abgeschickt\n");
}

TEST_F(Upload, OnlyAPortraitOfOneHundredByOneHundredThirtyFiveGoesOutUncompressed) {
  ASSERT_TRUE(connect_client());
  std::snprintf(client.userName, sizeof client.userName, "Hagen");

  // A file that is no picture, and a cancelled chooser: nothing at all.
  choose("kein.jpg", std::vector<uint8_t>(500, 'x'));
  OnUploadPicture();
  chosenFile.clear();
  OnUploadPicture();
  EXPECT_TRUE(calls.messages.empty());

  // The picture is one pixel too wide, which is enough for a refusal.
  choose("breit.jpg", grey_jpeg(101, 135));
  OnUploadPicture();
  EXPECT_EQ(calls.messages, std::vector<std::string>{"Falsche Bildgr\xF6\xDF"
                                                     "e\nDas Protrait mu\xDF eine Gr\xF6\xDF"
                                                     "e von 100x135 Pixeln haben!"});

  const std::vector<uint8_t> picture = grey_jpeg(100, 135);
  choose("passt.jpg", picture);
  // A portrait kept from before shows that a successful upload drops it.
  client.portrait = static_cast<uint8_t*>(std::malloc(4));
  client.portraitSize = 4;
  OnUploadPicture();
  EXPECT_EQ(calls.messages.back(), "Bild wurde abgeschickt\nWarten Sie auf die Freischaltung");
  EXPECT_EQ(client.portrait, nullptr);
  const size_t blocks = picture.size() / 990 + 1;
  // The extra message is the request of type 25 with the user's name that follows the blocks. The
  // attempts before sent nothing, so the count starts at zero.
  const auto messages = received(blocks + 1);
  ASSERT_EQ(messages.size(), blocks + 1);
  std::vector<uint8_t> sent;
  for (size_t k = 0; k < blocks; ++k) {
    // Plain: the whole block and its frame head on the wire.
    EXPECT_EQ(messages[k].type, 14);
    EXPECT_GE(messages[k].wireSize, sizeof(UploadBlock));
    const UploadBlock b = block_of(messages[k]);
    EXPECT_EQ(static_cast<int32_t>(b.subCode), 7);
    // Putting the blocks together by their stated sizes must give the file back byte for byte.
    sent.insert(sent.end(), b.data, b.data + static_cast<int32_t>(b.size));
  }
  EXPECT_EQ(sent, picture);
  EXPECT_EQ(messages.back().type, 25);
  ASSERT_EQ(messages.back().payload.size(), 44u);
  EXPECT_STREQ(reinterpret_cast<const char*>(messages.back().payload.data()), "Hagen");
}

TEST_F(Upload, TheDownloadScreenAsksForItsListAndTheChosenLevel) {
  ASSERT_TRUE(connect_client());
  EnterIDownload();
  EXPECT_EQ(client.currentScreen.load(), NFS_DOWNLOAD);
  EXPECT_EQ(client.replyState.load(), -1);
  // The list starts with its count as four bytes, lowest first, followed by the names, each with
  // its terminating zero.
  Bytes list = {2, 0, 0, 0};
  for (const char* name : {"erste.gh2", "zweite.gh2"}) list.insert(list.end(), name, name + std::strlen(name) + 1);
  serve(158, list);
  // The list arrives while the test runs on, so it must wait for the answer before it redraws the
  // screen.
  ASSERT_TRUE(wait_for([&] { return client.replyState.load() == 1; }));
  client.RefreshScreen();
  EXPECT_EQ(calls.list, (std::vector<std::string>{"erste.gh2", "zweite.gh2"}));
  // A row beyond the two names leaves the selection at 0.
  client.SelectDownloadRow(5);  // no such row
  EXPECT_EQ(client.selectedDownload.load(), 0);
  client.SelectDownloadRow(1);
  OnDownloadDownload();
  const auto messages = received(2);
  // The request for the list came first and the one for the level second. Selecting a row sends
  // nothing by itself.
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].type, 103);
  EXPECT_EQ(messages[1].type, 104);
  ASSERT_EQ(messages[1].payload.size(), 64u);
  EXPECT_STREQ(reinterpret_cast<const char*>(messages[1].payload.data()), "zweite.gh2");
  EXPECT_STREQ(client.downloadName, "zweite.gh2");
}

}  // namespace
}  // namespace forumtest
