// Two ways to run a started battle (battle_start.h) until the referee decides or a number of battle
// seconds has passed; both return the run's books.
//
// Threaded: as the game runs it. The control thread (slot 3) runs its passes and the battle loop
// runs on a thread of its own in the timer's place (slot 2, the loop under slot 5), while the
// calling thread serves the window's messages, watches for the referee's end-of-battle message and
// the limit, asks for screenshots and saves the game with the workers paused.
//
// Lock-step: the timer and control passes run in a fixed order on the calling thread, on the fake
// clock, which moves `roundMs` a round, so a seeded battle runs the same way every time: the battle's
// dice serve both passes, and the battle loop's measure of time starts with the run (a run takes no
// ticks for the time its set-up took). A battle saved between two runs and loaded into a fresh game
// continues as it would have without the save.
//
// Paced: the threads of the threaded run, meeting at pass boundaries on a clock that only the battle
// loop moves. A round is the clock moved `roundMs`, one battle-loop pass on the battle thread, one
// control pass on the control thread, then the calling thread's look (messages, the limit,
// screenshots, the save); each waits for the one before it. Whatever the machine's load, a seeded
// battle runs the same way every time, with a save on the way or loaded from one, and as fast as
// the machine goes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "battlegen/battle_books.h"

namespace plat {
class FakeClock;
}

namespace battlegen {

struct RunOptions {
  int seconds = 300;  // battle seconds, counted from the game clock at the run's start
  // The drawing's and sound's generators (threaded: the battle loop's; the control thread's is seed + 1);
  // the battle's dice were seeded by the battle start or come from the save.
  uint32_t seed = 1;
  int screenshotEvery = 0;  // frames between screenshots (the game's own, "c:\movie\test%4.4d.tga"), 0 none
  int saveAt = -1;          // threaded and paced: game clock seconds of a save, -1 none
  std::string saveFile;     // threaded and paced: where it goes
  uint32_t roundMs = 20;    // lock step and paced: the clock's move a round (a whole number of ticks)
  // Called on the calling thread after every round (lock step, paced) or every look at the battle (threaded).
  std::function<void()> observe;
};

BattleBooks run_threaded(const RunOptions& options);
BattleBooks run_lockstep(const RunOptions& options, plat::FakeClock& clock);
BattleBooks run_paced(const RunOptions& options);

}  // namespace battlegen
