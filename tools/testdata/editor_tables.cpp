// The text tables of the editor data set, one line per entry with CR LF line ends (German texts in
// code page 1252): terrain types, placement kinds, object classes, the three view files, the two
// border tables, the four-tile sets, effects and items, AI types and the fill types.
#include <cstdio>

#include "testdata/editor_dataset_parts.h"

namespace testdata::dataset {

namespace {

// Builds the text tables from constants: the larger ones have a function that returns their lines,
// bytes_of joins the lines, and add_text_tables stores the bytes under the file name. Most numbers
// come from the shared ids, so a changed id reaches the tables by itself. In the terrain array the
// position is the terrain number. The effect table depends on earlier work: the build's
// effectGraphics must hold at least five numbers before add_text_tables runs.
struct Terrain {
  const char* name;
  const char* shortName;
  int r, g, b;
  int walkable;
};

// Types 6 (forest), 18, 20 and 24 (block sight), 19 and 21 (passages) mean something to sight lines.
const Terrain kTerrains[ids::kTerrainTypes] = {
    {"Gras", "Gr", 60, 160, 40, 1},        {"Wiese", "Wi", 90, 200, 60, 1},
    {"Wasser", "Wa", 30, 60, 200, 0},      {"Sand", "Sa", 220, 200, 120, 1},
    {"Erde", "Er", 120, 80, 40, 1},        {"Steppe", "St", 170, 160, 80, 1},
    {"Wald", "Wd", 20, 90, 20, 1},         {"Sumpf", "Su", 70, 90, 60, 1},
    {"Schnee", "Sn", 240, 240, 250, 1},    {"Eis", "Ei", 180, 220, 250, 1},
    {"Fels", "Fe", 130, 130, 130, 1},      {"Weg", "We", 160, 120, 70, 1},
    {"Stra\337e", "Sr", 150, 150, 140, 1}, {"Br\374cke", "Br", 110, 70, 30, 1},
    {"Acker", "Ac", 140, 100, 50, 1},      {"Heide", "He", 150, 90, 140, 1},
    {"Lava", "La", 250, 80, 0, 0},         {"Asche", "As", 80, 80, 80, 1},
    {"Felswand", "Fw", 90, 90, 90, 0},     {"Hohlweg Eingang", "HE", 110, 100, 90, 1},
    {"Mauer", "Ma", 170, 60, 50, 0},       {"Hohlweg", "Hw", 120, 110, 100, 1},
    {"Kies", "Ki", 190, 180, 170, 1},      {"Moor", "Mo", 60, 50, 40, 1},
    {"Gebirge", "Gb", 100, 90, 80, 0},     {"Tiefes Wasser", "TW", 10, 30, 120, 0},
};

// Copies the text byte by byte without converting it, so the strings must already be in code page
// 1252: \337 leaves as the single byte 0xDF.
std::vector<uint8_t> bytes_of(const std::vector<std::string>& lines) {
  const std::string text = script_text(lines);
  return {text.begin(), text.end()};
}

// Takes int placeholders only. With one placeholder the default b is passed and ignored; a result
// longer than 63 characters would be cut.
std::string format(const char* f, int a, int b = 0) {
  char buf[64];
  std::snprintf(buf, sizeof buf, f, a, b);
  return buf;
}

// No terrain number is written, so the order of kTerrains alone carries it. The first line is
// "Gras;Gr;60;160;40;1".
std::vector<std::string> terrain_lines() {
  std::vector<std::string> lines;
  for (const Terrain& t : kTerrains) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "%s;%s;%i;%i;%i;%i", t.name, t.shortName, t.r, t.g, t.b, t.walkable);
    lines.push_back(buf);
  }
  return lines;
}

std::vector<std::string> tile_view_lines() {
  std::vector<std::string> lines{format("%i", ids::kBaseTile), "n Boden_Gel\344nde"};
  for (int t = 0; t < ids::kTerrainTypes; ++t) lines.push_back(format("%i", ids::kFirstTerrainTile + t));
  lines.push_back("n Boden_Besondere");
  for (int lib : {ids::kThreePieceTile, ids::kAnimatedTile, ids::kPreviewTileA, ids::kPreviewTileB})
    lines.push_back(format("%i", lib));
  lines.push_back("n Sets_Wiese und Sand");
  for (int s = 1; s <= ids::kTileSets; ++s) lines.push_back(format("%i", 100 * s));
  return lines;
}

// Not a full list: kPlainObjects[0] and kCellBoundObject have no line here.
std::vector<std::string> object_view_lines() {
  return {"n Natur_Pflanzen",
          format("%i", ids::kPlainObjects[1]),
          format("%i", ids::kAnimatedObject),
          "n Bauten_H\344user",
          format("%i", ids::kPlainObjects[2]),
          format("%i", ids::kPartedObject),
          format("%i", ids::kGateObject),
          "n Bauten_Mauern",
          format("%i", ids::kFootprintObject)};
}

// Writes each type below kArchiveUnitTypes once, as long as kHeroUnit lies between 16 and that
// bound: 0 to 15, then kHeroUnit and up, then the gap between them. The file is thus not in
// numeric order.
std::vector<std::string> unit_view_lines() {
  std::vector<std::string> lines{"n Armee_Stufeneinheiten"};
  for (int i = 0; i < 16; ++i) lines.push_back(format("%i", i));
  lines.push_back("n Armee_Helden");
  for (int i = ids::kHeroUnit; i < ids::kArchiveUnitTypes; ++i) lines.push_back(format("%i", i));
  lines.push_back("n Sonder_Alle anderen");
  for (int i = 16; i < ids::kHeroUnit; ++i) lines.push_back(format("%i", i));
  return lines;
}

// Two groups: the "Wi" lines pair up through the labels 12r / 12l; "Sa" holds a lone 12r.
std::vector<std::string> tile_border_lines() {
  // 100 meets 101 through 12r and 12l, and 101 meets 102 through 13r and 13l, so the middle line
  // carries labels of both sides. 200 and 201 name each other by number instead.
  return {"// Nachbarn der Kacheln",
          format("%i Wiese1 %i 12r // Rand", 100, 101),
          format("%i Wiese2 12l 13r %i", 101, 102),
          format("%i Wiese3 13l", 102),
          format("%i Sand1 12r %i", 200, 201),
          format("%i Sand2 %i", 201, 200)};
}

std::vector<std::string> object_border_lines() {
  return {format("%i Turm1 %i 5r", ids::kPartedObject, ids::kPlainObjects[2]), format("%i Turm2 5l", ids::kGateObject),
          format("%i Stein1 %i", ids::kPlainObjects[0], ids::kPlainObjects[1])};
}

std::vector<std::string> four_tile_lines() {
  // Indexed by the same code as kFourTileFirst, so both need entries 0, 1 and 2. An octal escape
  // ends after three digits, whereas \xDF would take in the e that follows.
  static const char* const kNames[3] = {"Fluss schmal", "Fluss breit", "Stra\337e"};
  std::vector<std::string> lines;
  for (int code = 0; code < 3; ++code)
    lines.push_back(format("%i;%i;", ids::kFourTileFirst[code], code) + kNames[code]);
  return lines;
}

// Name;value;kind;graphic;item id. Two items, a directed area effect (kind 31), one without picture.
std::vector<std::string> sfx_lines(const std::vector<int>& g) {
  // The last column numbers the items from 0 and holds -1 where the effect is no item.
  return {"Feuer;10;1;" + std::to_string(g[0]) + ";-1",          "Heiltrank;50;2;" + std::to_string(g[1]) + ";0",
          "Flammenschwert;120;3;" + std::to_string(g[2]) + ";1", "Nebelwand;5;31;" + std::to_string(g[3]) + ";-1",
          "Zauberring;80;3;" + std::to_string(g[4]) + ";2",      "Unsichtbar;1;4;-1;-1"};
}

std::vector<std::string> fill_lines() {
  // The offsets are terrain numbers: + 1 is Wiese, + 0 Gras and + 6 Wald in kTerrains, matching
  // the tiles that tile_view_lines lists.
  return {"t Wiese",
          format("k %i %i", ids::kFirstTerrainTile + 1, 3),
          format("k %i %i", ids::kFirstTerrainTile + 0, 1),
          format("o %i %i", ids::kPlainObjects[1], 2),
          format("o %i %i", ids::kPlainObjects[0], 1),
          "t Wald",
          format("k %i %i", ids::kFirstTerrainTile + 6, 1),
          format("o %i %i", ids::kAnimatedObject, 1),
          "// keine Zeile eines Fuelltyps"};
}

}  // namespace

void add_text_tables(Build& b) {
  DatasetFiles& f = b.files;
  f["kchtypes.txt"] = bytes_of(terrain_lines());
  // The line position, from 0, is the placement kind that shape_type writes: 1 for
  // kCellBoundObject, 2 for kFootprintObject; the other objects keep 0.
  f["objtypes.txt"] = bytes_of({"frei", "zellgebunden", "mit Fu\337abdruck"});
  f["objheights.txt"] = bytes_of({"Bodenobjekte;3;0", "Pflanzen;4;1", "Geb\344ude;25;2"});
  f["KchView.txt"] = bytes_of(tile_view_lines());
  f["ObjView.txt"] = bytes_of(object_view_lines());
  f["EhtView.txt"] = bytes_of(unit_view_lines());
  f["KchBorder.txt"] = bytes_of(tile_border_lines());
  f["ObjBorder.txt"] = bytes_of(object_border_lines());
  f["4erInfo.txt"] = bytes_of(four_tile_lines());
  f["SfxInfo.txt"] = bytes_of(sfx_lines(b.effectGraphics));
  f["KITypen.txt"] = bytes_of({"Normal;0", "Angriff;1", "Verteidigung;2", "Halten;3", "Fliehen;4"});
  f["FuellTyp.txt"] = bytes_of(fill_lines());
}

}  // namespace testdata::dataset
