/*
 * Checks GHLibClass, which finds entries in a data file through a key file of offset and length
 * pairs. The tests write a small archive, open it with open_lib into a global holder, and compare
 * what comes back with the bytes they wrote. The last argument of open_lib chooses the access: 1
 * maps the whole data file, 0 keeps the files open for read_entry, read_data and windows over a
 * part. Such a window is filled by map_lib before get_entry_in looks through it; a unit block is
 * the exception, as its window is filled by hand.
 */
#include "data/ghlib.h"

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/hooks.h"
#include "data/reset.h"
#include "platform/sys/dialog.h"
#include "support/testsupport.h"
#include "testdata/testdata.h"

namespace {

using testdata::ArchiveEntry;
using testdata::RawKey;

constexpr int32_t kGran = static_cast<int32_t>(plat::kAllocationGranularity);

// Byte i is seed + 7 * i cut to 8 bits, so pattern(4, 1) gives 1, 8, 15, 22. Neighbouring bytes
// differ, and two seeds such as 9 and 10 differ at every position, so a copy from a shifted offset
// or the wrong record shows up.
std::vector<uint8_t> pattern(size_t n, uint8_t seed) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(seed + i * 7);
  return v;
}

class GHLibTest : public gh2test::PlatformTest {
 protected:
  gh2test::ResetState state{reset_data_state};

  std::string path(const char* name) const { return (home.path() / name).string(); }

  // Entries 0..2 with heads, 3 an index without entry, then keys that point wrong: a negative
  // offset, an offset at the end of the data, and an entry whose payload runs past the end.
  void write_lookup_archive() {
    image = testdata::build_archive({{"GRAPHIC  ", pattern(40, 1), true},
                                     {"3DTEX4444", pattern(12, 2), true},
                                     {"GRxyz", pattern(8, 3), true},
                                     {"", {}, false}},
                                    true);
    const int32_t size = static_cast<int32_t>(image.data.size());
    image.keys.push_back({-20, 4});
    image.keys.push_back({size, 0});
    // The head takes 10 bytes, so this entry needs 14 but only 12 are left. Its offset plus its
    // length alone ends at size - 8 and still fits, which is why read_entry accepts it while
    // get_entry does not.
    image.keys.push_back({size - 12, 4});
    // The last argument adds three stray bytes: 7 keys of 8 bytes and 3 more make 59, and the
    // count must round down to 7.
    ASSERT_TRUE(testdata::write_archive(path("look.dat"), path("look.key"), image, 3));
  }

  testdata::ArchiveImage image;
};

// One lookup and its outcome, shared by the mapped and the file test. A null tag skips the tag
// check; a given tag has to agree in its first two characters only.
struct LookupCase {
  int index;
  const char* tag;
  bool found;
};

const LookupCase kLookupCases[] = {
    {0, nullptr, true},       {0, "GRAPHIC  ", true}, {0, "3DTEX4444", false},
    {1, "3DTEX4444", true},   {2, "GRAPHIC  ", true},                           // differs after the second character
    {2, "GR", true},          {-1, nullptr, false},   {4 + 3, nullptr, false},  // = count
    {3, nullptr, false},      {4, nullptr, false},                              // negative offset
    {5, nullptr, false},      {6, nullptr, false},                              // at the end; running past it
    {100000, nullptr, false},
};

TEST_F(GHLibTest, LookupsOnMappedLibraryCheckIndexOffsetAndTag) {
  write_lookup_archive();
  GHLibClass* lib = open_lib(&artLib, path("look.dat").c_str(), path("look.key").c_str(), 1);
  ASSERT_NE(lib, nullptr);
  ASSERT_NE(lib->dataView, nullptr);
  EXPECT_EQ(lib->entry_count(), 7);  // the three stray key bytes are no entry
  for (const LookupCase& c : kLookupCases) {
    SCOPED_TRACE(testing::Message() << "index " << c.index << " tag " << (c.tag ? c.tag : "-"));
    const uint8_t* p = lib->get_entry(c.index, c.tag);
    const int32_t offset = lib->get_entry_offset(c.index, c.tag);
    if (!c.found) {
      EXPECT_EQ(p, nullptr);
      // 0 can stand for not found because a real offset points behind the 10 byte head and is
      // therefore at least 10.
      EXPECT_EQ(offset, 0);
      continue;
    }
    ASSERT_NE(p, nullptr);
    const RawKey& k = image.keys[static_cast<size_t>(c.index)];
    EXPECT_EQ(offset, k.offset + kLibHeadSize);
    // The offset counts from the start of the data file to the payload, so it can be added to the
    // view directly.
    EXPECT_EQ(p, lib->dataView + offset);
    EXPECT_EQ(std::memcmp(p, image.data.data() + offset, static_cast<size_t>(k.length)), 0);
  }
}

TEST_F(GHLibTest, FileReadsCheckTheSameAndCopyHeadWithPayload) {
  write_lookup_archive();
  GHLibClass* lib = open_lib(&unitLib, path("look.dat").c_str(), path("look.key").c_str(), 0);
  ASSERT_NE(lib->dataFile, nullptr);
  EXPECT_EQ(lib->dataView, nullptr);
  EXPECT_EQ(lib->get_entry(0, nullptr), nullptr);  // no data view
  plat::Heap* heap = plat::heap_create();
  for (const LookupCase& c : kLookupCases) {
    SCOPED_TRACE(testing::Message() << "index " << c.index);
    uint8_t* p = lib->read_entry(c.index, heap, c.tag);
    const int32_t offset = lib->get_entry_offset(c.index, c.tag);
    if (!c.found) {
      // The entry running past the end still passes read_entry's own test: offset + length fits.
      if (c.index == 6) {
        EXPECT_NE(p, nullptr);
        continue;
      }
      EXPECT_EQ(p, nullptr);
      EXPECT_EQ(offset, 0);
      continue;
    }
    ASSERT_NE(p, nullptr);
    const RawKey& k = image.keys[static_cast<size_t>(c.index)];
    EXPECT_EQ(offset, k.offset + kLibHeadSize);
    // read_entry returns a pointer behind the head, while the heap block starts at the head.
    // Anything that needs the block itself, such as its size, has to step back by kLibHeadSize.
    EXPECT_EQ(plat::heap_block_size(heap, p - kLibHeadSize), static_cast<size_t>(k.length + kLibHeadSize));
    EXPECT_EQ(std::memcmp(p - kLibHeadSize, image.data.data() + k.offset, static_cast<size_t>(k.length + kLibHeadSize)),
              0);
  }
  // The copies were not freed one by one; destroying the heap releases them together, so no entry
  // pointer may be used after this.
  plat::heap_destroy(heap);
}

TEST_F(GHLibTest, HeadlessRecordAtTheEndOfTheFileIsReadWhole) {
  const std::vector<uint8_t> a = pattern(448, 9), b = pattern(448, 10);
  ASSERT_TRUE(testdata::write_archive(path("obj.dat"), path("obj.key"), {{"", a}, {"", b}}, false));
  GHLibClass* lib = open_lib(&objLib, path("obj.dat").c_str(), path("obj.key").c_str(), 0);
  plat::Heap* heap = plat::heap_create();
  // read_entry reckons with 10 head bytes plus the key's length of 448, but the last record has
  // only 448 bytes left in the file. The short read is accepted, and the pointer lies 10 bytes
  // inside the record, since there is no head to skip.
  uint8_t* p = lib->read_entry(1, heap, nullptr);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(std::memcmp(p - kLibHeadSize, b.data(), b.size()), 0);
  // Index 438 from the pointer is byte 448 of the block, the first one that the file could not
  // supply.
  EXPECT_EQ(p[b.size() - kLibHeadSize], 0);  // bytes past the end of the file stay zero
  plat::heap_destroy(heap);
}

TEST_F(GHLibTest, HoldersKeepTheirLibraryUntilClosed) {
  ASSERT_TRUE(testdata::write_archive(path("m.dat"), path("m.key"), {{"GRAPHIC  ", pattern(4, 1)}}, true));
  std::vector<std::string> progress;
  // The hook's lambda captures nothing, so it reaches this test's local list through a static
  // pointer, which is set anew on each run.
  static std::vector<std::string>* sink = nullptr;
  sink = &progress;
  dataHooks.showLoadProgress = [](const char* text, int mode) {
    if (mode == -1) sink->push_back(text);
  };
  GHLibClass* first = open_lib(&menuLib, path("m.dat").c_str(), path("m.key").c_str(), 1);
  // The holder is already filled, so the same library comes back and stays mapped although this
  // call passes 0. The progress text is still shown for both calls.
  GHLibClass* again = open_lib(&menuLib, path("m.dat").c_str(), path("m.key").c_str(), 0);
  EXPECT_EQ(first, again);
  EXPECT_NE(first->dataView, nullptr);
  EXPECT_EQ(progress.size(), 2u);
  // One close is enough after two opens: the holder does not count its users, and whoever still
  // has the pointer loses the library.
  close_lib(&menuLib);
  EXPECT_EQ(menuLib, nullptr);
  close_lib(&menuLib);  // nothing for an empty holder
}

TEST_F(GHLibTest, MissingFilesLeaveAnEmptyLibraryWithoutReport) {
  GHLibClass* lib = open_lib(&sfxLib, path("none.dat").c_str(), path("none.key").c_str(), 1);
  // The object exists even without its files, so a caller gets failed lookups, not a null library.
  // The missing files alone bring up no message box.
  ASSERT_NE(lib, nullptr);
  EXPECT_EQ(lib->dataView, nullptr);
  EXPECT_EQ(lib->dataFile, nullptr);
  EXPECT_EQ(lib->get_entry(0), nullptr);
  EXPECT_EQ(lib->get_entry_offset(0), 0);
  LibWindow w;
  w.size = 100;
  EXPECT_FALSE(lib->map_lib(&w, nullptr));
  EXPECT_TRUE(plat::dialog_message_boxes().empty());
}

TEST_F(GHLibTest, MappingFailureIsReportedAndLeavesTheLibraryClosed) {
  ASSERT_TRUE(testdata::write_bytes(path("e.dat"), pattern(100, 1)));
  ASSERT_TRUE(testdata::write_bytes(path("e.key"), {}));  // an empty file cannot be mapped
  GHLibClass* lib = open_lib(&soundLib, path("e.dat").c_str(), path("e.key").c_str(), 1);
  // The data file has 100 bytes and could be mapped, but the failing key must undo that side too:
  // views and files are null together, so no half-open library remains.
  EXPECT_EQ(lib->dataView, nullptr);
  EXPECT_EQ(lib->keyView, nullptr);
  EXPECT_EQ(lib->dataFile, nullptr);
  EXPECT_EQ(lib->keyFile, nullptr);
  const auto boxes = plat::dialog_message_boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].text.find("GHLibClass::map_lib()"), std::string::npos);
}

// Adds a library opened with its files only, so entries can be reached through windows alone, and
// a heap for windows that have to be copied.
class MapLibTest : public GHLibTest {
 protected:
  void SetUp() override {
    // Entry 0 at 70000 inside the second granule, entry 1 near the end of the file.
    data = pattern(3 * kGran + 100, 5);
    std::vector<uint8_t> head = testdata::entry_head("GRAPHIC  ");
    std::memcpy(data.data() + 70000, head.data(), head.size());
    // The file ends at 3 * kGran + 100. This entry takes 10 head and 30 payload bytes from + 20 to
    // + 60, so it fits in the file, but lies in a last granule that is not full.
    std::memcpy(data.data() + 3 * kGran + 20, head.data(), head.size());
    keys = {{70000, 500}, {3 * kGran + 20, 30}};
    ASSERT_TRUE(testdata::write_bytes(path("grf.dat"), data));
    ASSERT_TRUE(testdata::write_bytes(path("grf.key"), testdata::key_bytes(keys)));
    lib = open_lib(&grfmap, path("grf.dat").c_str(), path("grf.key").c_str(), 0);
    heap = plat::heap_create();
  }
  void TearDown() override {
    // The library is closed while the heap that its windows may use still exists.
    reset_lib_holders();
    plat::heap_destroy(heap);
  }

  std::vector<uint8_t> data;
  std::vector<RawKey> keys;
  GHLibClass* lib = nullptr;
  plat::Heap* heap = nullptr;
};

TEST_F(MapLibTest, WindowsAlignToTheGranularity) {
  struct Case {
    int32_t offset, size;
    int32_t start, rounded;
  };
  // The start is rounded down and the end up to whole granules: a request of 20 bytes from kGran -
  // 10 ends at kGran + 10, so the window covers 0 to 2 * kGran.
  const Case cases[] = {
      {70000, 1000, kGran, kGran},
      {kGran, kGran, kGran, kGran},    // aligned exactly
      {kGran - 10, 20, 0, 2 * kGran},  // straddles a boundary
      {0, 1, 0, kGran},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset);
    LibWindow w;
    w.offset = c.offset;
    w.size = c.size;
    ASSERT_TRUE(lib->map_lib(&w, heap));
    EXPECT_EQ(w.kind, LIB_WINDOW_MAPPED);
    // map_lib overwrites the request with what was really mapped. The position of a byte in the
    // window must be reckoned from the new offset, not from the one asked for.
    EXPECT_EQ(w.offset, c.start);
    EXPECT_EQ(w.size, c.rounded);
    EXPECT_EQ(std::memcmp(w.data, data.data() + c.start, static_cast<size_t>(c.rounded)), 0);
  }
  // The four windows went out of scope without unmap_view, and a LibWindow does not release its
  // view by itself, so all of them still count.
  EXPECT_EQ(lib->viewCount, 4);
}

TEST_F(MapLibTest, ViewPastTheEndFallsBackToAHeapCopyOfTheRequest) {
  LibWindow w;
  // The request ends at 3 * kGran + 60, inside the file, but rounded up it would end at 4 * kGran,
  // past the file's last byte. So just the 50 bytes are copied, with offset and size left
  // unrounded.
  w.offset = 3 * kGran + 10;
  w.size = 50;
  ASSERT_TRUE(lib->map_lib(&w, heap));
  EXPECT_EQ(w.kind, LIB_WINDOW_HEAP_COPY);
  EXPECT_EQ(w.offset, 3 * kGran + 10);
  EXPECT_EQ(w.size, 50);
  EXPECT_EQ(plat::heap_block_size(heap, w.data), 50u);
  EXPECT_EQ(std::memcmp(w.data, data.data() + w.offset, 50), 0);
  // Entry 1 lies wholly inside the copy.
  const uint8_t* p = lib->get_entry_in(1, "GRAPHIC  ", &w);
  ASSERT_NE(p, nullptr);
  // The entry starts 10 bytes into the copy and its payload at 20; with 30 bytes it ends at 50,
  // exactly the window's end, which still counts as inside.
  EXPECT_EQ(p, w.data + (keys[1].offset - w.offset) + kLibHeadSize);
  // Entry 0 begins long before this window.
  EXPECT_EQ(lib->get_entry_in(0, nullptr, &w), nullptr);
}

TEST_F(MapLibTest, RefusesWindowsOutsideTheFile) {
  // The first two offsets lie behind the file's end at 3 * kGran + 100, the last before its start.
  // No copy is made for them either, and data stays null.
  for (int32_t offset : {4 * kGran, 5 * kGran + 3, -5}) {
    LibWindow w;
    w.offset = offset;
    w.size = 10;
    EXPECT_FALSE(lib->map_lib(&w, heap)) << offset;
    EXPECT_EQ(w.data, nullptr);
  }
}

TEST_F(MapLibTest, EntriesThroughAMappedWindowMustLieInside) {
  LibWindow w;
  w.offset = 70000;
  w.size = 600;
  ASSERT_TRUE(lib->map_lib(&w, heap));
  const uint8_t* p = lib->get_entry_in(0, "GR", &w);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(std::memcmp(p, data.data() + 70010, 500), 0);
  EXPECT_EQ(lib->get_entry_in(0, "3D", &w), nullptr);
  EXPECT_EQ(lib->get_entry_in(1, nullptr, &w), nullptr);  // outside the window
  EXPECT_EQ(lib->get_entry_in(2, nullptr, &w), nullptr);  // no such entry

  // A second map_lib on a filled window is reported and succeeds.
  EXPECT_TRUE(lib->map_lib(&w, heap));
  const auto boxes = plat::dialog_message_boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].text.find("map_lib doppelt"), std::string::npos);

  // One unmap brings the count back to 0, so the repeated map_lib kept the existing view and made
  // no second one.
  lib->unmap_view(w.data);
  EXPECT_EQ(lib->viewCount, 0);
}

TEST_F(MapLibTest, UnitBlockWindowUsesItsOwnKey) {
  // A block at file offset 5000: its key of 2000 entries counts offsets in the unit file.
  const int32_t base = 5000;
  // Unused keys hold offset -1, which makes their lookup fail, as entry 0 shows below.
  std::vector<RawKey> blockKeys(kUnitBlockKeyEntries, RawKey{-1, 0});
  // The block's key takes 2000 * 8 = 16000 bytes, so the entry has file offset 21000; less the
  // base of 5000 it is found at byte 16000 of the block.
  const int32_t entryAt = base + kUnitBlockKeyEntries * 8;
  blockKeys[7] = {entryAt, 6};
  blockKeys[8] = {entryAt, 100};  // runs past the block
  std::vector<uint8_t> block = testdata::key_bytes(blockKeys);
  const std::vector<uint8_t> head = testdata::entry_head("GRAPHIC  ");
  block.insert(block.end(), head.begin(), head.end());
  for (uint8_t b : {1, 2, 3, 4, 5, 6}) block.push_back(b);
  LibWindow w;
  w.data = block.data();
  w.offset = base;
  w.size = static_cast<int32_t>(block.size());
  // The kind makes get_entry_in read the key at the front of the block instead of the library's
  // own. That one has two entries only, so index 7 could not be found there.
  w.kind = LIB_WINDOW_UNIT_BLOCK;
  const uint8_t* p = lib->get_entry_in(7, "GR", &w);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p, block.data() + kUnitBlockKeyEntries * 8 + kLibHeadSize);
  EXPECT_EQ(lib->get_entry_in(8, nullptr, &w), nullptr);
  EXPECT_EQ(lib->get_entry_in(0, nullptr, &w), nullptr);
  // The first index past the block's key; the limit comes from the fixed entry count.
  EXPECT_EQ(lib->get_entry_in(kUnitBlockKeyEntries, nullptr, &w), nullptr);
}

TEST_F(GHLibTest, WholeMappedLibraryLeavesWindowsEmpty) {
  write_lookup_archive();
  GHLibClass* lib = open_lib(&artLib, path("look.dat").c_str(), path("look.key").c_str(), 1);
  LibWindow w;
  w.offset = 0;
  w.size = 100;
  // The whole file is already mapped, so there is nothing to do: the call succeeds, the window
  // stays empty and the null heap is not needed. get_entry_in then takes the entry from the
  // library's view, hence the same pointer as get_entry.
  EXPECT_TRUE(lib->map_lib(&w, nullptr));
  EXPECT_EQ(w.data, nullptr);
  EXPECT_EQ(w.kind, LIB_WINDOW_EMPTY);
  EXPECT_EQ(lib->get_entry_in(1, "3D", &w), lib->get_entry(1, "3D"));
  EXPECT_NE(lib->get_entry_in(1, "3D", &w), nullptr);
}

TEST_F(GHLibTest, ReadDataReadsAtAbsoluteOffsets) {
  write_lookup_archive();
  GHLibClass* lib = open_lib(&grfmap, path("look.dat").c_str(), path("look.key").c_str(), 0);
  uint8_t buf[20] = {};
  EXPECT_EQ(lib->read_data(10, buf, sizeof buf), 20);
  EXPECT_EQ(std::memcmp(buf, image.data.data() + 10, sizeof buf), 0);
  // Near the end the read is cut short and the result tells how many bytes arrived. A library
  // without an open file gives -1 instead, as the last check shows.
  EXPECT_EQ(lib->read_data(image.data.size() - 5, buf, sizeof buf), 5);
  close_lib(&grfmap);
  GHLibClass* none = open_lib(&grfmap, path("x.dat").c_str(), path("x.key").c_str(), 0);
  EXPECT_EQ(none->read_data(0, buf, 1), -1);
}

}  // namespace
