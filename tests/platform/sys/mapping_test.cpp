/*
 * Exercises read access to files through mapped views: open a path, ask for views by offset and
 * length, then close the handle. The fixture writes a patterned file under the home's drive_c
 * before a test runs, and the tests compare view bytes with the same formula that filled it. Views
 * may be given back one by one or left to the close. Failed opens report a status beside the null
 * handle, while failed views give only null.
 */
#include "platform/sys/mapping.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/sys/addrwin.h"
#include "support/testsupport.h"

namespace {

using plat::MapStatus;

// Three full 64K blocks and a partial one, 196731 bytes in all, so that views can start on a
// block, cross one and end inside the last.
constexpr size_t kFileSize = 3 * 0x10000 + 123;

// A file whose byte i is a function of i, so any offset mix-up shows.
uint8_t byte_at(size_t i) { return static_cast<uint8_t>((i * 7 + i / 0x10000) % 251); }

class MappingTest : public gh2test::PlatformTest {
 protected:
  void SetUp() override {
    std::string data(kFileSize, '\0');
    for (size_t i = 0; i < kFileSize; ++i) data[i] = static_cast<char>(byte_at(i));
    path = home.write("drive_c/Data/Archive.DAT", data).string();
  }
  // The offset picks the expected bytes: a view of 0x10000 must begin with 176, since (7 * 65536 +
  // 1) % 251 = 176, where the file itself begins with 0.
  static bool holds_file_bytes(const void* view, size_t offset, size_t length) {
    const auto* b = static_cast<const uint8_t*>(view);
    for (size_t i = 0; i < length; ++i)
      if (b[i] != byte_at(offset + i)) return false;
    return true;
  }
  std::string path;
};

TEST_F(MappingTest, WholeFileInsideWindow) {
  MapStatus st = MapStatus::Failed;
  plat::MappedFile* f = plat::mapping_open(path, &st);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(st, MapStatus::Ok);
  EXPECT_EQ(plat::mapping_size(f), kFileSize);
  // A length of 0 asks for the rest of the file from the offset.
  const void* v = plat::mapping_view(f, 0, 0);
  ASSERT_NE(v, nullptr);
  EXPECT_TRUE(plat::in_window(v));
  EXPECT_GE(plat::to_addr32(v), plat::kWindowReserved);
  EXPECT_TRUE(holds_file_bytes(v, 0, kFileSize));
  plat::mapping_close(f);
}

TEST_F(MappingTest, GamePathFoundWithoutRegardToCase) {
  MapStatus st = MapStatus::Failed;
  plat::MappedFile* f = plat::mapping_open("C:\\DATA\\archive.dat", &st);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(st, MapStatus::Ok);
  plat::mapping_close(f);
}

TEST_F(MappingTest, WindowsAtOffsetsHoldTheFileBytes) {
  plat::MappedFile* f = plat::mapping_open(path);
  ASSERT_NE(f, nullptr);
  struct Case {
    uint64_t offset;
    size_t length;
    size_t expectLength;
  } cases[] = {
      {0x10000, 1000, 1000},
      {0x20000, 0x10000 + 5, 0x10000 + 5},
      {0x30000, 0, 123},  // to the end
      {0x30000, 123, 123},
  };
  // The second case runs from 0x20000 to 0x30005, across a block boundary and 118 bytes short of
  // the end.
  for (const Case& c : cases) {
    const void* v = plat::mapping_view(f, c.offset, c.length);
    ASSERT_NE(v, nullptr) << c.offset;
    EXPECT_TRUE(holds_file_bytes(v, c.offset, c.expectLength)) << c.offset;
    plat::mapping_unview(f, v);
  }
  plat::mapping_close(f);
}

TEST_F(MappingTest, BadViewsFail) {
  plat::MappedFile* f = plat::mapping_open(path);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(plat::mapping_view(f, 0x1000, 10), nullptr);    // not on the granularity
  EXPECT_EQ(plat::mapping_view(f, 0x30000, 124), nullptr);  // one byte past the end
  EXPECT_EQ(plat::mapping_view(f, 0, kFileSize + 1), nullptr);
  EXPECT_EQ(plat::mapping_view(f, 0x40000, 0), nullptr);  // starts past the end
  EXPECT_EQ(plat::mapping_view(nullptr, 0, 0), nullptr);
  plat::mapping_close(f);
}

TEST_F(MappingTest, MissingFileIsToldApartFromFailure) {
  MapStatus st = MapStatus::Ok;
  EXPECT_EQ(plat::mapping_open("c:\\data\\missing.dat", &st), nullptr);
  EXPECT_EQ(st, MapStatus::NotFound);
  // The status is set back to Ok so that a value left by the previous call cannot pass.
  st = MapStatus::Ok;
  EXPECT_EQ(plat::mapping_open("c:\\nowhere\\missing.dat", &st), nullptr);
  EXPECT_EQ(st, MapStatus::NotFound);
  st = MapStatus::Ok;
  EXPECT_EQ(plat::mapping_open("c:\\data", &st), nullptr);  // a folder
  EXPECT_EQ(st, MapStatus::Failed);
  // Root may open a file whatever its mode bits say, so this part only means something for other
  // users.
  if (geteuid() != 0) {
    chmod(path.c_str(), 0);
    st = MapStatus::Ok;
    EXPECT_EQ(plat::mapping_open(path, &st), nullptr);
    EXPECT_EQ(st, MapStatus::Failed);
  }
}

TEST_F(MappingTest, EmptyFileOpensButHasNoView) {
  const std::string empty = home.write("drive_c/empty.dat", "").string();
  plat::MappedFile* f = plat::mapping_open(empty);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(plat::mapping_size(f), 0u);
  EXPECT_EQ(plat::mapping_view(f, 0, 0), nullptr);
  plat::mapping_close(f);
}

TEST_F(MappingTest, ClosingReleasesOpenViews) {
  plat::MappedFile* f = plat::mapping_open(path);
  ASSERT_NE(f, nullptr);
  const void* a = plat::mapping_view(f, 0, 0);
  const void* b = plat::mapping_view(f, 0x10000, 100);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  // Neither view was given back; the close has to do it.
  plat::mapping_close(f);
  // Both ranges are free: a committed range of their joint size fits at the first and reads zero.
  void* r = plat::window_alloc(kFileSize + 0x10000);
  EXPECT_EQ(r, a);
  // Byte 1 tells file from fresh memory, as the pattern holds 7 there; byte 0 would be 0 in both.
  EXPECT_EQ(static_cast<uint8_t*>(r)[1], 0);
  plat::window_free(r);
}

}  // namespace
