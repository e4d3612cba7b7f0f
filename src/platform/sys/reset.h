// The sys interface's global state put back to its start values (tests): the settings store's
// cached copy dropped, the home folder back to the environment's choice and the real clock in use.
// The dialog back end stays as installed.
#pragma once

namespace plat {

void reset_sys_state();

}  // namespace plat
