// The art archives of the editor data set: "art_grf" (colour banks, tile, object and effect
// sprites), "patch" (one 788-byte entry per tile) and "obj" (one 448-byte entry per object), the
// last two keyed by library number.
#include <algorithm>
#include <cstring>

#include "testdata/dataset_painter.h"
#include "testdata/editor_dataset_parts.h"
#include "testdata/editor_formats.h"
#include "testdata/sprite_encoder.h"

namespace testdata::dataset {

// The colour block takes entry 0, so the first sprite added gets graphic number 1.
GraphicsArchive::GraphicsArchive(int archive) { entries_.push_back({"PALETTE  ", colour_block(archive)}); }

// The returned number is the entry's index. Entries are only ever appended, so numbers already
// stored in tile and object records stay valid as more sprites are added.
int GraphicsArchive::add(std::vector<uint8_t> sprite) {
  entries_.push_back({"GRAPHIC  ", std::move(sprite)});
  return static_cast<int>(entries_.size()) - 1;
}

void GraphicsArchive::write_into(DatasetFiles& files, const std::string& dataPath, const std::string& keyPath) const {
  ArchiveImage image = build_archive(entries_, true);
  files[keyPath] = key_bytes(image.keys);
  files[dataPath] = std::move(image.data);
}

// Fills both blocks in one pass, the 5-5-5 copy of each colour exactly kColourBlockBytes behind
// its 5-6-5 form. Since bank_colour555 keeps only seven bits of the index, a bank's colours repeat
// every 128 entries.
std::vector<uint8_t> colour_block(int archive) {
  std::vector<uint8_t> out(2 * fmt::kColourBlockBytes);
  for (int bank = 0; bank < fmt::kColourBanks; ++bank) {
    for (int i = 0; i < 4096; ++i) {
      const uint16_t c555 = bank_colour555(archive, bank, i);
      // Red and green move up one bit, blue stays, and the new lowest green bit is 0. Archive 0,
      // bank 1, index 5 gives 0x0085 in 5-5-5 and 0x0105 here.
      const uint16_t c565 = static_cast<uint16_t>((c555 & 0x7c00) << 1 | (c555 & 0x03e0) << 1 | (c555 & 0x1f));
      // Two bytes per colour: bank 1, index 5 lies at 8192 + 10 = 8202 in its block.
      const size_t at = static_cast<size_t>(bank) * fmt::kColourBankBytes + 2 * static_cast<size_t>(i);
      write_le16(&out[at], c565);
      write_le16(&out[fmt::kColourBlockBytes + at], c555);
    }
  }
  return out;
}

namespace {

constexpr int kTileWidth = 42;
constexpr int kTileHeight = 46;
// A tile's hot spot lies 42 rows below its top-left corner, where the editor anchors a cell's ground:
// the minimap samples a tile drawn at (0, 42), and a transition's top-left corner lies 42 rows
// above the ground anchor.
constexpr int kTileHotY = 42;

// Indexed by terrain type. The umlauts are single Latin-1 bytes in octal, because an octal escape
// ends after three digits while a hex escape would swallow a following letter such as the "e" or
// "c" here.
const char* const kTerrainTileNames[ids::kTerrainTypes] = {
    "Gras",    "Wiese",  "Wasser", "Sand",    "Erde",         "Steppe",          "Wald",
    "Sumpf",   "Schnee", "Eis",    "Fels",    "Weg",          "Stra\337e",       "Br\374cke",
    "Acker",   "Heide",  "Lava",   "Asche",   "Felswand",     "Hohlweg Eingang", "Mauer",
    "Hohlweg", "Kies",   "Moor",   "Gebirge", "Tiefes Wasser"};

std::string numbered(const std::string& name, int n) { return name + " " + std::to_string(n); }

}  // namespace

namespace {

TileDef tile(int lib, std::string name, int terrain = 0, int height = 0, int flammability = 0) {
  TileDef t;
  t.lib = lib;
  t.name = std::move(name);
  t.terrain = terrain;
  t.height = height;
  t.flammability = flammability;
  return t;
}

TileDef in_set(TileDef t, int set, int slot) {
  t.set = set;
  t.slot = slot;
  return t;
}

TileDef with_pieces(TileDef t, std::vector<std::pair<int, int>> pieces) {
  t.pieces = std::move(pieces);
  return t;
}

}  // namespace

// Library numbers must be unique, since write_keyed lets a later entry replace an earlier one with
// the same number.
std::vector<TileDef> tile_catalogue() {
  std::vector<TileDef> t;
  t.push_back(tile(ids::kBaseTile, "Grundkachel"));
  t.push_back(tile(ids::kAreaTile, "Gebietsmarke"));
  for (int k = 0; k < ids::kTerrainTypes; ++k) {
    // Height cycles through 0..3 and flammability through 0..7, so terrain 13 gets height 1 and
    // flammability 5.
    t.push_back(tile(ids::kFirstTerrainTile + k, kTerrainTileNames[k], k, k % 4, k % 8));
  }
  t.push_back(with_pieces(tile(ids::kThreePieceTile, "Dreiteiler", 11), {{kTileWidth, 0}, {2 * kTileWidth, 0}}));
  TileDef animated = tile(ids::kAnimatedTile, "Wasser bewegt", 2);
  animated.frames = 3;
  t.push_back(animated);
  // Set 1 has its base at 100 and transitions at 101..124, set 2 at 200 and 201..224. Only the
  // base tile carries randomSet; the transitions keep 0.
  for (int s = 1; s <= ids::kTileSets; ++s) {
    const std::string setName = s == 1 ? "Wiese" : "Sand";
    TileDef base = in_set(tile(100 * s, setName, s == 1 ? 1 : 3, 0, 2), s, 0);
    base.randomSet = s;
    t.push_back(base);
    for (int slot = 1; slot <= 24; ++slot) {
      t.push_back(in_set(tile(100 * s + slot, numbered(setName + " \334bergang", slot), base.terrain, 0, 2), s, slot));
    }
  }
  t.push_back(tile(ids::kPreviewTileA, "Vorschau hell"));
  t.push_back(tile(ids::kPreviewCentreTile, "Vorschau Mitte", 3));
  t.push_back(tile(ids::kPreviewTileB, "Vorschau dunkel", 4));
  for (int code = 0; code < 3; ++code) {
    for (int p = 0; p < ids::kFourTileCount[code]; ++p) {
      // Two pieces side by side and two more 34 rows lower, shifted left by half a tile: the
      // offsets are (0, 0), (42, 0), (-21, 34) and (21, 34).
      t.push_back(with_pieces(tile(ids::kFourTileFirst[code] + p, numbered("Vierer " + std::to_string(code), p), 11),
                              {{kTileWidth, 0}, {-kTileWidth / 2, 34}, {kTileWidth / 2, 34}}));
    }
  }
  for (int p = 1; p <= ids::kBorderPieces; ++p) {
    t.push_back(tile(ids::kFirstBorderPiece + p - 1, numbered("Rand", p), 10));
  }
  // write_keyed takes the size of its key table from the last tile, so the highest number (7031,
  // the last border piece) must come last. The order also decides which graphic numbers the tiles
  // get.
  std::sort(t.begin(), t.end(), [](const TileDef& a, const TileDef& b) { return a.lib < b.lib; });
  return t;
}

// Listed by hand in rising library number and not sorted afterwards, so a new object has to go in
// at its place; write_keyed relies on the last one being the highest. The columns are number,
// name, class, frames, width and height.
std::vector<ObjectDef> object_catalogue() {
  return {
      {ids::kPlainObjects[0], "Stein", 0, 1, 24, 18},
      {ids::kPlainObjects[1], "Busch", 1, 1, 30, 36},
      {ids::kPlainObjects[2], "Haus", 2, 1, 60, 64},
      {ids::kAnimatedObject, "Fahne", 1, 4, 16, 40},
      {ids::kPartedObject, "Turm", 2, 1, 40, 80},
      {ids::kPartedObject + 1, "Turm Anbau", 2, 1, 40, 50},
      {ids::kPartedObject + 2, "Turm Mauer", 0, 1, 40, 30},
      {ids::kPartedObject + 3, "Turmruine", 2, 1, 40, 40},
      {ids::kPartedObject + 4, "Turmruine Anbau", 0, 1, 40, 24},
      {ids::kGateObject, "Tor", 2, 1, 42, 60},
      {ids::kGateObject + 1, "Tor offen", 2, 1, 42, 60},
      {ids::kFootprintObject, "Mauerst\374ck", 0, 1, 84, 50},
      {ids::kCellBoundObject, "Brunnen", 2, 1, 32, 32},
  };
}

namespace {

// A painter's tile function replaces the pattern completely, hot spot included. Otherwise the
// pieces of one frame share bank and pattern seed and differ only in their hot spot.
std::vector<uint8_t> tile_sprite(const Build& b, const TileDef& t, int frame, const std::pair<int, int>& at) {
  if (b.options.painter != nullptr && b.options.painter->tile) return b.options.painter->tile(t, frame, at);
  SpriteShape shape;
  shape.width = kTileWidth;
  shape.height = kTileHeight;
  // Subtracting the piece's offset lets all pieces be drawn at one anchor and still land side by
  // side: the piece at (-21, 34) gets the hot spot (21, 8).
  shape.hotX = -at.first;
  shape.hotY = kTileHotY - at.second;
  shape.bank = (t.lib + frame) % fmt::kColourBanks;
  shape.hexagon = true;
  if (t.slot != 0 || t.lib >= ids::kFirstBorderPiece) shape.selector = 7;  // transitions blend over the ground
  // Sixteen seed steps per tile keep the frames of neighbouring tiles apart, as a tile has at most
  // 15 frames: tile 41, frame 2 adds 658.
  return patterned_sprite(shape, b.options.seed * 7919u + static_cast<uint32_t>(t.lib * 16 + frame));
}

// `graphics` holds one number per frame, at most the 15 the record has room for; a chain of pieces
// counts as one. The record starts zeroed, so unused frames and reserved bytes stay 0.
std::vector<uint8_t> patch_entry(const TileDef& t, const std::vector<int>& graphics) {
  fmt::PatchEntry e{};
  e.libNumber = t.lib;
  e.frameCount = t.frames;
  for (size_t i = 0; i < graphics.size(); ++i) e.frames[i] = graphics[i];
  // Slot 5 of set 2 becomes 0x00050002.
  e.setWord = static_cast<uint32_t>(t.slot) << 16 | static_cast<uint32_t>(t.set);
  e.extra = t.lib * 3;
  // Copying at most 31 characters into the zeroed field keeps the final byte 0, so a longer name
  // is cut but still terminated.
  std::strncpy(e.name, t.name.c_str(), sizeof e.name - 1);
  std::vector<uint8_t> out;
  put_record(out, e);
  return out;
}

std::vector<uint8_t> object_entry(const ObjectDef& o, const std::vector<int>& graphics) {
  fmt::ObjectEntry e{};
  e.libNumber = o.lib;
  e.frameCount = o.frames;
  for (size_t i = 0; i < graphics.size(); ++i) e.frames[i] = graphics[i];
  e.kind = o.objectClass == 2 ? 25 : 3;
  std::strncpy(e.name, o.name.c_str(), sizeof e.name - 1);
  std::vector<uint8_t> out;
  put_record(out, e);
  return out;
}

// Entries keyed by library number: absent numbers get offset -1.
void write_keyed(DatasetFiles& files, const std::string& base, std::vector<std::pair<int, std::vector<uint8_t>>> byLib,
                 int shortLib) {
  // Needs a non-empty list whose last element has the highest number: objects ending at 540 give
  // 541 entries, all marked absent until filled below.
  std::vector<ArchiveEntry> entries(static_cast<size_t>(byLib.back().first + 1), ArchiveEntry{"", {}, false});
  for (auto& [lib, bytes] : byLib) entries[static_cast<size_t>(lib)] = {"", std::move(bytes), true};
  ArchiveImage image = build_archive(entries, false);
  // Shortened only after the archive is built, so the data and the other entries' offsets stay as
  // they were. A negative shortLib leaves every length alone.
  if (shortLib >= 0) image.keys[static_cast<size_t>(shortLib)].length -= 1;
  files[base + ".key"] = key_bytes(image.keys);
  files[base + ".dat"] = std::move(image.data);
}

std::vector<uint8_t> object_sprite(const Build& b, const ObjectDef& o, int frame) {
  if (b.options.painter != nullptr && b.options.painter->object) return b.options.painter->object(o, frame);
  // The hot spot is centred six rows above the lower edge: the 24 by 18 stone gets (12, 12).
  SpriteShape shape{o.width, o.height, o.width / 2, o.height - 6, (o.lib + frame) % fmt::kColourBanks};
  return patterned_sprite(shape, b.options.seed * 104729u + static_cast<uint32_t>(o.lib * 16 + frame));
}

}  // namespace

// Sprites are added before the record that names them, because add() hands out the numbers. Tiles
// come first, then objects, then effects, so one more tile frame shifts every number after it.
void add_art_archives(Build& b) {
  GraphicsArchive art(0);
  using Bad = EditorDatasetOptions::BadEntry;

  std::vector<std::pair<int, std::vector<uint8_t>>> patches;
  for (const TileDef& t : tile_catalogue()) {
    std::vector<int> graphics;
    for (int f = 0; f < t.frames; ++f) {
      // The unshifted first piece heads the chain and the further pieces follow in catalogue
      // order. The whole chain is added as a single graphic.
      std::vector<std::vector<uint8_t>> chain{tile_sprite(b, t, f, {0, 0})};
      for (const auto& at : t.pieces) chain.push_back(tile_sprite(b, t, f, at));
      graphics.push_back(art.add(chain_sprites(chain)));
    }
    patches.emplace_back(t.lib, patch_entry(t, graphics));
  }
  write_keyed(b.files, "art/patch", std::move(patches),
              b.options.badEntry == Bad::patch ? ids::kFirstTerrainTile + 1 : -1);

  std::vector<std::pair<int, std::vector<uint8_t>>> objects;
  for (const ObjectDef& o : object_catalogue()) {
    std::vector<int> graphics;
    for (int f = 0; f < o.frames; ++f) graphics.push_back(art.add(object_sprite(b, o, f)));
    objects.emplace_back(o.lib, object_entry(o, graphics));
  }
  write_keyed(b.files, "art/obj", std::move(objects), b.options.badEntry == Bad::object ? ids::kPlainObjects[2] : -1);

  // Each effect gets its own bank and fill value, from 60 and 2 for the first to 65 and 12 for the
  // last. The numbers are kept in the Build for the other builders.
  for (int e = 0; e < ids::kSfxEntries; ++e) {
    SpriteShape shape{20, 20, 10, 14, 60 + e};
    b.effectGraphics.push_back(art.add(solid_sprite(shape, static_cast<uint8_t>(2 * e + 2))));
  }
  // Comes last, since the archive must hold the sprites of all three groups.
  art.write_into(b.files, "art/art_grf.dat", "art/art_grf.key");
}

}  // namespace testdata::dataset
