// The animation player's set-up: the script fixture (files, sound, menu and campaign fakes) on the
// drawers' fixture (the display driver in the game mode with a recording device, 3D passes on),
// a recording fake of the map cut-out element, and frames driven by the fake clock.
#pragma once

#include <cstring>
#include <vector>

#include "anim_fixture.h"
#include "drawer_fixture.h"
#include "gfx3d/anim_player.h"
#include "gfx3d/anim_quad.h"

namespace gh2test {

class AnimPlayerTest : public AnimScriptFixture<DrawerTest> {
 protected:
  // The map cut-out element as the menu system would describe it; scrolls are recorded.
  static inline MapViewGeometry view;
  static inline std::vector<std::pair<int32_t, int32_t>> scrolls;
  // The element the items point to (only its address is used).
  static inline int32_t element[4];

  void SetUp() override {
    AnimScriptFixture::SetUp();
    open();
    view = MapViewGeometry{};
    scrolls.clear();
    gfx3dHooks.mapViewGeometry = [](const MenuElement* v, MapViewGeometry* out) {
      if (v != map_element()) return false;
      *out = view;
      return true;
    };
    gfx3dHooks.setMapViewScroll = [](MenuElement* v, int32_t x, int32_t y) {
      if (v != map_element()) return;
      scrolls.emplace_back(x, y);
      view.scrollX = x;
      view.scrollY = y;
    };
  }
  static MenuElement* map_element() { return reinterpret_cast<MenuElement*>(element); }

  // Advances the clock and runs one frame of the script; true when the script ended.
  bool frame(uint32_t ms) {
    clock.clock().AdvanceMs(ms);
    return run_anim_script();
  }
  // Runs an item on its own for ms more milliseconds.
  static int run(CAnimItem& item, int32_t ms) { return item.Run(ms); }

  // The recorded DrawPrimitive calls since the last clear.
  void clear_calls() { rec().clear(); }
};

}  // namespace gh2test
