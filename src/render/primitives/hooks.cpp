/*
 * Holds the hook table, whose defaults report every archive as closed: a null mapping, or -1 for
 * reads.
 */
#include "render/primitives/hooks.h"

namespace {

const uint8_t* not_mapped(const char*, uint64_t*) { return nullptr; }
int64_t not_open(const char*, uint64_t, void*, uint64_t) { return -1; }

constexpr PrimitivesHooks kDefaults{not_mapped, not_open};

}  // namespace

PrimitivesHooks primitivesHooks = kDefaults;

void reset_primitives_hooks() { primitivesHooks = kDefaults; }
