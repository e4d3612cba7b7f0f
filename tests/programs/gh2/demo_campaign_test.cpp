// The demo data set's campaign: its script and the library's books load whole with the game's own
// readers, and the game, started headless in the set's folder, plays a new campaign through its
// decision and its first battle into the won branch.
#include <strings.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "base/shared_flags.h"
#include "campaign/campaign.h"
#include "campaign/position_compiler.h"
#include "core/startup.h"
#include "core/text_table.h"
#include "data/ghlib.h"
#include "demo_game_fixture.h"
#include "demodata/campaign_data.h"
#include "demodata/demo_books.h"
#include "demodata/texts_deu.h"
#include "display/cdisplay.h"
#include "platform/testing/scripted_input.h"
#include "platform/testing/text_recorder.h"
#include "platform/window/input.h"
#include "ui/battle/deployment_input.h"
#include "ui/battle/deployment_screen.h"
#include "ui/menu/book_viewer.h"

namespace {

using demogame::DemoGame;
using demogame::DemoSet;

// The book viewer's page text lives in the display's ground cache: a buffer of its own stands in.
class BookScratch {
 public:
  BookScratch() : buffer_(1 << 16) {
    groundCache = buffer_.data();
    offscreenHalfBytes = static_cast<int32_t>(buffer_.size());
  }
  ~BookScratch() {
    groundCache = nullptr;
    offscreenHalfBytes = 0;
  }
  BookScratch(const BookScratch&) = delete;
  BookScratch& operator=(const BookScratch&) = delete;

 private:
  std::vector<uint8_t> buffer_;
};

struct Link {
  std::string book, page;
};

// The links "<text,book,page>" of a page text.
std::vector<Link> links_of(const std::string& text) {
  static const std::regex kLink("<[^,>]*,([^,>]*),([^>]*)>");
  std::vector<Link> out;
  for (std::sregex_iterator it(text.begin(), text.end(), kLink), end; it != end; ++it)
    out.push_back({(*it)[1].str(), (*it)[2].str()});
  return out;
}

TEST_F(DemoSet, TheCampaignScriptLoadsWholeWithItsArmyShopMapAndPositions) {
  ASSERT_NE(open_lib(&unitLib, "new_unit.dat", "new_unit.key", 0), nullptr);
  ASSERT_EQ(lngTable1.Open("deu1.lng"), 1);
  campaign.Start(demodata::kCampaignScript, true);

  EXPECT_TRUE(boxes().empty()) << ::testing::PrintToString(boxes());  // no line the compiler refused
  EXPECT_STREQ(campaign.GetScreenMenu(), demodata::kCampaignScreen);
  int32_t w = 0, h = 0;
  EXPECT_NE(campaign.GetMapPicture(&w, &h), nullptr);
  EXPECT_EQ(w, demodata::campaign_map().width);
  EXPECT_EQ(h, demodata::campaign_map().height);

  // The army of the first realm with its units (their realm read from their types), its item and gold.
  CArmy* army = campaign.GetActiveArmy();
  ASSERT_NE(army, nullptr);
  EXPECT_EQ(army->GetUnits().size(), 5u);
  for (size_t i = 0; i < army->GetUnits().size(); ++i) {
    EXPECT_EQ(army->GetUnit(static_cast<int>(i)).side, 1) << i;
    EXPECT_NE(army->GetUnit(static_cast<int>(i)).name[0], '\0') << i;
  }
  EXPECT_EQ(army->GetItems().size(), 1u);
  EXPECT_GT(army->GetGold(), 500);  // the easiest difficulty adds to it

  // The shop group with its standing, one-off and default offers.
  ASSERT_EQ(campaign.groupCount, 1);
  EXPECT_STREQ(campaign.groupNames[0], "Kaserne");
  EXPECT_EQ(campaign.groups[0].size(), 3u);

  // Five positions with their titles, all compiled without an unknown command; the first is current.
  const char* const titles[] = {demodata::kDepartureTitle, demodata::kCrossroadsTitle, demodata::kBattleTitle,
                                demodata::kVictoryTitle, demodata::kDefeatTitle};
  ASSERT_EQ(campaign.positionCount, 5);
  EXPECT_EQ(campaign.GetCurrentIndex(), 0);
  for (int i = 0; i < 5; ++i) {
    CampaignPosition& p = campaign.positions[i];
    EXPECT_STREQ(p.GetTitle(), titles[i]);
    EXPECT_GT(p.codeSize, 0) << titles[i];
    const std::string listing = print_campaign_position(p, campaign);
    EXPECT_EQ(listing.find("Unbekannter"), std::string::npos) << listing;
  }
  // The battle's position is the first chapter's, from its level's name.
  EXPECT_EQ(campaign.positions[2].chapter, 1);
  close_lib(&unitLib);
}

TEST_F(DemoSet, EveryBookOpensWithItsPagesAndEveryLinkFindsItsPage) {
  BookScratch scratch;
  int checked = 0;
  for (const demodata::DemoBook& b : demodata::demo_books()) {
    bookViewer.Open(b.file.c_str());
    ASSERT_TRUE(bookViewer.IsOpen()) << b.file;
    std::vector<Link> links;
    for (size_t page = 0; page < b.book.pages.size(); ++page) {
      bookViewer.BuildPage(static_cast<int32_t>(page));
      ASSERT_EQ(bookViewer.currentPage, static_cast<int32_t>(page)) << b.file;
      EXPECT_EQ(strcasecmp(bookViewer.page.pageTitle, b.book.pages[page].title.c_str()), 0) << b.file;
      EXPECT_NE(bookViewer.page.pageName[0], '\0');
      EXPECT_NE(book_initial(static_cast<uint8_t>(bookViewer.page.pageName[0])), 0) << bookViewer.page.pageName;
      ASSERT_NE(bookViewer.PageText(), nullptr);
      const std::vector<Link> found = links_of(bookViewer.PageText());
      EXPECT_FALSE(found.empty()) << b.file << " " << page << ": a page without a link";
      links.insert(links.end(), found.begin(), found.end());
    }
    for (const Link& link : links) {
      bookViewer.Open(link.book.c_str());
      ASSERT_TRUE(bookViewer.IsOpen()) << link.book;
      bookViewer.BuildNamedPage(link.page.c_str());
      EXPECT_EQ(strcasecmp(bookViewer.page.pageTitle, link.page.c_str()), 0) << link.book << ": " << link.page;
      ++checked;
    }
  }
  EXPECT_GT(checked, 0);
  bookViewer.Close();
}

// The text of a key of the set's German tables.
std::string german(int table, const std::string& key) {
  for (const auto& [k, text] : demodata::german_texts(table))
    if (k == key) return text;
  return key;
}

class DemoCampaign : public DemoGame {
 protected:
  // Clicks at the spot until the texts show, as a player clicks again when a click went unnoticed
  // (the sanitizer build's menus may still be busy with the screen before); false after four tries.
  static bool click_until(int x, int y, const std::vector<std::string>& texts) {
    for (int tries = 0; tries < 4; ++tries) {
      plat::gdi::clear_text_calls();
      click(x, y);
      if (texts_drawn(texts, std::chrono::seconds(25))) return true;
    }
    return false;
  }
  // Clicks the deployment's start button until the battle runs.
  static bool start_the_battle() {
    for (int tries = 0; tries < 4; ++tries) {
      const DeployRect start = tool_button_rect(TOOL_START);
      click((start.left + start.right) / 2, (start.top + start.bottom) / 2);
      for (int wait = 0; wait < 100 && gameMode.load() != GM_BATTLE; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      if (gameMode.load() == GM_BATTLE) return true;
    }
    return false;
  }
};

// The keys of a developer's hand: Shift, Control and Alt held, then a key pressed.
void developer_key(int vk) {
  plat::input_script({{plat::ScriptEvent::Key, plat::VK_SHIFT, 1},
                      {plat::ScriptEvent::Key, plat::VK_CONTROL, 1},
                      {plat::ScriptEvent::Key, plat::VK_MENU, 1},
                      {plat::ScriptEvent::Key, vk, 1},
                      {plat::ScriptEvent::Key, vk, 0},
                      {plat::ScriptEvent::Key, plat::VK_MENU, 0},
                      {plat::ScriptEvent::Key, plat::VK_CONTROL, 0},
                      {plat::ScriptEvent::Key, plat::VK_SHIFT, 0}});
}

TEST_F(DemoCampaign, ANewCampaignShowsItsDecisionWinsItsFirstBattleAndTakesTheWonBranch) {
  plat::gdi::text_record(true);
  std::string reached;  // the last step the player got through
  const int exitCode = play([&] {
    struct Step {
      const char* name;
      std::function<bool()> done;
    };
    const Step steps[] = {
        {"main menu",
         [] {
           return texts_drawn({"Kampagne", "Einzelspiel"});
         }},
        {"campaign menu",
         [] {
           plat::input_script({{plat::ScriptEvent::Activate, 1}});  // the window has the focus
           return click_until(512, 254, {"Neue Kampagne"});         // "Kampagne"
         }},
        {"difficulty",
         [] {
           return click_until(512, 318, {german(2, "SpWahl"), german(2, "SpSt1")});
         }},
        {"departure", [] { return click_until(512, 275, {demodata::kDepartureTitle}); }},  // the first row
        // "Weiter", once each: the march on the map, then the decision.
        {"crossroads", [] { return click_until(95, 720, {demodata::kCrossroadsTitle}); }},
        {"decision",
         [] {
           return click_until(95, 720,
                              {demodata::kDecisionQuestion, demodata::kDecisionFord, demodata::kDecisionBridge});
         }},
        {"briefing", [] { return click_until(512, 430, {"Feldzug"}); }},  // over the ford
        {"deployment",
         [] {
           click(664, 732);  // "Start"
           return mode_reached(GM_DEPLOYMENT);
         }},
        {"battle", [] { return start_the_battle(); }},
        {"won",
         [] {
           std::this_thread::sleep_for(std::chrono::seconds(2));
           plat::gdi::clear_text_calls();
           developer_key('S');  // the battle is won
           return texts_drawn({german(2, "GEWONNEN")});
         }},
        {"evaluation", [] { return click_until(512, 465, {"Weiter"}) && mode_reached(GM_MENUS); }},  // "OK"
        {"won branch", [] { return click_until(904, 720, {demodata::kVictoryTitle}); }},             // "Weiter"
    };
    for (const Step& step : steps) {
      if (!step.done()) break;
      reached = step.name;
    }
  });
  EXPECT_EQ(exitCode, 0);
  plat::gdi::text_record(false);

  EXPECT_EQ(reached, "won branch") << ::testing::PrintToString(drawn());
  EXPECT_EQ(campaign.positions[2].battleResult, 1);
  EXPECT_EQ(campaign.GetCurrentIndex(), 3);
  EXPECT_TRUE(boxes().empty()) << ::testing::PrintToString(boxes());
}

}  // namespace
