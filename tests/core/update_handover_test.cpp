/*
 * Runs hand_over_update with the stub program in the updater's place. The fixture passes the stub
 * its mode, the record's name and an output path through the environment, which the started
 * process inherits. Each test calls run() and then looks at the record the stub copied out, at the
 * message boxes the dialog recorder caught, or at both.
 */
#include "core/update_handover.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/reset.h"
#include "platform/sys/byte_order.h"
#include "platform/sys/paths.h"
#include "platform/testing/dialog_recorder.h"
#include "support/beside_program.h"
#include "support/testsupport.h"

namespace {

class UpdateHandOver : public gh2test::PlatformTest {
 protected:
  gh2test::ResetState state{reset_core_state};
  // The process id keeps test programs that run at the same time from sharing one record.
  std::string shmName = "gh2test_update_" + std::to_string(::getpid());
  std::string recordCopy = (home.path() / "record.bin").string();

  void SetUp() override {
    ::setenv("GH2_STUB_SHM", shmName.c_str(), 1);
    ::setenv("GH2_STUB_OUT", recordCopy.c_str(), 1);
  }
  void TearDown() override {
    // The environment belongs to the whole test process, so the variables would otherwise reach
    // later tests.
    for (const char* name : {"GH2_STUB_MODE", "GH2_STUB_SHM", "GH2_STUB_OUT"}) ::unsetenv(name);
  }
  void run(int kind, const char* mode,
           const std::string& folder = gh2test::beside_program(GH2_UPDATER_STUB_DIR).string()) {
    ::setenv("GH2_STUB_MODE", mode, 1);
    // Drops the boxes of an earlier run, so a test that runs twice counts only the latest.
    plat::dialog_clear();
    hand_over_update(kind, folder, shmName.c_str());
  }
  std::vector<uint8_t> record() const {
    std::ifstream in(recordCopy, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }
  // Reads up to the first zero byte, so the text at the offset must be terminated within the
  // record.
  static std::string text_at(const std::vector<uint8_t>& r, size_t offset) {
    return std::string(reinterpret_cast<const char*>(r.data() + offset));
  }
};

TEST_F(UpdateHandOver, TheUpdaterReadsTheRecordAsLaidOut) {
  const std::string ep = plat::full_path("gh2.exe");
  const std::string pp = ep.substr(0, ep.find_last_of("\\/"));
  for (int kind : {1, 2}) {
    SCOPED_TRACE(kind);
    // Without this, a second pass whose stub wrote nothing would be checked against the first
    // pass's copy.
    std::remove(recordCopy.c_str());
    run(kind, "take");
    const std::vector<uint8_t> r = record();
    // Must stop the test on a short copy, as the fixed offsets below would read past its end.
    ASSERT_EQ(r.size(), 1024u);
    EXPECT_EQ(load_le<int32_t>(&r[0]), 1);
    EXPECT_EQ(text_at(r, 4), ep);
    EXPECT_EQ(text_at(r, 260), pp);
    EXPECT_EQ(text_at(r, 516), pp + "\\gh2.zip");
    EXPECT_EQ(load_le<int32_t>(&r[772]), kind == 1 ? 0 : 1);
    // Still 0, because the stub copies the record before it sets Init.
    EXPECT_EQ(load_le<int32_t>(&r[776]), 0);
    EXPECT_TRUE(plat::dialog_message_boxes().empty());
  }
}

TEST_F(UpdateHandOver, AnUpdaterThatEndsAtOnceNeedsNoBox) {
  run(2, "exit");
  EXPECT_TRUE(plat::dialog_message_boxes().empty());
}

TEST_F(UpdateHandOver, AnUpdaterThatNeverTakesOverGetsTheOptionBoxAfterTenSeconds) {
  // The ten seconds are counted on the fake clock.
  gh2test::FakeClockScope clock;
  run(2, "hang");
  const auto boxes = plat::dialog_message_boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "ACHTUNG!");
  // A result of 0 from rfind with start 0 means that the text begins with this string.
  EXPECT_EQ(boxes[0].text.rfind("Start des Updateutilities ist fehlgeschlagen. Die Optionen sind:\nEP:", 0), 0u);
  EXPECT_NE(boxes[0].text.find("\nInit:0\nType:1\nUseZip:1"), std::string::npos);
  EXPECT_GE(clock.clock().Counter(), 10 * clock.clock().Frequency());
}

TEST_F(UpdateHandOver, OnlyTheUpdaterBesideTheGameIsStarted) {
  // No updater in the folder, and a folder that cannot be quoted: neither starts anything.
  for (const std::string& folder : {home.path().string(), home.path().string() + "/a\" b"}) {
    SCOPED_TRACE(folder);
    // A stub started in this mode would take the record and leave no box, so the box shows that
    // nothing was started.
    run(2, "take", folder);
    const auto boxes = plat::dialog_message_boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text.rfind("Start des Updateutilities ist fehlgeschlagen. Last Error: ", 0), 0u);
  }
}

}  // namespace
