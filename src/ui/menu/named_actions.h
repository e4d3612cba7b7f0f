// The named program actions of the action "CALLBACK:": the lobby client's and the multiplayer
// setup's operations, tried before the callback table. An action's name selects the first entry
// whose name it begins with (any case); the entry says whether the executor then waits for an
// answer (with the status that Esc during the wait shows) and when the rest of the list is skipped.
#pragma once

#include <cstdint>

enum class NamedActionWait : uint8_t {
  NONE,
  REPLY,        // the lobby client's reply word
  JOIN_ANSWER,  // the session's join answer
};

enum class NamedActionStop : uint8_t {
  NEVER,
  ANSWER_ZERO,             // the reply or answer after the wait is 0
  RESULT_FALSE,            // the function returns false
  RESULT_FALSE_OR_ANSWER,  // false, or else an answer of 0 after the wait
};

struct NamedAction {
  const char* name;
  NamedActionWait wait;
  int32_t status;  // shown when Esc ends the wait
  NamedActionStop stop;
};

constexpr int kNamedActionCount = 68;
extern const NamedAction namedActions[kNamedActionCount];

// The index of the first entry whose name the given name begins with (without regard to case);
// -1 for none. The function behind an index is menuHooks.namedAction.
int find_named_action(const char* name);
