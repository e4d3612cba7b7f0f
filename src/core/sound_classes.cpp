/*
 * Splits the pool of sample handles by whether an ambient row currently holds a handle's index,
 * and stops or resumes one side of it. The split is worked out afresh on each call, so a handle
 * changes sides when a row takes or drops it.
 */
#include "core/sound_classes.h"

#include "core/ambient_sounds.h"
#include "core/sound_system.h"

namespace {

bool used_by_ambient_row(int handleIndex) {
  for (const AmbientRow& row : ambientRows) {
    if (row.handle.load() == handleIndex) return true;
  }
  return false;
}

}  // namespace

void pause_sample_handles(bool loops, bool stop) {
  for (int i = 0; i < MAX_SAMPLE_HANDLES; ++i) {
    plat::HSAMPLE h = sampleHandles[i];
    // The inequality picks the side: with `loops` set the handles outside the rows are skipped,
    // with it clear the rows' own.
    if (h == nullptr || used_by_ambient_row(i) != loops) continue;
    if (stop) {
      plat::AIL_stop_sample(h);
    } else {
      plat::AIL_resume_sample(h);
    }
  }
}

void set_background_restarts(bool on) {
  constexpr struct {
    int row;
    plat::EndOfSampleHandler handler;
  } kRows[] = {{ROW_WIND, on_wind_sample_end}, {ROW_WATER, on_water_sample_end}, {ROW_FOREST, on_forest_sample_end}};
  for (const auto& r : kRows) {
    const uint8_t index = ambientRows[r.row].handle.load();
    if (index == AMBIENT_NO_HANDLE) continue;
    if (plat::HSAMPLE h = sample_handle(index)) plat::AIL_register_EOS_callback(h, on ? r.handler : nullptr);
  }
}
