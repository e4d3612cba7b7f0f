/*
 * Hands out archive entries as sprites, but only when the whole sprite fits inside its entry. Both
 * lookups pass the payload and its length to one check, which gives null for a missing payload, a
 * negative length or a sprite that reaches too far. A flag shared by all calls limits the report
 * to the first bad sprite until it is reset.
 */
#include "data/lib_sprite.h"

#include <atomic>
#include <string>

#include "base/error_report.h"
#include "render/blit/sprite_bounds.h"

namespace {

std::atomic<bool> faultReported{false};

}  // namespace

const RleSprite* checked_lib_sprite(const GHLibClass* lib, int index, const uint8_t* payload, int32_t length) {
  if (!payload || length < 0) return nullptr;
  const RleSprite* sprite = as_sprite(payload);
  if (sprite_within(sprite, static_cast<size_t>(length))) return sprite;
  // exchange sets the flag and returns its old value in one step, so two threads cannot both
  // report.
  if (!faultReported.exchange(true)) {
    const std::string text = std::string("Archive ") + (lib ? lib->dataName : "?") + ": picture " +
                             std::to_string(index) + " reaches past its entry and is not drawn";
    report_error(0, ERROR_KIND_OWN | ERROR_DEBUG_ONLY, text.c_str());
  }
  return nullptr;
}

const RleSprite* lib_sprite(const GHLibClass* lib, int index, const char* tag) {
  if (!lib) return nullptr;
  int32_t length = 0;
  const uint8_t* payload = lib->get_entry(index, tag, &length);
  return checked_lib_sprite(lib, index, payload, length);
}

const RleSprite* lib_sprite_in(const GHLibClass* lib, int index, const char* tag, const LibWindow* window) {
  if (!lib) return nullptr;
  int32_t length = 0;
  const uint8_t* payload = lib->get_entry_in(index, tag, window, &length);
  return checked_lib_sprite(lib, index, payload, length);
}

void reset_lib_sprite_report() { faultReported = false; }
