// The network library back at its start values (tests): its hooks.
#pragma once

void reset_net_state();
