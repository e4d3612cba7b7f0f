// The unit card's texts as they are written through the text layer: values, labels, the ranged
// dash and where the item names go.
#include <string>
#include <vector>

#include "battle/troops/troop_tables.h"
#include "core/text_table.h"
#include "display/display_fonts.h"
#include "platform/ddraw/ddraw.h"
#include "platform/testing/text_recorder.h"
#include "platform/window/window_backend.h"
#include "ui/battle/bar_fixture.h"
#include "ui/battle/unit_card.h"

namespace {

using gh2test::TroopSetup;
namespace gdi = plat::gdi;

// Draws unit cards on an off-screen surface and checks the text calls they make, comparing strings
// and positions instead of pixels. The fixture supplies a headless window backend, a surface, a
// font and short labels, then turns on the text recorder, which holds shared state and is switched
// off again before the font and surface go. Each card starts from an empty record, so a lookup
// sees the latest drawing alone.
class UnitCardTest : public CommandBarTest {
 protected:
  void SetUp() override {
    CommandBarTest::SetUp();
    plat::set_window_backend(plat::headless_window_backend());
    plat::dd::set_mode_pixel_format(plat::dd::Format::Rgb565);
    plat::dd::SurfaceDesc d;
    d.width = 310;
    d.height = 700;
    ASSERT_EQ(plat::dd::create_surface(d, &surface), plat::dd::DD_OK);
    fonts[0] = gdi::create_font("Arial", 14);
    for (auto [key, text] :
         {std::pair{"NAH_K", "NK"}, std::pair{"FERN_K", "FK"}, std::pair{"MAGIE_K", "MS"}, std::pair{"HP_K", "TP"},
          std::pair{"INI_K", "IN"}, std::pair{"ST_K", "ST"}, std::pair{"DING2", "Ring"}, std::pair{"DING4", "Horn"}}) {
      // The labels are planted under their keys, so the expected texts do not depend on a language
      // file.
      lngTable1.CacheShort(key, text);
    }
    // Cleared before recording starts, so a test that expects no output sees just its own calls.
    gdi::clear_text_calls();
    gdi::text_record(true);
  }
  void TearDown() override {
    gdi::text_record(false);
    gdi::clear_text_calls();
    gdi::DeleteObject(fonts[0]);
    fonts[0] = nullptr;
    plat::dd::release_surface(surface);
    CommandBarTest::TearDown();
  }
  // Needs a live troop, because it dereferences the troop's first figure. The calls are returned
  // by value, so an earlier result survives the next drawing.
  std::vector<gdi::TextCall> card(int troop) {
    gdi::clear_text_calls();
    draw_unit_card(troop, troops[troop]->figureList[0].get(), surface, 150, 90);
    return gdi::recorded_text_calls();
  }
  // The call that wrote exactly this text, or null.
  static const gdi::TextCall* find(const std::vector<gdi::TextCall>& calls, const std::string& text) {
    // The pointer refers into the caller's vector; keep that vector in a local when the rectangle
    // is read afterwards.
    for (const gdi::TextCall& c : calls)
      if (c.text == text) return &c;
    return nullptr;
  }

  plat::dd::Surface* surface = nullptr;
};

TEST_F(UnitCardTest, HitPointsJustBelowFullShowAsAHundredAndNoneAsOne) {
  const int t = add({.slot = 1, .col = 2, .row = 2, .figures = 1, .hp = 100});
  struct Case {
    int hp;
    const char* shown;
  };
  // With 100 as full strength, 99 is shown as 100% and 0 as 1%, while 98 and 50 pass through
  // unchanged.
  for (const Case& c : {Case{99, "TP:100%"}, Case{98, "TP:98%"}, Case{50, "TP:50%"}, Case{0, "TP:1%"}}) {
    SCOPED_TRACE(c.hp);
    member_figure(*troops[t], 0)->hp = static_cast<int16_t>(c.hp);
    const auto calls = card(t);
    const gdi::TextCall* hp = find(calls, c.shown);
    ASSERT_NE(hp, nullptr);
    EXPECT_EQ(hp->rect.left, 51);
    EXPECT_EQ(hp->rect.top, 27);
  }
}

TEST_F(UnitCardTest, TroopWithoutRangedWeaponShowsADash) {
  const int archer = add({.slot = 1, .col = 2, .row = 2, .figures = 1, .shots = 5, .range = 8});
  const int footman = add({.slot = 2, .col = 4, .row = 2, .figures = 1});
  troops[footman]->rangedKind = 0;
  troops[archer]->rangedKind = 1;
  // The short-range value 4 and the bonus 1 add up to the 5 expected behind the label.
  troops[archer]->shortRangedValue = 4;
  troops[archer]->rangedBonus = 1;
  EXPECT_NE(find(card(footman), "FK: - "), nullptr);
  EXPECT_NE(find(card(archer), "FK:5"), nullptr);
}

TEST_F(UnitCardTest, SingleItemIsWrittenTwelvePixelsLowerThanTwo) {
  const int t = add({.slot = 1, .col = 2, .row = 2, .figures = 1});
  // Stored item numbers lie one above the name key: 3 shows DING2 and 5 shows DING4.
  troops[t]->items[0] = 3;
  auto calls = card(t);
  ASSERT_NE(find(calls, "Ring"), nullptr);
  EXPECT_EQ(find(calls, "Ring")->rect.top, 48);

  troops[t]->items[1] = 5;
  calls = card(t);
  ASSERT_NE(find(calls, "Ring"), nullptr);
  ASSERT_NE(find(calls, "Horn"), nullptr);
  // The first item moves up from 48 to 36 and the second takes the line at 48.
  EXPECT_EQ(find(calls, "Ring")->rect.top, 36);
  EXPECT_EQ(find(calls, "Horn")->rect.top, 48);
}

TEST_F(UnitCardTest, NothingForAnEmptyTroopOrFigureSlot) {
  const int t = add({.slot = 1, .col = 2, .row = 2, .figures = 1});
  for (auto [troop, figure] :
       {std::pair{t, 0}, std::pair{t, 4100}, std::pair{5, 1}, std::pair{-1, 1}, std::pair{810, 1}}) {
    // Called directly because card() would dereference the missing troops and would clear the
    // record between the calls.
    draw_unit_card(troop, figure, surface, 150, 90);
  }
  EXPECT_TRUE(gdi::recorded_text_calls().empty());
}

}  // namespace
