// The army camp on the headless display at 1024 x 768 over generated data: a unit archive whose
// types stand in the realms' lists, the unit graphics "grf" with their own colour table and figure
// sprites, and a menu archive with the camp screens' pictures and its colour table, all in the
// current folder c:\data. Texts are recorded; the value labels are cached short texts.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "battle/control/reset.h"
#include "battle/troops/reset.h"
#include "campaign/army_camp.h"
#include "campaign/reset.h"
#include "data/reset.h"
#include "display_fixture.h"
#include "platform/sys/clock.h"
#include "ui/battle/reset.h"
#include "ui/screen/reset.h"

namespace camptest {

// The colours of bank 0 in the menu archive's table and in the unit graphics' table.
constexpr uint16_t kMenuColour = 0x1111, kUnitColour = 0x2222;
// Unit types of the archive (entries 0..40; each other one a single figure "Typ<n>" worth 100 + n).
constexpr int kRegiment = 17;   // "Speerträger": 6 figures, worth 200, hit points 40
constexpr int kCavalry = 16;    // 4 figures of group class 162
constexpr int kHero = 27;       // "Held": one figure of class 20, worth 300, hit points 200
constexpr int kBigFigure = 29;  // one figure whose sprite is 200 pixels high
constexpr int kKnight = 31;     // a hero whose figure has the hero record (class 'q')
// The card's place: the negated offsets of menu graphic 251.
constexpr int kCardX = 520, kCardY = 40;

// Types keys into the next modal dialogs from a thread of its own while the test's thread runs
// them: each key is handed as a key event once the dialog waits for input, the next one after the
// dialog's poll has come round again (its Sleep, counted on the clock). The platform's pointer
// stands at (x, y) with the left button held, as the test's click sets the pointer words, so that
// the dialog's poll finds no mouse event to put in a key's place. Gives up after ten seconds and
// asks the timer thread's dialogs to stop, so that a dialog that misses a key cannot hang the test.
class DialogTypist {
 public:
  DialogTypist(int32_t x, int32_t y, std::vector<int32_t> keys);
  ~DialogTypist();
  DialogTypist(const DialogTypist&) = delete;
  DialogTypist& operator=(const DialogTypist&) = delete;

 private:
  // The clock in use, its sleeps counted.
  struct PollCounter : plat::Clock {
    explicit PollCounter(plat::Clock& c) : inner(c) {}
    int64_t Counter() override { return inner.Counter(); }
    int64_t Frequency() override { return inner.Frequency(); }
    void Sleep(uint32_t ms) override {
      ++sleeps;
      inner.Sleep(ms);
    }
    plat::Clock& inner;
    std::atomic<int> sleeps{0};
  };
  std::vector<int32_t> keys;
  plat::Clock& outer;
  PollCounter polls;
  std::thread thread;
};

class CampTest : public dxtest::DisplayTest {
 protected:
  gh2test::ResetState state{reset_campaign_state, reset_battle_ui_state, reset_screen_state, reset_control_state,
                            reset_data_state,     reset_troops_state,    reset_base_state};

  void SetUp() override;
  void TearDown() override;

  // Rewrites "grf.dat" with a colour table of `colourBytes` bytes (too short ones fail the read).
  void write_unit_graphics(size_t colourBytes);
  // A unit of the roster in its own troop (created as the camp creates them), items as id + 1.
  ArmyUnit& add_unit(int type, int firstItem = 0, int secondItem = 0);
  // The texts drawn since the last clear.
  static std::vector<std::string> texts();
  static bool drawn(const std::string& text);
  static void clear_texts();
  static uint16_t pixel(plat::dd::Surface* surface, int32_t x, int32_t y);
  static void fill(plat::dd::Surface* surface, uint16_t colour);

  std::filesystem::path startDir;
};

}  // namespace camptest
