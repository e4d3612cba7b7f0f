// A battle map with map objects, troops and figures for the effect steps, a fixed die and
// recordings of what the effects ask of other subsystems (sounds, debris, birds, abilities,
// cell-graphic marks, subsystem steps).
#pragma once

#include <deque>
#include <map>
#include <vector>

#include "battle/control/effect_dispatch.h"
#include "battle/troops/damage_receive.h"
#include "battle/troops/hooks.h"
#include "battle/troops/map_objects.h"
#include "control_fixture.h"

struct EffectLog {
  struct Sound {
    int col, row, troop, sound;
  };
  struct Debris {
    int col, row, packed;
  };
  std::vector<Sound> sounds;
  std::vector<Debris> debris;
  std::vector<int> abilities;
  std::vector<int> birdFlocks;  // the cell index of each flock's rest
  std::map<int, CellGraphicAnimation> graphics;
  std::deque<int> rolls;  // scripted dice, then `die` for ever
  int die = 0;
  struct Change {
    int type;
    std::vector<uint8_t> payload;
  };
  std::vector<Change> sent;  // battle messages of a network copy
};

class EffectTest : public ControlTest {
 protected:
  static EffectLog* effects_;

  void SetUp() override {
    ControlTest::SetUp();
    effects_ = &effects;
    troopsHooks.random = [] {
      if (effects_->rolls.empty()) return effects_->die;
      const int r = effects_->rolls.front();
      effects_->rolls.pop_front();
      return r;
    };
    troopsHooks.playEventSound = [](int c, int r, int, int, int troop, int sound, int) {
      effects_->sounds.push_back({c, r, troop, sound});
    };
    controlHooks.useCurrentAbility = [](int troop) { effects_->abilities.push_back(troop); };
    controlHooks.createDebris = [](int, int c, int r, int packed) { effects_->debris.push_back({c, r, packed}); };
    controlHooks.launchBirds = [](int, int c, int r, int, int, int) {
      effects_->birdFlocks.push_back(r * mapWidth + c);
    };
    controlHooks.cellGraphicAnimation = [](int g, CellGraphicAnimation* out) {
      auto it = effects_->graphics.find(g);
      if (it == effects_->graphics.end()) return false;
      *out = it->second;
      return true;
    };
    controlHooks.setCellGraphicMark = [](int g, int mark) { effects_->graphics[g].mark = mark; };
  }
  void TearDown() override {
    effects_ = nullptr;
    ControlTest::TearDown();
  }

  // A map of plain cells (terrain 0, height 0) with `objects` free map-object slots.
  void make_effect_map(int width, int height, int objects = 64) { make_map_with_objects(width, height, objects); }

  // The map pixel of a cell's centre, as the effect creators compute it.
  static int pixel_x(int col, int row) { return 42 * (col + 7) + 21 - 21 * ((row + 7) & 1); }
  static int pixel_y(int row) { return 34 * (row + 7) + 21; }

  // A one-figure troop in `slot` (figure `figure`) on a cell, with hit points.
  Figure* soldier(int slot, int figure, int col, int row, int hp = 100) {
    make_troop(slot, slot + 1, {{col, row}}, figure);
    figures[figure]->hp = static_cast<int16_t>(hp);
    troops[slot]->controller = static_cast<uint8_t>(slot + 1);
    return figures[figure];
  }

  // Objects of `type` on the cell.
  int objects_of(int type, int col, int row) {
    int n = 0;
    for (int i = cell(col, row).firstObject, guard = 0; i > 0 && guard < mapObjectCount;
         i = mapObjects[i].next, ++guard)
      n += mapObjects[i].type == type;
    return n;
  }

  // This machine as one copy of a network battle, which controls troop `troop` or not (another
  // machine's then); the battle messages it sends go to `effects.sent`.
  void play_network_copy(int troop, bool owned) {
    troopsHooks.multiplayerOn = [] { return 1; };
    troopsHooks.isHost = [] { return 1; };
    troopsHooks.gamecomSend = [](int, const void* p, int size, int type) {
      const auto* b = static_cast<const uint8_t*>(p);
      effects_->sent.push_back({type, std::vector<uint8_t>(b, b + size)});
      return 1;
    };
    troops[troop]->controller = static_cast<uint8_t>(owned ? 1 : 5);
  }
  // Takes in the changes another copy sent, as their messages arrive.
  static void take_in(const std::vector<EffectLog::Change>& changes) {
    for (const EffectLog::Change& c : changes)
      receive_damage_message(c.type, c.payload.data(), static_cast<int>(c.payload.size()));
  }

  // Live slots of one kind.
  static int slots_of(int kind) {
    int n = 0;
    for (int i = 0; i < kEffectSlots; ++i) n += effect_slot_kind(i) == kind;
    return n;
  }

  // Passes of the dispatcher with `ticks` each.
  static void run_passes(int passes, int ticks) {
    for (int i = 0; i < passes; ++i) tick_effect_slots(ticks, i);
  }

  EffectLog effects;
};

inline EffectLog* EffectTest::effects_ = nullptr;
