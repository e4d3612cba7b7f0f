// The menu drawing on the headless display at 1024 x 768: menus made by script over a generated menu
// archive (the screen services' frame pieces and colour blocks, and pictures of one colour each),
// probed by pixels of the back buffer, the recorded text calls and a recording Direct3D device.
#include <cstring>
#include <fstream>

#include "base/shared_flags.h"
#include "campaign/campaign.h"
#include "data/ghlib.h"
#include "display/frame_present.h"
#include "platform/sys/crt_rand.h"
#include "platform/testing/recording_device.h"
#include "platform/testing/text_recorder.h"
#include "render/primitives/palette_banks.h"
#include "screen_fixture.h"
#include "testdata/sprite_encoder.h"
#include "testdata/testdata.h"
#include "ui/battle/interface_words.h"
#include "ui/menu/hooks.h"
#include "ui/menu/menu_draw.h"
#include "ui/menu/menu_input.h"
#include "ui/menu/menu_level_info.h"
#include "ui/menu/menu_loader.h"
#include "ui/menu/menu_runtime.h"
#include "ui/menu/menu_state.h"
#include "ui/menu/menu_table.h"
#include "ui/menu/reset.h"

namespace {

using screentest::piece_colour;

// Our pictures: entry 400 + k draws colour piece_colour(7, k), 8 x 8.
constexpr int kPicture = 400;
// Neither black nor one of the pictures' colours, so a pixel tells whether it was left alone,
// cleared to black or drawn.
constexpr uint16_t kCleared = 0x0841;

// The value is a byte offset to a 16-bit palette entry, hence the factor 2: picture 0 has 2 × 63 =
// 126. SetUp() halves the same offset to reach the entry in paletteBanks, so both places have to
// change together.
testdata::ArchiveEntry picture(int k) { return screentest::solid_menu_picture(static_cast<uint8_t>(2 * (7 * 9 + k))); }
uint16_t colour(int k) { return piece_colour(7, k); }

// Builds menus from script lines and runs the drawing passes apart: pictures() for what is read
// back as pixels, texts() for the recorded text calls. A test calls enter() first, since both work
// on the current menu, and may then change the element records directly to set a state.
class MenuDrawTest : public screentest::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    reset_menu_state();
    std::map<int, testdata::ArchiveEntry> extra;
    // Added to the generated archive as entries 400 to 405, the numbers the scripts below use.
    for (int k = 0; k < 6; ++k) extra[kPicture + k] = picture(k);
    screentest::write_menu_archive(home.drive_c() / "data", -1, extra);
    ASSERT_NE(open_lib(&menuLib, "c:\\data\\menu.dat", "c:\\data\\menu.key", 1), nullptr);
    gameMode.store(GM_MENUS);
    // Our pictures' colours in the slice they draw from.
    for (int k = 0; k < 6; ++k) paletteBanks[(16 * kPaletteBankBytes + 16 * 256 + 2 * (7 * 9 + k)) / 2] = colour(k);
    clear_screen(kCleared);
  }
  void TearDown() override {
    reset_menu_state();
    gameMode.store(GM_NONE);
    ScreenTest::TearDown();
  }
  // A script of one menu "M" with the given lines, loaded and entered.
  void enter(const std::vector<std::string>& lines, const std::string& name = "M") {
    // The caller gives only the lines between DEF_MENU and MENU_END. The script goes through a
    // real file, so the loader's own reading is part of each test.
    std::vector<std::string> all{"DEF_MENU:" + name};
    all.insert(all.end(), lines.begin(), lines.end());
    all.push_back("MENU_END");
    ASSERT_TRUE(testdata::write_script((home.drive_c() / "menu.srp").string(), all));
    ASSERT_TRUE(load_menu_script("c:\\menu.srp"));
    ASSERT_EQ(enter_menu(0, nullptr), 1);
  }
  template <class Record>
  static Record* element(MenuElementType type, int n = 0) {
    // Walks the current menu in script order. The counter n goes down only at elements of the
    // wanted type, so n = 1 is the second of that type, whatever stands between.
    MenuWalk walk(current_menu());
    for (MenuElement* e = walk.next(); e; e = walk.next())
      if (e->type == type && n-- == 0) return menu_record<Record>(e, type);
    return nullptr;
  }
  // The pixel pass alone into the back buffer.
  void pictures() {
    // This pass writes into the locked back buffer. The lock is given back at once because texts()
    // needs a device context of the same surface.
    lock_target();
    draw_menu_pictures(current_menu());
    unlock_target();
  }
  // The text pass alone; the texts it drew.
  std::vector<plat::gdi::TextCall> texts() {
    // Drops the calls recorded earlier, so the result holds this pass alone.
    plat::gdi::clear_text_calls();
    plat::gdi::HDC dc = nullptr;
    EXPECT_EQ(dxDispDev->getSurfaceDC(dxDispDev->getBackBuffer(), &dc), 0);
    draw_menu_texts(current_menu(), dc);
    dxDispDev->releaseSurfaceDC(dxDispDev->getBackBuffer(), dc);
    return screentest::drawn_texts();
  }
  // Which of our pictures 0..5 covers (x, y) (-1: none).
  int shown(int32_t x, int32_t y) {
    const uint16_t pixel = back_pixel(x, y);
    for (int k = 0; k < 6; ++k)
      if (pixel == colour(k)) return k;
    return -1;
  }
  // A list box of the given items (heap copies), its rectangle (x, y, w, h) and rows of 20 pixels.
  MenuListBox* list_with(const std::vector<std::string>& names) {
    MenuListBox* l = element<MenuListBox>(MENU_LISTBOX);
    std::string packed;
    // The list's own layout: the items one after another, each with its closing zero. The names a
    // and b give four bytes.
    for (const std::string& n : names) packed += n + '\0';
    auto* items = static_cast<char*>(plat::heap_alloc(menuHeap, packed.size()));
    std::memcpy(items, packed.data(), packed.size());
    l->items.set(items);
    // The buffer is exactly full, with no spare room behind the last item.
    l->itemsUsed = l->itemsCapacity = static_cast<int32_t>(packed.size());
    l->itemCount = static_cast<int32_t>(names.size());
    return l;
  }
};

TEST_F(MenuDrawTest, SeveralBackgroundsShowTheOneTheSeededGeneratorPicksAtEveryRedraw) {
  enter({"BGPIC:400,401,402", "DEF_TEXT:t", "TEXT_END"});
  // The first run predicts the picks and the same seed then replays them for the drawing. One
  // extra or missing rand() call in a redraw would shift all later picks.
  plat::srand(7);
  std::vector<int> expected;
  for (int i = 0; i < 12; ++i) expected.push_back(plat::rand() % 3);
  plat::srand(7);
  std::vector<int> drawn;
  for (int i = 0; i < 12; ++i) {
    // Without this, a redraw that draws nothing would pass with the picture of the round before.
    clear_screen(kCleared);
    draw_menu(0);
    drawn.push_back(shown(0, 0));
    EXPECT_EQ(back_pixel(900, 700), 0) << "a background smaller than the screen clears it to black first";
  }
  EXPECT_EQ(drawn, expected);
}

TEST_F(MenuDrawTest, ASingleActionButtonPlaysItsLitPicturesForwardThenBackward) {
  enter({"DEF_BUTTON:b", "POS:0,100,50,20", "STD:0,100,403", "LIG:0,100,400,401,402", "SINGLEACTION", "BUTTON_END"});
  MenuButton* b = element<MenuButton>(MENU_BUTTON);
  ASSERT_NE(b, nullptr);
  // State 1 lights the button and 0 puts it out again; the picture moves on by one step with each
  // pass.
  b->state = 1;
  std::vector<int> seen;
  for (int i = 0; i < 4; ++i) {
    clear_screen(kCleared);
    pictures();
    seen.push_back(shown(0, 100));
  }
  b->state = 0;
  for (int i = 0; i < 4; ++i) {
    clear_screen(kCleared);
    pictures();
    seen.push_back(shown(0, 100));
  }
  // The first lit pass already shows the second picture, and the last one then stays. Put out, the
  // button goes back over 2 and 1 and then shows its standard picture 3.
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 2, 2, 2, 1, 3, 3}));
  EXPECT_TRUE(runFlags.load() & RF_MENU_ANIMATED);
}

TEST_F(MenuDrawTest, AHiddenButtonIsNotDrawn) {
  enter({"DEF_BUTTON:b", "POS:0,100,50,20", "STD:0,100,400", "BUTTON_END"});
  element<MenuButton>(MENU_BUTTON)->value = 1;
  pictures();
  // Checked before the button is shown, because the screen is not cleared between the two passes.
  EXPECT_EQ(shown(0, 100), -1);
  // 0x100 is not zero, but its low byte is, so the button shows.
  element<MenuButton>(MENU_BUTTON)->value = 0x100;  // only the low byte hides
  pictures();
  EXPECT_EQ(shown(0, 100), 0);
}

TEST_F(MenuDrawTest, TheHelpTextOfTheBottomSlotsShowsOnlyForButtonsFiveToFourteen) {
  enter({"DEF_TEXT:FROM_HELP", "POS:-1,0,0,0", "TEXT_END"});
  helpText = "Hilfe";
  struct Case {
    int32_t button;
    int32_t left;  // the text slot's left edge; -1 none
  };
  // The cases stand on both sides of each end: 4 and 15 show nothing, 5 and 14 do. Buttons 5 and
  // 10 share the slot at the left edge 10.
  for (const Case& c :
       {Case{1, -1}, Case{4, -1}, Case{5, 10}, Case{7, 410}, Case{10, 10}, Case{14, 815}, Case{15, -1}}) {
    helpButtonNumber = c.button;
    const auto calls = texts();
    if (c.left < 0) {
      EXPECT_TRUE(calls.empty()) << "button " << c.button;
      continue;
    }
    ASSERT_EQ(calls.size(), 1u) << "button " << c.button;
    EXPECT_EQ(calls[0].text, "Hilfe");
    EXPECT_EQ(calls[0].rect.left, c.left);
    EXPECT_EQ(calls[0].rect.top, 560);
  }
}

TEST_F(MenuDrawTest, SelectedLevelPathNamesTheSelectionEvenWhenItIsScrolledAway) {
  enter({"DEF_LISTBOX:l", "POS:100,100,200,100", "ESIZE:150,16,180,20", "FILE:c:\\levels\\*.gh2", "LISTBOX_END"});
  MenuListBox* l = list_with({"a.gh2", "b.gh2", "c.gh2", "d.gh2", "e.gh2", "f.gh2", "g.gh2", "h.gh2"});
  struct Case {
    int32_t top, selected;
    const char* path;
  };
  // Five rows are visible. With top row 5 the selected row 1 is out of sight and still gives b.
  // Without a selection (-1), or with row 8 of a list that ends at 7, the top row gives the name.
  // The folder is in capitals from the loader, while the item keeps its case.
  for (const Case& c :
       {Case{5, 1, "C:\\LEVELS\\b.gh2"}, Case{2, -1, "C:\\LEVELS\\c.gh2"}, Case{3, 8, "C:\\LEVELS\\d.gh2"}}) {
    l->topRow = c.top;
    l->selectedRow = c.selected;
    // Called for its side effect: the text pass is what fills selectedLevelPath.
    texts();
    EXPECT_STREQ(selectedLevelPath, c.path) << c.top << "/" << c.selected;
  }
}

TEST_F(MenuDrawTest, AnInformationListReadsTheStartOfTheSelectedFileIntoTheChatLineAsFarAsItHolds) {
  std::filesystem::create_directories(home.drive_c() / "saves");
  // 230 bytes, more than the chat line holds. The change of letter after 30 shows that the text
  // runs on in the right order.
  std::ofstream(home.drive_c() / "saves" / "b.sav") << std::string(30, 'b') << std::string(200, 'c');
  enter({"DEF_LISTBOX:l", "POS:100,100,200,100", "ESIZE:150,16,180,20", "FILE:c:\\saves\\*.sav", "INFOANZ:1",
         "LISTBOX_END"});
  MenuListBox* l = list_with({"a.sav", "b.sav"});
  l->selectedRow = 1;
  texts();
  // 30 + (kChatLineSize - 31) is kChatLineSize - 1 characters, with the last byte left for the
  // zero.
  EXPECT_EQ(std::string(chatLine), std::string(30, 'b') + std::string(kChatLineSize - 31, 'c'));
  l->selectedRow = 0;  // a.sav does not exist
  texts();
  // A file that cannot be read empties the line, so the previous file's text does not stay beside
  // the new selection.
  EXPECT_STREQ(chatLine, "");
}

TEST_F(MenuDrawTest, ListRowsShowTheSelectionInRedFromTheFirstVisibleRow) {
  enter({"DEF_LISTBOX:l", "POS:100,100,200,60", "ESIZE:150,16,180,20", "LISTBOX_END"});
  MenuListBox* l = list_with({"a", "b", "c", "d", "e"});
  l->topRow = 1;
  // Counted from the start of the list and not from the first visible row: with top row 1, item 2
  // is the second row drawn.
  l->selectedRow = 2;
  const auto calls = texts();
  ASSERT_EQ(calls.size(), 3u) << "60 pixels of 20-pixel rows";
  EXPECT_EQ(calls[0].text, "b");
  EXPECT_EQ(calls[1].text, "c");
  EXPECT_EQ(calls[1].colour, plat::gdi::RGB(255, 0, 0));
  EXPECT_EQ(calls[2].colour, plat::gdi::RGB(0, 0, 0));
  // The third row: 100 + 2 × 20.
  EXPECT_EQ(calls[2].rect.top, 140);
}

// A level file: width and height, filler, then the trailer (310 x 310 preview pixels and the
// 2100-byte information block: name +0, description +50, party sides +2000, wind +2020, tag +2095).
void write_level(const std::filesystem::path& file, int16_t w, int16_t h, const char* name) {
  // Only the size at the start and the trailer matter here. The trailer is found from the end of
  // the file, so the 64 bytes before it can stand for any amount of level data.
  constexpr size_t kPreview = 310 * 310 * 2, kInfo = 2100, kStart = 64;
  std::vector<uint8_t> bytes(kStart + kPreview + kInfo, 0);
  std::memcpy(bytes.data(), &w, 2);
  std::memcpy(bytes.data() + 2, &h, 2);
  uint8_t* info = bytes.data() + kStart + kPreview;
  // Copied without its closing zero; the zeroed buffer supplies it.
  std::memcpy(info, name, std::strlen(name));
  std::memcpy(info + 50, "Ein Wald", 8);
  info[2000] = 1;
  info[2001] = 4;
  info[2020] = 7;
  // Tag and zero take bytes 2095 to 2099, the last five of the block.
  std::memcpy(info + 2095, "INFO", 5);
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

TEST_F(MenuDrawTest, TheLevelBoxShowsTheLevelAndFallsBackToThePreviousSizeWhenTheFileIsGone) {
  write_level(home.drive_c() / "data" / "wald.gh2", 40, 30, "Wald");
  // The three edit fields receive the level's name, its facts and its description in this order,
  // so their order in the script matters.
  enter({"DEF_LISTBOX:l", "POS:100,100,200,60", "ESIZE:150,16,180,20", "MAPTRIGGER", "LISTBOX_END", "DEF_EDIT:",
         "CHARS:200", "EDIT_END", "DEF_EDIT:", "CHARS:200", "EDIT_END", "DEF_EDIT:", "CHARS:200", "EDIT_END"});
  // The first item has no extension and still leads to wald.gh2. The second names a file that does
  // not exist.
  MenuListBox* l = list_with({"wald", "weg.gh2"});
  auto edit = [&](int n) { return std::string(element<MenuEdit>(MENU_EDIT, n)->text.get<char>()); };
  pictures();
  EXPECT_EQ(edit(0), "Wald");
  // The literal is split after \xDF because the following e would otherwise count as another hex
  // digit.
  EXPECT_NE(edit(1).find("Gr\xF6\xDF"
                         "e:40 x 30\n"),
            std::string::npos)
      << edit(1);
  EXPECT_NE(edit(1).find("Windst\xE4rke:7\n"), std::string::npos) << edit(1);
  EXPECT_EQ(edit(2), "Ein Wald");
  EXPECT_EQ(infoLevelWidth, 40);
  l->selectedRow = 1;
  pictures();
  // The size is still the 40 x 30 of the level shown before. The other two lines are fixed texts
  // and have nothing to do with the missing file.
  EXPECT_EQ(edit(1), "Orks\n40 X 30\nT\xF6te alle");
  EXPECT_EQ(back_pixel(700 + 5, 85 + 5), 0) << "the preview is cleared to black";
}

TEST_F(MenuDrawTest, OnlyAFrameWithSomethingAnimatedAsksForTimerEvents) {
  struct Case {
    std::vector<std::string> lines;
    bool timer;
  };
  // One standard picture stands still and two take turns. A cut view counts as animated even
  // without a picture.
  for (const Case& c : {Case{{"DEF_BUTTON:b", "STD:0,0,400", "BUTTON_END"}, false},
                        Case{{"DEF_BUTTON:b", "STD:0,0,400,401", "BUTTON_END"}, true},
                        Case{{"DEF_CUT:c", "POS:0,0,100,100", "CUT_END"}, true}}) {
    reset_menu_state();
    enter(c.lines);
    // Set beforehand, so the first case shows that drawing takes the flag away when nothing moves.
    plat::flags_set(runFlags, RF_TIMER_EVENTS);
    draw_menu(0);
    EXPECT_EQ((runFlags.load() & RF_TIMER_EVENTS) != 0, c.timer) << c.lines[0] << " " << c.lines[1];
  }
}

TEST_F(MenuDrawTest, AGlassQuadIsOneStripOverItsCornersWithItsTextureCoordinates) {
  enter({"DEF_GLAS:1", "POS:10,20,100,50", "GLAS_ENDE"});
  MenuGlass* g = element<MenuGlass>(MENU_GLASS);
  ASSERT_NE(g, nullptr);
  // Left, top, right and bottom, all different, so a swapped pair would show. The values are exact
  // in binary, which allows the plain comparison below.
  const float uv[4] = {0.25f, 0.5f, 0.75f, 1.0f};
  std::memcpy(g->texCoords, uv, sizeof uv);
  plat::d3d::RecordingDevice device(nullptr);
  draw_glass_quad(&device, g);
  const auto draws = device.calls_named("DrawPrimitive");
  ASSERT_EQ(draws.size(), 1u);
  ASSERT_EQ(draws[0].data.size(), 4 * sizeof(plat::d3d::D3DTLVERTEX));
  plat::d3d::D3DTLVERTEX v[4];
  std::memcpy(v, draws[0].data.data(), sizeof v);
  // Strip order: top left, top right, bottom left, bottom right. The right edge is 10 + 100 = 110
  // and the lower one 20 + 50 = 70.
  const float want[4][4] = {{10, 20, 0.25f, 0.5f}, {110, 20, 0.75f, 0.5f}, {10, 70, 0.25f, 1}, {110, 70, 0.75f, 1}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(v[i].sx, want[i][0]);
    EXPECT_EQ(v[i].sy, want[i][1]);
    EXPECT_EQ(v[i].tu, want[i][2]);
    EXPECT_EQ(v[i].tv, want[i][3]);
  }
  EXPECT_EQ(device.last_render_state(plat::d3d::D3DRENDERSTATE_ALPHABLENDENABLE), 1);
}

// The campaign map's scroll and pointer figures are for whoever lays out its positions: a player
// in a window never sees them; the game's debug overlay ("Info") shows them.
TEST_F(MenuDrawTest, TheCampaignMapsFiguresShowOnlyWithTheDebugOverlay) {
  enter({"DEF_CUT:karte", "POS:10,20,300,200", "CUT_END"});
  // The campaign is active in a window in both rounds, so the debug option is the only thing that
  // differs.
  campaign.active = 1;
  fullScreen = 0;
  for (const bool debug : {false, true}) {
    renderOptions.store(debug ? static_cast<uint32_t>(RO_DEBUG_OVERLAY) : 0u);
    plat::gdi::clear_text_calls();
    draw_cut_debug_overlay(current_menu());
    bool figures = false;
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // text begins with the word.
    for (const auto& call : screentest::drawn_texts()) figures |= call.text.rfind("Scroll", 0) == 0;
    EXPECT_EQ(figures, debug);
  }
  // These globals outlive the test, so they are put back for the tests that follow.
  renderOptions.store(0);
  campaign.active = 0;
}

}  // namespace
