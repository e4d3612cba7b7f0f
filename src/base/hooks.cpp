/*
 * Starts every hook on an empty function, so callers need no null check.
 */
#include "base/hooks.h"

namespace {

void nothing() {}

constexpr BaseHooks kDefaults{nothing};

}  // namespace

BaseHooks baseHooks = kDefaults;

void reset_base_hooks() { baseHooks = kDefaults; }
