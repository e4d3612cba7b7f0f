#include "demodata/demo_maps.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <vector>

#include "platform/sys/byte_order.h"

extern char** environ;

namespace demodata {

namespace {

// The mission block's fields the demo levels set (the editor's mission parameter record).
constexpr size_t kPartySideAt = 9, kGoldAt = 18, kMaxTroopsAt = 26, kAiTypeAt = 1386;
constexpr int kAiModeHunt = 8;  // close in on enemies nobody of the own side has taken on
// The most troops a party may deploy, as the editor's first document has it: a new document's 0
// would let the deployment place none of the troops bought in the army camp.
constexpr int16_t kMaxTroops = 1000;
// The editor keeps an object's offset from its cell's top, the level from the cell's anchor row.
constexpr int kAnchorRowPixels = 42;

}  // namespace

std::string map_document_name(const DemoLevel& level) {
  const size_t dot = level.file.rfind('.');
  return level.file.substr(0, dot) + ".map";
}

testdata::MapDescription demo_map_document(const DemoLevel& level) {
  const testdata::LevelRecipe r = demo_level_recipe(level);
  testdata::MapDescription d(r.width, r.height);
  d.levelName = r.name;
  // What the level list, the briefing and the deployment's description panel show of the level.
  d.generalDescription = "Zwei Heere stehen sich bei " + r.name +
                         " gegen\xFC"
                         "ber. Stellen Sie Ihre Truppen auf und schlagen Sie den Gegner, "
                         "bevor er Ihre Linien durchbricht.";
  for (int row = 0; row < r.height; ++row) {
    for (int col = 0; col < r.width; ++col) {
      const MapCell& from = r.cells[static_cast<size_t>(row) * r.width + col];
      testdata::MapCell& c = d.cell(col, row);
      c.tile = r.tileIds.at(from.graphic.get());
      c.terrainType = static_cast<uint8_t>(from.terrain);
      for (int o = from.firstObject; o > 0 && o < static_cast<int>(r.objects.size()) && c.objectCount < 10;
           o = r.objects[static_cast<size_t>(o)].next) {
        const testdata::LevelObjectRecord& rec = r.objects[static_cast<size_t>(o)];
        c.objects[c.objectCount] = r.objectIds.at(static_cast<size_t>(rec.graphic));
        c.objectX[c.objectCount] = rec.params[1];
        c.objectY[c.objectCount] = static_cast<int16_t>(rec.params[2] + kAnchorRowPixels);
        ++c.objectCount;
      }
    }
  }
  for (size_t slot = 0; slot < r.troops.size(); ++slot) {
    const Troop& t = r.troops[slot].troop;
    testdata::MapTroop m;
    m.column = t.deployCol;
    m.row = t.deployRow;
    m.unitType = t.unitTypeId;
    m.slot = static_cast<int>(slot);
    m.formation = kDemoTroopFormation;
    m.facing = t.facing;
    m.realm = t.side;
    m.name = t.name;
    m.aiMode = t.aiStance;
    m.level = t.level;
    d.troops.push_back(m);
  }
  // Both sides computer players that hunt each other.
  for (int party = 0; party < 2; ++party) {
    d.mission[kPartySideAt + party] = r.sides[party];
    store_le(&d.mission[kGoldAt + 2 * party], static_cast<int16_t>(r.gold[party]));
    store_le(&d.mission[kMaxTroopsAt + 2 * party], kMaxTroops);
    d.mission[kAiTypeAt + party] = kAiModeHunt;
  }
  return d;
}

bool compile_demo_levels(const std::string& home, std::string* failed) {
  const std::string program = GH2_DEMO_LEVELS_PROGRAM;
  std::vector<std::string> args = {program, "--home", home};
  for (const DemoLevel& level : demo_levels()) args.push_back(level.file);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
    if (failed != nullptr) *failed = program + " (" + std::strerror(errno) + ")";
    return false;
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  const bool compiled = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (!compiled && failed != nullptr) *failed = program + " on " + home;
  return compiled;
}

}  // namespace demodata
