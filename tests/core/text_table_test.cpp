/*
 * Runs CTextTable over small .lng files written into the fixture's home folder, covering key
 * matching, duplicate keys, the short and long caches, loops and lookups from two threads. A test
 * opens its table first, then asks through LookupText, which may cache, or GetText, and compares
 * the answer. Several tests also read or alter the cache entries directly, because the returned
 * text alone does not show where it came from. The order of lookups matters, as a search goes on
 * from where the last one ended.
 */
#include "core/text_table.h"

#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/game_clock.h"
#include "data/reset.h"
#include "data/script_stream.h"
#include "platform/sys/paths.h"
#include "support/testsupport.h"
#include "testdata/testdata.h"

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

class TextTableTest : public gh2test::PlatformTest {
 protected:
  // Cache entries are stamped from the game clock, so its counters start at zero and are zeroed
  // again for the tests that follow.
  void SetUp() override { gameClock.SetCounters(0, 0, 0, 0); }
  void TearDown() override { gameClock.SetCounters(0, 0, 0, 0); }
  gh2test::ResetState state{reset_data_state};

  std::string write(const std::string& text) {
    const std::string p = (home.path() / "test.lng").string();
    EXPECT_TRUE(plat::write_file(p, text.data(), text.size()));
    return p;
  }
  // A failed ASSERT only leaves this helper; the calling test carries on with the table as it is.
  void open(const std::string& text) { ASSERT_EQ(table.Open(write(text).c_str()), 1); }
  void open(const Entries& entries) { open(testdata::lng_text(entries)); }

  CTextTable table;
};

TEST_F(TextTableTest, KeyMustBeFollowedByColonOrBlank) {
  // DING10 stands before DING1, so a match on the prefix alone would answer DING1 with the wrong
  // text.
  open("DING10:##Nitsuas Fluch##\r\nDING1 :##Artors Axt##\r\nWETTER1:##Wetter:Gewitter##\r\n");
  EXPECT_STREQ(table.LookupText("DING1"), "Artors Axt");
  EXPECT_STREQ(table.LookupText("DING10"), "Nitsuas Fluch");
  EXPECT_STREQ(table.LookupText("WETTER1"), "Wetter:Gewitter");
  // Another spelling matches the same line and is cached separately.
  EXPECT_STREQ(table.LookupText("ding1"), "Artors Axt");
  // Four entries for three lines: DING1, DING10, WETTER1 and ding1.
  EXPECT_EQ(table.shortCount, 4);
}

TEST_F(TextTableTest, DuplicateKeyAnswersFromThePositionWrappingAround) {
  open(Entries{{"A", "a"}, {"WETTER1", "first"}, {"B", "b"}, {"WETTER1", "second"}});
  // Moves the search position behind B, so the next search meets the second WETTER1 before the
  // first.
  EXPECT_STREQ(table.LookupText("B"), "b");
  EXPECT_STREQ(table.GetText("WETTER1"), "second");
  EXPECT_STREQ(table.GetText("WETTER1"), "first");  // past the end: from the file's start
  EXPECT_EQ(table.shortCount, 1);                   // GetText does not cache
}

TEST_F(TextTableTest, EmptyTextIsFoundAndCached) {
  open(Entries{{"DING61", "x"}, {"DING62", ""}});
  const char* text = table.LookupText("DING62");
  EXPECT_STREQ(text, "");
  ASSERT_EQ(table.shortCount, 1);
  std::strcpy(table.shortCache[0].text, "cached");  // the second lookup answers from the cache
  EXPECT_STREQ(table.LookupText("DING62"), "cached");
}

TEST_F(TextTableTest, TextLengthChoosesTheCache) {
  // The two lengths on either side of the limit: 97 characters still go to the short cache, 98 go
  // to the long one.
  const std::string t97(97, 'x'), t98(98, 'y');
  open(Entries{{"K97", t97}, {"K98", t98}});
  EXPECT_EQ(table.LookupText("K97"), t97);
  EXPECT_EQ(table.LookupText("K98"), t98);
  EXPECT_EQ(table.shortCount, 1);
  EXPECT_EQ(table.longCount, 1);
  EXPECT_STREQ(table.longCache[0].key, "K98");
  // Changing the stored text proves that the next answer comes from the long cache and not from
  // the file.
  table.longCache[0].text[0] = 'c';
  EXPECT_EQ(table.LookupText("K98"), "c" + t98.substr(1));
}

TEST_F(TextTableTest, FullCacheReplacesTheEntryUsedLongestAgo) {
  Entries entries;
  // Forty-nine texts fill the short cache; T49 and T50 are left over to force two replacements.
  for (int i = 0; i < 51; ++i) entries.push_back({"T" + std::to_string(i), "text " + std::to_string(i)});
  open(entries);
  for (int i = 0; i < 49; ++i) {
    // Stamps run from 10 for T0 to 58 for T48, so the age of the entries is their index order.
    gameClock.SetCounters(0, 0, 0, 10 + i);
    ASSERT_EQ(table.LookupText(entries[static_cast<size_t>(i)].first.c_str()), entries[static_cast<size_t>(i)].second);
  }
  ASSERT_EQ(table.shortCount, 49);
  gameClock.SetCounters(0, 0, 0, 100);
  table.LookupText("T0");  // used again: T1 is now the oldest
  gameClock.SetCounters(0, 0, 0, 101);
  EXPECT_STREQ(table.LookupText("T49"), "text 49");
  // T0 now has stamp 100 and keeps slot 0; T1 with stamp 11 is the oldest, so T49 takes slot 1.
  EXPECT_STREQ(table.shortCache[0].key, "T0");
  EXPECT_STREQ(table.shortCache[1].key, "T49");
  EXPECT_EQ(table.shortCache[1].stamp, 101);
  gameClock.SetCounters(0, 0, 0, 102);
  EXPECT_STREQ(table.LookupText("T50"), "text 50");
  // T2 with stamp 12 is next in age.
  EXPECT_STREQ(table.shortCache[2].key, "T50");
}

TEST_F(TextTableTest, MissingKeyGivesBlindtext) {
  open(Entries{{"A", "a"}, {"B", "b"}});
  EXPECT_STREQ(table.LookupText("B"), "b");
  EXPECT_STREQ(table.LookupText("NOPE"), "Blindtext");  // one pass from B through the wrap
  EXPECT_STREQ(table.LookupText("A"), "a");
  EXPECT_STREQ(table.GetText("NOPE2"), "Blindtext");
  // Only B and A were stored; the fallback text takes up no cache entry.
  EXPECT_EQ(table.shortCount, 2);

  CTextTable unopened;
  EXPECT_EQ(unopened.Open((home.path() / "missing.lng").string().c_str()), 0);
  EXPECT_STREQ(unopened.LookupText("A"), "Blindtext");
  EXPECT_STREQ(unopened.GetText("A"), "Blindtext");
}

TEST_F(TextTableTest, RunawayLoopsEndAtTheirBoundsDuringALookup) {
  // A missing key scans the whole table: loops whose numbers pass 32 bits or the pass limit end,
  // and keys behind them are still found.
  open(
      "LOOP:0-2147483648\r\nLOOP_END\r\n"
      "LOOP:0-999999999\r\nT*: ##loop##\r\nLOOP_END\r\n"
      "LOOP:2147483647-2147483647\r\nLOOP_END\r\n"
      "LAST: ##found##\r\n");
  EXPECT_STREQ(table.LookupText("NOPE"), "Blindtext");
  EXPECT_STREQ(table.LookupText("LAST"), "found");
  // The star takes the loop's number, and the passes 0 to 9999 are run although the line asks for
  // far more, so T10000 has no text.
  EXPECT_STREQ(table.LookupText("T9999"), "loop");
  EXPECT_STREQ(table.LookupText("T10000"), "Blindtext");
}

TEST_F(TextTableTest, TextOverSeveralLinesIsJoinedAndNotCached) {
  open("HELP:##Erste Zeile \r\nzweite\r\nEnde## rest\r\nNEXT:##n##\r\n");
  // The blank before the first line break is dropped, the following lines are appended in capitals
  // without a separator, and what comes after the closing ## is ignored.
  EXPECT_STREQ(table.LookupText("HELP"), "Erste ZeileZWEITEENDE");
  EXPECT_EQ(table.shortCount, 0);
  EXPECT_STREQ(table.LookupText("NEXT"), "n");
}

TEST_F(TextTableTest, GetTextKeepsItsCopy) {
  open(Entries{{"A", "alpha"}, {"B", "beta"}});
  const char* kept = table.GetText("A");
  EXPECT_STREQ(table.LookupText("B"), "beta");
  EXPECT_STREQ(kept, "alpha");
  // Five letters and the terminator, in a block of their own on the table's heap, which is why the
  // later lookup leaves the text alone.
  EXPECT_EQ(plat::heap_block_size(table.heap, kept), 6u);
}

TEST_F(TextTableTest, ThreadsLookingUpTogetherEachGetTheirOwnTexts) {
  // More keys than the short cache holds, so the threads also evict each other's entries.
  Entries entries;
  for (int i = 0; i < 120; ++i) entries.emplace_back("K" + std::to_string(i), "text " + std::to_string(i));
  open(entries);
  // Each thread takes every second key from its first one and counts errors in its own variable,
  // so the counters need no lock.
  auto run = [&](int first, int* wrong) {
    for (int round = 0; round < 20; ++round)
      for (int i = first; i < 120; i += 2) {
        const std::string key = "K" + std::to_string(i);
        if (table.LookupText(key.c_str()) != "text " + std::to_string(i)) ++*wrong;
      }
  };
  int wrongEven = 0, wrongOdd = 0;
  std::thread other(run, 1, &wrongOdd);
  run(0, &wrongEven);
  // The other thread's count may be read only after the join.
  other.join();
  EXPECT_EQ(wrongEven, 0);
  EXPECT_EQ(wrongOdd, 0);
}

}  // namespace
