// Animation scripts: a script file parsed into items (every keyword and block, routes, operands of
// any length), then played as the menus play it: frame after frame on the injected clock (50 ms a
// frame, then a jump of a minute, then more frames) until it ends, and stopped, which resets every
// item and hands its marks to the default hooks.
#include "fuzz_support.h"
#include "gfx3d/anim_item.h"
#include "gfx3d/anim_player.h"
#include "gfx3d/reset.h"

namespace {

constexpr int kFrames = 60;
constexpr uint32_t kFrameMs = 50;
constexpr uint32_t kJumpMs = 60000;

// Plays up to `frames` frames; false once the script ended.
bool play(int frames) {
  for (int k = 0; k < frames; ++k) {
    fuzz::clock().AdvanceMs(kFrameMs);
    if (run_anim_script()) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::init();
  const std::string path = fuzz::write_scratch("anim.txt", data, size);
  load_anim_script(path.c_str());
  if (animItemCount < 0 || animItemCount > kAnimItemSlots) __builtin_trap();
  for (int i = 0; i < animItemCount; ++i) {
    const CAnimItem* item = animItems[i];
    if (item->dotCount < 0) __builtin_trap();
    fuzz::touch(item->dots, static_cast<size_t>(item->dotCount) * sizeof(RouteDot));
  }
  if (play(kFrames)) {
    fuzz::clock().AdvanceMs(kJumpMs);
    if (play(kFrames)) stop_anim_script();
  }
  reset_anim_player();
  reset_gfx3d_state();
  return 0;
}
