/*
 * Maps the sprite archives into memory and finds single sprites in them. An archive is a pair of
 * files: a key of 8-byte entries, each an offset and a length, and the data they point into. The
 * returned sprites point straight into the mapped data or the caller's block, so they must not be
 * used after unmapping or after the block is released. Offsets and lengths are checked against the
 * data's size before a sprite is handed out.
 */
#include "editor/game_archives.h"

#include <string>

#include "editor/editor_message.h"
#include "editor/editor_options.h"
#include "editor/editor_paths.h"
#include "editor/missing_data.h"
#include "platform/sys/byte_order.h"
#include "platform/sys/dialog.h"
#include "platform/sys/mapping.h"
#include "render/blit/sprite_bounds.h"

GameArchive artArchive;
GameArchive grfArchive;

namespace {

enum class MapResult { ok, missing, noMemory };

// Maps one file whole. A file that exists but whose view fails counts as lack of memory.
MapResult map_file(const std::string& path, plat::MappedFile*& file, const uint8_t*& view, uint64_t& size) {
  plat::MapStatus status = plat::MapStatus::Ok;
  file = plat::mapping_open(path, &status);
  if (!file) return MapResult::missing;
  size = plat::mapping_size(file);
  // An empty file has nothing to view, so it ends as noMemory, not as missing. The opened file
  // stays in `file` for the caller to close.
  view = size == 0 ? nullptr : static_cast<const uint8_t*>(plat::mapping_view(file, 0, 0));
  if (!view) return MapResult::noMemory;
  return MapResult::ok;
}

// Copes with a half-mapped archive: a file may be open without a view. The views go before their
// files, and the reset makes a second call harmless.
void close_archive(GameArchive& a) {
  if (a.keyFile) {
    if (a.key) plat::mapping_unview(a.keyFile, a.key);
    plat::mapping_close(a.keyFile);
  }
  if (a.dataFile) {
    if (a.data) plat::mapping_unview(a.dataFile, a.data);
    plat::mapping_close(a.dataFile);
  }
  a = GameArchive{};
}

void show_no_memory(const char* name) {
  editor_message(std::string("Nicht genug Auslagerungsplatz f\374r ") + name, plat::MB_OK);
}

// Maps "<folder><base>.key" and ".dat"; the result of the first file that fails.
MapResult map_archive(GameArchive& a, const std::string& folder, const std::string& base) {
  for (const bool isKey : {true, false}) {
    const std::string name = base + (isKey ? ".key" : ".dat");
    const MapResult r = isKey ? map_file(folder + name, a.keyFile, a.key, a.keySize)
                              : map_file(folder + name, a.dataFile, a.data, a.dataSize);
    if (r == MapResult::noMemory) show_no_memory(name.c_str());
    if (r == MapResult::missing) note_missing_data(folder + name);
    if (r != MapResult::ok) {
      // When the data file fails the key is already mapped, so the whole pair is released here and
      // no archive stays half open.
      close_archive(a);
      return r;
    }
  }
  return MapResult::ok;
}

// The sprite of the entry at `offset` of `data`: its head, then `length` bytes of sprite; or null.
const RleSprite* entry_sprite(const uint8_t* data, uint64_t size, int64_t offset, int64_t length) {
  if (offset < 0 || length < kRleSpriteHeaderBytes) return nullptr;
  // Both values come from signed 32-bit fields and have passed the test for negatives, so this
  // 64-bit sum cannot wrap.
  const uint64_t end = static_cast<uint64_t>(offset) + kArchiveEntryHeadBytes + static_cast<uint64_t>(length);
  if (end > size) return nullptr;
  const uint8_t* head = data + offset;
  if (head[0] != 'G') return nullptr;
  const RleSprite* sprite = as_sprite(head + kArchiveEntryHeadBytes);
  return sprite_within(sprite, static_cast<size_t>(length)) ? sprite : nullptr;
}

}  // namespace

int map_game_archives() {
  // Releases earlier mappings first, so a repeated call does not lose their handles.
  unmap_game_archives();
  if (map_archive(artArchive, artFolder, "art_grf") != MapResult::ok) return 0;
  if (noGraphicsArchive == 1) return 1;
  switch (map_archive(grfArchive, graphicsFolder, "grf")) {
    case MapResult::ok: return 1;
    // Lack of memory for this archive is not fatal: the flag makes the editor go on with the art
    // archive alone, and later calls return before trying it again. A missing file, in contrast,
    // releases the art archive too and fails.
    case MapResult::noMemory: noGraphicsArchive = 1; return 1;
    case MapResult::missing: break;
  }
  unmap_game_archives();
  return 0;
}

void unmap_game_archives() {
  close_archive(artArchive);
  close_archive(grfArchive);
}

const RleSprite* archive_sprite(const GameArchive& archive, int64_t number) {
  if (!archive.mapped() || !archive.key || number < 0) return nullptr;
  // An incomplete entry at the end does not count: a key of 20 bytes has entries 0 and 1.
  if (static_cast<uint64_t>(number) >= archive.keySize / 8) return nullptr;
  const uint8_t* entry = archive.key + 8 * number;
  return entry_sprite(archive.data, archive.dataSize, static_cast<int32_t>(read_le32(entry)),
                      static_cast<int32_t>(read_le32(entry + 4)));
}

const RleSprite* block_sprite(const uint8_t* block, uint64_t size, int64_t blockPosition, int64_t number) {
  if (!block || number < 0 || static_cast<uint64_t>(number) >= size / 8) return nullptr;
  const uint8_t* entry = block + 8 * number;
  // The entry's offset counts from the same origin as blockPosition, so with the block at 1000 an
  // offset of 1040 means byte 40 of the block. An offset before the block turns negative and is
  // refused by entry_sprite.
  const int64_t offset = static_cast<int64_t>(static_cast<int32_t>(read_le32(entry))) - blockPosition;
  return entry_sprite(block, size, offset, static_cast<int32_t>(read_le32(entry + 4)));
}
