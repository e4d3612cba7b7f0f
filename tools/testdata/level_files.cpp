/*
 * Builds the bytes of a level file in memory from a LevelRecipe. level_bytes passes one Out
 * through the section writers in file order, so each appends where the last one stopped, and the
 * same Out notes the part offsets when a layout is wanted. The troop and event counts a recipe may
 * override change only the number written, not the records that follow, so a count and its data
 * can be made to disagree. cut_level works on finished bytes and relies on the trailer having a
 * fixed size.
 */
#include "testdata/level_files.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "platform/sys/byte_order.h"
#include "testdata/testdata.h"

namespace testdata {

namespace {

constexpr int kPreviewPixels = 310 * 310;
constexpr size_t kInfoBytes = 2100;

// The growing file image. `layout` is borrowed from the caller and may be null, and then part()
// notes nothing.
class Out {
 public:
  // Notes where the next part begins.
  void part(std::string name, bool mayEndHere = false) {
    if (layout) layout->push_back({std::move(name), data.size(), mayEndHere});
  }
  void bytes(const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    data.insert(data.end(), b, b + n);
  }
  void text(const char* s) { bytes(s, std::strlen(s)); }
  void u8(uint8_t v) { data.push_back(v); }
  void u16(uint16_t v) {
    uint8_t b[2];
    write_le16(b, v);
    bytes(b, 2);
  }
  void u32(uint32_t v) {
    uint8_t b[4];
    write_le32(b, v);
    bytes(b, 4);
  }
  std::vector<uint8_t> data;
  LevelLayout* layout = nullptr;
};

void write_header_and_objects(Out& out, const LevelRecipe& r) {
  out.part("size");
  out.u16(r.width);
  out.u16(r.height);
  out.part("cells");
  const size_t cells = static_cast<size_t>(r.width) * r.height;
  for (size_t i = 0; i < cells; ++i) {
    if (i < r.cells.size()) {
      out.bytes(&r.cells[i], sizeof(MapCell));
    } else {
      out.bytes(std::vector<uint8_t>(sizeof(MapCell)).data(), sizeof(MapCell));
    }
  }
  std::vector<LevelObjectRecord> objects = r.objects;
  // Putting the empty record in front moves the recipe's own records up by one: objects[0] becomes
  // record 1, and `next` and firstObject have to count that way.
  if (objects.empty() || objects[0].type != 255) objects.insert(objects.begin(), LevelObjectRecord{});
  uint16_t figureTotal = 0;
  // Sums the recipe's troops whatever troopCount says, and wraps past 65,535.
  for (const LevelTroop& t : r.troops) figureTotal = static_cast<uint16_t>(figureTotal + t.troop.figureCount);
  out.part("object records");
  out.u16(static_cast<uint16_t>(objects.size()));
  out.u16(r.troopCount.value_or(static_cast<uint16_t>(r.troops.size())));
  out.u16(figureTotal);
  for (const LevelObjectRecord& o : objects) {
    out.u8(o.type);
    out.bytes(o.params, 3);
    out.u16(static_cast<uint16_t>(o.graphic));
    out.u16(o.next);
  }
}

void write_lists(Out& out, const LevelRecipe& r) {
  out.part("id lists");
  std::vector<int16_t> tiles = r.tileIds, objects = r.objectIds;
  if (r.listLengths) {
    out.text("OBJKCH_LEN");
    out.u32(static_cast<uint32_t>(tiles.size()));
    out.u32(static_cast<uint32_t>(objects.size()));
  } else {
    // resize also cuts, so ids after the first 2000 are dropped; this form has no length that
    // could announce them.
    tiles.resize(2000, -1);
    objects.resize(2000, -1);
  }
  for (int16_t id : tiles) out.u16(static_cast<uint16_t>(id));
  for (int16_t id : objects) out.u16(static_cast<uint16_t>(id));
}

void write_troops(Out& out, const LevelRecipe& r) {
  for (size_t n = 0; n < r.troops.size(); ++n) {
    const LevelTroop& t = r.troops[n];
    out.part("troop " + std::to_string(n));
    out.bytes(&t.troop, sizeof(Troop));
    out.part("figures " + std::to_string(n));
    for (int i = 0; i < t.troop.figureCount; ++i) {
      // figureCount decides how many records follow: a count of 3 with one stored figure adds two
      // zero records, and stored figures beyond the count are left out.
      Figure f{};
      if (static_cast<size_t>(i) < t.figures.size()) f = t.figures[static_cast<size_t>(i)];
      out.bytes(&f, sizeof(Figure));
    }
    // Code in a troop without the flag is not written, while the flag with empty code still writes
    // a length of 0.
    if (t.troop.hasEventCode) {
      out.part("orders " + std::to_string(n));
      out.u32(static_cast<uint32_t>(t.eventCode.size()));
      out.bytes(t.eventCode.data(), t.eventCode.size());
    }
  }
}

void write_events(Out& out, const LevelRecipe& r) {
  // Without the section not even a zero count is written; whatever comes next follows the troops
  // directly.
  if (!r.eventSection) return;
  out.part("events", true);
  out.u16(r.eventCount.value_or(static_cast<uint16_t>(r.events.size())));
  for (size_t i = 0; i < r.events.size(); ++i) {
    out.u16(static_cast<uint16_t>(i));
    out.u16(r.events[i].id);
    out.u32(static_cast<uint32_t>(r.events[i].code.size()));
    out.bytes(r.events[i].code.data(), r.events[i].code.size());
  }
}

void write_object_section(Out& out, const LevelRecipe& r) {
  if (r.objectSection == ObjectSection::None) return;
  const bool current = r.objectSection == ObjectSection::Current;
  out.part("object section", true);
  out.text(current ? "OBJEKTENEU" : "OBJEKTEDEF");
  const size_t cells = static_cast<size_t>(r.width) * r.height;
  // The default has 0xffff in the structure half, so the cell belongs to no structure, and an area
  // half of 0.
  for (size_t i = 0; i < cells; ++i) out.u32(i < r.cellWords.size() ? r.cellWords[i] : 0xffff0000u);
  out.part("structures");
  out.u32(static_cast<uint32_t>(r.structures.size()));
  for (const LevelStructure& s : r.structures) {
    // Written field by field, since the struct in memory may have padding after `flags`: 1 + 5 * 2
    // gives the 11 bytes of a record.
    out.u8(s.flags);
    out.u16(static_cast<uint16_t>(s.phase));
    out.u16(s.hitPoints);
    out.u16(s.col);
    out.u16(s.row);
    out.u16(s.definition);
  }
  out.part("definitions");
  out.u32(static_cast<uint32_t>(r.definitions.size()));
  // The legacy form keeps the first 162 bytes, which still take in the footprint counts from byte
  // 144 and the six offsets in bytes 150 to 161.
  for (const auto& d : r.definitions) out.bytes(d.data(), current ? 176 : 162);
  out.part("footprints");
  out.u32(static_cast<uint32_t>(r.blob.size()));
  out.bytes(r.blob.data(), r.blob.size());
}

void write_trailer(Out& out, const LevelRecipe& r) {
  out.part("trailer", true);
  // The recipe's preview counts only at exactly 96,100 pixels; at any other size it is ignored and
  // previewPixel fills the picture.
  const bool own = r.preview.size() == static_cast<size_t>(kPreviewPixels);
  for (int i = 0; i < kPreviewPixels; ++i) out.u16(own ? r.preview[static_cast<size_t>(i)] : r.previewPixel);
  std::vector<uint8_t> info(kInfoBytes);
  // The block starts zeroed and at most 49 characters are copied, so byte 49 ends the name. The
  // description likewise reaches byte 1598 at most and leaves 1599 as its end.
  std::memcpy(info.data(), r.name.data(), std::min<size_t>(r.name.size(), 49));
  std::memcpy(info.data() + 50, r.description.data(), std::min<size_t>(r.description.size(), 1549));
  std::memcpy(info.data() + 2000, r.sides, 3);
  info[2003] = r.victory;
  for (int p = 0; p < 3; ++p) write_le32(info.data() + 2004 + 4 * p, static_cast<uint32_t>(r.gold[p]));
  // Five bytes with the terminating zero, filling 2095 to 2099, the very end of the block.
  if (r.info) std::memcpy(info.data() + 2095, "INFO", 5);
  out.bytes(info.data(), info.size());
}

}  // namespace

std::vector<uint8_t> level_bytes(const LevelRecipe& recipe, LevelLayout* layout) {
  Out out;
  // Emptied first, so a layout reused from an earlier call does not keep its old parts.
  if (layout) layout->clear();
  out.layout = layout;
  write_header_and_objects(out, recipe);
  write_lists(out, recipe);
  write_troops(out, recipe);
  write_events(out, recipe);
  write_object_section(out, recipe);
  write_trailer(out, recipe);
  return out.data;
}

bool write_level(const std::string& path, const LevelRecipe& recipe) { return write_bytes(path, level_bytes(recipe)); }

std::vector<uint8_t> cut_level(const std::vector<uint8_t>& file, size_t keep) {
  // 96,100 pixels of two bytes plus 2100 gives 194,300 bytes.
  const size_t trailer = static_cast<size_t>(kPreviewPixels) * 2 + kInfoBytes;
  if (file.size() < trailer) return file;
  // Limiting `keep` to the bytes before the trailer stops part of the trailer from appearing
  // twice; a larger `keep` gives the whole file back.
  std::vector<uint8_t> out(file.begin(), file.begin() + static_cast<long>(std::min(keep, file.size() - trailer)));
  out.insert(out.end(), file.end() - static_cast<long>(trailer), file.end());
  return out;
}

LevelTroop level_troop(int figures, int col, int row, uint8_t side) {
  LevelTroop t;
  std::snprintf(t.troop.name, sizeof t.troop.name, "Truppe");
  t.troop.side = side;
  t.troop.figureCount = static_cast<uint8_t>(figures);
  t.troop.fullStrength = static_cast<uint8_t>(figures);
  t.troop.moveFlags = 1;  // a block: keeps its stored cells
  t.troop.hitPoints = 10;
  t.troop.level = 1;
  t.troop.controller = 1;
  t.troop.deployCol = static_cast<uint16_t>(col);  // the anchor cell the compiler stores
  t.troop.deployRow = static_cast<uint16_t>(row);
  t.figures.resize(static_cast<size_t>(figures));
  for (int i = 0; i < figures; ++i) {
    // The figures fill one row rightwards from the anchor: two figures at (0, 2) stand on (0, 2)
    // and (1, 2). No map width is checked here.
    t.figures[static_cast<size_t>(i)].col = static_cast<int16_t>(col + i);
    t.figures[static_cast<size_t>(i)].row = static_cast<int16_t>(row);
  }
  return t;
}

}  // namespace testdata
