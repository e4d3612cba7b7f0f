/*
 * Puts three pieces of process-wide state back through their owners' calls.
 */
#include "platform/sys/reset.h"

#include "platform/sys/clock.h"
#include "platform/sys/paths.h"
#include "platform/sys/settings.h"

namespace plat {

void reset_sys_state() {
  set_gh2_home({});
  settings::reset_cache();
  set_clock(nullptr);
}

}  // namespace plat
