// The control thread's troop scan as a battle save brings it back: a scan whose values lie outside
// their ranges is refused and leaves the scan as it was; an accepted one puts every slot in range.
#include <vector>

#include "core/control_thread.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::init();
  if (size < static_cast<size_t>(kControlScanBytes)) return 0;
  const std::vector<uint8_t> part(data, data + kControlScanBytes);  // exactly the part, for the sanitizers
  reset_control_thread();
  load_control_scan(part.data());
  const ControlScan& s = controlScan;
  const auto slot = [](int v) { return v >= 0 && v <= kControlTroopSlots; };
  if (!slot(s.scanIndex) || !slot(s.lastStepped[0]) || !slot(s.lastStepped[1]) || s.currentClass < 0 ||
      s.currentClass > 1 || aiToggle > 1) {
    __builtin_trap();
  }
  reset_control_thread();
  return 0;
}
