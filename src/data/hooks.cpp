#include "data/hooks.h"

namespace {

void no_progress(const char*, int) {}
void nothing() {}

constexpr DataHooks kDefaults{no_progress, nothing};

}  // namespace

DataHooks dataHooks = kDefaults;

void reset_data_hooks() { dataHooks = kDefaults; }
