/*
 * Loads the object archive into one fixed table and answers index-based sprite requests from it.
 * map_object_library empties the tables, then walks the key file, copies each acceptable entry
 * into the next free slot and records that slot in the palette view and in the library-number
 * lookup. Each entry's first frame is looked up in artArchive, so that archive has to be loaded
 * beforehand. objectGraphicCount, not the vector's size, tells how many slots are valid.
 */
#include "editor/object_graphics.h"

#include <algorithm>
#include <string>

#include "editor/editor_paths.h"
#include "editor/game_archives.h"
#include "platform/sys/byte_order.h"
#include "platform/sys/dialog.h"
#include "platform/sys/paths.h"

std::vector<ObjectGraphic> objectGraphics;
int32_t objectGraphicCount = 0;
// Static storage starts as zeros, and 0 is a valid graphic index; the entries mean "not loaded"
// only once free_object_graphics has set them to -1.
int32_t objectByLibNumber[kObjectLibNumbers];
std::vector<int32_t> objectViewAll;

namespace {
constexpr int kMaxObjectFrames = 15;
constexpr int kMaxSpriteSide = 2000;
constexpr size_t kNameAt = 416;
}  // namespace

int32_t ObjectGraphic::lib_number() const { return static_cast<int32_t>(read_le32(bytes + 4)); }
int32_t ObjectGraphic::frame_count() const { return static_cast<int32_t>(read_le32(bytes + 8)); }
int32_t ObjectGraphic::graphic(int frame) const { return static_cast<int32_t>(read_le32(bytes + 12 + 4 * frame)); }
const char* ObjectGraphic::name() const { return reinterpret_cast<const char*>(bytes + kNameAt); }

const RleSprite* object_sprite(int32_t index, int frame) {
  if (index < 0 || index >= objectGraphicCount || frame < 0 || frame >= kMaxObjectFrames) return nullptr;
  return archive_sprite(artArchive, objectGraphics[static_cast<size_t>(index)].graphic(frame));
}

void free_object_graphics() {
  objectGraphics.clear();
  objectGraphics.shrink_to_fit();
  objectGraphicCount = 0;
  for (int32_t& v : objectByLibNumber) v = -1;
  objectViewAll.clear();
}

int map_object_library() {
  free_object_graphics();
  objectGraphics.assign(kObjectGraphicSlots, ObjectGraphic{});
  std::vector<uint8_t> key, data;
  if (!plat::read_file(artFolder + "obj.dat", data) || !plat::read_file(artFolder + "obj.key", key)) return 1;
  int dropped = 0;
  for (size_t k = 0; k + 8 <= key.size(); k += 8) {
    // Reading both values as signed and widening them lets negative ones be rejected and keeps the
    // end computation from overflowing. An entry at offset 896 needs at least 896 + 448 = 1344
    // bytes of data.
    const int64_t offset = static_cast<int32_t>(read_le32(&key[k]));
    const int64_t length = static_cast<int32_t>(read_le32(&key[k + 4]));
    if (offset < 0 || length != static_cast<int64_t>(kObjectEntryBytes) ||
        static_cast<uint64_t>(offset) + kObjectEntryBytes > data.size())
      continue;
    if (objectGraphicCount == kObjectGraphicSlots) {
      ++dropped;
      continue;
    }
    ObjectGraphic& g = objectGraphics[static_cast<size_t>(objectGraphicCount)];
    std::copy_n(&data[static_cast<size_t>(offset)], kObjectEntryBytes, g.bytes);
    // Byte 416 + 31 = 447 is the entry's last, so name() ends inside the record even when the
    // stored text fills its field.
    g.bytes[kNameAt + 31] = 0;
    const RleSprite* s = archive_sprite(artArchive, g.graphic(0));
    const int32_t lib = g.lib_number();
    // A rejected entry has already been copied, but the count has not moved, so the next entry
    // overwrites its slot.
    if (!s || sprite_width(*s) == 0 || sprite_height(*s) == 0 || sprite_width(*s) >= kMaxSpriteSide ||
        sprite_height(*s) >= kMaxSpriteSide || lib < 0 || lib >= kObjectLibNumbers)
      continue;
    objectViewAll.push_back(objectGraphicCount);
    // When two entries share a library number, the later one wins the lookup, while both stay in
    // the palette view.
    objectByLibNumber[lib] = objectGraphicCount++;
  }
  if (dropped > 0)
    plat::OutputDebugString("obj: " + std::to_string(dropped) + " objects beyond the object table dropped\n");
  return 1;
}
