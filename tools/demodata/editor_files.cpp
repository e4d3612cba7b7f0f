#include "demodata/editor_files.h"

#include <string>

#include "demodata/elite_units.h"
#include "testdata/battle_dataset.h"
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

}  // namespace

void add_editor_files(testdata::DatasetFiles& files) {
  testdata::EditorDatasetOptions options;
  options.graphicsArchive = false;
  // The start folder's files only: the archives are the game's.
  for (auto& [path, bytes] : testdata::build_editor_dataset(options))
    if (path.find('/') == std::string::npos) files[path] = std::move(bytes);
  files["EhtView.txt"] = text_file(unit_view_lines());
  files["GrimEd.ini"] = text_file(editor_ini_lines());
}

}  // namespace demodata
