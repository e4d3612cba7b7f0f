// The socket layer back at its start values (tests): every socket closed (their operations ended),
// the layer's thread stopped and its start-ups forgotten, the host's resolver in use again. Handles
// of closed sockets are still not given out again.
#pragma once

namespace plat {

void reset_net_state();

}  // namespace plat
