// One seat's part in a network battle, as the netplay driver reads it from a small text file: one
// setting a line, words apart, '#' starts a comment.
//
//   host                      this seat opens the game
//   join 127.0.0.1            this seat joins the host at that address
//   name Anna                 the player's name
//   level duel.gh2            the level (the host's choice)
//   army 0 2                  unit types bought in the camp (roster entries), in order
//   deploy 3 5 7              troop slot 3 deployed with its leader on column 5, row 7
//   order 5 move 3 10 8       at battle second 5: troop 3 walks to (10, 8)
//   order 8 attack 3 7        troop 3 attacks troop 7 (melee or shots, as it fights)
//   order 9 volley 4 7        troop 4 shoots at troop 7
//   order 12 spell 3 1 7      troop 3 casts its ability 1 at troop 7
//   random 42 3               seeded random orders for every own troop every 3 seconds
//   random 42 3 10            the same, 10 of 100 of them attacks and the rest walks (else half)
//   wander 4                  random walks stay within 4 cells of the troop's first place
//   step 20                   the fake clock's move a round, in milliseconds
//   pace 2                    real milliseconds a round
//   seconds 600               battle seconds at most
//   clocks out/clocks 3       the battle clocks of seats 0 to 2 keep together through files in that
//                             folder (clock_fence.h)
//   draw                      the battle's frames are drawn as in the game (else none: they add
//                             nothing to the mirrored state and would take most of the time)
//   digest out/host.digest    where the digest goes (the traffic record beside it, ".traffic")
//   log out/host.log          where the diagnostics go (else stderr)
//   rehost                    after the battle, host a new game at once on the same ports
//   lobby 127.0.0.9           meet through the lobby server at that address: the host opens the
//                             level's game there and starts it, a joiner takes its free seat
//                             (the join address is then unused); after the battle the games
//                             screen shows the result's confirmation
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace netplay {

enum class OrderKind { kMove, kAttack, kVolley, kSpell };

struct Order {
  int second = 0;
  OrderKind kind = OrderKind::kMove;
  int troop = 0;
  int col = 0, row = 0;  // move
  int target = -1;       // attack, volley, spell
  int ability = 0;       // spell
};

struct Placement {
  int troop = 0, col = 0, row = 0;
};

struct Scenario {
  bool host = true;
  std::string hostAddress;  // join
  std::string name = "Spieler";
  std::string level;
  std::vector<int> army;
  std::vector<Placement> deploy;
  std::vector<Order> orders;
  uint32_t randomSeed = 0;  // 0: no random orders
  int randomEvery = 3;
  int randomAttackPercent = 50;
  int wanderRadius = 0;  // 0: random walks go anywhere on the map
  uint32_t stepMs = 20;
  uint32_t paceMs = 2;
  int seconds = 600;
  bool draw = false;
  std::string clocks;  // the clock fence's folder; empty: each seat's clock runs on its own
  int clockSeats = 0;
  std::string digest;
  std::string log;
  bool rehost = false;
  std::string lobby;  // the lobby server's address; empty: host and join directly
};

// The scenario of `text`; on a line that is no setting, nothing and the line's number in `badLine`.
std::optional<Scenario> parse_scenario(const std::string& text, int* badLine = nullptr);

}  // namespace netplay
