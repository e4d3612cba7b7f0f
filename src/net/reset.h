// The network library back at its start values (tests): its hooks and links, the session.
#pragma once

void reset_net_state();
