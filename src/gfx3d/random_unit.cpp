/*
 * Scales a random integer to a float, casting first because integer division would nearly always
 * give 0.
 */
#include "gfx3d/random_unit.h"

#include "platform/sys/crt_rand.h"

float random_unit() { return static_cast<float>(plat::rand()) / 32767.0f; }
