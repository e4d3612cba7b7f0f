// What the campaign calls in the menus, which stand above it. The game program wires every hook at
// start-up; until then each does nothing and answers "none".
#pragma once

struct CampaignHooks {
  // Enters a menu by index, or by name when the index is -1.
  void (*enterMenu)(int index, const char* name);
  // Draws the menu on top of the stack.
  void (*drawMenu)();
  // The menu stack's depth (menuStackTop) and setting it.
  int (*menuDepth)();
  void (*setMenuDepth)(int depth);
  // The name of the menu script's entry menu ("" by default).
  const char* (*entryMenuName)();
  // Puts a menu name into the buffer that input event -10 enters (the next-menu buffer).
  void (*setNextMenu)(const char* name);
};
extern CampaignHooks campaignHooks;

// Every hook back to its do-nothing default.
void reset_campaign_hooks();
