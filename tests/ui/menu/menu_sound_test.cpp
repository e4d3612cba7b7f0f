// The sounds of menu buttons on the headless sound device: the lit sound when the pointer comes, the
// pressed sound at a click, the normal sound when the pointer leaves, each with its own volume and
// pan, on the last sample handle.
#include <array>

#include "base/shared_flags.h"
#include "core/sound_fixture.h"
#include "testdata/testdata.h"
#include "ui/menu/hooks.h"
#include "ui/menu/menu_loader.h"
#include "ui/menu/menu_runtime.h"
#include "ui/menu/menu_table.h"
#include "ui/menu/reset.h"

namespace {

constexpr int kStd = 11, kLit = 12, kPressed = 13;
int actionsRun = 0;
int count_action(const uint8_t*, int32_t) { return ++actionsRun; }

class MenuSoundTest : public soundtest::SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    reset_menu_state();
    for (int n : {kStd, kLit, kPressed}) archive.add(n, soundtest::sample_bytes(n));
    sfxVolume = 128;  // the class volume leaves a sound's own volume as it is
    actionsRun = 0;
    menuHooks.runMenuAction = count_action;
    std::filesystem::create_directories(home.drive_c());
    ASSERT_TRUE(
        testdata::write_script((home.drive_c() / "menu.srp").string(),
                               {"DEF_MENU:M", "DEF_BUTTON:b", "POS:10,10,50,20", "SoundSTD:11,30,90", "SoundLIG:12",
                                "SoundPRS:13,100,20", "DEF_ACTION:", "NOOP", "ACTION_END", "BUTTON_END", "MENU_END"}));
    ASSERT_TRUE(load_menu_script("c:\\menu.srp"));
    ASSERT_EQ(enter_menu(0, nullptr), 1);
  }
  void TearDown() override {
    reset_menu_state();
    SoundTest::TearDown();
  }
  static void mouse(int x, int y, int button) {
    leftButton.store(button == 1);
    menu_tick(x, y, button);
  }
  // The samples started since the last call (entry, volume, pan); then they are played to their
  // end, since a sound on the busy button handle would be refused.
  std::vector<std::array<int, 3>> played() {
    std::vector<std::array<int, 3>> out;
    for (const plat::SoundEvent& e : starts()) out.push_back({archive.index_of_size(e.bytes), e.volume, e.pan});
    advance_ms(500);
    plat::sound_record_clear();
    return out;
  }
};

using Played = std::vector<std::array<int, 3>>;

TEST_F(MenuSoundTest, PressingMovingOffAndReleasingElsewherePlaysTheNormalSoundAndRunsNothing) {
  mouse(20, 15, 0);
  EXPECT_EQ(played(), (Played{{kLit, 80, 64}})) << "the defaults: volume 80, pan 64";
  mouse(20, 15, 1);
  EXPECT_EQ(played(), Played{});
  mouse(300, 300, 1);
  EXPECT_EQ(played(), (Played{{kStd, 90, 30}})) << "the third value is the volume, the second the pan";
  mouse(300, 300, 2);
  EXPECT_EQ(played(), Played{});
  EXPECT_EQ(actionsRun, 0);
}

TEST_F(MenuSoundTest, AClickPlaysThePressedSoundAndRunsTheActions) {
  mouse(20, 15, 0);
  mouse(20, 15, 1);
  played();
  mouse(20, 15, 2);
  EXPECT_EQ(played(), (Played{{kPressed, 20, 100}}));
  EXPECT_EQ(actionsRun, 1);
}

}  // namespace
