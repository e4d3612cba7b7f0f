#include "core/control_thread.h"

#include <algorithm>

#include "base/screen_mode.h"
#include "base/shared_flags.h"
#include "base/world_lock.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/path_worker.h"
#include "battle/troops/sight.h"
#include "battle/troops/troop_tables.h"
#include "core/battle_loop.h"
#include "core/hooks.h"
#include "data/level_tables.h"
#include "platform/sound/sound.h"
#include "platform/sys/byte_order.h"
#include "platform/sys/clock.h"
#include "render/primitives/pixel_format.h"

ControlScan controlScan;
uint8_t aiToggle = 1;

namespace {

constexpr int kBusyWaitMs = 5;
constexpr int kBusyWaitRounds = 300;
constexpr uint32_t kIdleTickMs = 10;  // one tick of the game's clock
constexpr uint32_t kBattleSlotStop = 1u << SLOT_COM;
constexpr int kEmptySlotsPerHold = 64;  // slots looked at under one hold of the world lock

bool steppable(int index, int troopClass) {
  const Troop* troop = index < kControlTroopSlots ? troop_at(index) : nullptr;
  return troop && troop->figureCount > 0 && !(troop->mapFlags & 1) && (troop->owner != 0 ? 1 : 0) == troopClass;
}

void wait_while_busy() {
  for (int round = 0; round < kBusyWaitRounds && plat::flags_test(controlFlags, CF_BUSY); ++round)
    plat::Sleep(kBusyWaitMs);
}

// The next slot; at the end of the table the class waits there and the other class goes on one
// after its last stepped troop (from slot 0 once it is at the end too).
void advance_scan(ControlScan& s) {
  if (++s.scanIndex < kControlTroopSlots) return;
  s.lastStepped[s.currentClass] = kControlTroopSlots;
  s.currentClass ^= 1;
  s.scanIndex = s.lastStepped[s.currentClass] + 1;
  if (s.scanIndex >= kControlTroopSlots) s.scanIndex = 0;
}

bool loading_screen_goes_on() {
  return plat::flags_test(controlFlags, CF_LOADING_SCREEN) && !plat::flags_test(threadStop, kBattleSlotStop) &&
         !plat::flags_test(controlFlags, CF_STOP_BATTLE | CF_PAUSE_REQUEST);
}

}  // namespace

bool control_battle_work_allowed() {
  return appActive.load() && gameMode.load() == GM_BATTLE && !plat::flags_test(threadStop, kBattleSlotStop) &&
         !plat::flags_test(controlFlags, CF_STOP_BATTLE) && mapCells != nullptr;
}

void control_ai_step() {
  WorldLockGuard world(worldLock);  // the computer players read and order the troops
  const int ticks = coreHooks.passTicks();
  if (aiToggle && !coreHooks.aiStep(2, ticks)) aiToggle = 0;
  if (!aiToggle) coreHooks.aiStep(3, ticks);
  aiToggle = !aiToggle;
}

int control_troop_steps() {
  ControlScan& s = controlScan;
  int stepped = 0;
  // A sweep looks at every slot once per class; two sweeps without a troop to step end the pass.
  int lookedInVain = 0;
  while (lookedInVain < 4 * kControlTroopSlots && control_battle_work_allowed()) {
    bool passDone = false;
    {
      // One step holds the world: the timer thread's tick and frame read and change the same troops.
      // The wait for orders below runs without it. Empty slots are passed over under one hold (up
      // to a short run of them), in the same order as one at a time.
      WorldLockGuard world(worldLock);
      for (int run = 0;; ++run) {
        ++lookedInVain;
        const bool step = steppable(s.scanIndex, s.currentClass);
        if (step) {
          lookedInVain = 0;
          s.lastStepped[s.currentClass] = s.scanIndex;
          coreHooks.controlTroopStep(s.scanIndex);
          passDone = ++stepped == kTroopStepsPerPass;
          s.currentClass ^= 1;
          s.scanIndex = s.lastStepped[s.currentClass];
          // The twelfth troop ends the pass; the next pass goes on after it, with the other class.
          if (!passDone) run_sight_pass();
        }
        advance_scan(s);
        if (step || run + 1 == kEmptySlotsPerHold || lookedInVain >= 4 * kControlTroopSlots ||
            plat::flags_test(controlFlags, CF_PAUSE_REQUEST | CF_BUSY) || !control_battle_work_allowed())
          break;
      }
    }
    if (passDone || plat::flags_test(controlFlags, CF_PAUSE_REQUEST)) break;
    wait_while_busy();
  }
  return stepped;
}

int control_pass() {
  if (plat::flags_test(controlFlags, CF_PAUSE_REQUEST)) wait_pause_handshake(CONTROL_THREAD_ACK);
  plat::flags_set(controlFlags, CF_CONTROL_PASS);
  int stepped = 0;
  const bool battle = control_battle_work_allowed();
  if (battle) {
    coreHooks.tickMapRow();
    run_path_worker();
    control_ai_step();
    stepped = control_troop_steps();
    coreHooks.tickMapRow();
  }
  plat::flags_clear(controlFlags, CF_CONTROL_PASS);
  // Outside a battle the pass has nothing to do: a timed wait of one tick of the game's clock instead
  // of a spin, which is as soon as a battle or a pause request needs it.
  plat::Sleep(battle ? 0 : kIdleTickMs);
  if (plat::flags_test(controlFlags, CF_LOADING_SCREEN)) run_loading_screen();
  return stepped;
}

void draw_load_bar(uint16_t* pixels, int pitchBytes, int width, int height, int progress, uint16_t colour) {
  if (!pixels || width <= 0 || height <= 0) return;
  const int units = std::clamp(progress / 2, 1, kLoadBarMaxUnits);
  const int barWidth = std::min(2 * units, width);
  for (int row = std::max(0, height - kLoadBarRows); row < height; ++row) {
    uint16_t* line = reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(pixels) + row * pitchBytes);
    std::fill(line, line + barWidth, colour);
  }
}

void run_loading_screen() {
  coreHooks.beginLoadingScreen();
  const uint16_t red = static_cast<uint16_t>(channelMasks[CM_RED] & 0xFFFF);
  while (loading_screen_goes_on()) {
    plat::AIL_serve();
    uint16_t* pixels = nullptr;
    int pitch = 0;
    if (coreHooks.lockFrontSurface(&pixels, &pitch)) {
      draw_load_bar(pixels, pitch, screenWidth, screenHeight, loadProgress.load(), red);
      coreHooks.unlockFrontSurface();
    }
    plat::Sleep(kIdleTickMs);  // the bar moves with the loading's progress: once a tick is enough
  }
}

unsigned control_thread(void* slotArg) {
  const int slot = static_cast<int>(reinterpret_cast<intptr_t>(slotArg));
  const uint32_t mask = 1u << slot;
  threadRunning[slot].store(1);
  while (!plat::flags_test(threadStop, mask)) {
    // A battle pass thinks with the ticks of the battle loop's pass (passTicks): the next one waits
    // for the loop's next pass (or one tick), as a pass run beside the loop's in step does, instead
    // of thinking again over the same ticks.
    const uint64_t seen = battle_pass_serial();
    const bool battle = control_battle_work_allowed();
    control_pass();
    if (battle && !plat::flags_test(threadStop, mask)) wait_for_battle_pass(seen, kIdleTickMs);
  }
  threadRunning[slot].store(0);
  return 0;
}

void save_control_scan(uint8_t* out) {
  const int32_t values[5] = {controlScan.scanIndex, controlScan.currentClass, controlScan.lastStepped[0],
                             controlScan.lastStepped[1], aiToggle};
  for (int i = 0; i < 5; ++i) store_le(out + 4 * i, values[i]);
}

bool load_control_scan(const uint8_t* in) {
  int32_t v[5];
  for (int i = 0; i < 5; ++i) v[i] = read_le32s(in + 4 * i);
  // A slot may stand at kControlTroopSlots: the end of the table, which the scan steps over.
  const auto slot = [](int32_t s) { return s >= 0 && s <= kControlTroopSlots; };
  const auto bit = [](int32_t b) { return b == 0 || b == 1; };
  if (!slot(v[0]) || !bit(v[1]) || !slot(v[2]) || !slot(v[3]) || !bit(v[4])) return false;
  controlScan = ControlScan{v[0], v[1], {v[2], v[3]}};
  aiToggle = static_cast<uint8_t>(v[4]);
  return true;
}

void reset_control_thread() {
  controlScan = ControlScan{};
  aiToggle = 1;
}
