// The lobby's road into a network battle, through the lobby screens' own actions: a new account on
// the lobby server, a room, the host's new game and its start once the seats are taken, a joiner's
// click on the free seat. The start that the server sends opens the transport, as in the game.
// After the battle, the games screen with the result's confirmation.
#pragma once

#include "scenario.h"

namespace plat {
class FakeClock;
}

namespace netplay {

// Logs in and meets the other seats through the lobby; true once the server's start opened the
// transport (the host listening, a joiner connected and answered by the host).
bool run_lobby(const Scenario& s, plat::FakeClock& clock);

// Waits for the server's verdict on the reported result and enters the games screen, which shows
// it; true when the verdict came. The lobby connection ends afterwards.
bool show_result_confirmation(plat::FakeClock& clock);

}  // namespace netplay
