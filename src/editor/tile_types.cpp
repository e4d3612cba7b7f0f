/*
 * Loads, keeps and writes back the terrain types and the tile records. build_tile_info reads the
 * terrain list first, then the records, whose library numbers it resolves through tileByLibNumber;
 * the patch library must therefore be mapped before it, or there are no elements to fill. In
 * memory each further piece has its own TileType directly behind the first piece's, and
 * write_tile_info walks that same layout to produce the records that read_tile_records takes in.
 */
#include "editor/tile_types.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "editor/editor_paths.h"
#include "editor/missing_data.h"
#include "editor/text_table.h"
#include "editor/tile_elements.h"
#include "platform/sys/byte_order.h"
#include "platform/sys/dialog.h"
#include "platform/sys/paths.h"

int32_t terrainTypeCount = 0;
char terrainTypeNames[kTerrainTypeSlots][50];
char terrainShortNames[kTerrainTypeSlots][20];
int32_t terrainColours[kTerrainTypeSlots];
int32_t terrainWalkable[kTerrainTypeSlots];
std::vector<TileType> tileTypes;

namespace {

constexpr const char* kTileInfoName = "kchinfo.dat";
// Stands where a further piece would begin with its terrain type, so a piece's terrain type must
// stay below 0xFF.
constexpr uint8_t kRecordEnd = 0xFF;
constexpr size_t kRecordHeadBytes = 12;

void clear_terrain_types() {
  terrainTypeCount = 0;
  std::memset(terrainTypeNames, 0, sizeof terrainTypeNames);
  std::memset(terrainShortNames, 0, sizeof terrainShortNames);
  std::memset(terrainColours, 0, sizeof terrainColours);
  std::memset(terrainWalkable, 0, sizeof terrainWalkable);
}

bool read_terrain_types() {
  clear_terrain_types();
  std::vector<std::string> lines;
  if (!read_table_lines("kchtypes.txt", lines)) return false;
  int dropped = 0;
  for (const std::string& line : lines) {
    char name[256] = {}, shortName[256] = {};
    int r = 0, g = 0, b = 0, walkable = 0;
    // Fields that a short line lacks keep the zeros set above, and the line still takes up a
    // terrain number. %i also accepts hexadecimal and octal, so 010 reads as 8.
    std::sscanf(line.c_str(), "%255[^;];%255[^;];%i;%i;%i;%i", name, shortName, &r, &g, &b, &walkable);
    if (terrainTypeCount == kTerrainTypeSlots) {
      ++dropped;
      continue;
    }
    const int t = terrainTypeCount++;
    // Names are cut to 49 characters and short names to 19, which leaves room for the terminating
    // zero.
    copy_field(terrainTypeNames[t], name);
    copy_field(terrainShortNames[t], shortName);
    // Each channel is cut to 8 bits: 255;128;0 gives 0xFF8000.
    terrainColours[t] = (r & 0xff) << 16 | (g & 0xff) << 8 | (b & 0xff);
    terrainWalkable[t] = walkable;
  }
  if (dropped > 0) plat::OutputDebugString("kchtypes.txt: " + std::to_string(dropped) + " terrain types dropped\n");
  return true;
}

// The element of a loaded library number, or -1.
int32_t element_of(int32_t lib) { return lib >= 0 && lib < kTileLibNumbers ? tileByLibNumber[lib] : -1; }

// The number of further pieces that follow element e in the table.
int further_pieces(int32_t e) {
  int n = 0;
  while (e + 1 + n < tileElementCount && (tileElements[static_cast<size_t>(e + 1 + n)].pieceFlags & kFurtherPiece)) ++n;
  return n;
}

void read_tile_records(const std::vector<uint8_t>& bytes) {
  size_t at = 0;
  int droppedPieces = 0;
  while (at + kRecordHeadBytes <= bytes.size()) {
    const uint8_t* r = &bytes[at];
    const int32_t e = element_of(static_cast<int32_t>(read_le32(r)));
    // A record's length shows only in its end byte, so one without an element is still walked
    // through below to find the next record.
    if (e >= 0) {
      TileType& t = tileTypes[static_cast<size_t>(e)];
      t.terrainType = r[4];
      t.height = static_cast<int8_t>(r[5]);
      t.flammability = r[6];
      t.setNumber = static_cast<int16_t>(read_le16(r + 8));
      t.setWeight = read_le16(r + 10);
    }
    at += kRecordHeadBytes;
    const int pieces = e >= 0 ? further_pieces(e) : 0;
    // Pieces until 0xFF or the end of the file; those beyond the tile's own are dropped.
    for (int k = 1; at < bytes.size() && bytes[at] != kRecordEnd; ++k) {
      // A piece cut off by the end of the file is not used; moving to the end stops the outer loop
      // as well.
      if (at + 4 > bytes.size()) {
        at = bytes.size();
        break;
      }
      if (k <= pieces) {
        TileType& p = tileTypes[static_cast<size_t>(e + k)];
        p.terrainType = bytes[at];
        p.height = static_cast<int8_t>(bytes[at + 1]);
        p.flammability = bytes[at + 2];
      } else if (e >= 0) {
        ++droppedPieces;
      }
      at += 4;
    }
    ++at;  // the end byte
  }
  if (droppedPieces > 0)
    plat::OutputDebugString("kchinfo.dat: " + std::to_string(droppedPieces) + " extra pieces dropped\n");
}

}  // namespace

void free_tile_types() {
  tileTypes.clear();
  tileTypes.shrink_to_fit();
  clear_terrain_types();
}

int build_tile_info() {
  if (!read_terrain_types()) return 0;
  // Elements that the file does not mention keep these zeros, as do all of them when the file is
  // missing.
  tileTypes.assign(kTileElementSlots, TileType{});
  enter_data_folder("");
  std::vector<uint8_t> bytes;
  if (!plat::read_file(kTileInfoName, bytes)) {
    note_missing_data(kTileInfoName);
    return 0;
  }
  // Before the element tables are first set up, the lookup still holds its initial zeros and would
  // send each library number to element 0.
  if (!tileElements.empty()) read_tile_records(bytes);
  return 1;
}

int write_tile_info() {
  std::vector<uint8_t> out;
  // Appends the low n bytes of v, lowest first: put(0x0102, 2) adds 02, then 01.
  auto put = [&out](uint32_t v, int n) {
    for (int i = 0; i < n; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  // Going by library number instead of by element gives the ascending order and passes over
  // further pieces, which have no lookup entry of their own.
  for (int32_t lib = 0; lib < kTileLibNumbers && !tileTypes.empty(); ++lib) {
    const int32_t e = tileByLibNumber[lib];
    if (e < 0) continue;
    const TileType& t = tileTypes[static_cast<size_t>(e)];
    put(static_cast<uint32_t>(lib), 4);
    out.insert(out.end(), {t.terrainType, static_cast<uint8_t>(t.height), t.flammability, 0});
    put(static_cast<uint16_t>(t.setNumber), 2);
    put(t.setWeight, 2);
    const int pieces = further_pieces(e);
    for (int k = 1; k <= pieces; ++k) {
      const TileType& p = tileTypes[static_cast<size_t>(e + k)];
      out.insert(out.end(), {p.terrainType, static_cast<uint8_t>(p.height), p.flammability, 0});
    }
    out.push_back(kRecordEnd);
  }
  enter_data_folder("");
  return plat::write_file(kTileInfoName, out.data(), out.size()) ? 1 : 0;
}
