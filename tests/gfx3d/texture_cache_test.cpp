/*
 * Checks the cache that hands out square 4444 textures for archive members and explosion video
 * frames. Entries are grouped by size, 128 to a class, with class n holding textures 1 << n wide.
 * A positive id names a member of the sfx archive, 0 asks for a free blank entry, and a negative
 * id picks a video frame. Init has to run before any request, and members can load only once the
 * archive is open. Cache, archive handle and clock are globals, so the fixture resets them around
 * the tests.
 */
#include "gfx3d/texture_cache.h"

#include <gtest/gtest.h>

#include "core/game_clock.h"
#include "core/reset.h"
#include "data/ghlib.h"
#include "data/reset.h"
#include "gfx3d/reset.h"
#include "platform/d3d/reset.h"
#include "platform/sys/crt_rand.h"
#include "platform/sys/paths.h"
#include "support/testsupport.h"
#include "testdata/media.h"
#include "testdata/testdata.h"
#include "testdata/texture_files.h"

namespace {

class TextureCacheTest : public gh2test::PlatformTest {
 protected:
  gh2test::ResetState state{reset_gfx3d_state, reset_data_state, reset_core_state, plat::reset_d3d_state};

  // Members 0..count-1 of width w (height h), texel value = 0x1000 + index; further entries appended.
  void open_sfx(int count, int w, int h, std::vector<testdata::ArchiveEntry> more = {}) {
    // Gives every member its own texel value and its index as the third size field, so a test can
    // tell which one was loaded. Entries in more take the ids from count upwards.
    std::vector<testdata::ArchiveEntry> entries;
    for (int i = 0; i < count; ++i) {
      testdata::ArchiveEntry e;
      e.tag = kTexture4444Tag;
      e.payload = testdata::texture_member(w, h, static_cast<int16_t>(i), -7,
                                           std::vector<uint16_t>(static_cast<size_t>(w) * h, uint16_t(0x1000 + i)));
      entries.push_back(e);
    }
    entries.insert(entries.end(), more.begin(), more.end());
    ASSERT_TRUE(plat::create_dirs("c:\\sfx"));
    ASSERT_TRUE(testdata::write_archive("c:\\sfx\\sfx.dat", "c:\\sfx\\sfx.key", entries, true));
    ASSERT_NE(open_lib(&sfxLib, "c:\\sfx\\sfx.dat", "c:\\sfx\\sfx.key", 1), nullptr);
  }
  static uint16_t texel(plat::d3d::Texture* t, int x, int y) {
    plat::d3d::TextureLock lk;
    EXPECT_EQ(t->Lock(&lk), 0);
    // The pitch is in bytes, so the row offset is added before the cast to 16-bit texels.
    const uint16_t v = reinterpret_cast<const uint16_t*>(lk.pixels + y * lk.pitch)[x];
    t->Unlock();
    return v;
  }
  // Marks the first texel with a value no test member holds. If the mark survives a later request,
  // the texture was not loaded again.
  static void scribble(plat::d3d::Texture* t) {
    plat::d3d::TextureLock lk;
    ASSERT_EQ(t->Lock(&lk), 0);
    reinterpret_cast<uint16_t*>(lk.pixels)[0] = 0xBEEF;
    t->Unlock();
  }
  // Returns −1 for a texture the cache does not own; tests that index with the result rely on it
  // being found.
  static int entry_of(plat::d3d::Texture* t) {
    for (int e = 0; e < kCacheEntries; ++e)
      if (textureCache.entries[e].GetTexture() == t) return e;
    return -1;
  }
};

TEST_F(TextureCacheTest, InitCreatesNineClassesOfBlank4444Textures) {
  ASSERT_EQ(textureCache.Init(), 1);
  // Samples both ends of class 0, the start of class 1, the inside of class 5 and the very last
  // entry. For example 5 × 128 + 3 = 643 must be 1 << 5 = 32 wide.
  for (int e : {0, 127, 128, 5 * 128 + 3, kCacheEntries - 1}) {
    plat::d3d::Texture* t = textureCache.entries[e].GetTexture();
    ASSERT_NE(t, nullptr) << e;
    EXPECT_EQ(t->width(), 1 << (e / 128)) << e;
    EXPECT_EQ(t->format(), plat::d3d::TexFormat::Argb4444);
    EXPECT_FALSE(t->has_color_key());
  }
  // −1 marks an unused slot in the list of recent entries; 0 could not, since it is a valid entry
  // number.
  for (int r : textureCache.recent) EXPECT_EQ(r, -1);
  EXPECT_EQ(explosionVideo, nullptr);  // no "expl.bik"
  textureCache.Release();
  EXPECT_EQ(textureCache.entries[0].GetTexture(), nullptr);
}

TEST_F(TextureCacheTest, AMemberLoadsOnceAndLaterRequestsHitWithoutReloading) {
  open_sfx(3, 32, 16);
  textureCache.Init();
  gameClock.CountFrame();
  int32_t size = 0;
  TextureSizes sizes{};
  // Member 2 is 32 × 16 but sits in a 32 × 32 texture, so it belongs to class 5 and the rows from
  // 16 down stay blank.
  plat::d3d::Texture* t = textureCache.GetTexture(2, &size, &sizes);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(size, 32);
  EXPECT_EQ(sizes.width, 32);
  EXPECT_EQ(sizes.height, 16);
  EXPECT_EQ(sizes.third, 2);
  EXPECT_EQ(sizes.fourth, -7);
  EXPECT_EQ(texel(t, 31, 15), 0x1002);
  EXPECT_EQ(texel(t, 0, 16), 0);  // below the member's rows: blank
  const int e = entry_of(t);
  EXPECT_EQ(e / 128, 5);
  EXPECT_EQ(textureCache.lastUse[e], gameClock.GetFrameCount());

  scribble(t);                                               // a reload would overwrite it
  EXPECT_EQ(textureCache.GetTexture(2, &size, nullptr), t);  // recent hit
  // Emptying the recent slot forces the next request through the id table. The scribbled texel
  // shows that neither kind of hit reloads, and the sizes must still be filled in.
  textureCache.recent[0] = -1;
  EXPECT_EQ(textureCache.GetTexture(2, nullptr, &sizes), t);  // table hit
  EXPECT_EQ(texel(t, 0, 0), 0xBEEF);
  EXPECT_EQ(sizes.height, 16);
}

TEST_F(TextureCacheTest, The129thMemberOfAClassEvictsTheOldestAndLeavesOtherClassesAlone) {
  testdata::ArchiveEntry small;
  small.tag = kTexture4444Tag;
  small.payload = testdata::texture_member(4, 4, 0, 0, std::vector<uint16_t>(16, 0x4444));
  open_sfx(130, 32, 32, {small});  // member 130: a 4-pixel texture
  textureCache.Init();
  // A fixed seed keeps any random choice in the cache the same from run to run.
  plat::srand(12345);
  gameClock.CountFrame();
  // Loaded first, so it is older than all the 32-pixel members. It must survive all the same,
  // because eviction looks only within the class that is full.
  plat::d3d::Texture* other = textureCache.GetTexture(130, nullptr, nullptr);
  ASSERT_NE(other, nullptr);
  std::vector<int> held;
  // Ids start at 1 because 0 asks for a blank entry. Counting a frame before each request gives
  // the members distinct ages, so when 128 are held and the 129th arrives, id 1 is the oldest.
  for (int id = 1; id <= 129; ++id) {
    gameClock.CountFrame();
    plat::d3d::Texture* t = textureCache.GetTexture(id, nullptr, nullptr);
    ASSERT_NE(t, nullptr) << id;
    held.push_back(entry_of(t));
  }
  EXPECT_EQ(held[128], held[0]);  // the first member's entry is reused
  // held[i] received id i + 1, so entries 1 to 127 must still carry their own ids.
  for (int i = 1; i < 128; ++i) EXPECT_EQ(textureCache.id[held[i]], i + 1);
  EXPECT_EQ(textureCache.id[held[0]], 129);
  EXPECT_EQ(textureCache.GetTexture(130, nullptr, nullptr), other);
  EXPECT_EQ(texel(other, 3, 3), 0x4444);
}

TEST_F(TextureCacheTest, IdZeroFindsAFreeEntryAndMissingOrBrokenMembersGiveNone) {
  // open_sfx puts one good member first, so these become ids 1 to 4. Id 99 lies past the end of
  // the archive.
  std::vector<testdata::ArchiveEntry> broken(4);
  broken[0].tag = kTexture4444Tag;
  broken[0].payload = testdata::texture_member(24, 24, 0, 0, std::vector<uint16_t>(24 * 24));  // not a power of two
  broken[1].tag = kTexture4444Tag;
  broken[1].payload = testdata::texture_member(8, 16, 0, 0, std::vector<uint16_t>(8 * 16));  // taller than wide
  broken[2].tag = kTexture4444Tag;
  broken[2].payload = testdata::texture_member(16, 16, 0, 0, std::vector<uint16_t>(16 * 16 - 1));  // short
  broken[3].payload = testdata::texture_member(8, 8, 0, 0, std::vector<uint16_t>(64));             // "GRAPHIC" head
  // Requests before the archive is open give none.
  textureCache.Init();
  EXPECT_EQ(textureCache.GetTexture(1, nullptr, nullptr), nullptr);
  open_sfx(1, 8, 8, broken);
  int32_t size = -1;
  plat::d3d::Texture* blank = textureCache.GetTexture(0, &size, nullptr);
  // The first free entry is number 0, in the one-pixel class, hence the size of 1.
  EXPECT_EQ(blank, textureCache.entries[0].GetTexture());
  EXPECT_EQ(size, 1);
  for (int id : {1, 2, 3, 4, 99}) EXPECT_EQ(textureCache.GetTexture(id, nullptr, nullptr), nullptr) << id;
  // A failed load must leave no id in the table, or the next request for it would hit an entry
  // without its picture.
  for (int e = 0; e < kCacheEntries; ++e) EXPECT_EQ(textureCache.id[e], 0);
}

TEST_F(TextureCacheTest, VideoFramesFillAndWithoutTheVideoStayBlank256Textures) {
  textureCache.Init();
  int32_t size = 0;
  TextureSizes sizes{};
  // Without a video a negative id still returns a texture, 256 wide and blank, so callers need no
  // special case for it.
  plat::d3d::Texture* t = textureCache.GetTexture(-3, &size, &sizes);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(size, 256);
  EXPECT_EQ(sizes.fourth, 256);
  EXPECT_EQ(texel(t, 5, 5), 0);
  // Drops the first set of textures before the second Init, which looks for the video again.
  textureCache.Release();

  testdata::TestVideo video;
  video.width = 300;  // wider and higher than a texture: cut to 256
  video.height = 280;
  video.alpha = true;
  video.frames = {{255, 0, 0, 255}, {0, 0, 255, 128}};
  ASSERT_TRUE(plat::create_dirs("c:\\"));
  ASSERT_TRUE(testdata::write_test_video(plat::host_path("c:\\expl.bik").string(), video));
  textureCache.Init();
  ASSERT_NE(explosionVideo, nullptr);
  // −1 is the first frame and −2 the second. Opaque red becomes 0xFF00: alpha F, red F, then green
  // and blue 0.
  t = textureCache.GetTexture(-1, &size, nullptr);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(size, 256);
  EXPECT_EQ(texel(t, 10, 10), 0xFF00);
  EXPECT_EQ(texel(t, 255, 255), 0xFF00);
  plat::d3d::Texture* second = textureCache.GetTexture(-2, nullptr, nullptr);
  // The second frame is half transparent, so the alpha nibble is masked off and only its blue is
  // compared.
  EXPECT_EQ(texel(second, 0, 0) & 0x0FFF, 0x000F);
}

}  // namespace
