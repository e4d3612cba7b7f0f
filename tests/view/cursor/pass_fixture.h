// The flat pass's and the first pass's set-up: the cursor fixture's small battle drawn into an
// 800 x 600 memory picture, with reference drawing to compare against: a sprite drawn by the
// expected drawer at the expected place into a second picture of paper.
#pragma once

#include <vector>

#include "base/reset.h"
#include "battle/troops/map_objects.h"
#include "cursor_fixture.h"
#include "display/frame_present.h"
#include "gfx3d/effect_colours.h"
#include "gfx3d/sprite_quad.h"
#include "render/blit/sprite_draw_table.h"
#include "view/frame_state.h"

namespace cursortest {

class PassTest : public CursorTest {
 protected:
  void SetUp() override {
    CursorTest::SetUp();
    memory_target(800, 600);
  }
  // What the sprite drawn `times` times by `row` at (x, y) with `param` makes of a picture of paper.
  std::vector<uint16_t> reference(const RleSprite* s, int32_t x, int32_t y, int row = SDT_ROW_DEFAULT,
                                  uint32_t param = 31, int times = 1) {
    std::vector<uint16_t> saved = picture;
    picture.assign(picture.size(), kPaper);
    for (int i = 0; i < times && s != nullptr; ++i) sprite_drawer(row, *s)(x, y, s, param);
    std::vector<uint16_t> drawn = picture;
    picture = saved;
    return drawn;
  }
  bool blank() const {
    for (uint16_t p : picture)
      if (p != kPaper) return false;
    return true;
  }
  void clear_picture() { picture.assign(picture.size(), kPaper); }
  // True while the object is still chained to its cell.
  bool on_map(int type, int col, int row) const { return find_map_object(type, col, row) >= 0; }

  gh2test::ResetState flags{reset_base_state, reset_frame_present, reset_effect_colours, reset_sprite_quad_state};
};

}  // namespace cursortest
