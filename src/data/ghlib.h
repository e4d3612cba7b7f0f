// Archive library: a ".dat" data file with its ".key" index of 8-byte entries. A library is either
// mapped whole (an entry is a pointer into the mapped data) or has its two files only opened (entries
// read one by one, or reached through windows of the data file mapped on demand). Every archive in
// use is owned by one global holder, created and destroyed through open_lib / close_lib.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "platform/sys/addrwin.h"
#include "platform/sys/mapping.h"

// One entry of a key file, little-endian on disk.
struct KeyEntry {
  int32_t offset;  // file offset of the entry in the data file; negative: no entry
  int32_t length;  // payload bytes after the head (the whole record in head-less archives)
};
static_assert(sizeof(KeyEntry) == 8);
static_assert(offsetof(KeyEntry, offset) == 0);
static_assert(offsetof(KeyEntry, length) == 4);

constexpr int kLibHeadSize = 10;

// The head in front of each entry of the picture, texture and sound archives: a type tag of nine
// characters padded with blanks and closed by a NUL ("GRAPHIC  ", "3DTEX4444"). Lookups compare the
// first two characters only.
struct LibEntryHead {
  char tag[kLibHeadSize];
};
static_assert(sizeof(LibEntryHead) == kLibHeadSize);

// Kinds of LibWindow.
enum : int32_t {
  LIB_WINDOW_EMPTY = 0,
  LIB_WINDOW_HEAP_COPY = 1,   // a heap copy of a stretch of the data file
  LIB_WINDOW_MAPPED = 2,      // a mapped view of the data file
  LIB_WINDOW_UNIT_BLOCK = 3,  // a unit file's graphics block read whole; starts with its own key
};
constexpr int kUnitBlockKeyEntries = 2000;

// A window of a data file (one per troop slot for the unit graphics).
struct LibWindow {
  const uint8_t* data = nullptr;  // first byte held
  int32_t offset = 0;             // file offset of that byte
  int32_t size = 0;               // bytes held
  int32_t kind = LIB_WINDOW_EMPTY;
};

constexpr int kLibNameSize = 196;
constexpr int kMaxLibViews = 500;

class GHLibClass {
 public:
  // Opens the pair: mapped whole when mapWhole is set, else the two files only. A failure leaves a
  // library with null views and handles (every lookup then answers null or 0).
  GHLibClass(const char* dataName, const char* keyName, int mapWhole);
  ~GHLibClass();
  GHLibClass(const GHLibClass&) = delete;
  GHLibClass& operator=(const GHLibClass&) = delete;

  // 0 or a system error code.
  uint32_t open_files();
  uint32_t map_all();
  uint32_t map_key();
  uint32_t map_dat();
  void close_files();
  void unmap_all();
  void unmap_key();
  void unmap_dat();
  // Unmaps the recorded window views, last first.
  void unmap_views();
  // Forgets views, mappings, handles and windows without releasing anything.
  void clear();

  // A read-only view of the mapping (offset a multiple of the granularity; size 0 = to the end). A
  // view of a part is recorded in the window view list while fewer than 500 are recorded.
  const void* map_view(plat::MappedFile* mapping, int32_t offset, int32_t size);
  // Unmaps one view made by map_view and drops it from the list, so the destructor does not unmap
  // it again.
  void unmap_view(const void* view);

  // Fills a window onto the data file (the caller has set its offset and size): a mapped view
  // aligned to the allocation granularity, or a heap copy of exactly the requested bytes from
  // `heap` when the view cannot be made. True when the window is usable; true at once, with the
  // window left as it is, for a library mapped whole.
  bool map_lib(LibWindow* window, plat::Heap* heap);

  // The payload of an entry in the data view, or null for a bad index, offset or tag (a null tag
  // skips the tag test). `length`, when given, receives the payload's bytes.
  const uint8_t* get_entry(int index, const char* tag = nullptr, int32_t* length = nullptr) const;
  // The payload's file offset (entry offset + 10) under the same tests; 0 when they fail. A library
  // with its files only open answers from the files.
  int32_t get_entry_offset(int index, const char* tag = nullptr) const;
  // The payload of an entry reached through a window; null unless it lies wholly inside it.
  const uint8_t* get_entry_in(int index, const char* tag, const LibWindow* window, int32_t* length = nullptr) const;
  // Reads an entry with file reads into a new block of length + 10 bytes from the heap and returns
  // the block + 10 (the head lies before it). Null when the files are not open, the index or entry
  // is bad, the tag differs or the heap is exhausted. The caller frees result - 10. `length`, when
  // given, receives the payload's bytes.
  uint8_t* read_entry(int index, plat::Heap* heap, const char* tag = nullptr, int32_t* length = nullptr);

  // The key record of an entry (from the mapped key or the key file); false for a bad index.
  bool lookup_key(int index, KeyEntry* out) const { return key_entry(index, out); }

  // Number of key entries (key size / 8).
  int32_t entry_count() const;
  // Reads up to `length` bytes at `offset` of the open data file: the bytes read, -1 when the data
  // file is not open.
  int64_t read_data(uint64_t offset, void* dst, uint64_t length);

  // Fields, in the library's order.
  const KeyEntry* keyView = nullptr;  // key file mapped whole (read with read_key_entry)
  const uint8_t* dataView = nullptr;  // data file mapped whole; null when not mapped
  plat::MappedFile* dataMapping = nullptr;
  plat::MappedFile* keyMapping = nullptr;
  char keyName[kLibNameSize] = {};
  char dataName[kLibNameSize] = {};
  std::FILE* dataFile = nullptr;
  std::FILE* keyFile = nullptr;
  int32_t dataSize = 0;
  int32_t keySize = 0;
  int32_t viewCount = 0;
  const void* views[kMaxLibViews] = {};

 private:
  bool key_entry(int index, KeyEntry* out) const;
  const uint8_t* entry_payload(int index, const char* tag, int32_t* length) const;
};

// A key entry read from memory at any alignment.
KeyEntry read_key_entry(const void* p);
// True when the head's first two characters equal the tag's (always for a null tag).
bool lib_tag_matches(const void* head, const char* tag);

// The holders; null while closed.
extern GHLibClass* grfmap;
extern GHLibClass* artLib;
extern GHLibClass* sfxLib;
extern GHLibClass* menuLib;
extern GHLibClass* soundLib;
extern GHLibClass* unitLib;
extern GHLibClass* objLib;
extern GHLibClass* patchLib;

// The library of the holder: the one it holds already (the flag is then ignored), else a new one
// stored in the holder, also when its files failed to open.
GHLibClass* open_lib(GHLibClass** holder, const char* dataName, const char* keyName, int mapWhole);
// Destroys the holder's library and clears the holder; nothing for an empty holder.
void close_lib(GHLibClass** holder);
// Closes every holder (tests).
void reset_lib_holders();
