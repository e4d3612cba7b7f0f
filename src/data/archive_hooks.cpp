/*
 * Points two core library hooks at readers that fetch soundLib and unitLib anew at each call, so a
 * null holder gives false or -1.
 */
#include "data/archive_hooks.h"

#include "core/event_sound.h"
#include "core/sound_system.h"
#include "data/ghlib.h"

namespace {

bool sound_archive_view(SoundArchiveView* out) {
  const GHLibClass* lib = soundLib;
  // Both views are required because the caller receives raw pointers into them.
  if (!lib || !lib->dataView || !lib->keyView) return false;
  out->data = lib->dataView;
  out->dataSize = lib->dataSize;
  out->keys = reinterpret_cast<const uint8_t*>(lib->keyView);
  out->entryCount = lib->entry_count();
  return true;
}

int64_t unit_archive_read(uint64_t offset, void* dst, uint64_t length) {
  return unitLib ? unitLib->read_data(offset, dst, length) : -1;
}

}  // namespace

void connect_archive_hooks() {
  soundArchiveView = &sound_archive_view;
  unitArchiveRead = &unit_archive_read;
}
