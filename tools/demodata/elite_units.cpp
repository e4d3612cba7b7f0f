#include "demodata/elite_units.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "battle/troops/troop_records.h"
#include "demodata/camp_units.h"
#include "demodata/figure_art.h"
#include "testdata/battle_dataset.h"
#include "testdata/editor_dataset_parts.h"
#include "testdata/editor_formats.h"

namespace demodata {

namespace {

namespace b = testdata::battle_ids;

struct Anim {
  int slot;
  int frames;
};

struct EliteUnit {
  EliteKind kind;
  const char* name;
  uint8_t unitKind;
  uint8_t troopClass = 0;
  uint8_t subClass = 0;
  uint16_t hitPoints;
  uint8_t melee, armour, speed, morale;
  int directions;
  std::vector<Anim> anims;           // the figure's animation slots 0..9
  std::vector<Anim> heroAnims = {};  // the hero record's slots 10..19
};

constexpr uint8_t kMageKind = 34, kMageClass = 36;
constexpr uint8_t kEngineSubClass = 31;  // a siege engine: one figure moving as a block, with a crew
constexpr int kPlainSlots = 10;
constexpr uint8_t kEngineSize = 4;      // figure heights: a soldier 2
constexpr int kDefaultAttackMode = 15;  // a troop's own AI mode: attack the nearest enemy
constexpr int kHeroExtensionValues = 10;

const std::vector<EliteUnit>& elite_units() {
  // Twelve directions hold six places each: every hero set has six frames.
  static const std::vector<EliteUnit> units = {
      {.kind = EliteKind::mage,
       .name = "Magier",
       .unitKind = kMageKind,
       .troopClass = kMageClass,
       .hitPoints = 30,
       .melee = 2,
       .armour = 1,
       .speed = 16,
       .morale = 6,
       .directions = 6,
       .anims = {{0, 1}, {1, kWalkFrames}, {3, 3}, {4, 3}, {6, kFallFrames}, {8, 3}}},
      {.kind = EliteKind::hero,
       .name = "Held",
       .unitKind = 28,
       .hitPoints = 70,
       .melee = 12,
       .armour = 5,
       .speed = 22,
       .morale = 9,
       .directions = 12,
       .anims = {{0, 6}, {1, 6}, {2, 6}, {3, 6}, {4, 6}, {5, 6}, {6, 6}},
       .heroAnims = {{12, 6}}},
      {.kind = EliteKind::catapult,
       .name = "Katapult",
       .unitKind = 29,
       .subClass = kEngineSubClass,
       .hitPoints = 80,
       .melee = 1,
       .armour = 6,
       .speed = 8,
       .morale = 9,
       .directions = 6,
       .anims = {{0, 1}, {1, kWalkFrames}, {3, 1}, {4, 1}, {6, kFallFrames}, {8, 3}}},
  };
  return units;
}

const CampaignUnitType* campaign_unit(int typeId) {
  for (const CampaignUnitType& c : campaign_unit_types())
    if (c.typeId == typeId) return &c;
  return nullptr;
}

// The elite type whose figure a unit type has: its own, or for a campaign type the first realm's.
int figure_type(int typeId) {
  const CampaignUnitType* c = campaign_unit(typeId);
  return c ? elite_type(c->kind, 0) : typeId;
}

const EliteUnit& unit_of_type(int typeId) {
  return elite_units()[static_cast<size_t>((figure_type(typeId) - kFirstEliteType) % kEliteKinds)];
}
int realm_of_type(int typeId) { return (figure_type(typeId) - kFirstEliteType) / kEliteKinds; }

Troop unit_template(int typeId) {
  const EliteUnit& u = unit_of_type(typeId);
  Troop t{};
  const CampaignUnitType* campaign = campaign_unit(typeId);
  std::snprintf(t.name, sizeof t.name, "%s", campaign ? campaign->name : u.name);
  t.side = realm_of_type(typeId) == 0 ? b::kFirstRealm : b::kSecondRealm;
  t.unitKind = u.unitKind;
  t.troopClass = u.troopClass;
  t.subClass = u.subClass;
  t.morale = u.morale;
  t.figureCount = t.fullStrength = 1;
  t.level = 2;
  t.value = 400;
  t.hitPoints = u.hitPoints;
  t.melee = u.melee;
  t.armour = u.armour;
  t.initiative = 3;
  t.staminaValue = 40;
  t.speed = u.speed;
  t.speed2 = static_cast<uint8_t>(u.speed * 2);
  t.allowedFormations = 1;
  t.unitTypeId = static_cast<uint16_t>(typeId);
  t.targetTroop = -1;
  t.spellTarget = int16_t{-1};
  t.figureList[0] = 1;
  if (u.kind == EliteKind::mage) t.magic = kEliteMagic;
  if (u.kind == EliteKind::catapult) {
    // Tall enough that its stones clear the heads of its own men in front of it.
    t.size = kEngineSize;
    t.moveFlags = 1;
    t.rangedKind = kHeavyBallWeapon;
    t.shortRange = 10;
    t.longRange = 20;
    t.shortRangedValue = 12;
    t.longRangedValue = 9;
    t.missileArmour = 6;
  }
  return t;
}

testdata::fmt::AnimationRecord animation(int typeId, const Anim& a, int directions,
                                         const testdata::DatasetPainter::AddSprite& add, BankSet& banks) {
  const EliteUnit& u = unit_of_type(typeId);
  testdata::fmt::AnimationRecord r{};
  r.directions = static_cast<int16_t>(directions);
  r.animationId = static_cast<int16_t>(1000 + typeId * 16 + a.slot);
  // Frames of every direction: the record holds 24 counts from +39, the named field only 8.
  auto* counts = reinterpret_cast<uint8_t*>(&r) + offsetof(testdata::fmt::AnimationRecord, frameCounts);
  for (int d = 0; d < directions; ++d) {
    const int16_t n = static_cast<int16_t>(a.frames);
    std::memcpy(counts + 2 * d, &n, 2);
    for (int f = 0; f < a.frames; ++f) {
      ElitePose pose;
      pose.kind = u.kind;
      pose.sideColour = realm_of_type(typeId) == 0 ? kFirstSideColour : kSecondSideColour;
      pose.direction = d;
      pose.slot = a.slot;
      pose.frame = f;
      r.graphics[d][f] = add(elite_sprite(pose, banks));
    }
  }
  return r;
}

// The entry: template, one figure (a hero record for the hero), the animation records of its plain
// slots, the 160 unread bytes, and a hero's extension with the records of its marked slots.
std::vector<uint8_t> unit_entry(int typeId, const testdata::DatasetPainter::AddSprite& add, BankSet& banks) {
  namespace ds = testdata::dataset;
  const EliteUnit& u = unit_of_type(typeId);
  std::vector<uint8_t> out;
  ds::put_record(out, unit_template(typeId));
  ds::put16(out, 1);
  Figure f{};
  f.classLetter = u.heroAnims.empty() ? 'a' : kHeroClassLetter;
  f.height = 2;
  for (const Anim& a : u.anims) f.anims[a.slot].raw = static_cast<uint32_t>(a.slot + 1);
  ds::put_record(out, f);
  ds::put16(out, static_cast<int>(u.anims.size()));
  for (const Anim& a : u.anims) ds::put_record(out, animation(typeId, a, u.directions, add, banks));
  out.resize(out.size() + 160);
  if (u.heroAnims.empty()) return out;
  uint32_t marks[kHeroExtensionValues] = {};
  for (const Anim& a : u.heroAnims) marks[a.slot - kPlainSlots] = static_cast<uint32_t>(a.slot + 1);
  ds::put_record(out, marks);
  for (const Anim& a : u.heroAnims) ds::put_record(out, animation(typeId, a, u.directions, add, banks));
  return out;
}

// A campaign type's entry: its elite type's with the campaign type's own template, the figures and
// their frames shared.
std::vector<uint8_t> campaign_entry(int typeId, std::vector<uint8_t> eliteEntry) {
  const Troop t = unit_template(typeId);
  std::memcpy(eliteEntry.data(), &t, sizeof t);
  return eliteEntry;
}

testdata::LevelTroop elite_troop(int typeId, int col, int row, uint8_t side, uint8_t facing) {
  const EliteUnit& u = unit_of_type(typeId);
  testdata::LevelTroop t = testdata::level_troop(1, col, row, side);
  std::snprintf(t.troop.name, sizeof t.troop.name, "%s", u.name);
  t.troop.unitTypeId = static_cast<uint16_t>(typeId);
  t.troop.facing = facing;
  t.troop.controller = 255;
  t.troop.hitPoints = u.hitPoints;
  // The level keeps its own magic level over the unit type's.
  if (u.kind == EliteKind::mage) t.troop.magic = kEliteMagic;
  // A catapult keeps to the default attack: it shoots at the nearest enemy in reach, where the hunt
  // that its computer player orders would send an engine with few stones left to a charge it cannot make.
  if (u.kind == EliteKind::catapult) t.troop.aiStance = kDefaultAttackMode;
  t.figures[0].facing = facing;
  if (!u.heroAnims.empty()) t.figures[0].classLetter = kHeroClassLetter;
  return t;
}

}  // namespace

int elite_type(EliteKind kind, int realm) { return kFirstEliteType + realm * kEliteKinds + static_cast<int>(kind); }

const std::vector<CampaignUnitType>& campaign_unit_types() {
  static const std::vector<CampaignUnitType> types = {
      {259, EliteKind::mage, "Hofmagier"},  {260, EliteKind::mage, "Feldmagier"}, {263, EliteKind::hero, "Feldherr"},
      {264, EliteKind::hero, "Bannerherr"}, {265, EliteKind::hero, "Burgherr"},
  };
  return types;
}

int portrait_kind(int typeId) {
  if (const CampUnitType* c = camp_unit(typeId)) return portrait_kind(c->model);
  if (typeId < kFirstEliteType) return typeId % b::kUnitTypes;
  return b::kUnitTypes + (figure_type(typeId) - kFirstEliteType) % kEliteKinds;
}

std::vector<std::vector<uint8_t>> elite_unit_entries(const testdata::DatasetPainter::AddSprite& addSprite,
                                                     BankSet& banks) {
  std::vector<std::vector<uint8_t>> entries;
  for (int typeId = kFirstEliteType; typeId < kFirstEliteType + 2 * kEliteKinds; ++typeId)
    entries.push_back(unit_entry(typeId, addSprite, banks));
  for (const CampaignUnitType& c : campaign_unit_types()) {
    entries.resize(static_cast<size_t>(c.typeId - kFirstEliteType));
    entries.push_back(campaign_entry(c.typeId, entries[static_cast<size_t>(elite_type(c.kind, 0) - kFirstEliteType)]));
  }
  return entries;
}

void add_elite_troops(testdata::LevelRecipe& r) {
  // The armies' extent: the first realm faces east from the left, the second west from the right.
  int firstCol = r.width, secondCol = 0, top = r.height, bottom = 0;
  for (const testdata::LevelTroop& t : r.troops) {
    for (const Figure& f : t.figures) {
      if (t.troop.side == b::kFirstRealm) firstCol = std::min<int>(firstCol, f.col);
      if (t.troop.side == b::kSecondRealm) secondCol = std::max<int>(secondCol, f.col);
      top = std::min<int>(top, f.row);
      bottom = std::max<int>(bottom, f.row);
    }
  }
  if (firstCol >= r.width || bottom < top) return;
  const int middle = (top + bottom) / 2;
  for (int realm = 0; realm < 2; ++realm) {
    const uint8_t side = realm == 0 ? b::kFirstRealm : b::kSecondRealm;
    const uint8_t facing = realm == 0 ? 2 : 5;
    const int back = realm == 0 ? -1 : 1, front = realm == 0 ? firstCol + 1 : secondCol - 1;
    const auto col = [&](int behind) { return std::clamp(front + back * behind, 1, r.width - 2); };
    r.troops.push_back(elite_troop(elite_type(EliteKind::mage, realm), col(3), top + 1, side, facing));
    r.troops.push_back(elite_troop(elite_type(EliteKind::catapult, realm), col(3), middle, side, facing));
    r.troops.push_back(
        elite_troop(elite_type(EliteKind::hero, realm), col(1), std::min(bottom + 2, r.height - 2), side, facing));
  }
}

std::vector<std::pair<int, int>> troop_cells(const testdata::LevelTroop& t) {
  std::vector<std::pair<int, int>> cells;
  for (const Figure& f : t.figures) cells.emplace_back(f.col, f.row);
  const bool engine = t.troop.unitTypeId >= kFirstEliteType &&
                      unit_of_type(t.troop.unitTypeId).kind == EliteKind::catapult && !t.figures.empty();
  if (engine) {
    const Figure& f = t.figures.front();
    for (int dr = -1; dr <= 1; ++dr)
      for (int dc = -1; dc <= 1; ++dc)
        if (dr != 0 || dc != 0) cells.emplace_back(f.col + dc, f.row + dr);
  }
  return cells;
}

}  // namespace demodata
