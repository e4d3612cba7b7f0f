// The late passes' set-up on top of the main pass's: a 1024 x 768 screen, the effect sprites
// 0..19 as distinct stand-ins (found again by index), an effects archive of small sprites at the
// members a test names, and the late passes' own calls recorded (late_pass_recorder.h).
#pragma once

#include <vector>

#include "base/screen_mode.h"
#include "late_pass_recorder.h"
#include "main_pass_fixture.h"
#include "render/primitives/render_target.h"
#include "view/battle_art.h"

namespace mainpasstest {

class LatePassTest : public MainPassTest {
 protected:
  void SetUp() override {
    MainPassTest::SetUp();
    screenWidth = 1024, screenHeight = 768;
    renderTarget.clipBottom = screenHeight;
    for (int i = 0; i < kBars; ++i) effectSprites[i] = reinterpret_cast<const RleSprite*>(&barCells[i]);
  }
  // The effect sprite index of a recorded sprite, -1 when it is none of 0..19.
  int bar_of(const void* image) const {
    for (int i = 0; i < kBars; ++i)
      if (image == &barCells[i]) return i;
    return -1;
  }
  // sfxLib with a solid 8 x 6 sprite at each member.
  void open_sfx(const std::vector<int>& members) { open_sprite_archive(&sfxLib, "sfx", members); }
  const RleSprite* sfx(int member) const { return lib_sprite(sfxLib, member); }
  // The sfx member of each recorded sprite, in order (-1 for other sprites).
  std::vector<int> sfx_members(const std::vector<int>& candidates) const {
    std::vector<int> out;
    for (const DrawCall& c : rec.of("sprite")) {
      int found = -1;
      for (int m : candidates)
        if (c.image == sfx(m)) found = m;
      out.push_back(found);
    }
    return out;
  }

  static constexpr int kBars = 20;
  struct Cell {
    char bytes[16];
  };
  Cell barCells[kBars] = {};
  gh2test::ResetState lateState{reset_late_recorder};
};

}  // namespace mainpasstest
