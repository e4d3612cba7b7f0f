#include "demodata/editor_files.h"

#include <cstring>
#include <string>

#include "data/destructible_rows.h"
#include "demodata/elite_units.h"
#include "testdata/battle_dataset.h"
#include "testdata/editor_dataset.h"
#include "testdata/editor_formats.h"
#include "testdata/testdata.h"

namespace demodata {

namespace {

std::vector<uint8_t> text_file(const std::vector<std::string>& lines) {
  const std::string text = testdata::script_text(lines);
  return {text.begin(), text.end()};
}

// The unit palette: one group per realm, then the campaign's mages and heroes.
std::vector<std::string> unit_view_lines() {
  namespace b = testdata::battle_ids;
  std::vector<std::string> lines;
  const char* const realmGroups[2] = {"n Armee_Menschen", "n Armee_Orks"};
  for (int realm = 0; realm < 2; ++realm) {
    lines.emplace_back(realmGroups[realm]);
    for (int type = 0; type < b::kUnitTypes; ++type) lines.push_back(std::to_string(realm * b::kUnitTypes + type));
    for (EliteKind kind : {EliteKind::mage, EliteKind::hero, EliteKind::catapult})
      lines.push_back(std::to_string(elite_type(kind, realm)));
  }
  lines.emplace_back("n Armee_Feldzug");
  for (const CampaignUnitType& c : campaign_unit_types()) lines.push_back(std::to_string(c.typeId));
  return lines;
}

// The dialog folders as game paths, then the editor's first-start options.
std::vector<std::string> editor_ini_lines() {
  return {"c:\\gh2\\map\\", "c:\\gh2\\", "c:\\gh2\\gh2level\\", "c:\\gh2\\",
          // whole big tiles, automatic transitions, random tiles, transitions shown, no animation,
          // mouse scrolling, no magnet snap, adjacent tiles shown, height not kept, two unused
          // lines, no autosave every 15 minutes, overview visible, library formation 4
          "1", "1", "1", "1", "0", "1", "0", "1", "0", "0", "0", "0", "15", "1", "4"};
}

// Changes the object type record of a library number.
template <typename Change>
void change_type(testdata::DatasetFiles& files, int lib, Change change) {
  std::vector<uint8_t>& records = files.at("objinfo.dat");
  testdata::fmt::ObjectTypeRecord r;
  const size_t at = static_cast<size_t>(lib) * sizeof r;
  std::memcpy(&r, &records.at(at), sizeof r);
  change(r);
  std::memcpy(&records[at], &r, sizeof r);
}

// The fort's wall pieces in an object class of their own, whose map objects the level compiler
// writes with kind 0: the game's destructible rows take such objects, so the walls break into rubble.
void put_walls_in_their_class(testdata::DatasetFiles& files) {
  constexpr uint8_t kWallClass = 3;
  const std::string line = "Mauern;0;" + std::to_string(kWallClass);
  const std::string text = testdata::script_text({line});
  std::vector<uint8_t>& classes = files.at("objheights.txt");
  classes.insert(classes.end(), text.begin(), text.end());
  change_type(files, objset::kTowerWall, [](testdata::fmt::ObjectTypeRecord& r) { r.objectClass = kWallClass; });
}

// The houses and the ruined towers on the map as buildings. They are single pictures of the battle
// data set's buildings' class, which the level compiler writes as a building's map object with no
// building behind it. Here each stands on its cell as a building of its own (the compiler marks the
// cell with it). A house has a second, open state of the same picture: troops can take it, and
// while nobody holds it, it throws its light at dusk. A ruin falls to rubble when destroyed.
void make_buildings(testdata::DatasetFiles& files) {
  constexpr int kAnchor = 6;  // the middle of the 13 x 13 footprint
  constexpr int16_t kOpenGround = 0;
  constexpr int kOpen = 1, kDestroyed = 4;  // building states
  change_type(files, testdata::ids::kPlainObjects[2], [](testdata::fmt::ObjectTypeRecord& r) {
    r.footprint[0][kAnchor][kAnchor] = kOpenGround;
    r.phaseMask = static_cast<int32_t>(r.phaseMask | 1 << (kOpen - 1));
    r.partIds[kOpen][0] = r.partIds[0][0];
  });
  change_type(files, objset::kTowerRuin, [](testdata::fmt::ObjectTypeRecord& r) {
    r.footprint[0][kAnchor][kAnchor] = kOpenGround;
    r.footprint[kDestroyed][kAnchor][kAnchor] = kOpenGround;
    r.phaseMask = static_cast<int32_t>(r.phaseMask | 1 << (kDestroyed - 1));
    r.partIds[kDestroyed][0] = objset::kRubble;
  });
}

}  // namespace

void add_editor_files(testdata::DatasetFiles& files) {
  testdata::EditorDatasetOptions options;
  options.graphicsArchive = false;
  // The start folder's files only: the archives are the game's.
  for (auto& [path, bytes] : testdata::build_editor_dataset(options))
    if (path.find('/') == std::string::npos) files[path] = std::move(bytes);
  put_walls_in_their_class(files);
  make_buildings(files);
  files["EhtView.txt"] = text_file(unit_view_lines());
  files["GrimEd.ini"] = text_file(editor_ini_lines());
}

}  // namespace demodata
