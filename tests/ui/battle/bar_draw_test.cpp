// The command bar's frame: the buttons' pointer states and clicks, the popup's fade-in and the
// bottom panel that is copied only after a change or while the pointer is near.
#include <cstring>
#include <vector>

#include "base/screen_mode.h"
#include "base/shared_flags.h"
#include "battle/troops/hooks.h"
#include "battle/troops/troop_tables.h"
#include "core/sound_system.h"
#include "display/cdisplay.h"
#include "display/display_fonts.h"
#include "gfx3d/model_list.h"
#include "platform/ddraw/ddraw.h"
#include "platform/testing/text_recorder.h"
#include "platform/window/window_backend.h"
#include "render/blit/sprite_draw_table.h"
#include "render/primitives/pixel_format.h"
#include "render/primitives/render_target.h"
#include "ui/battle/bar_fixture.h"
#include "view/level_inputs.h"
#include "view/view_inputs.h"

namespace {

constexpr uint16_t kFrameColour = 0x1234, kPanelColour = 0x4321;

// A 1024 x 768 frame as the render target and a bottom panel of one colour.
class BarDrawTest : public CommandBarTest {
 protected:
  void SetUp() override {
    CommandBarTest::SetUp();
    plat::set_window_backend(plat::headless_window_backend());
    plat::dd::set_mode_pixel_format(plat::dd::Format::Rgb565);
    set_colour_format_words(0xf800, 0x07e0, 0x001f);
    frame.assign(1024 * 768, kFrameColour);
    set_render_target(reinterpret_cast<uint8_t*>(frame.data()), 2048, 1024, 768);
    plat::dd::SurfaceDesc d;
    d.width = 1024;
    d.height = 128;
    ASSERT_EQ(plat::dd::create_surface(d, &panel), plat::dd::DD_OK);
    for (int y = 0; y < 128; ++y) {
      auto* row = reinterpret_cast<uint16_t*>(panel->pixels() + y * panel->pitch());
      std::fill(row, row + 1024, kPanelColour);
    }
    commandBarSurface = panel;
    ticks = 0;
    troopsHooks.passTicks = [] { return ticks; };
    leftButton = 0;
  }
  void TearDown() override {
    commandBarSurface = nullptr;
    plat::dd::release_surface(panel);
    reset_render_target();
    reset_colour_format_words();
    leftButton = 0;
    CommandBarTest::TearDown();
  }
  uint16_t frame_at(int x, int y) const { return frame[y * 1024 + x]; }
  void clear_frame() { std::fill(frame.begin(), frame.end(), kFrameColour); }

  static inline int ticks = 0;
  std::vector<uint16_t> frame;
  plat::dd::Surface* panel = nullptr;
};

TEST_F(BarDrawTest, PressReleasedOutsideStaysPressedAndFiresWhenThePointerReturns) {
  soundFlags = 0;
  commandBar.AddButton(100, 100, 100, 100, 150, 18, 60, kTextRow, "Musik aus", nullptr, 0, 0);
  mouseX = 120;
  mouseY = 105;
  leftButton = 1;
  commandBar.Draw();
  EXPECT_EQ(commandBar.buttons[0].state, 4);
  mouseX = 600;  // released away from the row
  leftButton = 0;
  commandBar.Draw();
  EXPECT_EQ(commandBar.buttons[0].state, 4);
  EXPECT_EQ(soundFlags.load() & SOUND_MUSIC_PAUSED, 0u);
  EXPECT_EQ(uiFlags.load() & 0x4, 0u);
  mouseX = 120;  // back over it with the button up
  commandBar.Draw();
  EXPECT_EQ(soundFlags.load() & SOUND_MUSIC_PAUSED, SOUND_MUSIC_PAUSED);
  EXPECT_EQ(commandBar.buttonCount.load(), 0);
  soundFlags = 0;
}

TEST_F(BarDrawTest, PointerOverARowLightsItAndSetsTheOverButtonFlag) {
  commandBar.AddButton(100, 100, 100, 100, 150, 18, 58, kTextRow, "Weiter", nullptr, 0, 0);
  mouseX = 120;
  mouseY = 105;
  commandBar.Draw();
  EXPECT_EQ(commandBar.buttons[0].state, 1);
  EXPECT_NE(uiFlags.load() & 0x4, 0u);
  mouseX = 600;
  commandBar.Draw();
  EXPECT_EQ(commandBar.buttons[0].state, 0);
  EXPECT_EQ(uiFlags.load() & 0x4, 0u);
}

TEST_F(BarDrawTest, PopupFadesInFromLevelOneToFifteenIn56Ticks) {
  mouseX = 600;
  mouseY = 100;
  commandBar.BuildButtons(-1, 15);
  ticks = 0;
  commandBar.Draw();
  EXPECT_EQ(spriteParam, 1u);
  ticks = 56;
  commandBar.Draw();  // drawn at level 1, then the fade grows by 4 a tick
  commandBar.Draw();
  EXPECT_EQ(spriteParam, 15u);
}

TEST_F(BarDrawTest, KeptPanelIsCopiedOnlyAfterAChangeOrWhileThePointerIsNear) {
  mouseX = 500;
  mouseY = 100;
  uiFlags &= ~UF_COMMAND_BAR_DRAW;
  commandBar.Draw();  // changed: recomposed and copied
  EXPECT_EQ(frame_at(500, 700), kPanelColour);
  EXPECT_NE(uiFlags.load() & UF_COMMAND_BAR_DRAW, 0u);
  std::vector<bool> copied;
  for (int i = 0; i < 4; ++i) {
    clear_frame();
    commandBar.Draw();
    copied.push_back(frame_at(500, 700) == kPanelColour);
  }
  EXPECT_EQ(copied, (std::vector<bool>{true, true, false, false}));
  mouseY = 768 - 150;  // near the panel
  clear_frame();
  commandBar.Draw();
  EXPECT_EQ(frame_at(500, 700), kPanelColour);
  EXPECT_EQ(frame_at(500, 639), kFrameColour);
}

// The text rows are composed in the picture surface with the label's colour by pointer state.
TEST_F(BarDrawTest, RowsAreWrittenWhiteUnderThePointerAndBlackOtherwiseThenThePanelTexts) {
  plat::dd::SurfaceDesc d;
  d.width = 310;
  d.height = 700;
  plat::dd::Surface* picture = nullptr;
  ASSERT_EQ(plat::dd::create_surface(d, &picture), plat::dd::DD_OK);
  panelSurface = picture;
  fonts[0] = plat::gdi::create_font("Arial", 14);
  plat::gdi::clear_text_calls();
  plat::gdi::text_record(true);

  const int t = add({.slot = 1, .col = 2, .row = 2, .figures = 1});
  member_figure(*troops[t], 0)->actionTimer = 12;
  activeTroop = t;
  commandBar.AddButton(100, 100, 100, 100, 150, 18, 58, kTextRow, "Weiter", nullptr, 0, 0);
  commandBar.AddButton(100, 118, 100, 118, 150, 18, 0, kTextRow, nullptr, nullptr, 0, 0);
  mouseX = 120;
  mouseY = 105;
  commandBar.Draw();
  const auto calls = plat::gdi::recorded_text_calls();
  ASSERT_EQ(calls.size(), 4u);  // the two rows, then the panel's title and hit points
  EXPECT_EQ(calls[0].text, "Weiter");
  EXPECT_EQ(calls[0].colour, 0xffffffu);
  EXPECT_EQ(calls[1].text, "Regenerationszeit 2.40");
  EXPECT_EQ(calls[1].colour, 0u);
  EXPECT_EQ(calls[1].rect.left, 5);
  EXPECT_EQ(calls[1].rect.top, 2);
  EXPECT_EQ(calls[3].text, "10/10");
  EXPECT_EQ(calls[3].rect.left, 70);
  EXPECT_EQ(calls[3].rect.top, 16);
  EXPECT_EQ(frame_at(100, 100), kFrameColour);  // key pixels of the row leave the frame alone
  EXPECT_EQ(frame_at(110, 117), 0);             // the black line under the first row

  plat::gdi::text_record(false);
  plat::gdi::clear_text_calls();
  plat::gdi::DeleteObject(fonts[0]);
  fonts[0] = nullptr;
  panelSurface = nullptr;
  plat::dd::release_surface(picture);
}

}  // namespace
