#include "testdata/battle_dataset.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "battle/troops/troop_records.h"
#include "platform/sys/byte_order.h"
#include "platform/sys/paths.h"
#include "platform/sys/settings.h"
#include "testdata/dataset_painter.h"
#include "testdata/editor_dataset_parts.h"
#include "testdata/editor_formats.h"
#include "testdata/mesh_files.h"
#include "testdata/sprite_encoder.h"
#include "testdata/texture_files.h"

namespace testdata {

namespace {

constexpr int kFigureWidth = 16;
constexpr int kFigureHeight = 24;
constexpr int kDirections = 6;
// The animation slots the troops play: stand, walk, strike, second strike, fall, shoot. The game
// looks frame p of facing d up at place d x frames + p of a frame table whose rows hold 1, 2, 3, 6
// or 12 places, so every count is one of those.
constexpr int kAnimSlots[] = {0, 1, 3, 4, 6, 8};
constexpr int kAnimFrames[] = {1, 6, 3, 3, 6, 3};

struct BattleUnit {
  const char* name;
  int figures;
  uint8_t melee;
  uint8_t armour;
  uint8_t speed;
  uint16_t hitPoints;
  uint8_t rangedKind;  // 0 none
  uint8_t range;
  uint8_t groupClass = 0;
};

constexpr uint8_t kCavalryClass = 162;

// Swordsmen, spearmen, archers and riders (battle_ids order).
constexpr BattleUnit kUnits[battle_ids::kUnitTypes] = {
    {"Schwertk\344mpfer", 8, 7, 2, 20, 12, 0, 0},
    {"Speertr\344ger", 8, 6, 3, 18, 12, 0, 0},
    {"Bogensch\374tzen", 6, 3, 1, 22, 8, 2, 10},
    {"Reiter", 6, 8, 3, 34, 16, 0, 0, kCavalryClass},
};

template <class AddSprite>
fmt::AnimationRecord animation(int typeId, int s, uint32_t seed, const DatasetPainter* painter, AddSprite add) {
  fmt::AnimationRecord r{};
  r.directions = static_cast<int16_t>(kDirections);
  r.animationId = static_cast<int16_t>(1000 + typeId * 16 + kAnimSlots[s]);
  for (int d = 0; d < kDirections; ++d) {
    r.frameCounts[d] = static_cast<int16_t>(kAnimFrames[s]);
    for (int f = 0; f < kAnimFrames[s]; ++f) {
      if (painter != nullptr && painter->figure) {
        r.graphics[d][f] = add(painter->figure(typeId, kAnimSlots[s], d, f));
        continue;
      }
      SpriteShape shape{kFigureWidth, kFigureHeight, kFigureWidth / 2, kFigureHeight - 4, 20 + typeId * 8 + s};
      r.graphics[d][f] = add(patterned_sprite(shape, seed + static_cast<uint32_t>(s * 4096 + d * 64 + f)));
    }
  }
  return r;
}

// One unit type's archive entry: troop, figures, the skipped int16, the animation records of every
// figure, the 160 unread bytes.
template <class AddSprite>
std::vector<uint8_t> unit_entry(int typeId, uint32_t seed, const DatasetPainter* painter, AddSprite add) {
  const BattleUnit& u = kUnits[typeId % battle_ids::kUnitTypes];
  Troop t{};
  std::strncpy(t.name, u.name, sizeof t.name - 1);
  t.side = typeId < battle_ids::kUnitTypes ? battle_ids::kFirstRealm : battle_ids::kSecondRealm;
  t.unitKind = static_cast<uint8_t>(20 + typeId);
  t.troopClass = 'a';
  t.morale = 5;  // a morale test passes at figures + a die roll of 5 or more: whole troops stand
  t.figureCount = t.fullStrength = static_cast<uint8_t>(u.figures);
  t.level = 1;
  t.value = static_cast<uint16_t>(100 + 20 * typeId);
  t.hitPoints = u.hitPoints;
  t.melee = u.melee;
  t.armour = u.armour;
  t.initiative = 3;
  t.staminaValue = 40;
  t.speed = u.speed;
  t.speed2 = static_cast<uint8_t>(u.speed * 2);
  t.groupClass = u.groupClass;
  t.rangedKind = u.rangedKind;
  t.longRange = u.range;
  t.shortRange = static_cast<uint8_t>(u.range / 2);
  t.longRangedValue = t.shortRangedValue = static_cast<uint8_t>(u.rangedKind ? 5 : 0);
  t.allowedFormations = 1;
  t.unitTypeId = static_cast<uint16_t>(typeId);
  t.targetTroop = -1;
  t.spellTarget = int16_t{-1};
  for (int j = 0; j < u.figures; ++j) t.figureList[j] = static_cast<uint16_t>(j + 1);

  std::vector<uint8_t> out;
  dataset::put_record(out, t);
  dataset::put16(out, u.figures);
  for (int j = 0; j < u.figures; ++j) {
    Figure f{};
    f.classLetter = 'a';
    f.height = 2;
    for (int s : kAnimSlots) f.anims[s].raw = static_cast<uint32_t>(s + 1);
    dataset::put_record(out, f);
  }
  dataset::put16(out, u.figures * static_cast<int>(std::size(kAnimSlots)));  // the records that follow
  std::vector<fmt::AnimationRecord> records;
  for (size_t s = 0; s < std::size(kAnimSlots); ++s)
    records.push_back(animation(typeId, static_cast<int>(s), seed, painter, add));
  for (int j = 0; j < u.figures; ++j) {
    for (const fmt::AnimationRecord& r : records) dataset::put_record(out, r);
  }
  out.resize(out.size() + 160);
  return out;
}

void add_battle_units(DatasetFiles& files, const BattleDatasetOptions& o) {
  const DatasetPainter* painter = o.painter;
  dataset::GraphicsArchive grf(1);
  auto add = [&grf](std::vector<uint8_t> s) { return static_cast<int32_t>(grf.add(std::move(s))); };
  std::vector<ArchiveEntry> units;
  if (painter != nullptr && painter->fixedFigurePicture)
    for (int member = 1; member <= painter->fixedFigurePictures; ++member) grf.add(painter->fixedFigurePicture(member));
  const int types = battle_ids::kUnitTypes * (o.typesPerRealm ? 2 : 1);
  for (int i = 0; i < types; ++i)
    units.push_back({"", unit_entry(i, o.seed * 65537u + static_cast<uint32_t>(i) * 8192u, painter, add), true});
  if (painter != nullptr && painter->moreUnits)
    for (std::vector<uint8_t>& entry : painter->moreUnits(add)) {
      const bool present = !entry.empty();
      units.push_back({"", std::move(entry), present});
    }
  ArchiveImage image = build_archive(units, false);
  files["art/new_unit.key"] = key_bytes(image.keys);
  files["art/new_unit.dat"] = std::move(image.data);
  grf.write_into(files, "grf/grf.dat", "grf/grf.key");
}

// The meshes and pictures that the game's model list loads from the data folder's "modelle" when a
// display mode starts (the numbered names are its keyframes and numbered rocks).
std::vector<std::string> model_files() {
  std::vector<std::string> names = {"fist.obj",     "ku.asc",    "Ef09_01.ASC", "Ef03.obj", "Spider01.asc",
                                    "Spider02.asc", "star.obj",  "duck.obj",    "aus.obj",  "faeustschen.obj",
                                    "empire.asc",   "dwarf.asc", "orc.asc"};
  const auto numbered = [&names](const char* format, int first, int last) {
    for (int n = first; n <= last; ++n) {
      char name[32];
      std::snprintf(name, sizeof name, format, n);
      names.push_back(name);
    }
  };
  numbered("Fly%02d.obj", 1, 5);
  numbered("ef38_k%02d.obj", 1, 6);
  numbered("ef38_w%02d.obj", 1, 6);
  numbered("bird%d.obj", 1, 8);
  numbered("geier%d.obj", 1, 8);
  numbered("bat%d.obj", 1, 8);
  numbered("fwaechter%02d.obj", 1, 8);
  numbered("stein%d.obj", 1, 5);
  numbered("%d.obj", 0, 9);
  return names;
}

std::vector<std::string> texture_files() {
  std::vector<std::string> names = {
      "stone.tga",       "Ef02_1.tga",      "W01_009.tga",   "fire_01.tga",     "Ef02_text01.tga", "Ef33_001.tga",
      "PortaleUV04.tga", "DrTextmed01.tga", "UVSaule01.tga", "SpiderUV_01.tga", "SpiderUV_02.tga", "SpiderUV_03.tga",
      "SpiderUV01.tga",  "ef38_t.tga",      "ef39_t.tga",    "ef42_t.tga",      "star.tga",        "butrufk1.tga",
      "vulture.tga",     "bat.tga",         "duck.tga",      "tfire.tga",       "stoned.tga",      "gold.tga",
      "empire.tga",      "dwarf.tga",       "orc.tga",       "smoke1.tga",      "smoke2.tga",      "smoke3.tga",
      "regen1.tga",      "regen2.tga",      "regen3.tga",    "regen4.tga",      "platsch1.tga",    "platsch2.tga",
      "platsch3.tga",    "Wind.tga",        "Schnee1.tga",   "Schnee2.tga",     "Schnee3.tga",     "Schnee4.tga",
      "Erdteile.tga",    "Stars.tga",       "spark.tga",     "Stone01.tga",     "WirbText02.tga",  "netz01.tga",
      "netz02.tga",      "netz03.tga",      "ef04_01.tga",   "glaser.tga",      "nswo.tga",        "pfeil.tga",
      "rahmen_tex.tga",  "scheibe.tga",     "W01_001.tga",   "W01_003.tga",     "W01_005.tga",     "W01_007.tga",
      "W01_011.tga"};
  for (int n = 2; n <= 12; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "Ef33_%03d.tga", n);
    names.push_back(name);
  }
  for (int n = 0; n <= 9; ++n) names.push_back(std::to_string(n) + ".tga");
  return names;
}

// A small square mesh of two triangles, and a 16 x 16 picture of a colour of its own per file; a
// painter may give its own meshes and pictures.
void add_models(DatasetFiles& files, const DatasetPainter* painter) {
  TestMesh square;
  square.positions = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
  square.uvs = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  square.faces = {{0, 1, 2}, {0, 2, 3}};
  for (const std::string& name : model_files()) {
    const bool asc = name.size() > 4 &&
                     (name.compare(name.size() - 4, 4, ".asc") == 0 || name.compare(name.size() - 4, 4, ".ASC") == 0);
    TestMesh mesh = square;
    if (painter == nullptr || !painter->mesh || !painter->mesh(name, mesh)) mesh = square;
    const std::string text = asc ? asc_text(mesh) : obj_text(mesh);
    files["save/modelle/" + name] = std::vector<uint8_t>(text.begin(), text.end());
  }
  uint32_t colour = 0x203040;
  for (const std::string& name : texture_files()) {
    if (painter != nullptr && painter->texture) {
      files["save/modelle/" + name] = painter->texture(name);
      continue;
    }
    TestTga picture;
    picture.width = picture.height = 16;
    picture.depth = 32;
    colour = colour * 1103515245u + 12345u;
    picture.pixels.assign(16 * 16, 0xFF000000u | (colour & 0xFFFFFF));
    files["save/modelle/" + name] = tga_bytes(picture);
  }
}

constexpr const char* kGameKey = "SOFTWARE\\Velmora Software GmbH\\Grimhold 2";

std::string joined(const std::string& folder, const std::string& relative) {
  const char sep = folder.find('\\') != std::string::npos ? '\\' : '/';
  std::string r = relative;
  for (char& c : r) c = c == '/' ? sep : c;
  return folder.empty() || folder.back() == sep ? folder + r : folder + sep + r;
}

// A small generator of our own, so levels do not depend on the C run time's.
class Dice {
 public:
  explicit Dice(uint32_t seed) : state_(seed * 2654435761u + 1) {}
  int below(int n) {
    state_ = state_ * 1103515245u + 12345u;
    return static_cast<int>((state_ >> 16) % static_cast<uint32_t>(n));
  }

 private:
  uint32_t state_;
};

// The ground tiles of the level's tile list: grass, meadow, earth, steppe, and the animated water.
const int16_t kGroundTiles[] = {ids::kFirstTerrainTile + 0, ids::kFirstTerrainTile + 1, ids::kFirstTerrainTile + 4,
                                ids::kFirstTerrainTile + 5, ids::kAnimatedTile};
constexpr uint16_t kWaterElement = 4;
constexpr int8_t kOpenGround = 0;
constexpr int8_t kDeepWater = 10;
// The object list: a stone and a bush, drawn as ground objects and plants.
const int16_t kObjects[] = {ids::kPlainObjects[0], ids::kPlainObjects[1]};
constexpr uint8_t kObjectKinds[] = {3, 4};

constexpr uint8_t kOpLevelAi = 102;  // LEVELKI: player (from 1), AI mode
constexpr int kAiModeHunt = 8;       // close in on enemies nobody of the own side has taken on

// The mission program: both computer players hunt, so the armies seek each other out.
std::vector<uint8_t> mission_program() {
  std::vector<uint8_t> code;
  for (uint8_t player = 1; player <= 2; ++player) {
    code.push_back(kOpLevelAi);
    dataset::put16(code, player);
    dataset::put16(code, kAiModeHunt);
  }
  code.push_back(0);
  return code;
}

LevelTroop army_troop(const BattleLevelOptions& o, int typeId, int col, int row, uint8_t side, uint8_t facing) {
  const BattleUnit& unit = kUnits[typeId % battle_ids::kUnitTypes];
  const int n = std::clamp(o.figuresPerTroop, 1, unit.figures);
  LevelTroop t = level_troop(n, col, row, side);
  std::snprintf(t.troop.name, sizeof t.troop.name, "%s", unit.name);
  t.troop.unitTypeId = static_cast<uint16_t>(typeId);
  t.troop.facing = facing;
  t.troop.controller = 255;
  t.troop.hitPoints = unit.hitPoints;
  // Two ranks down the map, the leader at the front of the first file; the second rank stands behind.
  const int back = facing == 2 ? -1 : 1;
  for (int i = 0; i < n; ++i) {
    Figure& f = t.figures[static_cast<size_t>(i)];
    f.col = static_cast<int16_t>(col + (i % 2) * back);
    f.row = static_cast<int16_t>(row + i / 2);
    f.facing = facing;
  }
  return t;
}

}  // namespace

DatasetFiles build_battle_dataset(const BattleDatasetOptions& o) {
  EditorDatasetOptions options;
  options.seed = o.seed;
  options.graphicsArchive = false;
  options.painter = o.painter;
  DatasetFiles files;
  // The game reads the archives only; the text tables and records are the editor's.
  for (auto& [path, bytes] : build_editor_dataset(options))
    if (path.rfind("art/", 0) == 0) files[path] = std::move(bytes);
  add_battle_units(files, o);
  add_models(files, o.painter);
  dataset::GraphicsArchive sfx(0);
  sfx.write_into(files, "art/sfx_grf.dat", "art/sfx_grf.key");
  return files;
}

bool write_battle_dataset(const std::string& folder, const BattleDatasetOptions& options) {
  for (const char* sub : {"art", "grf", "save", "save/modelle"}) plat::create_dirs(joined(folder, sub));
  for (const auto& [relative, bytes] : build_battle_dataset(options)) {
    if (!write_bytes(joined(folder, relative), bytes)) return false;
  }
  namespace st = plat::settings;
  return st::write_string(kGameKey, "GH2_GRF", joined(folder, "grf")) &&
         st::write_string(kGameKey, "GH2_ART", joined(folder, "art")) &&
         st::write_string(kGameKey, "GH2_SAVE", joined(folder, "save"));
}

LevelRecipe battle_level_recipe(const BattleLevelOptions& o) {
  Dice dice(o.seed);
  LevelRecipe r;
  r.width = static_cast<uint16_t>(o.width);
  r.height = static_cast<uint16_t>(o.height);
  r.tileIds.assign(std::begin(kGroundTiles), std::end(kGroundTiles));
  r.objectIds.assign(std::begin(kObjects), std::end(kObjects));
  r.cells.resize(static_cast<size_t>(o.width) * o.height);
  for (int row = 0; row < o.height; ++row) {
    for (int col = 0; col < o.width; ++col) {
      MapCell& c = r.cells[static_cast<size_t>(row) * o.width + col];
      const bool water = row == 0 && col % 5 < 2;
      c.graphic = water ? kWaterElement : static_cast<uint16_t>(dice.below(kWaterElement));
      c.terrain = water ? kDeepWater : kOpenGround;
    }
  }
  // Stones and bushes in the rows between the armies, off the cells the troops start on.
  const int objects = o.width * o.height / 40;
  for (int k = 0; k < objects; ++k) {
    const int col = o.width / 2 - o.gap / 2 + dice.below(std::max(1, o.gap));
    const int row = 1 + dice.below(std::max(1, o.height - 2));
    MapCell& c = r.cells[static_cast<size_t>(row) * o.width + col];
    if (c.firstObject != 0) continue;
    const int which = dice.below(2);
    LevelObjectRecord rec;
    rec.type = kObjectKinds[which];
    rec.graphic = static_cast<int16_t>(which);
    rec.params[1] = static_cast<uint8_t>(dice.below(10));
    rec.params[2] = static_cast<uint8_t>(dice.below(10));
    if (r.objects.empty()) r.objects.push_back(LevelObjectRecord{});
    c.firstObject = static_cast<uint16_t>(r.objects.size());
    r.objects.push_back(rec);
  }
  // The armies: troops in columns of two ranks, one above the other.
  const int leftCol = std::max(1, o.width / 2 - o.gap / 2 - 1);
  const int rightCol = std::min(o.width - 2, o.width / 2 + o.gap / 2);
  for (int k = 0; k < o.troopsPerSide; ++k) {
    const bool shooter = o.archers && k == o.troopsPerSide - 1 && o.troopsPerSide > 1;
    const bool rider = o.cavalry && !shooter && k % 4 == 1;
    const int typeId = shooter ? battle_ids::kArchers
                       : rider ? battle_ids::kCavalry
                       : k % 2 ? battle_ids::kSpearmen
                               : battle_ids::kSwordsmen;
    const int row = 2 + k * (o.figuresPerTroop / 2 + 2);
    r.troops.push_back(army_troop(o, typeId, leftCol, row, battle_ids::kFirstRealm, 2));
    const int secondType = typeId + (o.typesPerRealm ? battle_ids::kUnitTypes : 0);
    r.troops.push_back(army_troop(o, secondType, rightCol, row, battle_ids::kSecondRealm, 5));
  }
  r.events.push_back({0, mission_program()});
  r.sides[0] = battle_ids::kFirstRealm;
  r.sides[1] = battle_ids::kSecondRealm;
  r.name = "Gefecht";
  return r;
}

}  // namespace testdata
