#include "battle/control/random_draw.h"

#include "platform/sys/crt_rand.h"

int random_upto(int n) { return n > 0 ? plat::rand() % (n + 1) : 0; }

int random_between(int lo, int hi) { return lo + random_upto(hi - lo); }
