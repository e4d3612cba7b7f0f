/*
 * Assembles the whole demo set in memory as a map from path to bytes, then writes it to disk with
 * its settings and has the levels compiled. build_demo_dataset lets the battle data set's builder
 * do the main work, with callbacks that draw the pictures, and then renames, patches and extends
 * the result. The colour sets art, grf and sfx are shared by all drawing steps, so their blocks
 * are copied into the archives only after the last of these. Likewise the unit archive is finished
 * only when all its entries are in.
 */
#include "demodata/demo_dataset.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>

#include "battle/troops/troop_records.h"
#include "demodata/camp_units.h"
#include "demodata/campaign_data.h"
#include "demodata/demo_books.h"
#include "demodata/demo_levels.h"
#include "demodata/demo_maps.h"
#include "demodata/editor_files.h"
#include "demodata/effect_art.h"
#include "demodata/elite_units.h"
#include "demodata/figure_art.h"
#include "demodata/interface_art.h"
#include "demodata/menu_pictures.h"
#include "demodata/menu_script.h"
#include "demodata/music.h"
#include "demodata/portrait_art.h"
#include "demodata/sound_art.h"
#include "demodata/terrain_art.h"
#include "demodata/texts_deu.h"
#include "demodata/videos.h"
#include "platform/sys/paths.h"
#include "platform/sys/settings.h"
#include "testdata/battle_dataset.h"
#include "testdata/dataset_painter.h"
#include "testdata/editor_formats.h"
#include "testdata/testdata.h"

namespace demodata {

namespace {

constexpr const char* kGameKey = "SOFTWARE\\Velmora Software GmbH\\Grimhold 2";
constexpr size_t kColourBlockAt = 10;  // the colour entry's payload in a graphics data file

// The battle data set's folders become the game's: archives in gh2lib, the data folder gh2level.
std::string game_layout(const std::string& path) {
  // Searching from position 0 backwards makes this a test for the start of the path. "art/x.dat"
  // and "grf/x.dat" would both become "gh2lib/x.dat", so file names must differ between the two
  // folders.
  for (const char* archives : {"art/", "grf/"})
    if (path.rfind(archives, 0) == 0) return "gh2lib/" + path.substr(std::strlen(archives));
  if (path.rfind("save/", 0) == 0) return "gh2level/" + path.substr(5);
  return path;
}

// Overwrites bytes in place and keeps the file's length, so offsets into the file stay valid. Data
// too short for 10 bytes plus the block is left as it is.
void put_colour_block(std::vector<uint8_t>& data, const std::vector<uint8_t>& block) {
  if (data.size() >= kColourBlockAt + block.size())
    std::copy(block.begin(), block.end(), data.begin() + static_cast<std::ptrdiff_t>(kColourBlockAt));
}

std::vector<uint8_t> to_bytes(const std::string& text) { return {text.begin(), text.end()}; }

constexpr uint8_t kRanks2 = 16, kRanks3 = 32, kSkirmish = 64;

// The unit archive's data file starts with the unit sound table: the entries move behind it, and
// each unit type gets its sounds and its portrait.
void finish_unit_archive(testdata::DatasetFiles& files) {
  namespace b = testdata::battle_ids;
  // Must run once, after the last unit entry is added: a second run would put another table in
  // front, and entries added later would get neither sounds nor portrait here.
  std::vector<uint8_t>& units = files["gh2lib/new_unit.dat"];
  std::vector<uint8_t>& keys = files["gh2lib/new_unit.key"];
  const std::vector<uint8_t> table = unit_sound_table();
  units.insert(units.begin(), table.begin(), table.end());
  // The key file is a row of 8-byte records that start with a signed offset into the data file. A
  // negative offset points to no entry and stays unchanged.
  for (size_t k = 0; k + 8 <= keys.size(); k += 8) {
    int32_t offset;
    std::memcpy(&offset, &keys[k], 4);
    if (offset < 0) continue;
    // The entries moved back by the length of the table, so an entry that was at 0 is now at
    // table.size().
    offset += static_cast<int32_t>(table.size());
    std::memcpy(&keys[k], &offset, 4);
    // The offset is already corrected here; only the patching is skipped when a full record would
    // reach past the end of the data.
    if (static_cast<size_t>(offset) + sizeof(Troop) > units.size()) continue;
    // Copied out and back, as an entry may start at an address that is not aligned for a Troop.
    Troop t;
    std::memcpy(&t, &units[static_cast<size_t>(offset)], sizeof t);
    give_unit_sounds(t, t.side == b::kSecondRealm);
    t.unitValue229 = static_cast<uint16_t>(portrait_number(portrait_kind(t.unitTypeId)));
    std::memcpy(&units[static_cast<size_t>(offset)], &t, sizeof t);
  }
}

}  // namespace

// Packs each group as four bytes a place: column, row, formation and a zero. The wedge's second
// place {5, 4, kRanks2} becomes 5, 4, 16, 0 in bytes 4 to 7. The leader has no entry, as the
// offsets count from him.
std::array<GroupLayout, 4> battle_group_layouts() {
  // Places 1..6 after the leader: column and row offsets (facing north, the front rank running
  // to the right), the member's formation, a spare byte.
  struct Place {
    // Signed, because places lie on both sides of the leader; a negative row is ahead of him, a
    // positive one behind.
    int8_t col, row;
    uint8_t formation;
  };
  constexpr Place kLayouts[4][6] = {
      // A wedge behind the leader.
      {{-5, 4, kRanks2}, {5, 4, kRanks2}, {-10, 8, kRanks2}, {10, 8, kRanks2}, {-15, 12, kRanks2}, {15, 12, kRanks2}},
      // One broad line.
      {{5, 0, kRanks2}, {-5, 0, kRanks2}, {10, 0, kRanks2}, {-10, 0, kRanks2}, {15, 0, kRanks2}, {-15, 0, kRanks2}},
      // A marching column of deep blocks.
      {{0, 5, kRanks3}, {0, 10, kRanks3}, {0, 15, kRanks3}, {0, 20, kRanks3}, {0, 25, kRanks3}, {0, 30, kRanks3}},
      // A box around the leader with skirmishers ahead.
      {{0, -5, kSkirmish}, {-6, 0, kRanks2}, {6, 0, kRanks2}, {-6, 6, kRanks2}, {6, 6, kRanks2}, {0, 11, kRanks2}},
  };
  // The braces zero the arrays, and the loop relies on that for the spare byte, which it does not
  // write.
  std::array<GroupLayout, 4> out{};
  for (size_t g = 0; g < out.size(); ++g) {
    for (size_t p = 0; p < 6; ++p) {
      // A negative offset keeps its bit pattern in the unsigned byte: -5 is stored as 251.
      out[g][p * 4] = static_cast<uint8_t>(kLayouts[g][p].col);
      out[g][p * 4 + 1] = static_cast<uint8_t>(kLayouts[g][p].row);
      out[g][p * 4 + 2] = kLayouts[g][p].formation;
    }
  }
  return out;
}

testdata::DatasetFiles build_demo_dataset() {
  // The effects archive holds the generated block of archive 0, as the battle data set writes it.
  BankSet art(0), grf(1), sfx(0);
  testdata::DatasetPainter painter;
  // The callbacks hold references to the colour sets, and options holds a pointer to the painter,
  // so all of them must live until build_battle_dataset has returned.
  painter.tile = [&art](const testdata::dataset::TileDef& t, int frame, std::pair<int, int> piece) {
    return tile_sprite(t, frame, piece, art);
  };
  painter.object = [&art](const testdata::dataset::ObjectDef& o, int frame) { return object_sprite(o, frame, art); };
  painter.figure = [&grf](int typeId, int slot, int direction, int frame) {
    return figure_sprite(typeId, slot, direction, frame, grf);
  };
  painter.texture = effect_texture_file;
  painter.mesh = effect_mesh;
  painter.fixedFigurePictures = kFixedPictures;
  painter.fixedFigurePicture = [&sfx](int member) { return fixed_sprite(member, sfx); };
  painter.moreUnits = [&grf](const testdata::DatasetPainter::AddSprite& add) { return elite_unit_entries(add, grf); };
  testdata::BattleDatasetOptions options;
  options.painter = &painter;
  options.typesPerRealm = true;

  testdata::DatasetFiles files;
  // The callbacks run in here. The bytes are moved, not copied, and each file gets its new path at
  // once, so everything below uses the game's folder names.
  for (auto& [path, bytes] : testdata::build_battle_dataset(options)) files[game_layout(path)] = std::move(bytes);
  add_portraits(files, art);
  add_interface_art(files, art);
  // add_portraits and add_interface_art are handed art as well, so its block is taken only after
  // them.
  put_colour_block(files["gh2lib/art_grf.dat"], art.block());
  put_colour_block(files["gh2lib/grf.dat"], grf.block());
  put_colour_block(files["gh2lib/sfx_grf.dat"], sfx.block());
  add_demo_sounds(files);
  // Comes before finish_unit_archive, so that the camp types also get sounds and a portrait and
  // their offsets are shifted with the rest.
  add_camp_unit_types(files);
  finish_unit_archive(files);
  // The levels as the editor's documents; write_demo_dataset compiles them into the levels.
  for (const DemoLevel& level : demo_levels())
    files["map/" + map_document_name(level)] =
        testdata::map_document_bytes(testdata::MapForm::current, demo_map_document(level));
  // The menus: their script and texts where a game started in this folder finds them, their archive.
  files["Scripts/gh2_1024.srp"] = to_bytes(testdata::script_text(menu_script_lines()));
  const char* const languageFiles[] = {"Scripts/deu.lng", "Scripts/deu1.lng", "Scripts/deu2.lng"};
  // The table number picks both the file and its texts, so the order of languageFiles must match
  // the numbers that german_texts takes.
  for (int table = 0; table < 3; ++table)
    files[languageFiles[table]] = to_bytes(testdata::lng_text(german_texts(table)));
  add_menu_archive(files);
  add_demo_music(files);
  add_demo_videos(files);
  add_campaign(files);
  add_books(files);
  add_editor_files(files);
  const std::string version = "gh2_demodata " + std::to_string(kDemoDataVersion) + "\n";
  files["demodata.version"] = to_bytes(version);
  return files;
}

// The folders match where write_demo_dataset puts the files, drive_c/gh2 being c:\gh2. Four names
// share gh2lib because game_layout merges the archive folders.
bool store_demo_settings() {
  namespace st = plat::settings;
  const bool stored = st::write_string(kGameKey, "GH2_GRF", "c:\\gh2\\gh2lib") &&
                      st::write_string(kGameKey, "GH2_ART", "c:\\gh2\\gh2lib") &&
                      st::write_string(kGameKey, "GH2_SND", "c:\\gh2\\gh2lib") &&
                      st::write_string(kGameKey, "GH2_MENU", "c:\\gh2\\gh2lib") &&
                      st::write_string(kGameKey, "GH2_SAVE", "c:\\gh2\\gh2level") &&
                      st::write_string(kGameKey, "GH2_SAVEGAMES", "c:\\gh2\\savegames");
  // Tried even if a folder could not be stored, but no further layout is written after the first
  // that fails.
  bool layouts = true;
  const std::array<GroupLayout, 4> groups = battle_group_layouts();
  for (size_t g = 0; g < groups.size(); ++g) {
    // The four layouts get the names KGR4 to KGR7.
    const std::string name = "KGR" + std::to_string(4 + g);
    layouts = layouts && st::write_binary(kGameKey, name, groups[g].data(), static_cast<uint32_t>(groups[g].size()));
  }
  return stored && layouts;
}

bool write_demo_dataset(const std::string& home, std::string* failed) {
  return write_demo_dataset(home, build_demo_dataset(), failed);
}

// Stops at the first failure and names it in failed, which may be null; files written up to then
// stay on disk.
bool write_demo_dataset(const std::string& home, const testdata::DatasetFiles& files, std::string* failed) {
  const std::filesystem::path root = std::filesystem::path(home) / "drive_c" / "gh2";
  std::error_code ec;
  // Both folders are made even if no file goes into them. Errors in ec are not looked at; for a
  // file's own folder, the write below fails and reports the path.
  std::filesystem::create_directories(root / "savegames", ec);
  std::filesystem::create_directories(root / "map", ec);
  for (const auto& [relative, bytes] : files) {
    const std::filesystem::path path = root / relative;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (!testdata::write_bytes(path.string(), bytes)) {
      if (failed != nullptr) *failed = path.string();
      return false;
    }
  }
  if (!store_demo_settings()) {
    if (failed != nullptr) *failed = "registry.ini";
    return false;
  }
  // Comes last, because the compiler loads the map documents and the editor's data from the files
  // on disk.
  return compile_demo_levels(home, failed);
}

}  // namespace demodata
