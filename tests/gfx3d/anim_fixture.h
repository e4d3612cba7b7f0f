// What the animation script tests share: a temporary home whose drive c: holds the files that
// scripts name, the silent sound device with a playing music stream, recording fakes of the menu's
// element block and the campaign's map marks, and scripts loaded from text. The set-up stands on
// any fixture of the PlatformTest family (the player's tests put it on the drawers' fixture).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/reset.h"
#include "core/sound_system.h"
#include "data/reset.h"
#include "gfx3d/anim_item.h"
#include "gfx3d/hooks.h"
#include "gfx3d/reset.h"
#include "platform/d3d/reset.h"
#include "platform/sound/mixer.h"
#include "platform/testing/dialog_recorder.h"
#include "platform/testing/sound_recorder.h"
#include "platform/video/reset.h"
#include "support/testsupport.h"
#include "testdata/media.h"

namespace gh2test {

template <class Base>
class AnimScriptFixture : public Base {
 protected:
  ResetState state{reset_gfx3d_state, reset_data_state, reset_core_state, plat::reset_d3d_state,
                   plat::reset_video_state};
  FakeClockScope clock;
  static inline std::vector<MapMark> marks;
  static inline std::vector<uint8_t> menuBlock;
  static inline int32_t menuCount = 0;

  void SetUp() override {
    Base::SetUp();
    marks.clear();
    menuBlock.clear();
    menuCount = 0;
    gfx3dHooks.menuElementBlock = [](int32_t* bytes, int32_t* count) -> uint8_t* {
      *bytes = static_cast<int32_t>(menuBlock.size());
      *count = menuCount;
      return menuBlock.empty() ? nullptr : menuBlock.data();
    };
    gfx3dHooks.mapMarkCount = [] { return static_cast<int32_t>(marks.size()); };
    gfx3dHooks.mapMark = [](int32_t i) {
      return i >= 0 && i < static_cast<int32_t>(marks.size()) ? &marks[i] : nullptr;
    };
    gfx3dHooks.appendMapMark = [](const MapMark& m) { marks.push_back(m); };
    gfx3dHooks.insertMapMark = [](int32_t before, const MapMark& m) { marks.insert(marks.begin() + before, m); };

    std::filesystem::create_directories(this->home.drive_c());
    plat::snd::set_mixer_backend(plat::snd::make_silent_mixer);
    plat::AIL_startup();
    ASSERT_EQ(plat::AIL_waveOutOpen(&digitalDriver, 22050, 16, 1), 0);
    write_wav("music.wav", 22050);
    musicStream = plat::AIL_open_stream(digitalDriver, (this->home.drive_c() / "music.wav").c_str(), 0);
    ASSERT_NE(musicStream, nullptr);
    plat::AIL_start_stream(musicStream);
    plat::sound_record(true);
    plat::sound_record_clear();
  }
  void TearDown() override {
    reset_anim_items();
    plat::sound_record(false);
    plat::AIL_shutdown();
    digitalDriver = nullptr;
    musicStream = nullptr;
    Base::TearDown();
  }

  // A file of drive c: (the root is one of the folders where scripts find their files).
  void write(const std::string& name, const std::string& content) const {
    this->home.write("drive_c/" + name, content);
  }
  void write_wav(const std::string& name, uint32_t samples) const {
    ASSERT_TRUE(testdata::write_wav(host(name), 22050, samples));
  }
  std::string host(const std::string& name) const { return (this->home.drive_c() / name).string(); }

  // Loads the lines as a script file; the number of items it made.
  int32_t load(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    write("anim.txt", text);
    load_anim_script(host("anim.txt").c_str());
    return animItemCount;
  }
  static CAnimItem& item(int i) { return *animItems[i]; }

  static int sound_events(plat::SoundEvent::Kind kind) {
    int n = 0;
    for (const plat::SoundEvent& e : plat::sound_recorded()) n += e.kind == kind;
    return n;
  }
  static bool reported(const std::string& text) {
    for (const plat::MessageBoxCall& box : plat::dialog_message_boxes())
      if (box.text.find(text) != std::string::npos) return true;
    return false;
  }
};

using AnimScriptTest = AnimScriptFixture<PlatformTest>;

}  // namespace gh2test
