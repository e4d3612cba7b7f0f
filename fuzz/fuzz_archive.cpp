// Archives: a key file and a data file, opened mapped whole and with the files only; every entry
// looked up, read, taken as a sprite and reached through windows.
#include <algorithm>
#include <cstdint>

#include "data/ghlib.h"
#include "data/lib_sprite.h"
#include "fuzz_support.h"
#include "platform/sys/addrwin.h"

namespace {

constexpr int kMaxEntries = 64;

void through_window(const GHLibClass& lib, LibWindow& w) {
  for (int i = 0; i < kMaxEntries; ++i) {
    int32_t length = 0;
    if (const uint8_t* p = lib.get_entry_in(i, nullptr, &w, &length)) fuzz::touch(p, static_cast<size_t>(length));
    lib_sprite_in(&lib, i, nullptr, &w);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::init();
  const std::vector<fuzz::Bytes> parts = fuzz::split(data, size, 2);
  const std::string key = fuzz::write_scratch("fz.key", parts[0]);
  const std::string dat = fuzz::write_scratch("fz.dat", parts[1]);
  plat::Heap* heap = plat::heap_create();
  for (int mapWhole : {1, 0}) {
    GHLibClass lib(dat.c_str(), key.c_str(), mapWhole);
    const int count = std::min(lib.entry_count(), kMaxEntries);
    for (int i = -1; i <= count; ++i) {
      int32_t length = 0;
      if (const uint8_t* p = lib.get_entry(i, nullptr, &length)) fuzz::touch(p, static_cast<size_t>(length));
      lib.get_entry_offset(i, "GR");
      lib_sprite(&lib, i, nullptr);
      if (uint8_t* payload = lib.read_entry(i, heap)) {
        uint8_t* block = payload - kLibHeadSize;
        fuzz::touch(block, plat::heap_block_size(heap, block));
        plat::heap_free(heap, block);
      }
    }
    // A window over the whole data file, and one over the first entry.
    for (int pick = 0; pick < 2; ++pick) {
      LibWindow w;
      w.offset = 0;
      w.size = lib.dataSize;
      if (pick == 1 && lib.entry_count() > 0 && parts[0].size() >= 8) {
        const KeyEntry e = read_key_entry(parts[0].data());
        w.offset = e.offset;
        w.size = static_cast<int32_t>(std::min<int64_t>(int64_t{e.length} + kLibHeadSize, INT32_MAX));
      }
      if (!lib.map_lib(&w, heap) || !w.data) continue;
      through_window(lib, w);
      if (w.kind == LIB_WINDOW_MAPPED) lib.unmap_view(w.data);
      if (w.kind == LIB_WINDOW_HEAP_COPY) plat::heap_free(heap, const_cast<uint8_t*>(w.data));
    }
    // The data file read as a unit block with its own key.
    LibWindow block;
    block.data = parts[1].data();
    block.size = static_cast<int32_t>(std::min<size_t>(parts[1].size(), INT32_MAX));
    block.kind = LIB_WINDOW_UNIT_BLOCK;
    through_window(lib, block);
  }
  plat::heap_destroy(heap);
  return 0;
}
