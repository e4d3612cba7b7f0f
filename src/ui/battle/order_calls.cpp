/*
 * Holds the live call table and restores it from one constant set.
 */
#include "ui/battle/order_calls.h"

#include "battle/troops/morale.h"

namespace {
constexpr BarOrderCalls kDefaults{flee_if_morale_fails};
}  // namespace

BarOrderCalls barOrderCalls = kDefaults;

void reset_bar_order_calls() { barOrderCalls = kDefaults; }
