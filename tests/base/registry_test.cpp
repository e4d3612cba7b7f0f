/*
 * Checks the registry helpers by writing values and reading them back, partly through
 * plat::settings to see what was really stored. The readers report no failure: a missing or
 * oversized value leaves the destination as it was, so the tests fill it beforehand with something
 * recognisable. Callers can rely on this to set a default before reading.
 */
#include "base/registry.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "platform/sys/settings.h"
#include "support/testsupport.h"

namespace {

class RegistryTest : public gh2test::PlatformTest {};

TEST_F(RegistryTest, MissingValuesKeepTheDefaults) {
  uint32_t number = 5;
  read_registry_dword("EINST", &number);
  EXPECT_EQ(number, 5u);
  char text[REGISTRY_STRING_SIZE] = "default";
  read_registry_string("GH2_SAVE", text);
  EXPECT_STREQ(text, "default");
  uint8_t slots[24];
  std::memset(slots, 0xAB, sizeof slots);
  read_registry_binary("KGR0", slots, sizeof slots);
  EXPECT_EQ(slots[0], 0xAB);
  EXPECT_EQ(slots[23], 0xAB);
}

TEST_F(RegistryTest, ValuesRoundTripUnderTheGameKey) {
  write_registry_dword("EINST", 0x12345678);
  write_registry_string("GH2_SAVE", "c:\\Spiele\\GH2");
  const uint8_t slots[24] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};
  write_registry_binary("KGR3", slots, sizeof slots);

  uint32_t number = 0;
  read_registry_dword("EINST", &number);
  EXPECT_EQ(number, 0x12345678u);
  char text[REGISTRY_STRING_SIZE] = {};
  read_registry_string("GH2_SAVE", text);
  EXPECT_STREQ(text, "c:\\Spiele\\GH2");
  uint8_t back[24] = {};
  read_registry_binary("KGR3", back, sizeof back);
  EXPECT_EQ(std::memcmp(back, slots, sizeof slots), 0);

  // The game's key path is the one the editor reads too.
  std::string direct;
  // Reads past the helpers with the path written out, so a changed key path fails here although
  // the round trip above would still succeed.
  ASSERT_TRUE(plat::settings::read_string("SOFTWARE\\Velmora Software GmbH\\Grimhold 2", "GH2_SAVE", direct));
  EXPECT_EQ(direct, "c:\\Spiele\\GH2");
}

// Two stored bytes replace only the low half of the little-endian number, and the upper 0xAAAA
// stays. A caller must therefore initialise the whole number.
TEST_F(RegistryTest, AShortValueWritesOnlyItsOwnBytes) {
  const uint8_t two[2] = {0x34, 0x12};
  write_registry_binary("EINST_S", two, sizeof two);
  uint32_t number = 0xAAAAAAAA;
  read_registry_dword("EINST_S", &number);
  EXPECT_EQ(number, 0xAAAA1234u);
}

// Six bytes do not fit the four of the number, so nothing is copied, not even the first four.
TEST_F(RegistryTest, ALargerValueThanTheDestinationIsNotRead) {
  const uint8_t six[6] = {1, 2, 3, 4, 5, 6};
  write_registry_binary("GH2_INTRO", six, sizeof six);
  uint32_t number = 7;
  read_registry_dword("GH2_INTRO", &number);
  EXPECT_EQ(number, 7u);
}

// With its terminating zero a string of 255 characters takes 256 bytes and fits; one of 256 would
// need 257.
TEST_F(RegistryTest, StringsLongerThan255CharactersAreNotRead) {
  char text[REGISTRY_STRING_SIZE] = "old";
  write_registry_string("GH2_GRF", std::string(256, 'x').c_str());
  read_registry_string("GH2_GRF", text);
  EXPECT_STREQ(text, "old");

  const std::string longest(255, 'y');
  write_registry_string("GH2_GRF", longest.c_str());
  read_registry_string("GH2_GRF", text);
  EXPECT_EQ(std::string(text), longest);
}

TEST_F(RegistryTest, StoredStringsWithoutATerminatingZeroComeBackTerminated) {
  write_registry_binary("GH2_ART", "abc", 3);
  char text[REGISTRY_STRING_SIZE];
  // Filled with non-zero bytes, so the terminator after "abc" can only come from the read.
  std::memset(text, 'z', sizeof text);
  read_registry_string("GH2_ART", text);
  EXPECT_STREQ(text, "abc");

  // 256 bytes without a zero do not fit a 256-character buffer with its terminator.
  const std::string full(256, 'q');
  write_registry_binary("GH2_ART", full.data(), 256);
  read_registry_string("GH2_ART", text);
  EXPECT_STREQ(text, "abc");
}

TEST_F(RegistryTest, AnEmptyBinaryBlockCreatesAnEmptyValue) {
  write_registry_binary("KGR7", nullptr, 0);
  // Starts with one element, so an empty vector afterwards shows that the read replaced it, while
  // the true result shows that the value exists.
  std::vector<uint8_t> stored{9};
  ASSERT_TRUE(plat::settings::read_binary(registryKeyPath, "KGR7", stored));
  EXPECT_TRUE(stored.empty());
}

}  // namespace
