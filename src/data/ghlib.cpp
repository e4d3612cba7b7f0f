/*
 * Gives access to archive entries through a key file of offset and length records and a data file
 * holding the entries. Opening finds both files, keeps their handles and notes their sizes, which
 * the later range checks rely on; mapping puts views on top of that. A lookup takes the key
 * record, checks its range, tests the tag and answers with the place just after the ten-byte head.
 * Pointers into views and mapped windows end with the mapping, while blocks from read_entry belong
 * to the caller.
 */
#include "data/ghlib.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "base/error_report.h"
#include "base/globals.h"
#include "data/data_location.h"
#include "data/hooks.h"
#include "platform/sys/byte_order.h"
#include "platform/sys/last_error.h"
#include "platform/sys/paths.h"
#include "platform/sys/process.h"

GHLibClass* grfmap = nullptr;
GHLibClass* artLib = nullptr;
GHLibClass* sfxLib = nullptr;
GHLibClass* menuLib = nullptr;
GHLibClass* soundLib = nullptr;
GHLibClass* unitLib = nullptr;
GHLibClass* objLib = nullptr;
GHLibClass* patchLib = nullptr;

namespace {

constexpr uint32_t kErrorFileTooLarge = 223;  // ERROR_FILE_TOO_LARGE

// A null source gives an empty name, and a long one is cut to 195 characters so that the closing
// NUL fits.
void copy_name(char (&dst)[kLibNameSize], const char* src) {
  std::strncpy(dst, src ? src : "", kLibNameSize - 1);
  dst[kLibNameSize - 1] = 0;
}

// Replaces the name with the path where the file was found, when that path fits the name's buffer.
void locate_name(char (&name)[kLibNameSize]) {
  // The search may write a path longer than a library name, so it works on this larger buffer; a
  // path of 196 characters or more is dropped and the old name stays.
  char path[PATH_BUFFER_SIZE];
  std::memcpy(path, name, sizeof name);
  if (locate_data_file(path) && std::strlen(path) < kLibNameSize) copy_name(name, path);
}

// Opens an existing file for reading and takes its size. 0 or a system error code.
uint32_t open_read(const char* name, std::FILE** file, int32_t* size) {
  const std::string host = plat::host_path(name).string();
  std::FILE* f = std::fopen(host.c_str(), "rb");
  if (!f) {
    plat::set_last_error_from_errno(errno);
    const uint32_t err = plat::GetLastError();
    // Callers take 0 as success, so a failure without a system code is turned into a general
    // error.
    return err ? err : plat::ERROR_GEN_FAILURE;
  }
  const off_t end = ::lseek(fileno(f), 0, SEEK_END);
  // Offsets and sizes are signed 32-bit values throughout the library, so a larger file is refused
  // here. The file position left at the end does not matter, as reads pass their own offset.
  if (end < 0 || end > INT32_MAX) {
    std::fclose(f);
    plat::SetLastError(end < 0 ? plat::ERROR_GEN_FAILURE : kErrorFileTooLarge);
    return plat::GetLastError();
  }
  *file = f;
  *size = static_cast<int32_t>(end);
  return 0;
}

// Reads up to n bytes at a file offset without moving a shared file position (thread-safe for
// concurrent readers). The bytes read, or -1.
int64_t read_at(std::FILE* file, int64_t offset, void* dst, size_t n) {
  if (!file || offset < 0) return -1;
  size_t done = 0;
  auto* out = static_cast<uint8_t*>(dst);
  // One pread may deliver less than asked, so the loop goes on until n bytes, the end of the file
  // or an error. An error after some bytes returns the shorter count, so callers needing a full
  // record must compare it.
  while (done < n) {
    const ssize_t got = ::pread(fileno(file), out + done, n - done, static_cast<off_t>(offset + done));
    if (got < 0) {
      if (errno == EINTR) continue;
      return done ? static_cast<int64_t>(done) : -1;
    }
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  return static_cast<int64_t>(done);
}

// Maps a file whole for reading: mapping and view, or 0 and a system error code.
uint32_t map_whole(const char* name, plat::MappedFile** mapping, const void** view) {
  // A mapping or view that is already there is kept, so a repeated call only adds what is missing.
  // If the view fails, the new mapping stays in the caller's field for the caller to release.
  if (!*mapping) {
    plat::MapStatus status = plat::MapStatus::Ok;
    *mapping = plat::mapping_open(name, &status);
    if (!*mapping) {
      const uint32_t err = plat::GetLastError();
      return err ? err : plat::ERROR_GEN_FAILURE;
    }
  }
  if (!*view) {
    *view = plat::mapping_view(*mapping, 0, 0);
    if (!*view) {
      const uint32_t err = plat::GetLastError();
      return err ? err : plat::ERROR_GEN_FAILURE;
    }
  }
  return 0;
}

void close_file(std::FILE** file) {
  if (*file) std::fclose(*file);
  *file = nullptr;
}

}  // namespace

KeyEntry read_key_entry(const void* p) {
  const auto* b = static_cast<const uint8_t*>(p);
  return KeyEntry{read_le32s(b), read_le32s(b + 4)};
}

bool lib_tag_matches(const void* head, const char* tag) {
  if (!tag) return true;
  const auto* h = static_cast<const char*>(head);
  // An empty tag matches only a head starting with a zero byte, and the test of tag[0] stops the
  // comparison before reading past the tag's end. The tag "GR" matches a head "GRAPHIC  ".
  return h[0] == tag[0] && (tag[0] == 0 || h[1] == tag[1]);
}

GHLibClass::GHLibClass(const char* dataFileName, const char* keyFileName, int mapWhole) {
  // Names are stored first because the opening functions work from these fields and replace them
  // with the located paths.
  copy_name(keyName, keyFileName);
  copy_name(dataName, dataFileName);
  if (mapWhole)
    map_all();
  else
    open_files();
}

GHLibClass::~GHLibClass() {
  // Window views go first, while dataMapping still exists; unmap_all then closes the mapping they
  // were made from.
  unmap_views();
  unmap_all();
  clear();
}

uint32_t GHLibClass::open_files() {
  if (dataFile) return 0;
  locate_name(dataName);
  locate_name(keyName);
  uint32_t err = open_read(dataName, &dataFile, &dataSize);
  if (err == 0) err = open_read(keyName, &keyFile, &keySize);
  // The pair opens together or not at all. If the key file fails, the data file is closed again,
  // and the zero sizes make entry_count return 0.
  if (err != 0) {
    close_files();
    dataSize = 0;
    keySize = 0;
  }
  return err;
}

void GHLibClass::close_files() {
  close_file(&dataFile);
  close_file(&keyFile);
}

uint32_t GHLibClass::map_all() {
  if (!dataFile) {
    const uint32_t err = open_files();
    if (err) return err;
  }
  // map_whole needs untyped pointers, hence the local copies. They are written back before the
  // error test so that unmap_all also releases a half-finished mapping.
  const void* data = dataView;
  const void* key = keyView;
  uint32_t err = map_whole(dataName, &dataMapping, &data);
  dataView = static_cast<const uint8_t*>(data);
  if (err == 0) {
    err = map_whole(keyName, &keyMapping, &key);
    keyView = static_cast<const KeyEntry*>(key);
  }
  if (err != 0) {
    report_error(err, ERROR_KIND_WINDOWS, "GHLibClass::map_lib()");
    // Closes both files as well, so after a failed mapping the library does not fall back to
    // reading from open files.
    unmap_all();
  }
  return err;
}

uint32_t GHLibClass::map_key() {
  if (!keyFile) {
    // Locating must come before mapping, since map_whole opens the file a second time by this
    // name.
    locate_name(keyName);
    const uint32_t err = open_read(keyName, &keyFile, &keySize);
    if (err) return err;
  }
  const void* key = keyView;
  const uint32_t err = map_whole(keyName, &keyMapping, &key);
  keyView = static_cast<const KeyEntry*>(key);
  if (err != 0) {
    report_error(err, ERROR_KIND_WINDOWS, "GHLibClass::map_lib()");
    unmap_key();
  }
  return err;
}

uint32_t GHLibClass::map_dat() {
  // Needs no key file. A data file opened earlier keeps its handle, its located name and its size.
  if (!dataFile) {
    locate_name(dataName);
    const uint32_t err = open_read(dataName, &dataFile, &dataSize);
    if (err) return err;
  }
  const void* data = dataView;
  const uint32_t err = map_whole(dataName, &dataMapping, &data);
  dataView = static_cast<const uint8_t*>(data);
  if (err != 0) {
    report_error(err, ERROR_KIND_WINDOWS, "GHLibClass::map_lib()");
    unmap_dat();
  }
  return err;
}

void GHLibClass::unmap_key() {
  // The view is released before the mapping it belongs to, and the file handle last.
  plat::mapping_unview(keyMapping, keyView);
  keyView = nullptr;
  plat::mapping_close(keyMapping);
  keyMapping = nullptr;
  close_file(&keyFile);
}

void GHLibClass::unmap_dat() {
  plat::mapping_unview(dataMapping, dataView);
  dataView = nullptr;
  // Closing the mapping takes the window views made from it along.
  plat::mapping_close(dataMapping);
  dataMapping = nullptr;
  // The recorded pointers are void once the mapping is closed; without this reset unmap_views
  // would unmap them a second time.
  viewCount = 0;
  close_file(&dataFile);
}

void GHLibClass::unmap_all() {
  unmap_key();
  unmap_dat();
}

// Windows that still hold one of these pointers are not updated, so they must not be used
// afterwards.
void GHLibClass::unmap_views() {
  for (int i = viewCount - 1; i >= 0; --i) {
    plat::mapping_unview(dataMapping, views[i]);
    views[i] = nullptr;
  }
  viewCount = 0;
}

// Belongs after the releasing functions, because handles still open here would be lost. Names and
// sizes are kept.
void GHLibClass::clear() {
  keyView = nullptr;
  dataView = nullptr;
  dataMapping = nullptr;
  keyMapping = nullptr;
  dataFile = nullptr;
  keyFile = nullptr;
  viewCount = 0;
}

const void* GHLibClass::map_view(plat::MappedFile* mapping, int32_t offset, int32_t size) {
  if (offset < 0 || size < 0) return nullptr;
  const void* view = plat::mapping_view(mapping, static_cast<uint64_t>(offset), static_cast<size_t>(size));
  // A whole-file view (0, 0) is not recorded, as keyView or dataView keeps track of that kind.
  // Recorded views must come from dataMapping, because unmap_views releases them through it. With
  // the list full the view is still returned, just not recorded.
  if (view && (offset != 0 || size != 0) && viewCount < kMaxLibViews) views[viewCount++] = view;
  return view;
}

void GHLibClass::unmap_view(const void* view) {
  if (!view) return;
  for (int i = 0; i < viewCount; ++i) {
    if (views[i] != view) continue;
    // Closes the gap and keeps the order: with 5 views and i = 1, three pointers move down from
    // places 2..4 to 1..3, then place 4 is cleared.
    std::memmove(&views[i], &views[i + 1], sizeof views[0] * static_cast<size_t>(viewCount - i - 1));
    views[--viewCount] = nullptr;
    break;
  }
  // Runs for a view not found in the list too, which covers those made while the list was full.
  plat::mapping_unview(dataMapping, view);
}

// An incomplete record at the end is not counted: a key file of 20 bytes has 2 entries.
int32_t GHLibClass::entry_count() const { return keySize / static_cast<int32_t>(sizeof(KeyEntry)); }

int64_t GHLibClass::read_data(uint64_t offset, void* dst, uint64_t length) {
  if (!dataFile) return -1;
  // Such an offset would turn negative in the cast below and look like an error; it counts as past
  // the end, with 0 bytes read.
  if (offset > static_cast<uint64_t>(INT64_MAX)) return 0;
  return read_at(dataFile, static_cast<int64_t>(offset), dst, static_cast<size_t>(length));
}

bool GHLibClass::key_entry(int index, KeyEntry* out) const {
  if (index < 0 || index >= entry_count()) return false;
  if (keyView) {
    *out = read_key_entry(reinterpret_cast<const uint8_t*>(keyView) + static_cast<size_t>(index) * 8);
    return true;
  }
  uint8_t raw[8];
  // A short read would leave part of the record unset, so anything but 8 bytes fails.
  if (read_at(keyFile, static_cast<int64_t>(index) * 8, raw, sizeof raw) != 8) return false;
  *out = read_key_entry(raw);
  return true;
}

// With dataSize 100, an entry at offset 80 may have a length of 10 (80 + 10 + 10 = 100) but not
// 11. The sum is made in 64 bits so that large key values cannot overflow it.
const uint8_t* GHLibClass::entry_payload(int index, const char* tag, int32_t* length) const {
  KeyEntry e{};
  if (!dataView || !key_entry(index, &e)) return nullptr;
  // The whole entry, head and payload, must lie inside the data.
  if (e.offset < 0 || e.length < 0 || static_cast<int64_t>(e.offset) + kLibHeadSize + e.length > dataSize)
    return nullptr;
  const uint8_t* head = dataView + e.offset;
  if (!lib_tag_matches(head, tag)) return nullptr;
  if (length) *length = e.length;
  return head + kLibHeadSize;
}

const uint8_t* GHLibClass::get_entry(int index, const char* tag, int32_t* length) const {
  return entry_payload(index, tag, length);
}

int32_t GHLibClass::get_entry_offset(int index, const char* tag) const {
  if (dataView) {
    const uint8_t* p = entry_payload(index, tag, nullptr);
    // 0 can stand for failure because the payload of a real entry begins at offset 10 or later.
    return p ? static_cast<int32_t>(p - dataView) : 0;
  }
  // A library with its files only open answers from the files.
  KeyEntry e{};
  if (!dataFile || !key_entry(index, &e)) return 0;
  if (e.offset < 0 || e.length < 0 || static_cast<int64_t>(e.offset) + kLibHeadSize + e.length > dataSize) return 0;
  char head[kLibHeadSize];
  if (read_at(dataFile, e.offset, head, sizeof head) != kLibHeadSize) return 0;
  if (!lib_tag_matches(head, tag)) return 0;
  return e.offset + kLibHeadSize;
}

const uint8_t* GHLibClass::get_entry_in(int index, const char* tag, const LibWindow* window, int32_t* length) const {
  if (!window) return nullptr;
  KeyEntry e{};
  // A unit block is looked up by the key at its own start, 2000 entries of 8 bytes, so it must
  // hold at least 16000 bytes and the library's key file is not consulted.
  if (window->kind == LIB_WINDOW_UNIT_BLOCK) {
    if (!window->data || index < 0 || index >= kUnitBlockKeyEntries ||
        window->size < kUnitBlockKeyEntries * static_cast<int32_t>(sizeof(KeyEntry)))
      return nullptr;
    e = read_key_entry(window->data + static_cast<size_t>(index) * 8);
  } else {
    // A library mapped whole answers from its own view, whatever the window holds.
    if (dataView) return get_entry(index, tag, length);
    if (!window->data || !key_entry(index, &e)) return nullptr;
  }
  // Entry offsets count from the file's start, so the window's offset is taken off. In a window of
  // 65536 bytes at offset 65536, an entry at 70000 starts at byte 4464; with length 100 it ends at
  // 4574 and is inside.
  const int64_t rel = static_cast<int64_t>(e.offset) - window->offset;
  if (e.offset < 0 || e.length < 0 || rel < 0 || rel + kLibHeadSize + e.length > window->size) return nullptr;
  const uint8_t* head = window->data + rel;
  if (!lib_tag_matches(head, tag)) return nullptr;
  if (length) *length = e.length;
  return head + kLibHeadSize;
}

uint8_t* GHLibClass::read_entry(int index, plat::Heap* heap, const char* tag, int32_t* length) {
  if (!dataFile || !keyFile || !heap || index < 0 || index >= entry_count()) return nullptr;
  uint8_t raw[8];
  if (read_at(keyFile, static_cast<int64_t>(index) * 8, raw, sizeof raw) != 8) return nullptr;
  const KeyEntry e = read_key_entry(raw);
  // The head is left out of this test, unlike in entry_payload, because the length of a head-less
  // record covers all of it. With dataSize 100, a record at 90 of length 10 passes; its block has
  // 20 bytes, of which the file fills 10.
  if (e.offset < 0 || e.offset >= dataSize || e.length < 0 || static_cast<int64_t>(e.offset) + e.length > dataSize)
    return nullptr;
  // Head-less records keep their bytes from the entry's offset; the ten bytes read after them may
  // pass the end of the file and stay zero then.
  char head[kLibHeadSize] = {};
  if (read_at(dataFile, e.offset, head, sizeof head) < 0) return nullptr;
  if (!lib_tag_matches(head, tag)) return nullptr;
  const size_t bytes = static_cast<size_t>(e.length) + kLibHeadSize;
  auto* block = static_cast<uint8_t*>(plat::heap_alloc(heap, bytes, true));
  if (!block) return nullptr;
  if (read_at(dataFile, e.offset, block, bytes) < 0) {
    plat::heap_free(heap, block);
    return nullptr;
  }
  if (length) *length = e.length;
  return block + kLibHeadSize;
}

bool GHLibClass::map_lib(LibWindow* window, plat::Heap* heap) {
  if (dataView) return true;
  if (!window) return false;
  // A filled window is reported and kept, since filling it again would lose the pointer to its
  // view or heap copy.
  if (window->data) {
    report_error(0, ERROR_KIND_OWN, "map_lib doppelt");
    return true;
  }
  const int64_t granularity = plat::kAllocationGranularity ? plat::kAllocationGranularity : 1;
  if (!dataFile) return false;
  // The first window maps the key file whole and keeps it, so later lookups by index need no file
  // read.
  if (!keyView) {
    const void* key = nullptr;
    if (map_whole(keyName, &keyMapping, &key) != 0) return false;
    keyView = static_cast<const KeyEntry*>(key);
  }
  if (!dataMapping) {
    plat::MapStatus status = plat::MapStatus::Ok;
    dataMapping = plat::mapping_open(dataName, &status);
    if (!dataMapping) return false;
  }

  const int64_t offset = window->offset;
  const int64_t size = window->size;
  if (offset < 0 || size <= 0) return false;
  // A view must begin at a multiple of the granularity. With 65536, a request at 70000 for 130000
  // bytes starts at 65536; 4464 bytes are added in front, and the total of 134464 is rounded up to
  // 196608.
  const int64_t start = offset / granularity * granularity;
  int64_t rounded = size + (offset - start);
  rounded = (rounded + granularity - 1) / granularity * granularity;
  // The last test asks that the final granule begins inside the file. The rounded end itself may
  // lie past the file's end, in which case the view can fail and the heap copy below takes over.
  if (start < 0 || rounded <= 0 || rounded > INT32_MAX || start + rounded - granularity >= dataSize) return false;

  const void* view = map_view(dataMapping, static_cast<int32_t>(start), static_cast<int32_t>(rounded));
  if (view) {
    window->data = static_cast<const uint8_t*>(view);
    // Offset and size now describe the aligned stretch rather than the request, and get_entry_in
    // depends on this to find entries.
    window->offset = static_cast<int32_t>(start);
    window->size = static_cast<int32_t>(rounded);
    window->kind = LIB_WINDOW_MAPPED;
    return true;
  }
  // No view (its rounded end passes the end of the file, or address space is short): a heap copy of
  // exactly the requested bytes. Bytes past the end of the file stay zero.
  if (!heap) return false;
  auto* copy = static_cast<uint8_t*>(plat::heap_alloc(heap, static_cast<size_t>(size), true));
  if (!copy) return false;
  if (read_at(dataFile, offset, copy, static_cast<size_t>(size)) < 0) {
    plat::heap_free(heap, copy);
    return false;
  }
  // Offset and size stay as the caller set them, because the copy begins exactly at the requested
  // offset.
  window->data = copy;
  window->kind = LIB_WINDOW_HEAP_COPY;
  return true;
}

GHLibClass* open_lib(GHLibClass** holder, const char* dataName, const char* keyName, int mapWhole) {
  // Called even when the library is already open or the holder is null.
  dataHooks.showLoadProgress(dataName, -1);
  if (!holder) return nullptr;
  if (*holder) return *holder;
  *holder = new GHLibClass(dataName, keyName, mapWhole);
  return *holder;
}

void close_lib(GHLibClass** holder) {
  if (!holder || !*holder) return;
  // Entry pointers and mapped windows of this library are void from here on; heap copies and
  // blocks from read_entry live on in their heap.
  delete *holder;
  *holder = nullptr;
}

void reset_lib_holders() {
  // Empty holders are skipped by close_lib, so this may run with some or none of them open.
  for (GHLibClass** holder : {&grfmap, &artLib, &sfxLib, &menuLib, &soundLib, &unitLib, &objLib, &patchLib})
    close_lib(holder);
}
