/*
 * Converts a library between its pair of files and the record in memory, and reads single cells
 * out of the raw cell bytes. Items are offset and length pairs into cellData, so the two must
 * change together. Loading checks each pair against the data once, and the cell accessors rely on
 * that afterwards. The window rectangle travels through editorHooks in both directions.
 */
#include "editor/user_library.h"

#include <cstring>

#include "editor/editor_message.h"
#include "editor/editor_paths.h"
#include "editor/hooks.h"
#include "editor/safe_file.h"
#include "platform/sys/byte_order.h"
#include "platform/sys/dialog.h"
#include "platform/sys/paths.h"

int32_t UserLibrary::item_cells(int32_t i) const {
  return i >= 0 && i < itemCount ? items[i].length / static_cast<int32_t>(sizeof(CopiedCell)) : 0;
}

// Copies the bytes out because cellData promises no alignment for a CopiedCell; neither i nor k is
// checked here.
CopiedCell UserLibrary::item_cell(int32_t i, int32_t k) const {
  CopiedCell cell;
  std::memcpy(&cell, cellData.data() + items[i].offset + k * sizeof(CopiedCell), sizeof cell);
  return cell;
}

namespace {

// The sign checks come first so that the casts keep their values, and the sum is taken in size_t
// because two large int32 values would overflow. Offset 256 with length 128 needs at least 384
// bytes of data.
bool item_fits(const UserLibraryItem& item, size_t dataSize) {
  return item.offset >= 0 && item.length >= 0 && item.length % static_cast<int32_t>(sizeof(CopiedCell)) == 0 &&
         static_cast<size_t>(item.offset) + static_cast<size_t>(item.length) <= dataSize;
}

}  // namespace

bool load_user_library(const std::string& path, UserLibrary& library) {
  std::vector<uint8_t> pat;
  if (!plat::read_file(path, pat)) return false;
  int32_t rect[4]{};
  // A short file leaves the missing values 0: 10 bytes give left and top only.
  for (size_t i = 0; i < 4; ++i)
    if (pat.size() >= (i + 1) * 4) rect[i] = read_le32s(&pat[i * 4]);

  std::vector<uint8_t> data;
  const bool haveData = plat::read_file(replace_extension(path, "dat"), data);
  library.items.clear();
  // The size test keeps the unsigned subtraction from wrapping. A file of 36 bytes gives 20 / 8 =
  // 2 entries, and the last 4 bytes are ignored.
  const size_t entries = pat.size() > kUserLibraryHeaderBytes ? (pat.size() - kUserLibraryHeaderBytes) / 8 : 0;
  for (size_t e = 0; e < entries; ++e) {
    const uint8_t* p = &pat[kUserLibraryHeaderBytes + e * kUserLibraryEntryBytes];
    const UserLibraryItem item{read_le32s(p), read_le32s(p + 4)};
    if (item_fits(item, data.size())) library.items.push_back(item);
  }
  library.cellData = std::move(data);
  library.itemCount = static_cast<int32_t>(library.items.size());
  library.itemTableSize = library.itemCount * kUserLibraryEntryBytes;
  library.cellDataSize = static_cast<int32_t>(library.cellData.size());
  library.currentItem = 0;
  library.path = path;
  if (haveData) editorHooks.moveLibraryWindow(library, rect);
  return true;
}

bool save_user_library(const std::string& path, const UserLibrary& library) {
  std::vector<uint8_t> pat(kUserLibraryHeaderBytes + library.items.size() * kUserLibraryEntryBytes);
  int32_t rect[4]{};
  editorHooks.getLibraryWindowRect(library, rect);
  for (size_t i = 0; i < 4; ++i) write_le32(&pat[i * 4], static_cast<uint32_t>(rect[i]));
  for (size_t e = 0; e < library.items.size(); ++e) {
    uint8_t* p = &pat[kUserLibraryHeaderBytes + e * kUserLibraryEntryBytes];
    write_le32(p, static_cast<uint32_t>(library.items[e].offset));
    write_le32(p + 4, static_cast<uint32_t>(library.items[e].length));
  }
  // The && skips the companion when the .PAT file fails, so the old pair then stays together.
  if (write_file_safely(path, pat) &&
      write_file_safely(replace_extension(path, "dat"), library.cellData.data(), library.cellData.size()))
    return true;
  editor_message("Die Bibliothek " + path + " konnte nicht gespeichert werden.", plat::MB_OK | plat::MB_ICONERROR);
  return false;
}
