/*
 * Builds animation records in memory and checks how they become frame tables and reach a figure's
 * animation slots. A table is two header bytes, a kind and the first direction's frame count,
 * followed by 32-bit sprite addresses. The binding calls look a record up by its id in one cache
 * that the figure and record forms share, and build a table when the id is not found. The first
 * half passes no sprite source and looks at table shape and cache behaviour, while the second
 * works with a sprite archive open.
 */
#include "data/anim_cache.h"

#include <vector>

#include "battle/troops/troop_tables.h"
#include "data/unit_type.h"
#include "platform/sys/byte_order.h"
#include "platform/testing/dialog_recorder.h"
#include "testdata/unit_files.h"
#include "unit_fixture.h"

namespace {

// `frames` gives one count per direction, so its length has to match `directions`; a record of no
// directions goes with an empty list. Tests that bind the record choose the id, because the cache
// finds tables by it.
std::vector<uint8_t> record(int directions, std::vector<int> frames, int id = 0) {
  testdata::UnitAnim a;
  a.directions = directions;
  a.frames = std::move(frames);
  a.id = id;
  return testdata::unit_anim_bytes(a);
}

class AnimCacheTest : public unittest::UnitFixture {};

TEST_F(AnimCacheTest, TableKindAndSizeFollowTheRecordsShape) {
  struct Case {
    int dirs;
    int frames;
    int kind;
    size_t bytes;
  };
  // The size is 2 + directions * capacity * 4, where the capacity is the frame count rounded up to
  // 1, 2, 3, 6 or 12. For 6 directions of 4 frames the capacity is 6, which gives 2 + 6 * 6 * 4 =
  // 146 bytes. A count of 0 is sized like 2. Kind 0 marks the shapes that get no table: 13 frames,
  // or 7 or 4 directions.
  const Case cases[] = {{6, 1, 2, 26},    {6, 2, 3, 50},    {6, 0, 3, 50},    {6, 3, 4, 74},
                        {6, 4, 5, 146},   {6, 6, 5, 146},   {6, 7, 11, 290},  {6, 12, 11, 290},
                        {6, 13, 0, 0},    {12, 6, 13, 290}, {12, 7, 14, 578}, {12, 13, 0, 0},
                        {8, 12, 10, 386}, {8, 13, 0, 0},    {7, 1, 0, 0},     {4, 2, 0, 0}};
  for (const Case& c : cases) {
    const std::vector<uint8_t> rec = record(c.dirs, std::vector<int>(static_cast<size_t>(c.dirs), c.frames));
    uint8_t* table = build_frame_table(rec.data(), nullptr);
    const std::string what = std::to_string(c.dirs) + "x" + std::to_string(c.frames);
    if (c.kind == 0) {
      EXPECT_EQ(table, nullptr) << what;
      continue;
    }
    ASSERT_NE(table, nullptr) << what;
    EXPECT_EQ(table[0], c.kind) << what;
    // Byte 1 holds the count as given, not the capacity: the 6x7 table has room for 12 frames but
    // stores 7.
    EXPECT_EQ(table[1], c.frames) << what;
    EXPECT_EQ(plat::heap_block_size(levelHeap, table), c.bytes) << what;
  }
}

TEST_F(AnimCacheTest, LaterDirectionWithMoreFramesSizesTheTable) {
  std::vector<int> frames(6, 1);
  // Sizing by direction 0 alone would give 26 bytes; the 4 frames here need the capacity of 6 in
  // every direction.
  frames[5] = 4;
  const std::vector<uint8_t> rec = record(6, frames);
  uint8_t* table = build_frame_table(rec.data(), nullptr);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table[0], 5);
  EXPECT_EQ(table[1], 1) << "byte 1 keeps the first direction's count";
  EXPECT_EQ(plat::heap_block_size(levelHeap, table), 146u);
}

TEST_F(AnimCacheTest, SharedIdsAreBuiltOnceAndTheCacheStopsAt2500) {
  ASSERT_TRUE(alloc_figure(1, 1));
  ASSERT_TRUE(alloc_figure(2, 0));
  const std::vector<uint8_t> a = record(6, std::vector<int>(6, 1), 41);
  bind_figure_animation(1, 0, a.data(), 0);
  bind_figure_animation(2, 0, a.data(), 0);
  EXPECT_EQ(figures[1]->anims[0].value(), figures[2]->anims[0].value());
  EXPECT_NE(figures[1]->anims[0].value(), 0u);
  EXPECT_EQ(animCacheCount, 1);

  // A hero slot binds into the hero set.
  bind_figure_animation(1, 13, a.data(), 0);
  // Slots from 10 up count into the second set, so slot 13 is anims2[3].
  EXPECT_EQ(hero_figure(1)->anims2[3].value(), figures[1]->anims[0].value());

  // A record of no directions takes the first cached table.
  const std::vector<uint8_t> none = record(0, {});
  bind_figure_animation(2, 4, none.data(), 0);
  EXPECT_EQ(figures[2]->anims[4].value(), figures[1]->anims[0].value());

  // Each new id adds one table, so the loop ends only if the count rises. With id 41 cached
  // already and room for 2500, it uses ids 100 to 2598, which leaves 9000 as a new one.
  for (int id = 100; animCacheCount < kAnimCacheSize; ++id) {
    const std::vector<uint8_t> r = record(6, std::vector<int>(6, 1), id);
    bind_figure_animation(2, 1, r.data(), 0);
  }
  const std::vector<uint8_t> late = record(6, std::vector<int>(6, 2), 9000);
  bind_figure_animation(2, 1, late.data(), 0);
  EXPECT_EQ(animCacheCount, kAnimCacheSize);
  ASSERT_NE(figures[2]->anims[1].value(), 0u) << "the 2501st animation is still bound";
  // Kind 3 belongs to two frames, while the tables in the full cache have one frame and kind 2, so
  // this slot holds a newly built table.
  EXPECT_EQ(figures[2]->anims[1].get<uint8_t>()[0], 3);
  bind_figure_animation(2, 2, late.data(), 0);
  EXPECT_NE(figures[2]->anims[2].value(), figures[2]->anims[1].value()) << "but not cached";

  // A negative figure number empties the cache instead of binding, so the null record does no
  // harm.
  bind_figure_animation(-1, 0, nullptr, 0);
  EXPECT_EQ(animCacheCount, 0);
}

}  // namespace

namespace {

// A sprite archive of 12 entries (payload byte 0 = the entry number), opened mapped whole or with
// its files only.
class AnimSourceTest : public unittest::UnitFixture {
 protected:
  void open_sprites(bool mapWhole) {
    std::vector<testdata::ArchiveEntry> entries;
    for (int i = 0; i < 12; ++i) {
      std::vector<uint8_t> payload(16);
      payload[0] = static_cast<uint8_t>(i);
      entries.push_back({"GRAPHIC  ", payload, true});
    }
    // A failed ASSERT leaves only this helper, so the calling test would go on without an open
    // archive.
    ASSERT_TRUE(testdata::write_archive(path("grf.dat"), path("grf.key"), entries, true));
    open_lib(&grfmap, path("grf.dat").c_str(), path("grf.key").c_str(), mapWhole ? 1 : 0);
  }
  // 6 directions of one frame, frame ids 3..8.
  static std::vector<uint8_t> standing(int id) {
    testdata::UnitAnim a;
    a.id = id;
    a.firstFrameId = 3;
    return testdata::unit_anim_bytes(a);
  }
  // Skips the two header bytes and reads the 32-bit address of the direction's sprite. The index
  // works only for tables of one frame per direction: direction 5 is then at 2 + 5 * 4 = 22, the
  // last four of 26 bytes.
  static const uint8_t* sprite(uint32_t table, int direction) {
    return plat::from_addr32<uint8_t>(read_le32(plat::from_addr32<uint8_t>(table) + 2 + direction * 4));
  }
};

TEST_F(AnimSourceTest, ArchiveFormsTakeTheSpritesFromTheWholeDataView) {
  open_sprites(true);
  ASSERT_TRUE(alloc_figure(1, 0));
  const std::vector<uint8_t> rec = standing(0);
  bind_figure_animation_from_archive(1, 0, rec.data());
  const uint32_t table = figures[1]->anims[0].value();
  ASSERT_NE(table, 0u);
  for (int i = 0; i < 6; ++i) {
    ASSERT_NE(sprite(table, i), nullptr) << i;
    // The addresses themselves are equal, so the table points into the mapped view and holds no
    // copies; closing the archive would leave them dangling.
    EXPECT_EQ(sprite(table, i), grfmap->get_entry(3 + i)) << i;
  }

  Figure record{};
  bind_figure_animation_record_from_archive(&record, 2, rec.data());
  ASSERT_NE(record.anims[2].value(), 0u);
  EXPECT_EQ(sprite(record.anims[2].value(), 5)[0], 8);
}

TEST_F(AnimSourceTest, WithoutAWholeViewArchiveFormsBindEmptyFrames) {
  open_sprites(false);
  ASSERT_TRUE(alloc_figure(1, 0));
  const std::vector<uint8_t> rec = standing(0);
  bind_figure_animation_from_archive(1, 0, rec.data());
  const uint32_t table = figures[1]->anims[0].value();
  ASSERT_NE(table, 0u) << "the table exists";
  // A bound table is no proof of sprites: each address in it may still be null and has to be
  // checked before use.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(sprite(table, i), nullptr) << i;
}

TEST_F(AnimSourceTest, SpritesThatReachPastTheirEntriesBindAsEmptyFramesInEveryForm) {
  // Entries 0..8: 5 declares 3000 rows with a first row of 0xfff0 bytes in 18 bytes, 8 is empty
  // and the archive's last; the standing animation takes 3..8.
  std::vector<testdata::ArchiveEntry> entries;
  for (int i = 0; i < 9; ++i) {
    std::vector<uint8_t> payload(16);
    payload[0] = static_cast<uint8_t>(i);
    entries.push_back({"GRAPHIC  ", payload, true});
  }
  // Byte 2 holds the row count and byte 16, right after the header, the first row's length. The
  // other payloads have zero rows and so fit in their 16 bytes.
  entries[5].payload.resize(18);
  store_le<uint16_t>(&entries[5].payload[2], 3000);
  store_le<uint16_t>(&entries[5].payload[16], 0xfff0);
  entries[8].payload.clear();
  ASSERT_TRUE(testdata::write_archive(path("grf.dat"), path("grf.key"), entries, true));
  const std::vector<uint8_t> rec = standing(0);
  // Directions 2 and 5 take entries 3 + 2 = 5 and 3 + 5 = 8, the two that must give null. A failed
  // ASSERT leaves only the lambda, so the remaining forms are still tried.
  auto expect_sound = [](const uint8_t* table, const char* form) {
    ASSERT_NE(table, nullptr) << form;
    for (int i = 0; i < 6; ++i) {
      const uint32_t at = read_le32(table + 2 + i * 4);
      if (i == 2 || i == 5) {
        EXPECT_EQ(at, 0u) << form << ", direction " << i;
      } else {
        ASSERT_NE(at, 0u) << form << ", direction " << i;
        EXPECT_EQ(plat::from_addr32<uint8_t>(at)[0], 3 + i) << form << ", direction " << i;
      }
    }
  };

  open_lib(&grfmap, path("grf.dat").c_str(), path("grf.key").c_str(), 1);
  expect_sound(build_frame_table(rec.data(), nullptr), "whole data view");
  close_lib(&grfmap);

  open_lib(&grfmap, path("grf.dat").c_str(), path("grf.key").c_str(), 0);
  LibWindow window;
  // The window's range is set before map_lib is called, and covers the archive's whole data so
  // that entries 3 to 8 all lie in it.
  window.offset = 0;
  window.size = grfmap->dataSize;
  ASSERT_TRUE(grfmap->map_lib(&window, levelHeap));
  expect_sound(build_frame_table(rec.data(), &window), "window");
  expect_sound(build_picture_table(rec.data()), "picture read from the files");
  if (window.kind == LIB_WINDOW_MAPPED) grfmap->unmap_view(window.data);

  const auto out = plat::dialog_debug_output();
  // Three builds each meet both bad entries, yet the output holds just the two strings of one
  // report. It names picture 5 because direction 2 is reached before direction 5.
  ASSERT_EQ(out.size(), 2u) << "the first fault of the run is reported, once";
  EXPECT_NE(out[0].find("picture 5"), std::string::npos) << out[0];
}

TEST_F(AnimSourceTest, RecordFormSharesTheCacheAndGuardsTheHeroSet) {
  open_sprites(true);
  ASSERT_TRUE(alloc_figure(1, 0));
  const std::vector<uint8_t> rec = standing(77);
  bind_figure_animation(1, 0, rec.data(), 0);

  struct Case {
    const char* what;
    uint8_t classLetter, marks;
    int slot;
    bool bound;
  };
  const Case cases[] = {{"plain slot", 'a', 0, 4, true},
                        {"hero slot of a plain record", 'a', 0, 14, false},
                        {"hero slot of a class-q record", 'q', 0, 14, true},
                        {"hero slot of a record marked mounted", 'a', 8, 19, true},
                        {"slot past the hero set", 'q', 0, 20, false}};
  for (const Case& c : cases) {
    // A full HeroFigure backs even the plain records, so a stray write into the hero set lands in
    // memory that the loop below can check.
    HeroFigure record{};
    record.base.classLetter = c.classLetter;
    record.base.figureMarks = c.marks;
    // Slots 10 to 19 are bound only when the record has class letter q or mark 8; otherwise the
    // call leaves the hero set untouched.
    bind_figure_animation_record(&record.base, c.slot, rec.data(), 0);
    const uint32_t got = c.slot < 10   ? record.base.anims[c.slot].value()
                         : c.slot < 20 ? record.anims2[c.slot - 10].value()
                                       : 0;
    EXPECT_EQ(got, c.bound ? figures[1]->anims[0].value() : 0u) << c.what;
    if (!c.bound) {
      for (const Addr32& a : record.anims2) EXPECT_EQ(a.value(), 0u) << c.what;
    }
  }
  EXPECT_EQ(animCacheCount, 1) << "every form found the first table in the cache";

  bind_figure_animation_record(nullptr, 0, rec.data(), 0);
  EXPECT_EQ(animCacheCount, 0) << "no record empties the cache";
}

}  // namespace
