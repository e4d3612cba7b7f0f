// The world lock: one recursive lock over the troop, figure, motion, path, cell and map-object
// records, outermost of all locks. The timer thread holds it for a tick and the frame it draws and
// while a pass applies one of the network peers' changes, the control thread for one step; every
// operation that changes those records from any thread takes it too (recursion makes nesting free).
// The event code, formation and path search locks nest inside it: none of them is held while
// taking it. Never wait for a hand-shake
// while holding it.
#pragma once

#include <mutex>

extern std::recursive_mutex worldLock;

// Holds the world lock for a scope.
using WorldLockGuard = std::lock_guard<std::recursive_mutex>;
