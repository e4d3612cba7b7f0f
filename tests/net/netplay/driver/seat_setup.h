// The road of one seat from the host or join screen into the battle, through what the setup screens
// call: the host and join actions, the seat menu, "Fertig", the unit exchange, the network battle
// start's steps, the deployment and the start of the battle. Each step waits (with a bound of real
// time) for the peers where the screens would wait; a step that fails says so on stderr.
#pragma once

#include <functional>

#include "scenario.h"

namespace plat {
class FakeClock;
}

namespace netplay {

// Serves the transport's hooks and the dialogs: the menus' edit fields as texts, dialogs printed
// and answered "OK", the session's transport made with the traffic record in front of the receiver.
void install_setup_hooks(const Scenario& s);

// Installs the window procedure of a game mode, as the main thread does when the battle start asks
// (this driver runs the battle start on the main thread).
void use_window_proc(int request);

// Waits until `done`, moving the fake clock along with real time; false after `realMs`.
bool wait_until(plat::FakeClock& clock, const std::function<bool()>& done, int realMs);

// Host or join, seat menu, bought army, "Fertig"; on the host also the request for the armies.
// True once the armies are exchanged (own state "Laden").
bool run_setup(const Scenario& s, plat::FakeClock& clock);

// The level loaded with the seats' players, the own troops deployed, the deployment ended and the
// battle started by the host. True when the battle may run.
bool start_network_battle(const Scenario& s, plat::FakeClock& clock);

// Back in the menus after a battle: the game ended and a new one hosted at once on the same ports.
bool host_again(const Scenario& s);

}  // namespace netplay
