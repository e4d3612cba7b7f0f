/*
 * Defines the single lock object that all users of the header share.
 */
#include "base/world_lock.h"

std::recursive_mutex worldLock;
