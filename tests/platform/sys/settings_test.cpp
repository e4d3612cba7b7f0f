/*
 * Checks typed values stored under key and name in registry.ini in the fixture's home. Reads go
 * through a cache, so tests that want to prove what reached the file call reset_cache between
 * write and read. Other tests edit or replace the file directly, to check that damaged lines,
 * foreign changes and leftover temporary files are handled. The last one kills a writing child
 * process and expects a whole value afterwards.
 */
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/sys/last_error.h"
#include "platform/sys/process.h"
#include "platform/sys/settings.h"
#include "support/testsupport.h"

namespace settings_test {

namespace fs = std::filesystem;
namespace st = plat::settings;

namespace {

const char kKey[] = "SOFTWARE\\Velmora Software GmbH\\Grimhold 2";

using Settings = gh2test::PlatformTest;

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A failed read leaves the caller's variable alone, so callers can preset it with a default. That
// holds with no file, with a key that lacks the name and with an unknown key.
TEST_F(Settings, MissingValueKeepsTheDefault) {
  uint32_t d = 0x12345678;
  EXPECT_FALSE(st::read_dword(kKey, "GH2_VOL_MUS", d));
  EXPECT_EQ(d, 0x12345678u);
  EXPECT_EQ(plat::GetLastError(), plat::ERROR_FILE_NOT_FOUND);

  ASSERT_TRUE(st::write_dword(kKey, "Other", 1));
  std::string s = "default";
  EXPECT_FALSE(st::read_string(kKey, "GH2_GRF", s));
  EXPECT_FALSE(st::read_string("SOFTWARE\\Elsewhere", "Other", s));
  EXPECT_EQ(s, "default");
}

TEST_F(Settings, EachTypeReadsBackWithoutRegardToCase) {
  const uint8_t blob[] = {0, 1, 0xFF, 0x80, '\n', '='};
  // Holds what a quoted text format has to escape: quotes, backslashes, line ends, a tab and bytes
  // above 0x7F.
  const std::string text = "c:\\Grimhold\\grf \"quoted\"\r\nline2\t\x80\x81\xe4\xdf\x9f";
  ASSERT_TRUE(st::write_dword(kKey, "GH2_VOL_MUS", 0xDEADBEEF));
  ASSERT_TRUE(st::write_string(kKey, "GH2_GRF", text));
  ASSERT_TRUE(st::write_binary(kKey, "KGR0", blob, sizeof blob));
  ASSERT_TRUE(st::write_string(kKey, "Empty", ""));

  // Fresh read from the file, not the cached copy.
  st::reset_cache();
  uint32_t d = 0;
  EXPECT_TRUE(st::read_dword("software\\VELMORA software gmbh\\grimhold 2", "gh2_vol_mus", d));
  EXPECT_EQ(d, 0xDEADBEEFu);
  std::string s;
  EXPECT_TRUE(st::read_string(kKey, "gh2_grf", s));
  EXPECT_EQ(s, text);
  std::vector<uint8_t> b;
  EXPECT_TRUE(st::read_binary(kKey, "kgr0", b));
  EXPECT_EQ(b, std::vector<uint8_t>(blob, blob + sizeof blob));
  s = "x";
  EXPECT_TRUE(st::read_string(kKey, "Empty", s));
  EXPECT_EQ(s, "");

  // A string's stored bytes include its terminating zero.
  char buf[64];
  // Goes in as the room in the buffer and comes back as the number of bytes stored.
  uint32_t size = sizeof buf;
  st::ValueType type{};
  ASSERT_TRUE(st::read_value(kKey, "GH2_GRF", buf, &size, &type));
  EXPECT_EQ(size, text.size() + 1);
  EXPECT_EQ(type, st::ValueType::String);

  // Overwriting keeps one value.
  ASSERT_TRUE(st::write_dword(kKey, "gh2_VOL_mus", 7));
  EXPECT_TRUE(st::read_dword(kKey, "GH2_VOL_MUS", d));
  EXPECT_EQ(d, 7u);
  // Had the write under another spelling added a second value, one would survive this delete and
  // the next read would find it.
  EXPECT_TRUE(st::delete_value(kKey, "GH2_VOL_MUS"));
  EXPECT_FALSE(st::read_dword(kKey, "GH2_VOL_MUS", d));
  EXPECT_FALSE(st::delete_value(kKey, "GH2_VOL_MUS"));
}

TEST_F(Settings, ReadTakesStoredBytesWhateverTheirType) {
  const uint8_t two[] = {0xAA, 0xBB};
  ASSERT_TRUE(st::write_binary(kKey, "Short", two, 2));
  uint32_t d = 0x11223344;
  EXPECT_TRUE(st::read_dword(kKey, "Short", d));
  // The two bytes replace the low end of the little-endian 44 33 22 11, giving AA BB 22 11; the
  // upper half of the default stays.
  EXPECT_EQ(d, 0x1122BBAAu);

  // Too long for the buffer: the buffer stays, the size needed comes back.
  ASSERT_TRUE(st::write_string(kKey, "Long", "longer than four"));
  d = 5;
  EXPECT_FALSE(st::read_dword(kKey, "Long", d));
  EXPECT_EQ(d, 5u);
  uint32_t size = 4;
  EXPECT_FALSE(st::read_value(kKey, "Long", &d, &size));
  // 16 characters and the terminating zero.
  EXPECT_EQ(size, 17u);
  EXPECT_EQ(plat::GetLastError(), plat::ERROR_MORE_DATA);

  // A DWORD read as a binary gives its little-endian bytes.
  ASSERT_TRUE(st::write_dword(kKey, "D", 0x01020304));
  std::vector<uint8_t> b;
  EXPECT_TRUE(st::read_binary(kKey, "D", b));
  EXPECT_EQ(b, (std::vector<uint8_t>{4, 3, 2, 1}));
}

// Each case gets its own number, 1 to 8, so two names that fell together in the file would show as
// a wrong value and not only as a missing one.
TEST_F(Settings, NamesAndKeysNeedingEscapesSurviveTheFile) {
  struct Case {
    std::string key;
    std::string name;
  };
  const Case cases[] = {
      {"A\\[Bracket]\\Key", "plain"},
      {kKey, "name=with=equals"},
      {kKey, " spaced "},
      {kKey, ";looks like a comment"},
      {kKey, "[looks like a key]"},
      {kKey, "100%\n\xe4"},
      {"Key\r\nwith lines", "n"},
      {kKey, ""},  // the key's default value
  };
  uint32_t i = 0;
  for (const Case& c : cases) ASSERT_TRUE(st::write_dword(c.key, c.name, ++i)) << c.name;
  st::reset_cache();
  // The count starts over so the reads expect the numbers in the order they were written.
  i = 0;
  for (const Case& c : cases) {
    uint32_t d = 0;
    EXPECT_TRUE(st::read_dword(c.key, c.name, d)) << c.name;
    EXPECT_EQ(d, ++i) << c.name;
  }
}

TEST_F(Settings, FileIsReadableText) {
  ASSERT_TRUE(st::write_dword(kKey, "GH2_VOL_MUS", 80));
  ASSERT_TRUE(st::write_string(kKey, "GH2_GRF", "c:\\gh2\\grf \xe4"));
  const std::string file = slurp(home.path() / "registry.ini");
  EXPECT_NE(file.find("[SOFTWARE\\Velmora Software GmbH\\Grimhold 2]\n"), std::string::npos) << file;
  // 80 is 0x50, written as eight hex digits.
  EXPECT_NE(file.find("GH2_VOL_MUS=dword:00000050\n"), std::string::npos) << file;
  // The byte 0xE4 is stored as its UTF-8 form C3 A4, which keeps the file readable as text, and
  // backslashes are doubled.
  EXPECT_NE(file.find("GH2_GRF=sz:\"c:\\\\gh2\\\\grf \xc3\xa4\"\n"), std::string::npos) << file;
}

// One bad line must not cost its neighbours. The values before and after the damage are read, a
// "\r" before the line end is accepted, and a value below the unclosed header does not fall to the
// key above it. The type number in BadType does not fit 32 bits.
TEST_F(Settings, CorruptLinesAreSkipped) {
  home.write("registry.ini",
             "orphan=dword:00000001\n"
             "[Key]\r\n"
             "Good=dword:0000002a\r\n"
             "NoEquals\n"
             "BadDword=dword:xyz\n"
             "BadString=sz:\"unterminated\n"
             "BadEscape=sz:\"\\q\"\n"
             "BadHex=hex:1,2\n"
             "BadType=hex(99999999999):00\n"
             "Bad%zzName=dword:1\n"
             "[Unclosed\n"
             "AfterUnclosed=dword:1\n"
             "[Key]\n"
             "Also=hex(7):41,00\n");
  uint32_t d = 0;
  EXPECT_TRUE(st::read_dword("key", "good", d));
  EXPECT_EQ(d, 42u);
  for (const char* bad :
       {"orphan", "NoEquals", "BadDword", "BadString", "BadEscape", "BadHex", "BadType", "AfterUnclosed"})
    EXPECT_FALSE(st::read_dword("Key", bad, d)) << bad;
  std::vector<uint8_t> b;
  st::ValueType type{};
  uint32_t size = 0;
  // With no buffer the call succeeds and reports only size and type.
  EXPECT_TRUE(st::read_value("Key", "Also", nullptr, &size, &type));
  EXPECT_EQ(size, 2u);
  EXPECT_EQ(static_cast<uint32_t>(type), 7u);
  // A write keeps the readable values and the unusual type.
  ASSERT_TRUE(st::write_dword("Key", "New", 1));
  // The write has rebuilt the file from what was parsed, so a fresh read shows whether the older
  // values were carried over.
  st::reset_cache();
  EXPECT_TRUE(st::read_dword("Key", "Good", d));
  EXPECT_TRUE(st::read_binary("Key", "Also", b));
  EXPECT_EQ(b, (std::vector<uint8_t>{0x41, 0}));
}

TEST_F(Settings, ChangesByAnotherWriterAreSeen) {
  ASSERT_TRUE(st::write_dword(kKey, "A", 1));
  // Another program rewrites the file (new inode, as its atomic write makes).
  fs::path tmp = home.write("other.tmp", "[" + std::string(kKey) + "]\nA=dword:00000002\n");
  // reset_cache is left out on purpose: the read itself has to notice that the file was replaced.
  fs::rename(tmp, home.path() / "registry.ini");
  uint32_t d = 0;
  EXPECT_TRUE(st::read_dword(kKey, "A", d));
  EXPECT_EQ(d, 2u);
}

TEST_F(Settings, ReaderIgnoresLeftoverTemporaryFiles) {
  ASSERT_TRUE(st::write_dword(kKey, "A", 1));
  // What a write killed before its rename leaves behind.
  home.write("registry.ini.tmp.AbC123", "[" + std::string(kKey) + "]\nA=dword:000");
  st::reset_cache();
  uint32_t d = 0;
  EXPECT_TRUE(st::read_dword(kKey, "A", d));
  EXPECT_EQ(d, 1u);
  // The leftover must not block later writes either.
  ASSERT_TRUE(st::write_dword(kKey, "A", 3));
  st::reset_cache();
  EXPECT_TRUE(st::read_dword(kKey, "A", d));
  EXPECT_EQ(d, 3u);
}

// A writer killed at an arbitrary moment leaves either the old or the new file: the large value
// read afterwards is always whole and of one generation.
TEST_F(Settings, KilledWriterLeavesOldOrNewFile) {
  const uint32_t kSize = 64 * 1024;
  std::vector<uint8_t> blob(kSize, 0);
  ASSERT_TRUE(st::write_binary(kKey, "Blob", blob.data(), kSize));

  // The pipe tells the parent when the child is in its loop, so the kill does not come before the
  // first writes.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(ready[0]);
    for (uint32_t gen = 1;; ++gen) {
      // The fill byte runs from 1 to 255 and is never 0: generation 3 gives 4, 254 gives 255, and
      // 255 starts again at 1. A 0 read later can thus only be the parent's first blob, and
      // successive generations differ.
      std::fill(blob.begin(), blob.end(), static_cast<uint8_t>(1 + gen % 255));
      // _exit ends the child without running the exit handlers and buffered output inherited from
      // the test program.
      if (!st::write_binary(kKey, "Blob", blob.data(), kSize)) ::_exit(2);
      if (gen == 3) {
        char c = 1;
        if (::write(ready[1], &c, 1) != 1) ::_exit(3);
      }
    }
  }
  ::close(ready[1]);
  char c = 0;
  // The parent has closed its write end, so a child that dies early gives end of file here and not
  // an endless wait.
  ASSERT_EQ(::read(ready[0], &c, 1), 1);  // the child is writing in a loop now
  ::close(ready[0]);
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  // Tells the kill from a child that gave up by itself through _exit. Waiting first also makes
  // sure that no write is still under way.
  ASSERT_TRUE(WIFSIGNALED(status));

  // The parent's cache may still hold the zeros it wrote before the fork.
  st::reset_cache();
  std::vector<uint8_t> got;
  ASSERT_TRUE(st::read_binary(kKey, "Blob", got));
  ASSERT_EQ(got.size(), kSize);
  EXPECT_NE(got[0], 0);  // the child's writes arrived
  // All bytes equal the first one, so the value is not pieced together from two generations.
  EXPECT_EQ(std::count(got.begin(), got.end(), got[0]), static_cast<std::ptrdiff_t>(kSize));
  // The parent goes on writing over whatever the child left.
  ASSERT_TRUE(st::write_dword(kKey, "After", 1));
}

}  // namespace
}  // namespace settings_test
