#include "ui/menu/hooks.h"

namespace {

bool no_named_action(int) { return false; }

constexpr MenuHooks kDefaultHooks{
    .namedAction = no_named_action,
};

}  // namespace

MenuHooks menuHooks = kDefaultHooks;

void reset_menu_hooks() { menuHooks = kDefaultHooks; }
