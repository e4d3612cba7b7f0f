/*
 * Connects the archive hooks and checks what they answer with the sound and unit archives closed
 * and open. Sound is read through a view of the mapped data, while unit reads go to the data file
 * by byte offset.
 */
#include "data/archive_hooks.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/event_sound.h"
#include "core/sound_system.h"
#include "data/ghlib.h"
#include "support/testsupport.h"
#include "testdata/testdata.h"

namespace {

class ArchiveHooksTest : public gh2test::PlatformTest {
 protected:
  void SetUp() override { connect_archive_hooks(); }
  void TearDown() override {
    reset_lib_holders();
    // The hooks are globals, so without this a later test would start with them connected.
    soundArchiveView = nullptr;
    unitArchiveRead = nullptr;
  }
  std::string path(const char* name) const { return (home.path() / name).string(); }
};

TEST_F(ArchiveHooksTest, SoundArchiveIsSeenOnlyWhileOpenAndMapped) {
  SoundArchiveView view;
  EXPECT_FALSE(get_sound_archive(&view));

  ASSERT_TRUE(testdata::write_archive(path("snd.dat"), path("snd.key"),
                                      {{"S", std::vector<uint8_t>(30, 7), true},
                                       {"S", std::vector<uint8_t>(12, 9), true}},
                                      true));
  ASSERT_NE(open_lib(&soundLib, path("snd.dat").c_str(), path("snd.key").c_str(), 1), nullptr);
  ASSERT_TRUE(get_sound_archive(&view));
  EXPECT_EQ(view.entryCount, 2);
  // Each entry takes ten bytes beyond its payload here, so entry 1 starts at 30 + 10 = 40.
  EXPECT_EQ(view.dataSize, 30 + 12 + 2 * 10);
  int32_t offset = 0, length = 0;
  ASSERT_TRUE(sound_entry_key(view, 1, &offset, &length));
  EXPECT_EQ(offset, 40);

  close_lib(&soundLib);
  EXPECT_FALSE(get_sound_archive(&view));
}

TEST_F(ArchiveHooksTest, UnitArchiveReadsGoToTheDataFile) {
  uint8_t buf[4] = {};
  EXPECT_EQ(unitArchiveRead(0, buf, sizeof buf), -1);
  ASSERT_TRUE(testdata::write_archive(path("unit.dat"), path("unit.key"),
                                      {{"", {1, 2, 3, 4, 5}, true}}, false));
  ASSERT_NE(open_lib(&unitLib, path("unit.dat").c_str(), path("unit.key").c_str(), 0), nullptr);
  // This archive has no such extra bytes, so offset 1 is the payload's second byte, 2, and the
  // four bytes read end with 5.
  EXPECT_EQ(unitArchiveRead(1, buf, sizeof buf), 4);
  EXPECT_EQ(buf[0], 2);
  EXPECT_EQ(buf[3], 5);
}

}  // namespace
