/*
 * Finds a setting word by name or by stored reference, then reads or changes it through one
 * interface whether the word holds unsigned flags or a signed volume. Both name searches share one
 * scan of the table, and a reference leads back to the same row. Each change is one atomic
 * operation on the shared word.
 */
#include "ui/menu/menu_variables.h"

#include <strings.h>

#include <cstring>

#include "base/shared_flags.h"
#include "core/sound_system.h"
#include "display/frame_present.h"
#include "view/view_inputs.h"

namespace {

// Row order is part of every stored reference, so moving a row redirects them. One pointer per row
// is set, since the methods use value whenever flags is null.
const MenuVariable kVariables[kMenuVariableCount] = {
    {"Sound_S.SND_ONOFF", &soundFlags, nullptr}, {kRunFlagsVariable, &runFlags, nullptr},
    {kUiFlagsVariable, &uiFlags, nullptr},       {"info_on", &renderOptions, nullptr},
    {"VOL_MUS", nullptr, &musicVolume},          {"VOL_SFX", nullptr, &sfxVolume},
    {"VOL_BGR", nullptr, &backgroundVolume},     {"VOL_SPR", nullptr, &speechVolume},
    {"VOL_MEN", nullptr, &menuVolume},           {"FogOfWar", &fogOfWar, nullptr},
};

int variable_row(const char* name) {
  if (!name) return -1;
  // Compares only the entry's length: "vol_mus 5" finds VOL_MUS, while "VOL" finds nothing.
  for (int i = 0; i < kMenuVariableCount; ++i)
    if (strncasecmp(name, kVariables[i].name, std::strlen(kVariables[i].name)) == 0) return i;
  return -1;
}

}  // namespace

uint32_t MenuVariable::get() const { return flags ? flags->load() : static_cast<uint32_t>(value->load()); }
void MenuVariable::set(uint32_t v) const {
  if (flags) {
    flags->store(v);
  } else {
    value->store(static_cast<int32_t>(v));
  }
}
void MenuVariable::set_bits(uint32_t bits) const {
  if (flags) {
    flags->fetch_or(bits);
  } else {
    value->fetch_or(static_cast<int32_t>(bits));
  }
}
void MenuVariable::clear_bits(uint32_t bits) const {
  if (flags) {
    flags->fetch_and(~bits);
  } else {
    value->fetch_and(static_cast<int32_t>(~bits));
  }
}

const MenuVariable* find_menu_variable(const char* name) {
  const int row = variable_row(name);
  return row < 0 ? nullptr : &kVariables[row];
}

int32_t menu_variable_ref(const char* name) { return variable_row(name) + 1; }

const MenuVariable* menu_variable_at(int32_t ref) {
  return ref >= 1 && ref <= kMenuVariableCount ? &kVariables[ref - 1] : nullptr;
}
