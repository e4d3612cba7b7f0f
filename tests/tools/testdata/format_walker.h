// A reader of the generated editor data that knows only the file formats (byte offsets written out
// here, nothing taken from the generator): it walks archives, sprites, unit entries and `.MAP`
// documents and reports every entry or byte that does not fit, as texts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace walker {

using Bytes = std::vector<uint8_t>;

struct Key {
  int32_t offset;
  int32_t length;
};
std::vector<Key> read_key(const Bytes& key);

// The number of sprites in a well-formed chain that lies inside [at, at + length) of `data`, 0 when
// any header, row length or run leaves it or a row's runs do not add up to at most its width.
int sprite_chain_length(const Bytes& data, size_t at, size_t length);

// Graphics archive: entry 0 holds the colour block (5-6-5 banks from byte 10, 5-5-5 from 0x10000A),
// every later entry a "G" head and a sprite chain. Problems go to `errors`.
void walk_graphics(const Bytes& dat, const Bytes& key, std::vector<std::string>& errors);

// A graphic number usable from a record: inside the key and naming a sprite with its "G" head.
bool is_graphic(const Bytes& dat, const std::vector<Key>& key, int64_t n);

// "patch" (788-byte) and "obj" (448-byte) entries keyed by library number, each frame a graphic of
// "art_grf". Returns the number of entries present.
int walk_patches(const Bytes& dat, const Bytes& key, const Bytes& artDat, const Bytes& artKey,
                 std::vector<std::string>& errors);
int walk_objects(const Bytes& dat, const Bytes& key, const Bytes& artDat, const Bytes& artKey,
                 std::vector<std::string>& errors);

// Unit types: each the 509-byte troop, an int16 figure count (equal to the troop's), the 68-byte
// figures, an int16, then a 1239-byte animation record per used animation slot of each figure,
// whose graphics must be sprites of "grf". Returns the number of unit types.
int walk_unit_archive(const Bytes& dat, const Bytes& key, const Bytes& grfDat, const Bytes& grfKey,
                      std::vector<std::string>& errors);
// An extra unit file: the unit, the 224 + 16384 byte gap, then its graphics block.
void walk_extra_unit(const Bytes& file, std::vector<std::string>& errors);

// A `.MAP` file split into its parts.
struct MapFile {
  int32_t formWord = 0;  // -2, -1, or the width (oldest form)
  int32_t width = 0, height = 0;
  size_t cellBytes = 0;      // record size without the piece offset
  std::vector<Bytes> cells;  // column by column, each with its 4-byte piece offset
  Bytes tail;                // everything after the cells
};
// False when the file is shorter than its header and cells.
bool split_map(const Bytes& file, MapFile& out);

// The tail of a `.MAP` file for `troops` troops; false when it does not end exactly at the file's end.
struct MapTail {
  std::string general, special, name;
  std::vector<Bytes> events;
  Bytes mission;
  std::vector<uint8_t> realms, items, campaignFlags, levels;
  std::vector<std::string> troopNames;
  std::vector<int32_t> aiModes;
  std::vector<std::string> victoryTexts;
  bool hasMicrocode = false;
  std::string microcode;
};
bool read_map_tail(const Bytes& tail, int troops, MapTail& out);

int16_t s16(const Bytes& b, size_t at);
int32_t s32(const Bytes& b, size_t at);

}  // namespace walker
