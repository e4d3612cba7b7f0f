// A user library's item pictures and item deletion over a table and cell data as a library file
// pair may give them: the first byte is the entry count (up to 15), then the entries (offset and
// length, little-endian int32), then the cell data; the next-to-last byte lowers the recorded data
// size below the block. Every item is composed, then the current item deleted until none is left.
#include <algorithm>
#include <cstring>

#include "editor/editor_options.h"
#include "editor/hooks.h"
#include "editor/library_item_picture.h"
#include "editor/object_graphics.h"
#include "editor/tile_elements.h"
#include "editor/user_library.h"
#include "fuzz_support.h"
#include "platform/sys/byte_order.h"

namespace {

void set_up_tables() {
  tileElements.assign(2, TileElement{});
  tileElementCount = 2;
  tileElements[0].libNumber = 1;
  tileElements[1].libNumber = 2;
  tileByLibNumber[1] = 0;
  tileByLibNumber[2] = 1;
  objectGraphics.assign(1, ObjectGraphic{});
  objectGraphicCount = 1;
  objectByLibNumber[500] = 0;
  showTransitions = 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::init();
  static const bool ready = (set_up_tables(), true);
  (void)ready;
  if (size < 2) return 0;
  const size_t entries = std::min<size_t>(data[0] & 15, (size - 1) / kUserLibraryEntryBytes);
  UserLibrary library;
  for (size_t e = 0; e < entries; ++e) {
    const uint8_t* p = data + 1 + e * kUserLibraryEntryBytes;
    library.items.push_back({read_le32s(p), read_le32s(p + 4)});
  }
  const size_t start = 1 + entries * kUserLibraryEntryBytes;
  library.cellData.assign(data + start, data + size);
  library.itemCount = static_cast<int32_t>(entries);
  library.itemTableSize = library.itemCount * kUserLibraryEntryBytes;
  library.cellDataSize = static_cast<int32_t>(library.cellData.size()) - (size > 2 ? data[size - 2] % 3 : 0);

  PalettePicture picture;
  for (int32_t i = -1; i <= library.itemCount; ++i) compose_library_item_picture(picture, library, i);
  library.currentItem = library.itemCount / 2;
  for (int32_t n = 0; n <= static_cast<int32_t>(entries); ++n) delete_library_item(library);
  return 0;
}
