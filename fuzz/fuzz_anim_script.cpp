// Animation scripts: a script file parsed into items (every keyword and block, routes, operands of
// any length), then every item reset, which hands its marks to the default hooks.
#include "fuzz_support.h"
#include "gfx3d/anim_item.h"
#include "gfx3d/reset.h"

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
  reset_gfx3d_state();
  return 0;
}
