/*
 * Runs small battles on a text map, with one or two worlds sharing the game's single set of global
 * tables. A BattleWorld keeps its own copy of that state; activate parks the current world and
 * loads the wanted one, so every method that touches the globals must activate first. The hooks
 * find their world through activeWorld. Tests place troops, advance time with step, and carry
 * messages between two joined worlds with deliver. broken_invariants then checks that the tables
 * still agree with each other.
 */
#include "support/battle_harness.h"

#include <algorithm>
#include <cstring>

#include "base/play_area.h"
#include "base/shared_flags.h"
#include "battle/troops/ability_messages.h"
#include "battle/troops/alarm.h"
#include "battle/troops/battle_group.h"
#include "battle/troops/battle_group_scan.h"
#include "battle/troops/building_messages.h"
#include "battle/troops/burn_marks.h"
#include "battle/troops/damage_receive.h"
#include "battle/troops/effect_slot.h"
#include "battle/troops/figure_damage.h"
#include "battle/troops/formation_arrival.h"
#include "battle/troops/hex_geometry.h"
#include "battle/troops/hooks.h"
#include "battle/troops/item_use.h"
#include "battle/troops/map_messages.h"
#include "battle/troops/map_objects.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/melee_blow.h"
#include "battle/troops/morale.h"
#include "battle/troops/move_order.h"
#include "battle/troops/path_costs.h"
#include "battle/troops/path_queue.h"
#include "battle/troops/path_search.h"
#include "battle/troops/path_work_maps.h"
#include "battle/troops/path_worker.h"
#include "battle/troops/sight.h"
#include "battle/troops/step_troop.h"
#include "battle/troops/terrain_costs.h"
#include "battle/troops/troop_effects.h"
#include "battle/troops/troop_state.h"
#include "battle/troops/troop_tables.h"
#include "battle/troops/troop_tick.h"
#include "platform/sys/addrwin.h"
#include "platform/sys/byte_order.h"

namespace gh2test {

namespace {

constexpr int kMsgStartFight = 14;
constexpr int kMsgUnitBefehl = 15;
// Two troop slots as 32-bit little-endian numbers.
constexpr int kStartFightBytes = 8;
constexpr uint8_t kHeroTroopClass = 20;
constexpr int kRankWidth = 5;
constexpr int kOrderPasses = 25;  // a commanded troop gets its next order half a battle second later

// The world whose state is in the globals now. It is null before the first world exists and after
// the active one is destroyed, so each hook that uses it checks it.
BattleWorld* activeWorld = nullptr;

// Reads the i-th 32-bit number of a message, or 0 when the message is too short to hold all four
// bytes of it.
int32_t word(const std::vector<uint8_t>& b, size_t i) { return i * 4 + 4 <= b.size() ? read_le32s(&b[i * 4]) : 0; }

// ---- Hooks ----

int world_random() { return activeWorld ? static_cast<int>(activeWorld->next_random() & 0x7fff) : 0; }
int figure_cost(int terrain) { return terrain_cost(0, terrain); }
// Gives 0 if either troop is missing, so an empty slot does not count as hostile.
int owners_differ(int a, int b) {
  const Troop* x = troop_at(a);
  const Troop* y = troop_at(b);
  return x && y && x->owner != y->owner ? 1 : 0;
}
void hurt(int actor, int figure, int damage) { damage_figure(actor, figure, damage); }
// The hook passes the figure before its killer, while kill_figure wants the killer first.
void kill(int, int figure, int killer) { kill_figure(killer, figure, -1); }
int usable(int troop, int item) { return may_use_item(troop, item) ? 1 : 0; }
uint8_t* local_view() { return visibilityMaps[0]; }
void fight(int a, int b) {
  if (activeWorld) activeWorld->start_fight(a, b);
}

}  // namespace

// The state of one world while another is active. The globals point straight into the vectors, so
// these must not be resized once restore has run; the plain arrays and counters are copied in and
// out instead.
struct BattleWorld::Tables {
  plat::Heap* heap = nullptr;
  std::vector<MapCell> cells;
  std::vector<CellArea> areas;
  std::vector<MapObject> objects;
  std::vector<Complex> complexes;
  std::vector<uint16_t> distance;
  std::vector<uint8_t> backDirs, marks, visits, view0, view1;
  uint8_t* animation = nullptr;  // on the heap, inside the address window

  Troop* troops[kTroopSlots] = {};
  TroopPath* paths[kTroopSlots] = {};
  Figure* figures[kFigureSlots] = {};
  FigureMotion* motions[kFigureSlots] = {};
  SpellEffect effects[kTroopEffectSlots] = {};
  EffectSlot slots[kEffectSlots] = {};
  int objectCount = 0;
  int32_t sightCursor = 0, sightDecay = 0;
  int upkeep = 0, scriptMoves = 0;
  uint16_t passCount = 0;
  uint8_t stamp = 0;
  uint32_t alarm = 0;
  std::vector<PathRequest> requests;
};

// Digits fall to the default and give terrain 0; the constructor reads them again as the cell's
// elevation.
int harness_terrain(char ch) {
  switch (ch) {
    case '#': return 17;
    case 'F': return 6;
    case 'W': return 19;
    case 'G': return 21;
    case 'R': return 22;
    case 'B': return 26;
    case '~': return 9;
    case 'D': return 10;
    case 'T': return 15;
    default: return 0;
  }
}

BattleWorld::BattleWorld(const std::vector<std::string>& rows, int objects) : tables_(std::make_unique<Tables>()) {
  height_ = static_cast<int>(rows.size());
  // The first row sets the width. Shorter rows are filled up with '.', and longer ones are cut
  // off.
  width_ = height_ ? static_cast<int>(rows[0].size()) : 0;
  Tables& t = *tables_;
  t.heap = plat::heap_create();
  const size_t n = static_cast<size_t>(width_ * height_);
  t.cells.assign(n, MapCell{});
  t.areas.assign(n, CellArea{});
  bool gate = false;
  for (int r = 0; r < height_; ++r)
    for (int c = 0; c < width_; ++c) {
      const char ch = c < static_cast<int>(rows[static_cast<size_t>(r)].size())
                          ? rows[static_cast<size_t>(r)][static_cast<size_t>(c)]
                          : '.';
      MapCell& m = t.cells[static_cast<size_t>(cell(c, r))];
      m.graphic = uint16_t{1};
      m.terrain = static_cast<int8_t>(harness_terrain(ch));
      m.elevation = static_cast<int8_t>(ch >= '1' && ch <= '9' ? ch - '0' : 0);
      t.areas[static_cast<size_t>(cell(c, r))].complexRef = ch == 'G' ? uint16_t{0} : kComplexNone;
      // All 'G' cells refer to complex 0, so only the first one, in reading order, creates it and
      // becomes its anchor.
      if (ch == 'G' && !gate) {
        gate = true;
        Complex g{};
        g.complexFlags = 1;
        g.maxHp = uint16_t{100};
        g.anchorCol = static_cast<uint16_t>(c);
        g.anchorRow = static_cast<uint16_t>(r);
        t.complexes.push_back(g);
      }
    }
  t.objects.assign(static_cast<size_t>(std::max(objects, 2)), MapObject{});
  for (MapObject& o : t.objects) o.type = kMapObjectFree;
  t.objectCount = static_cast<int>(t.objects.size());
  t.distance.assign(n, 0xffff);
  t.backDirs.assign(n, 0);
  t.marks.assign(n, 0);
  t.visits.assign(2 * n, 0);
  t.view0.assign(n, 0);
  t.view1.assign(n, 0);
  // One animation table for every figure: a walk that may show second-ring steps, eight frames.
  t.animation = static_cast<uint8_t*>(plat::heap_alloc(t.heap, 16, true));
  t.animation[0] = 13;
  t.animation[1] = 8;
  wire_hooks();
  activate();
}

BattleWorld::~BattleWorld() {
  // An inactive world must leave the globals alone, because they hold another world's state.
  if (activeWorld == this) {
    reset_troop_tables();
    reset_map_tables();
    reset_path_work_maps();
    reset_sight();
    pathRequests.Clear();
    levelHeap = nullptr;
    activeWorld = nullptr;
  }
  // Without this the peer would go on holding a pointer to a destroyed world; now its multiplayer
  // hook reports 0.
  if (peer_) peer_->peer_ = nullptr;
  // Comes last, so that levelHeap and the tables are already cleared when the heap goes away.
  plat::heap_destroy(tables_->heap);
}

BattleWorld* BattleWorld::active() { return activeWorld; }

// A linear congruential generator with its state in the world, so two worlds do not disturb each
// other's sequence. The upper 16 bits are returned, and the random hook cuts them to 0..32767.
uint32_t BattleWorld::next_random() {
  rng_ = rng_ * 1103515245u + 12345u;
  return rng_ >> 16;
}

// Saves only what the globals hold by value. The cells, objects, path maps and views need no copy,
// since the game changed them in place in the vectors.
void BattleWorld::park() {
  Tables& t = *tables_;
  std::memcpy(t.troops, troops, sizeof troops);
  std::memcpy(t.paths, troopPaths, sizeof troopPaths);
  std::memcpy(t.figures, figures, sizeof figures);
  std::memcpy(t.motions, figureMotions, sizeof figureMotions);
  std::memcpy(t.effects, troopEffects, sizeof troopEffects);
  std::memcpy(t.slots, effectSlots, sizeof effectSlots);
  t.objectCount = mapObjectCount;
  t.sightCursor = sightCursor;
  t.sightDecay = sightDecayIndex;
  t.upkeep = upkeepTicks;
  t.scriptMoves = scriptMovesThisPass;
  t.passCount = troopPassCount;
  t.stamp = figureSearchStamp;
  t.alarm = alarmFlags.load();
  // Popping empties the shared queue as well as saving it; restore adds the requests again in the
  // order they were popped.
  t.requests.clear();
  PathRequest r{};
  while (pathRequests.Pop(&r)) t.requests.push_back(r);
}

void BattleWorld::restore() {
  Tables& t = *tables_;
  levelHeap = t.heap;
  std::memcpy(troops, t.troops, sizeof troops);
  std::memcpy(troopPaths, t.paths, sizeof troopPaths);
  std::memcpy(figures, t.figures, sizeof figures);
  std::memcpy(figureMotions, t.motions, sizeof figureMotions);
  std::memcpy(troopEffects, t.effects, sizeof troopEffects);
  std::memcpy(effectSlots, t.slots, sizeof effectSlots);
  mapCells = t.cells.data();
  cellAreas = t.areas.data();
  mapWidth = width_;
  mapHeight = height_;
  mapCellCount = width_ * height_;
  complexes = t.complexes.empty() ? nullptr : t.complexes.data();
  complexCount = static_cast<int>(t.complexes.size());
  mapObjects = t.objects.data();
  mapObjectCount = t.objectCount;
  mapObjectCapacity = static_cast<int>(t.objects.size());
  // The neighbour offsets depend on the map width, which can differ between worlds, so they are
  // computed again on every switch.
  fill_hex_neighbour_delta(width_);
  pathDistanceMap = t.distance.data();
  pathBackDirs = t.backDirs.data();
  pathMarks = t.marks.data();
  pathVisitMap = t.visits.data();
  workMapCells = mapCellCount;
  visibilityMaps[0] = t.view0.data();
  visibilityMaps[1] = t.view1.data();
  sightCursor = t.sightCursor;
  sightDecayIndex = t.sightDecay;
  upkeepTicks = t.upkeep;
  scriptMovesThisPass = t.scriptMoves;
  troopPassCount = t.passCount;
  figureSearchStamp = t.stamp;
  alarmFlags.store(t.alarm);
  pathRequests.Clear();
  for (const PathRequest& r : t.requests) pathRequests.Add(r);
  playArea[PA_FIRST_COL] = 0;
  playArea[PA_FIRST_ROW] = 0;
  playArea[PA_LAST_COL] = width_;
  playArea[PA_LAST_ROW] = height_;
  gameMode.store(GM_BATTLE);
}

// The hooks capture nothing and look up activeWorld on every call, so they stay right when the
// active world changes.
void BattleWorld::wire_hooks() {
  troopsHooks.random = world_random;
  troopsHooks.multiplayerOn = [] { return activeWorld && activeWorld->peer_ ? 1 : 0; };
  troopsHooks.isHost = [] { return activeWorld && activeWorld->host_ ? 1 : 0; };
  // Sends nothing at once: the message is queued in the active world's outbox until deliver. The
  // payload is copied because the caller's buffer may be a local array, as in start_fight. Returns
  // 0 without a peer.
  troopsHooks.gamecomSend = [](int, const void* payload, int size, int type) {
    if (!activeWorld || !activeWorld->peer_) return 0;
    const auto* p = static_cast<const uint8_t*>(payload);
    activeWorld->outbox_.push_back({type, std::vector<uint8_t>(p, p + size)});
    return 1;
  };
  // A second has 100 ticks and a clock step 5, so after 250 ticks the hooks report 2 seconds and
  // 50 steps.
  troopsHooks.gameSeconds = [] { return activeWorld ? activeWorld->ticks_ / 100 : 0; };
  troopsHooks.frameCount = [] { return activeWorld ? activeWorld->frame_ : 0; };
  troopsHooks.clockSteps = [] { return activeWorld ? activeWorld->ticks_ / 5 : 0; };
  troopsHooks.terrainStepCost = figure_cost;
  troopsHooks.stepCost = step_cost;
  troopsHooks.localViewMap = local_view;
  troopsHooks.isHostile = owners_differ;
  troopsHooks.damageFigure = hurt;
  troopsHooks.killFigure = kill;
  troopsHooks.mayUseItem = usable;
  troopsHooks.useItem = use_item;
  troopsHooks.leaveBattleGroup = leave_battle_group;
  troopsHooks.dissolveBattleGroup = dissolve_battle_group;
  troopsHooks.setCellTypeAndHeight = set_cell_type_and_height;
  troopsHooks.groupAttackLeaderTarget = group_attack_leader_target;
  troopsHooks.meleeTurn = melee_turn;
  troopsHooks.fleeFromFire = flee_from_fire;
  troopsHooks.pickUpItem = pick_up_item;
  troopsHooks.countAreaEntry = count_area_entry;
  troopsHooks.sendStartFight = fight;
}

// Parks the old world before loading the new one; in the other order its state would be
// overwritten.
void BattleWorld::activate() {
  if (activeWorld == this) return;
  if (activeWorld) activeWorld->park();
  activeWorld = this;
  restore();
}

// Places a troop and its figures and returns the slot, or -1 if the troop or one of its figures
// cannot be allocated.
int BattleWorld::add_troop(const TroopSetup& s) {
  activate();
  if (alloc_troop(s.slot) != 1) return -1;
  Troop& t = *troops[s.slot];
  const int count = std::clamp(s.figures, 1, kMaxTroopFigures);
  const uint8_t classLetter = s.hero ? kHeroClassLetter : 'a';
  t.troopClass = s.hero ? kHeroTroopClass : classLetter;
  t.unitKind = 20;
  t.troopFlags = s.steadfast ? kMoraleImmune : 0;
  t.figureCount = t.fullStrength = static_cast<uint8_t>(count);
  t.controller = static_cast<uint8_t>(s.controller);
  t.owner = static_cast<uint8_t>(s.owner);
  t.side = static_cast<uint8_t>(s.owner);
  t.facing = static_cast<uint8_t>(s.facing);
  t.moveFlags = s.block ? 1 : 0;
  t.hitPoints = static_cast<uint16_t>(s.hp);
  t.melee = static_cast<uint8_t>(s.melee);
  t.armour = static_cast<uint8_t>(s.armour);
  t.initiative = 3;
  t.staminaValue = 4;
  t.speed = 20;
  t.speed2 = 40;
  t.speedPercent = 100;
  t.morale = 200;
  t.targetTroop = -1;
  t.spellTarget = int16_t{-1};
  t.longRange = static_cast<uint8_t>(s.range);
  // Half the long range, rounded down: 9 gives 4. A range of 0 also clears the ranged values
  // below, so the troop has no shots worth anything.
  t.shortRange = static_cast<uint8_t>(s.range / 2);
  t.longRangedValue = t.shortRangedValue = static_cast<uint8_t>(s.range ? 5 : 0);
  t.rangedKind = static_cast<uint8_t>(s.range ? 2 : 0);
  troopPaths[s.slot]->last = kPathNone;
  // Figure numbers start at 1 because 0 marks an empty cell slot. The search ends early enough for
  // a full troop to stay below kCopyFigureBase. It tests only the first number; for the others the
  // code relies on alloc_figure.
  int first = 1;
  while (first < kCopyFigureBase - kMaxTroopFigures && figures[first]) ++first;
  for (int i = 0; i < count; ++i) {
    const int f = first + i;
    if (alloc_figure(f, s.hero ? 1 : 0) != 1) return -1;
    Figure& fig = *figures[f];
    // Figures stand in ranks of five, so figure 7 goes two columns right and one row down. At the
    // map edge the position is clamped, and several figures may share a cell.
    const int col = std::min(s.col + i % kRankWidth, width_ - 1);
    const int row = std::min(s.row + i / kRankWidth, height_ - 1);
    fig.classLetter = classLetter;
    fig.troop = static_cast<int16_t>(s.slot);
    fig.col = static_cast<int16_t>(col);
    fig.row = static_cast<int16_t>(row);
    fig.cell = cell(col, row);
    fig.hp = static_cast<int16_t>(s.hp);
    fig.facing = static_cast<uint8_t>(s.facing);
    fig.height = 2;
    fig.ammo = static_cast<uint8_t>(s.shots);
    for (Addr32& a : fig.anims) a.set(tables_->animation);
    figureMotions[f]->speed = 100;
    figureMotions[f]->stamina = 100;
    t.figureList[i] = static_cast<uint16_t>(f);
    MapCell& m = mapCells[cell(col, row)];
    // Enters the figure in the first empty slot. If all are taken it is left out, which
    // broken_invariants would report as a figure in 0 slots.
    for (le16& slot : m.figureSlots)
      if (slot == 0) {
        slot = static_cast<uint16_t>(f);
        break;
      }
  }
  return s.slot;
}

// Sets both troops fighting each other without sending anything, so deliver can use it without the
// message going back and forth.
void BattleWorld::apply_start_fight(int a, int b) {
  Troop* x = troop_at(a);
  Troop* y = troop_at(b);
  if (!x || !y) return;
  for (auto [t, enemy] : {std::pair{x, b}, std::pair{y, a}}) {
    // A troop already fighting keeps its saved state; otherwise B_KAMPF would be saved over the
    // state to return to.
    if (t->state != B_KAMPF) t->resumeState = t->state;
    t->state = B_KAMPF;
    t->targetTroop = enemy;
  }
}

void BattleWorld::start_fight(int a, int b) {
  // The send hook queues into the active world's outbox, so this world must be active before it is
  // called.
  activate();
  if (!troop_at(a) || !troop_at(b)) return;
  apply_start_fight(a, b);
  if (peer_) {
    uint8_t payload[kStartFightBytes];
    write_le32(payload, static_cast<uint32_t>(a));
    write_le32(payload + 4, static_cast<uint32_t>(b));
    troopsHooks.gamecomSend(2, payload, kStartFightBytes, kMsgStartFight);
  }
}

// Gives each idle troop the nearest enemy by leading figure: shoot, fight, or walk towards it.
void BattleWorld::command_idle_troops() {
  for (int i = 0; i < kRegimentSlots; ++i) {
    Troop* t = troops[i];
    const Figure* lead = t ? member_figure(*t, 0) : nullptr;
    if (!lead || t->state != B_NIX || t->controller > 4 || nextOrder_[static_cast<size_t>(i)] > frame_) continue;
    // Set before the search, so a troop that finds no enemy also waits before it looks again.
    nextOrder_[static_cast<size_t>(i)] = frame_ + kOrderPasses;
    int best = -1, bestDistance = 1 << 30;
    for (int j = 0; j < kRegimentSlots; ++j) {
      const Troop* e = troops[j];
      const Figure* el = e ? member_figure(*e, 0) : nullptr;
      if (!el || e->owner == t->owner) continue;
      // A rounded distance below the best needs a squared distance below (best - 1/2)^2.
      const int dx = el->col - lead->col, dy = el->row - lead->row;
      // Skips the costly distance call. With best 5 the limit is 81: a squared distance of 21
      // gives 84 and is skipped, while 20 gives 80 and is measured. The first test keeps the
      // squares within an int while best is still 1 << 30.
      if (bestDistance < (1 << 14) && 4 * (dx * dx + dy * dy) >= (2 * bestDistance - 1) * (2 * bestDistance - 1))
        continue;
      const int d = cell_distance(lead->col, lead->row, el->col, el->row);
      // On equal distance the lower slot wins.
      if (d < bestDistance) {
        best = j;
        bestDistance = d;
      }
    }
    if (best < 0) continue;
    const Figure& target = *member_figure(*troops[best], 0);
    // Tested before the melee case, so a troop with ammunition shoots even at an adjacent enemy.
    if (t->longRange && lead->ammo > 0 && bestDistance <= t->longRange) {
      t->targetTroop = best;
      t->state = B_FERNKAMP;
    } else if (bestDistance <= 1) {
      start_fight(i, best);
    } else {
      t->targetTroop = best;
      set_move_target(i, target.col, target.row, -1, B_ATTACK);
    }
  }
}

// The clock moves first, so all hooks see the new time. The path worker runs after the orders and
// the troop update, so requests they queue are already waiting for it, and sight comes last.
void BattleWorld::step(int ticks) {
  activate();
  ++frame_;
  ticks_ += ticks;
  if (command) command_idle_troops();
  update_troops(ticks);
  run_path_worker();
  run_sight_pass();
}

// Links both directions and makes this world the host.
void BattleWorld::join(BattleWorld& peer) {
  peer_ = &peer;
  peer.peer_ = this;
  host_ = true;
  peer.host_ = false;
}

// Shared by all worlds. While set, it gets each message in place of the handling in deliver.
BattleWorld::Receiver BattleWorld::receiver = nullptr;

// Hands this world's queued messages to the peer, which is left active, and returns how many there
// were.
int BattleWorld::deliver() {
  if (!peer_) return 0;
  std::vector<SentPacket> packets;
  // Empties the outbox before handling. Anything the handlers send goes into the peer's outbox,
  // since the peer is active by then.
  packets.swap(outbox_);
  peer_->activate();
  for (const SentPacket& p : packets) {
    const auto& b = p.bytes;
    const int size = static_cast<int>(b.size());
    if (receiver) {
      receiver(p.type, b.data(), size);
      continue;
    }
    // A handler that returns true has taken the message, and the rest are not asked.
    if (receive_damage_message(p.type, b.data(), size) || receive_ability_message(p.type, b.data(), size) ||
        receive_building_message(p.type, b.data(), size))
      continue;
    switch (p.type) {
      case MSG_ADD_HASCH:
        // This case reads bytes directly, without the bounds check in word, so the size must be
        // tested first. The fire and state cases do the same.
        if (size >= kAddHaschBytes)
          create_map_object(~word(b, 0), word(b, 1), word(b, 2), word(b, 3), word(b, 4), word(b, 5), word(b, 6),
                            word(b, 7), read_le16s(&b[32]));
        break;
      case MSG_DEL_HASCH: remove_map_object(word(b, 0), word(b, 1), -word(b, 2), word(b, 3)); break;
      case MSG_MAKE_FIRE:
        if (size >= kMakeFireBytes)
          make_burn_mark(-2, word(b, 1), word(b, 2), word(b, 3), word(b, 5), read_le16s(&b[16]));
        break;
      case MSG_MAKE_KRATER: make_crater(-2, word(b, 1), word(b, 2)); break;
      // The slot is passed as its complement: 5 becomes -6 and 0 becomes -1, so even slot 0
      // arrives as a negative number.
      case kMsgAddUnitToGroup: join_battle_group(~word(b, 0), word(b, 1)); break;
      case kMsgSubUnitFromGroup: leave_battle_group(~word(b, 0)); break;
      case kMsgUnitBefehl:
        if (size >= 12) set_troop_state(~word(b, 1), b[0], word(b, 2));
        break;
      case kMsgStartFight: peer_->apply_start_fight(word(b, 0), word(b, 1)); break;
      default: break;
    }
  }
  return static_cast<int>(packets.size());
}

int BattleWorld::living(int owner) {
  activate();
  int n = 0;
  for (int i = 0; i < kRegimentSlots; ++i)
    if (troops[i] && troops[i]->owner == owner) n += troop_figure_count(*troops[i]);
  return n;
}

// Returns one text for each broken rule; an empty result means that the rules tested here hold for
// all regiment troops.
std::vector<std::string> BattleWorld::broken_invariants() {
  activate();
  std::vector<std::string> out;
  const auto troop_text = [](int i) { return "troop " + std::to_string(i) + ": "; };
  for (int i = 0; i < kRegimentSlots; ++i) {
    const Troop* t = troops[i];
    if (!t) continue;
    for (int m = 0; m < troop_figure_count(*t); ++m) {
      const int f = troop_member(*t, m);
      const Figure* fig = figure_at(f);
      if (!fig) {
        out.push_back(troop_text(i) + "member " + std::to_string(m) + " has no figure");
        continue;
      }
      // A wrong position ends the checks for this figure, because its cell is used as an index
      // just below.
      if (fig->col < 0 || fig->row < 0 || fig->col >= width_ || fig->row >= height_ ||
          fig->cell != cell(fig->col, fig->row)) {
        out.push_back(troop_text(i) + "figure " + std::to_string(f) + " off its cell");
        continue;
      }
      // A figure must be listed exactly once in its cell: 0 means it was lost, 2 that it was
      // entered twice.
      int seen = 0;
      for (const le16& s : mapCells[fig->cell].figureSlots) seen += s == f;
      if (seen != 1)
        out.push_back(troop_text(i) + "figure " + std::to_string(f) + " in " + std::to_string(seen) + " slots");
    }
    // The upper 16 bits name the leader and the lower 16 the next member, so 0x00030007 means
    // leader 3, then troop 7. Zero means no group.
    const uint32_t link = static_cast<uint32_t>(t->groupLink.get());
    if (link != 0) {
      const int leader = static_cast<int>(link >> 16);
      const Troop* l = troop_at(leader);
      bool found = false;
      int walked = 0;
      // Walks from the leader until the end mark or a member that names another leader. The count
      // stops a chain that loops back on itself.
      for (int j = leader; j != kGroupEnd && walked <= kTroopSlots; ++walked) {
        const Troop* member = troop_at(j);
        if (!member || static_cast<uint32_t>(member->groupLink.get()) >> 16 != static_cast<uint32_t>(leader)) break;
        found |= j == i;
        j = static_cast<int>(static_cast<uint32_t>(member->groupLink.get()) & 0xffff);
      }
      if (!l || !found || walked > kTroopSlots) out.push_back(troop_text(i) + "not on its leader's chain");
    }
    for (const le32& ref : t->effectRefs) {
      const uint32_t r = ref;
      if (r == 0) continue;
      // The lower 24 bits are the index into troopEffects; a reference of 0 is unused and was
      // skipped above.
      const uint32_t entry = r & 0xffffff;
      if (entry >= static_cast<uint32_t>(kTroopEffectSlots) || troopEffects[entry].effectId == 0)
        out.push_back(troop_text(i) + "effect reference to a free entry");
    }
  }
  return out;
}

}  // namespace gh2test
