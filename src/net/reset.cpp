#include "net/reset.h"

#include "net/hooks.h"

void reset_net_state() { reset_net_hooks(); }
