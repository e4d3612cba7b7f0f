// The editor's generated data set: everything the editor loads at start-up, written into one folder
//
//   <folder>/            the text tables, "kchinfo.dat", "objinfo.dat", "startup.bmp" (start folder)
//   <folder>/art/        "art_grf", "obj", "patch" and "new_unit" archives   (registry "GH2_ART")
//   <folder>/grf/        "grf" archive, the unit graphics                    (registry "GH2_GRF")
//   <folder>/save/       the extra unit file "unit501.dat"                   (registry "GH2_SAVE")
//
// and the three registry values in the settings store of the current GH2_HOME. The "patch" and
// "obj" keys are indexed by library number (absent numbers have offset -1), as the game reads them.
// Both graphics archives start with an entry of colour banks: the 5-6-5 block at byte 10 and the
// 5-5-5 block at 0x10000A, each colour telling its archive, bank and index (bank_colour555).
// The same options give the same bytes; the seed changes only the sprites' patterns.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace testdata {

// Library numbers and indices of the data set that tests refer to.
namespace ids {
// Tiles ("patch" library numbers).
constexpr int kBaseTile = 1;           // element 0: 42 pixels wide, the column pitch of the map
constexpr int kAreaTile = 2;           // element 1: the area marks
constexpr int kFirstTerrainTile = 10;  // one plain tile of terrain type t at kFirstTerrainTile + t
constexpr int kTerrainTypes = 26;      // terrain types 0..25 ("kchtypes.txt")
constexpr int kThreePieceTile = 40;    // first sprite chains two more: pieces one and two cells right
constexpr int kAnimatedTile = 41;      // three frames
constexpr int kTileSets = 2;           // set s (1, 2): base tile 100 * s, transition slots 1..24 at 100 * s + slot
constexpr int kPreviewTileA = 750;     // the object type preview's ground
constexpr int kPreviewTileB = 2350;
constexpr int kPreviewCentreTile = 935;
constexpr int kFirstBorderPiece = 7008;  // border pieces 1..24: 7007 + piece
constexpr int kBorderPieces = 24;
// "4erInfo.txt": one set per size code 0, 1, 2 (12, 16, 32 four-piece tiles from its first number).
constexpr int kFourTileFirst[3] = {3000, 3100, 3200};
constexpr int kFourTileCount[3] = {12, 16, 32};

// Objects ("obj" library numbers; classes are lines of "objheights.txt").
constexpr int kPlainObjects[3] = {500, 501, 502};  // classes 0, 1, 2, placed freely
constexpr int kAnimatedObject = 503;               // four frames
constexpr int kPartedObject = 510;                 // parts 511, 512; destroyed phase 1: 513, 514
constexpr int kGateObject = 520;                   // a gate; open phase: 521
constexpr int kFootprintObject = 530;              // terrain footprint (type 20 around it)
constexpr int kCellBoundObject = 540;              // cell-bound, two magnet points

// Unit types: indices in load order. 0..15 are levelled types, 27..29 hero types.
constexpr int kArchiveUnitTypes = 30;
constexpr int kEightDirectionUnit = 16;             // its animation has 8 directions of 3 frames
constexpr int kTwoSlotUnit = 17;                    // figures with animation slots 0 and 1 in use
constexpr int kSharedAnimationUnits[2] = {18, 19};  // the same positive animation id
constexpr int kUnitWithBlankFigure = 20;            // its second figure is marked 255 and has no animation
constexpr int kTwelveDirectionUnit = 21;            // its animation has 12 directions of one frame
constexpr int kHeroUnit = 27;
constexpr int kExtraUnitId = 501;  // "unit501.dat", loaded after the archive's types

// Effects and items ("SfxInfo.txt", 1-based in cells).
constexpr int kSfxEntries = 6;
constexpr int kDirectedEffect = 4;  // kind 31
}  // namespace ids

struct DatasetPainter;

struct EditorDatasetOptions {
  uint32_t seed = 1;
  bool graphicsArchive = true;  // false: no "grf" pair (the registry value stays)
  std::string missingFile;      // a file left out, by its DatasetFiles path, e.g. "KITypen.txt"
  enum class BadEntry { none, object, patch } badEntry = BadEntry::none;
  // one key entry one byte short: the object kPlainObjects[2] (447 bytes) or the tile
  // kFirstTerrainTile + 1 (787 bytes); the data files stay as they are
  const DatasetPainter* painter = nullptr;  // pictures in place of the patterns (dataset_painter.h)
};

// The data set's files by path relative to its folder ('/' between folder and name).
using DatasetFiles = std::map<std::string, std::vector<uint8_t>>;
DatasetFiles build_editor_dataset(const EditorDatasetOptions& options);

// Writes the files under `folder` (made as needed) and sets "GH2_GRF", "GH2_ART" and "GH2_SAVE" to
// its sub-folders; false when something cannot be written.
bool write_editor_dataset(const std::string& folder, const EditorDatasetOptions& options);

// The data set with the default options and the sample document "map/Beispiel.map" (current form),
// for gh2_mktestdata; false when something cannot be written.
bool write_editor_sample(const std::string& folder);

// The colour of entry `index` (0..4095) of `bank` in a graphics archive's colour block; archive 0 is
// "art_grf", 1 is "grf". The 5-6-5 block holds the same colour with green widened.
constexpr uint16_t bank_colour555(int archive, int bank, int index) {
  return static_cast<uint16_t>((archive & 1) << 14 | (bank & 0x7f) << 7 | (index & 0x7f));
}

}  // namespace testdata
