// A headless battle for tests and benchmarks: a world built from a map drawn as text, troops placed
// with a line each, and a single-threaded stepper that runs, pass after pass, what the timer and
// control threads run in a battle: `update_troops`, the path worker and the sight pass.
//
// Map legend (one character a cell, rows top to bottom): '.' open ground, '1'..'9' open ground of
// that elevation, '#' impassable, 'F' forest, 'W' wall, 'R' ramp, 'B' bridge, '~' ford, 'D' deep
// water, 'T' hard going, 'G' a cell of the map's one gate (structure 0).
//
// The troop library keeps its tables in globals. A world owns its level heap, its map arrays and a
// copy of every global table and word of the library (troop, figure, motion and path slots, timed
// troop effects, effect slots, map pointers and sizes, work and view maps, the sight cursor, the
// tick counters, the alarm, the queued path requests); `activate` parks the active world's globals
// in that world and puts its own in place, so two worlds live in one process and take turns.
//
// A new world sets the hooks (tests may change them afterwards): they point at the library's own damage, death, item,
// group and terrain code; dice come from the active world's own generator (reproducible runs), hostility is a
// difference of owners, and a world joined to a peer sends through a loopback: every message queued while the world is
// active reaches the peer at `deliver`, where the library's receivers apply it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace gh2test {

struct TroopSetup {
  int slot = 0;
  int col = 0, row = 0;  // the first figure; the others stand eastwards in ranks of five, rank
                         // after rank southwards
  int figures = 1;       // 1..20
  int controller = 1;    // 1 local player, 2..4 computer, above 4 another machine
  int owner = 0;         // troops of different owners are enemies
  int hp = 10;
  int melee = 5;
  int armour = 0;
  int facing = 2;
  bool block = false;      // moves as one block
  bool hero = false;       // a hero (troop class 20, figure class 'q'); heroes lead groups
  bool steadfast = false;  // never fails a morale test
  int shots = 0;           // missiles per figure; with a range it shoots
  int range = 0;           // long range in cells
};

struct SentPacket {
  int type;
  std::vector<uint8_t> bytes;
};

class BattleWorld {
 public:
  // A world of the drawn map with room for `objects` map objects. It becomes the active world.
  explicit BattleWorld(const std::vector<std::string>& rows, int objects = 512);
  ~BattleWorld();
  BattleWorld(const BattleWorld&) = delete;
  BattleWorld& operator=(const BattleWorld&) = delete;

  // Makes this world's tables the library's globals (the previously active world keeps its own).
  void activate();
  static BattleWorld* active();

  // Places a troop (activating the world); its slot.
  int add_troop(const TroopSetup& setup);
  // Puts two troops into melee with each other (the start-of-fight steps, sent when joined).
  void start_fight(int a, int b);

  // One battle-loop pass of `ticks` 10-ms ticks: the troop tick, one path-worker pass and one
  // slice of the sight pass. With `command` set, idle troops are first ordered at the nearest enemy
  // (shooters with missiles shoot at it when it is in range), each at most every 25 passes, as a
  // computer player gives its orders now and then.
  void step(int ticks = 2);
  // Passes until `done` or `maxPasses`; the number of passes run.
  template <class Done>
  int run(int maxPasses, Done done) {
    int n = 0;
    while (n < maxPasses && !done()) {
      step();
      ++n;
    }
    return n;
  }
  bool command = false;
  // Seeds the world's dice.
  void seed(uint32_t value) { rng_ = value; }

  // Joins two worlds: what one sends reaches the other at `deliver`. This world is the host.
  void join(BattleWorld& peer);
  // Hands the messages queued by this world to its peer (activating the peer); what the peer's
  // receivers send in turn stays queued at the peer. The number of messages handed over.
  int deliver();
  const std::vector<SentPacket>& outbox() const { return outbox_; }
  // What `deliver` hands each message to on the peer; null: the battle libraries' own receivers.
  // The network tests put the game's receiver here (its handlers run on the peer's tables).
  using Receiver = void (*)(int type, const uint8_t* payload, int size);
  static Receiver receiver;

  // Living figures of the troops of an owner.
  int living(int owner);
  // The troop-table invariants, each broken one as a line: every living figure sits in exactly one
  // slot of its recorded cell, group chains are well formed, every effect reference points to a
  // used entry. Empty when all hold.
  std::vector<std::string> broken_invariants();

  int width() const { return width_; }
  int height() const { return height_; }
  int cell(int col, int row) const { return row * width_ + col; }
  uint32_t next_random();

 private:
  struct Tables;
  static void wire_hooks();
  // The start-of-fight steps on the active tables, sending nothing.
  void apply_start_fight(int a, int b);
  void park();
  void restore();
  void command_idle_troops();

  int width_ = 0, height_ = 0;
  uint32_t rng_ = 12345;
  int frame_ = 0;
  int ticks_ = 0;
  BattleWorld* peer_ = nullptr;
  bool host_ = false;
  std::vector<SentPacket> outbox_;
  std::vector<int> nextOrder_ = std::vector<int>(800, 0);  // first pass a troop may be ordered again
  std::unique_ptr<Tables> tables_;
};

// The terrain code of a map character.
int harness_terrain(char ch);

}  // namespace gh2test
