// A troop's event code as a level or a save game brings it, drawn and trimmed on the deployment map
// the way the deployment screen does, then copied to another troop and appended to. The buffer
// lies in the level heap followed by guard bytes that must come back unchanged.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "battle/troops/map_tables.h"
#include "battle/troops/reset.h"
#include "battle/troops/troop_tables.h"
#include "fuzz_support.h"
#include "render/primitives/pixel_format.h"
#include "render/primitives/render_target.h"
#include "ui/battle/order_drawing.h"
#include "ui/battle/order_microcode.h"

namespace {

constexpr size_t kGuard = 32;
constexpr uint8_t kGuardByte = 0xA5;
constexpr int kWidth = 640, kHeight = 480;

void put_troop(int slot, int figure) {
  alloc_troop(slot);
  alloc_figure(figure, 0);
  Troop* t = troops[slot];
  t->figureCount = t->fullStrength = 1;
  t->figureList[0] = static_cast<uint16_t>(figure);
  figures[figure]->troop = static_cast<int16_t>(slot);
  figures[figure]->col = 3;
  figures[figure]->row = 4;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::init();
  if (size > 60000) return 0;  // a troop's buffer holds at most 65535 bytes
  levelHeap = plat::heap_create();
  put_troop(2, 1);
  put_troop(5, 2);
  std::vector<uint16_t> frame(static_cast<size_t>(kWidth) * kHeight);
  set_render_target(reinterpret_cast<uint8_t*>(frame.data()), 2 * kWidth, kWidth, kHeight);
  set_colour_format_words(0xF800, 0x07E0, 0x001F);
  deployMapRect = {100, 47, 631, 407};

  auto* buffer = static_cast<uint8_t*>(plat::heap_alloc(levelHeap, size + kGuard, true));
  std::memcpy(buffer, data, size);
  std::memset(buffer + size, kGuardByte, kGuard);
  troops[2]->eventCode.set(buffer);
  troops[2]->eventCodeSize = static_cast<int32_t>(size << 16 | size);
  troops[2]->hasEventCode = 1;
  deployPendingOrder = kDeployOrderPatrol;
  patrolPointCount = 2;
  draw_troop_orders(2, kDrawOrders, 2);
  for (int i = 0; i < 8 && draw_troop_orders(2, kTrimOrders, 2) != 0; ++i) {
  }
  if (std::any_of(buffer + size, buffer + size + kGuard, [](uint8_t b) { return b != kGuardByte; })) std::abort();

  copy_troop_microcode(5, 2);
  append_troop_microcode(5, MC_GO_TO, 5, {7, 8});
  draw_troop_orders(5, kDrawOrders, -1);

  set_render_target(nullptr, 0, 0, 0);
  reset_colour_format_words();
  reset_order_drawing();
  reset_troops_state();
  plat::heap_destroy(levelHeap);
  levelHeap = nullptr;
  return 0;
}
