/*
 * Checks which archive each palette bank is loaded from, in both colour formats. Fake archives
 * live in a map and are served through the two archive hooks, one handing out mapped memory and
 * one copying bytes. Every archive is filled with a pattern made from its own tag, so after
 * load_palette_banks the tests can tell from a bank's contents where it came from. Missing,
 * unmapped and shortened archives then show the fallbacks.
 */
#include "render/primitives/palette_banks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "render/primitives/hooks.h"
#include "render/primitives/pixel_format.h"
#include "render/primitives/reset.h"
#include "support/colour_banks.h"
#include "support/testsupport.h"

namespace {

using gh2test::bank_source;
using gh2test::kArtTag;
using gh2test::kGrfTag;
using gh2test::kMenuTag;
using gh2test::kSfxTag;
using gh2test::kUntouched;
using gh2test::use_565;

struct FakeArchive {
  std::vector<uint8_t> data;
  bool mapped = true;
};

std::map<std::string, FakeArchive> archives;

// Leaves *size unset when it returns null, which happens both for an absent archive and for one
// that is not mapped.
const uint8_t* fake_mapped(const char* name, uint64_t* size) {
  auto it = archives.find(name);
  if (it == archives.end() || !it->second.mapped) return nullptr;
  *size = it->second.data.size();
  return it->second.data.data();
}

// Ignores the mapped flag, so an archive can be readable without being mapped. Returns -1 for an
// unknown name, 0 at or past the end, and otherwise the bytes copied, which may be fewer than
// asked for.
int64_t fake_read(const char* name, uint64_t offset, void* dst, uint64_t length) {
  auto it = archives.find(name);
  if (it == archives.end()) return -1;
  const std::vector<uint8_t>& d = it->second.data;
  // Must come before the subtraction below, which is unsigned and would wrap for an offset past
  // the end.
  if (offset >= d.size()) return 0;
  const uint64_t n = std::min<uint64_t>(length, d.size() - offset);
  std::memcpy(dst, d.data() + offset, n);
  return static_cast<int64_t>(n);
}

// A data file holding both colour blocks, shortened by `missing` bytes.
void add_archive(const char* name, uint8_t tag, bool mapped, uint64_t missing = 0) {
  FakeArchive a;
  // The 5-5-5 block is the last one in the file, so missing bytes are taken from its end first.
  a.data.resize(kColourBlockOffset555 + kPaletteBanksBytes - missing);
  for (uint64_t i = 0; i < a.data.size(); ++i) a.data[i] = gh2test::bank_pattern(tag, i);
  a.mapped = mapped;
  archives[name] = std::move(a);
}

class PaletteBanks : public ::testing::Test {
 protected:
  void SetUp() override {
    primitivesHooks.mappedArchiveData = &fake_mapped;
    primitivesHooks.readArchiveData = &fake_read;
    // Banks that no archive fills keep this value, and the tests expect bank_source to give 0 for
    // them.
    std::memset(paletteBanks, kUntouched, sizeof paletteBanks);
  }
  void TearDown() override { archives.clear(); }
  gh2test::ResetState state{reset_primitives_state};
  // The ASSERT stops at the first wrong bank but leaves only this helper, not the calling test.
  static void expect_banks(int expectedResult, int (*sourceOf)(uint32_t bank)) {
    EXPECT_EQ(load_palette_banks(), expectedResult);
    for (uint32_t bank = 0; bank < kPaletteBankCount; ++bank) {
      ASSERT_EQ(bank_source(bank), sourceOf(bank)) << "bank " << bank;
    }
  }
};

int battle_sources(uint32_t bank) { return bank <= 73 ? kGrfTag : (bank == 118 ? kSfxTag : kArtTag); }

TEST_F(PaletteBanks, BattleArchivesGiveMainEffectsAndBattleBanksInBothFormats) {
  add_archive(kBattleArchive, kArtTag, true);
  add_archive(kEffectsArchive, kSfxTag, true);
  add_archive(kMainGraphicsArchive, kGrfTag, false);  // opened as files only, read through the handle
  add_archive(kMenuArchive, kMenuTag, true);
  for (bool is565 : {true, false}) {
    SCOPED_TRACE(is565 ? "565" : "555");
    use_565(is565);
    expect_banks(1, &battle_sources);
  }
}

TEST_F(PaletteBanks, MenuArchiveWhenTheBattleArchiveIsNotMapped) {
  add_archive(kBattleArchive, kArtTag, false);
  add_archive(kMenuArchive, kMenuTag, true);
  use_565(false);
  expect_banks(1, [](uint32_t) { return int{kMenuTag}; });
}

TEST_F(PaletteBanks, NothingOpenLeavesTheTableUnchanged) {
  use_565(true);
  expect_banks(0, [](uint32_t) { return 0; });
  // With the hooks gone, even a complete and mapped menu archive cannot be reached.
  reset_primitives_hooks();
  add_archive(kMenuArchive, kMenuTag, true);
  expect_banks(0, [](uint32_t) { return 0; });
}

TEST_F(PaletteBanks, ShortBattleArchiveIsRefused) {
  add_archive(kBattleArchive, kArtTag, true, 1);
  add_archive(kEffectsArchive, kSfxTag, true);
  add_archive(kMainGraphicsArchive, kGrfTag, false);
  use_565(false);
  // Losing one byte of the battle archive also keeps the whole effects and main archives from
  // being used.
  expect_banks(0, [](uint32_t) { return 0; });
  add_archive(kMenuArchive, kMenuTag, true);
  expect_banks(1, [](uint32_t) { return int{kMenuTag}; });
}

TEST_F(PaletteBanks, ShortEffectsOrMainArchiveLeavesThoseBanksFromTheBattleArchive) {
  add_archive(kBattleArchive, kArtTag, true);
  use_565(false);
  // The 5-5-5 block of bank 118 and of banks 0..73 each lack their last byte.
  add_archive(kEffectsArchive, kSfxTag, true, kPaletteBanksBytes - (118 + 1) * kPaletteBankBytes + 1);
  // The file ends one byte before the end of bank 73 in the 5-5-5 block, at the block's offset
  // plus 74 banks minus 1.
  add_archive(kMainGraphicsArchive, kGrfTag, false, kPaletteBanksBytes - 74 * kPaletteBankBytes + 1);
  expect_banks(1, [](uint32_t) { return int{kArtTag}; });
  // The 5-6-5 blocks of the same files are whole.
  use_565(true);
  expect_banks(1, &battle_sources);
}

}  // namespace
