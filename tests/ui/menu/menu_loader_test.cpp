// The menu script loader: the table, the element blocks and their values.
#include <string>

#include <gtest/gtest.h>

#include "base/screen_mode.h"
#include "core/sound_system.h"
#include "gfx3d/water_surface.h"
#include "menu_fixture.h"
#include "platform/sys/addrwin.h"
#include "ui/menu/menu_callbacks.h"
#include "ui/menu/menu_variables.h"

namespace {

using gh2test::MenuTest;
using testdata::ArchiveEntry;
using testdata::picture_payload;

// Pictures 5, 6, 7 and 40 of the archive; their payloads start 10 bytes after their key offsets.
class MenuPictures : public MenuTest {
 protected:
  // The base SetUp has to run first: it creates the folder of drive c:, into which archive() then
  // writes menu.dat and menu.key.
  void SetUp() override {
    MenuTest::SetUp();
    keys = archive({{5, {.payload = picture_payload(4, 4)}},
                    {6, {.payload = picture_payload(4, 4)}},
                    {7, {.payload = picture_payload(4, 4)}},
                    {40, {.payload = picture_payload(4, 4)}},
                    {41, {.tag = "SOUND    ", .payload = picture_payload(4, 4)}}});
  }
  // n is the entry number itself, not a position among the five entries above: offset(40) reads
  // keys[40].
  uint32_t offset(int n) const { return static_cast<uint32_t>(keys[static_cast<size_t>(n)].offset + 10); }
  // Filled in SetUp; offset() reads it, so it can be used only after archive() has run.
  std::vector<testdata::RawKey> keys;
};

// Each case loads a one-menu script of its own and compares the count and the stored offsets. The
// first value decides: -1 gives a single background without a picture, 0 drops even those of
// earlier lines, and -2 adds nothing.
TEST_F(MenuPictures, BackgroundsFollowTheFirstValueOfEachList) {
  struct Case {
    std::vector<std::string> lines;
    std::vector<uint32_t> backgrounds;
  };
  const Case cases[] = {
      {{"BGPIC:5,6,7"}, {offset(5), offset(6), offset(7)}},
      {{"BGPIC:5", "BGPIC:6"}, {offset(5), offset(6)}},  // lines append
      {{"BGPIC:-1"}, {0}},                               // one background of offset 0
      {{"BGPIC:5", "BGPIC:0"}, {}},                      // 0 leaves none
      {{"BGPIC:-2"}, {}},
      {{"BGPIC:5,41,99"}, {offset(5), 0, 0}},                                     // a wrong tag or no entry: offset 0
      {{"BGPIC:5,5,5,5,5,5,5,5,5,5,6,7"}, std::vector<uint32_t>(10, offset(5))},  // ten at most
  };
  // A load replaces the table instead of adding to it, which is why menuCount is 1 in every round
  // and the backgrounds of the case before don't show up.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines.front());
    ASSERT_TRUE(load_menu(c.lines));
    ASSERT_EQ(menuCount, 1);
    // The count must match before the loop below, which takes its bound from the expected list and
    // not from the menu.
    ASSERT_EQ(menus[0].backgroundCount, static_cast<int32_t>(c.backgrounds.size()));
    for (size_t i = 0; i < c.backgrounds.size(); ++i) EXPECT_EQ(menus[0].backgrounds[i], c.backgrounds[i]);
  }
}

// The states are indexed STD 0, LIG 1, PRS 2. A state line is x, y and then its pictures, so
// "LIG:1,2,5,6,0" yields three pictures: numbers above 0 become archive offsets, while 0 and -1
// stay as they are.
TEST_F(MenuPictures, ButtonStatesTakeTheirPositionAndPictures) {
  ASSERT_TRUE(load_menu({"DEF_BUTTON:Spielen", "STD:10,20,-1", "LIG:1,2,5,6,0", "PRS:3,4", "BUTTON_END"}));
  const auto* b = element<MenuButton>(MENU_BUTTON);
  ASSERT_NE(b, nullptr);
  EXPECT_STREQ(b->text, "SPIELEN");
  EXPECT_EQ(b->stateX[0], 10);
  EXPECT_EQ(b->stateY[0], 20);
  EXPECT_EQ(b->pictureCount[0], 1);
  EXPECT_EQ(b->pictures[0][0], -1);  // below 1: stored as written
  EXPECT_EQ(b->pictureCount[1], 3);
  EXPECT_EQ(b->pictures[1][0], static_cast<int32_t>(offset(5)));
  EXPECT_EQ(b->pictures[1][1], static_cast<int32_t>(offset(6)));
  EXPECT_EQ(b->pictures[1][2], 0);
  // Without a picture the state's list is only emptied.
  EXPECT_EQ(b->pictureCount[2], 0);
  // "PRS:3,4" has only two values, so its position is not taken over either and x stays 0 instead
  // of 3.
  EXPECT_EQ(b->stateX[2], 0);
  // Both styles are 255 when the block has no "STYLE:" line.
  EXPECT_EQ(b->styleA, 255);
  EXPECT_EQ(b->styleB, 255);
}

// The button line names 20 pictures, of which the first kStatePictures are kept. A radio has one
// picture for each state and needs x, y and picture together.
TEST_F(MenuPictures, AStateKeepsFifteenPicturesAndARadioThreeValues) {
  std::string many = "STD:0,0";
  for (int i = 0; i < 20; ++i) many += ",5";
  ASSERT_TRUE(load_menu(
      {"DEF_BUTTON:x", many, "BUTTON_END", "DEF_RADIO:r", "STD:1,2,40", "PRS:3,4", "GROUP:3,1", "RADIO_END"}));
  const auto* b = element<MenuButton>(MENU_BUTTON);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->pictureCount[0], kStatePictures);
  // The block has no sound line, so the sound must still be 0 although five pictures too many were
  // given.
  EXPECT_EQ(b->sounds[0][0], 0);
  const auto* r = element<MenuRadio>(MENU_RADIO);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(text(r->name), "R");  // the stream upper-cases outside quotes
  EXPECT_EQ(r->pictureNormal, static_cast<int32_t>(offset(40)));
  EXPECT_EQ(r->stateX[0], 1);
  EXPECT_EQ(r->picturePressed, 0);  // two values are not enough
  // "GROUP:3,1" is packed into one word: the group number 3 in the upper 16 bits and the radio's
  // state 1 in the lower 16, together 0x30001.
  EXPECT_EQ(r->group, 3 << 16 | 1);
}

// Lines with too few values ("POS:9,9,9", "STYLE:7") come after complete ones here, so the checks
// show that they leave the earlier values alone instead of overwriting part of them.
TEST_F(MenuTest, ButtonLinesSetTheirFields) {
  // At this width a button's position is stored as written; at 800 it would be scaled and the
  // rectangle checks would fail.
  screenWidth = 1024;
  ASSERT_TRUE(
      load_menu({"DEF_BUTTON:\"Zur\xFC"
                 "ck\"",
                 "POS:1,2,3,4", "POS:9,9,9", "STYLE:3,4", "STYLE:7", "SoundSTD:12", "SoundPRS:13,1,2", "SINGLEACTION",
                 "TEXT", "CALLBACK:MAILSLIST", "BUTTON_END"}));
  const auto* b = element<MenuButton>(MENU_BUTTON);
  ASSERT_NE(b, nullptr);
  EXPECT_STREQ(b->text,
               "Zur\xFC"
               "ck");
  EXPECT_EQ(b->rect.x, 1);  // three values change nothing
  EXPECT_EQ(b->rect.h, 4);
  EXPECT_EQ(b->styleA, 3);
  EXPECT_EQ(b->styleB, 4);
  EXPECT_EQ(b->sounds[0][0], 12);
  // "SoundSTD:12" gives only the sound itself; the other two values then default to 64 and 80.
  // "SoundPRS:13,1,2" sets all three, for state 2.
  EXPECT_EQ(b->sounds[0][1], 64);
  EXPECT_EQ(b->sounds[0][2], 80);
  EXPECT_EQ(b->sounds[2][1], 1);
  EXPECT_EQ(b->sounds[2][2], 2);
  // Each flag line adds its bit to those already set.
  EXPECT_EQ(b->buttonFlags, BUTTON_SINGLEACTION | BUTTON_TEXT);
  // The element holds a number, not a function pointer; menu_callback_at turns it back into the
  // table entry. The lookup by name ignores case, and 0 means that there is no callback.
  EXPECT_EQ(menu_callback_at(b->callback), find_menu_callback("mailslist"));
  EXPECT_NE(b->callback, 0);
}

// Buttons are scaled by 800/1024 across and 600/768 down, both 0.78125. The text element with the
// same "POS:" line keeps its numbers.
TEST_F(MenuTest, OnAn800PixelScreenOnlyButtonsAreScaled) {
  screenWidth = 800;
  ASSERT_TRUE(load_menu({"DEF_BUTTON:b", "POS:1024,768,100,33", "STD:-1024,10,0", "BUTTON_END", "DEF_TEXT:t",
                         "POS:1024,768,100,33", "TEXT_END"}));
  const auto* b = element<MenuButton>(MENU_BUTTON);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->rect.x, 800);
  EXPECT_EQ(b->rect.y, 600);
  // 100 * 0.78125 is 78.125 and 33 * 0.78125 is 25.78; the fraction is dropped, not rounded, so
  // the height is 25 and not 26.
  EXPECT_EQ(b->rect.w, 78);
  EXPECT_EQ(b->rect.h, 25);
  EXPECT_EQ(b->stateX[0], -800);
  EXPECT_EQ(b->stateY[0], 7);  // truncated toward zero
  const auto* t = element<MenuText>(MENU_TEXT);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->rect.x, 1024);
  EXPECT_EQ(t->rect.h, 33);
}

// In a list box "POS:" the fourth value is the bottom edge, not a height. "ESIZE:" gives the
// usable width first and the full row height last.
TEST_F(MenuTest, ListBoxRowsComeFromTheRowSize) {
  ASSERT_TRUE(load_menu({"DEF_LISTBOX:l", "ANZELE:3", "POS:334,120,180,580", "ESIZE:150,25,180,40", "INFOANZ:2",
                         "FILE:*.GH2", "OWNERDRAW", "MAPTRIGGER", "UP:1,2,3,4", "LISTBOX_END"}));
  const auto* l = element<MenuListBox>(MENU_LISTBOX);
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->visibleRows, 11);  // (580 - 120) / 40, whatever "ANZELE:" says
  EXPECT_EQ(l->rowUsableWidth, 150);
  EXPECT_EQ(l->rowHeight, 40);
  EXPECT_EQ(l->infoCount, 2);
  EXPECT_EQ(text(l->file), "*.GH2");
  EXPECT_EQ(l->listFlags, LIST_OWNERDRAW | LIST_MAPTRIGGER);
  EXPECT_EQ(l->up.w, 3);
}

// Without "ESIZE:" the row takes its size from the picture in entry kListRowPictureEntry, so the
// archive must be open before the script is loaded.
TEST_F(MenuTest, AListBoxWithoutRowSizeTakesTheRowPicture) {
  archive({{kListRowPictureEntry, {.payload = picture_payload(200, 30)}}});
  ASSERT_TRUE(load_menu({"DEF_LISTBOX:l", "POS:0,100,10,400", "ANZELE:3", "LISTBOX_END"}));
  const auto* l = element<MenuListBox>(MENU_LISTBOX);
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->rowWidth, 200);
  EXPECT_EQ(l->rowHeight, 30);
  // The usable area is the 200 by 30 picture less 10 in width and 8 in height.
  EXPECT_EQ(l->rowUsableWidth, 190);
  EXPECT_EQ(l->rowUsableHeight, 22);
  // (400 - 100) / 30 gives 10 rows, which replaces the 3 of "ANZELE:".
  EXPECT_EQ(l->visibleRows, 10);
  EXPECT_EQ(l->listFlags, LIST_ROW_PICTURE);
}

// The row count is a division by the row height, so a height of 0 must not get that far; the count
// from "ANZELE:" is kept instead.
TEST_F(MenuTest, ARowPictureOfHeightZeroLeavesTheRowsAsWritten) {
  archive({{kListRowPictureEntry, {.payload = picture_payload(200, 0)}}});
  ASSERT_TRUE(load_menu({"DEF_LISTBOX:l", "POS:0,100,10,400", "ANZELE:3", "LISTBOX_END"}));
  const auto* l = element<MenuListBox>(MENU_LISTBOX);
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->visibleRows, 3);
}

// The capacity is "CHARS:" times "LINES:", with 50 as the default. 1024 bytes still come from the
// pool, while 256 * 5 = 1280 come from the heap.
TEST_F(MenuTest, EditBuffersComeFromThePoolOrTheHeapBySize) {
  struct Case {
    std::vector<std::string> lines;
    int32_t capacity;
    bool fromHeap;
    std::string text;
  };
  const std::string longText(150, 'A');
  // A capacity of 3 leaves room for two characters and the terminating zero, hence "NA". The last
  // case would multiply to 10,000,000,000, more than 32 bits hold, and ends at the upper limit of
  // 65536.
  const Case cases[] = {
      {{}, 50, false, "NAME"},
      {{"CHARS:256", "LINES:5"}, 1280, true, "NAME"},
      {{"CHARS:1024"}, 1024, false, "NAME"},
      {{"CHARS:3"}, 3, false, "NA"},                            // the text is cut to the buffer
      {{"CHARS:-7", "LINES:-2"}, 50, false, "NAME"},            // nonsense counts take the defaults
      {{"CHARS:100000", "LINES:100000"}, 65536, true, "NAME"},  // at most 64 KiB
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.capacity);
    std::vector<std::string> lines{"DEF_EDIT:name"};
    lines.insert(lines.end(), c.lines.begin(), c.lines.end());
    lines.push_back("EDIT_END");
    ASSERT_TRUE(load_menu(lines));
    const auto* e = element<MenuEdit>(MENU_EDIT);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->capacity, c.capacity);
    // A block size other than 0 shows that the buffer is a block of menuHeap; a buffer in the pool
    // reports 0.
    EXPECT_EQ(plat::heap_block_size(menuHeap, e->text.get<void>()) != 0, c.fromHeap);
    EXPECT_EQ(text(e->text), c.text);
  }
  // The initial text has a limit of its own: the buffer of 500 would hold all 150 characters, yet
  // only 99 are stored.
  ASSERT_TRUE(load_menu({"DEF_EDIT:" + longText, "CHARS:500", "EDIT_END"}));
  EXPECT_EQ(text(element<MenuEdit>(MENU_EDIT)->text), std::string(99, 'A'));
}

TEST_F(MenuTest, EditLinesSetTheirFields) {
  ASSERT_TRUE(load_menu({"DEF_EDIT:", "POS:1,2,3,4", "NUZ:5,6,7,8", "FONT:3", "ROT", "OUTLINE", "Gfx:1,2,3",
                         "PostGfx:4,5", "MODE:PASSWORT", "MODE:CENTER", "MODE:XYZ", "STYLE:1,2", "EDIT_END"}));
  const auto* e = element<MenuEdit>(MENU_EDIT);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->rect.x, 1);
  EXPECT_EQ(e->textRect.x, 5);
  // One word holds the font number 3 in its low bits and the flags above it. "ROT" sets two of
  // them, the colour itself and the mark that a colour was given.
  EXPECT_EQ(e->fontWord, 3u | EDIT_FONT_GIVEN | EDIT_COLOUR_GIVEN | EDIT_COLOUR_RED | EDIT_OUTLINE);
  EXPECT_EQ(e->gfxX, 1);
  EXPECT_EQ(e->gfxPicture, 3);
  EXPECT_EQ(e->postGfxX, 0);  // three values needed
  // Modes of several lines add up, and the unknown "XYZ" changes nothing.
  EXPECT_EQ(e->editMode, EDIT_PASSWORD | EDIT_CENTER);
  EXPECT_EQ(e->styleA, 1);
  // Without a "LINES:" line the field has one line.
  EXPECT_EQ(e->lines, 1);
}

// A mode line is read up to its first name, so "OnInit,OnDraw" sets only the first event; several
// events need several lines.
TEST_F(MenuTest, FunctionAreaEventsTakeOneModeALine) {
  struct Case {
    std::vector<std::string> lines;
    int32_t events;
  };
  const Case cases[] = {
      {{"MODE:OnInit", "MODE:OnDraw"}, FUNK_ON_INIT | FUNK_ON_DRAW},
      {{"MODE:OnInit,OnDraw"}, FUNK_ON_INIT},
      {{"MODE:OnMove", "MODE:OnMButt"}, FUNK_ON_MOVE | FUNK_ON_MBUTT},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines{"DEF_FUNK:egal", "AREA:1,2,3,4"};
    lines.insert(lines.end(), c.lines.begin(), c.lines.end());
    lines.push_back("funk_ende");  // block ends are prefixes and any case
    lines.push_back("DEF_TEXT:after");
    lines.push_back("TEXT_END");
    ASSERT_TRUE(load_menu(lines));
    const auto* f = element<MenuFunctionArea>(MENU_FUNCTION_AREA);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->events, c.events);
    EXPECT_EQ(f->rect.w, 3);
    // The count of 2 proves that the lower-case "funk_ende" closed the block: otherwise the text
    // behind it would not have become an element of its own.
    EXPECT_EQ(menus[0].elementCount, 2);
  }
}

TEST_F(MenuTest, SlidersReadTheirRangeAndTheVariablesValue) {
  // Must come before the load, as the slider copies the variable's value while the script is read.
  musicVolume.store(93);
  ASSERT_TRUE(load_menu({"DEF_HSCROLL:Musik", "RANGE:0-127,VOL_MUS", "HSCROLL_END", "DEF_HSCROLL:b",
                         "RANGE:-5-5,NIRGENDS", "HSCROLL_END", "DEF_HSCROLL:c", "RANGE:1-2", "HSCROLL_END"}));
  const auto* a = element<MenuSlider>(MENU_SLIDER, 0);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->minimum, 0);
  EXPECT_EQ(a->maximum, 127);
  EXPECT_EQ(a->value, 93);
  // Like a callback, the variable is stored as a number that menu_variable_at resolves; 0 stands
  // for none.
  EXPECT_EQ(menu_variable_at(a->variable), find_menu_variable("VOL_MUS"));
  const auto* b = element<MenuSlider>(MENU_SLIDER, 1);
  ASSERT_NE(b, nullptr);
  // In "RANGE:-5-5" the first minus is a sign and the second separates the two bounds. An unknown
  // variable name still leaves the range valid, with the value at 0.
  EXPECT_EQ(b->minimum, -5);
  EXPECT_EQ(b->maximum, 5);
  EXPECT_EQ(b->variable, 0);
  EXPECT_EQ(b->value, 0);
  const auto* c = element<MenuSlider>(MENU_SLIDER, 2);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->maximum, 0);  // without the variable the line is ignored
}

// The expected coordinates are all multiples of 1/256, for example 0.05859375 = 15/256. A float
// holds them exactly, so the comparison needs no tolerance.
TEST_F(MenuTest, GlassStylesPickTheirTextureRectangle) {
  struct Case {
    int style;
    float left, top, right, bottom;
  };
  const Case cases[] = {
      {2, 0.00390625f, 0.05859375f, 0.9921875f, 0.5078125f},
      {3, 0.00390625f, 0.51953125f, 0.5546875f, 0.9921875f},
      {4, 0.56640625f, 0.51953125f, 0.9921875f, 0.9921875f},
      {7, 0.00390625f, 0.00390625f, 0.9921875f, 0.046875f},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(load_menu({"DEF_GLAS:" + std::to_string(c.style), "POS:10,20,30,40", "GLAS_ENDE"}));
    const auto* g = element<MenuGlass>(MENU_GLASS);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->glassStyle, c.style);
    // "POS:" gives x, y, width and height, but the glass stores edges: 10 + 30 = 40 and 20 + 40 =
    // 60.
    EXPECT_EQ(g->right, 40);
    EXPECT_EQ(g->bottom, 60);
    EXPECT_EQ(g->texCoords[0], c.left);
    EXPECT_EQ(g->texCoords[1], c.top);
    EXPECT_EQ(g->texCoords[2], c.right);
    EXPECT_EQ(g->texCoords[3], c.bottom);
  }
}

// "SHOWBOOK:" is complete in its one line and has no end line, unlike the blocks around it.
TEST_F(MenuTest, ScriptsBooksTextsAndMeshesKeepTheirLines) {
  const std::string longFile(250, 'b');
  ASSERT_TRUE(load_menu({"DEF_SCRIPT:intro.txt", "ONENDEGOTO:HAUPT", "SCRIPT_END", "SHOWBOOK:buch.txt,7",
                         "SHOWBOOK:" + longFile, "DEF_TEXT:\"Hallo\"", "SIZE:12", "FONT:2", "TEXT_END",
                         "DEF_MESH:", "POS:100,50,400,300", "MESH_END"}));
  const auto* s = element<MenuScript>(MENU_SCRIPT);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(text(s->script), "INTRO.TXT");
  EXPECT_EQ(text(s->onEndMenu), "HAUPT");
  const auto* book = element<MenuBook>(MENU_BOOK);
  ASSERT_NE(book, nullptr);
  EXPECT_STREQ(book->file, "BUCH.TXT");
  EXPECT_EQ(book->pageNumber, 7);
  const auto* longBook = element<MenuBook>(MENU_BOOK, 1);
  ASSERT_NE(longBook, nullptr);
  // The 250 characters of the name are cut to 195; they come out in capitals because the name is
  // not quoted.
  EXPECT_EQ(std::string(longBook->file), std::string(195, 'B'));
  const auto* t = element<MenuText>(MENU_TEXT);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(text(t->text), "Hallo");
  EXPECT_EQ(t->size, 12);
  EXPECT_EQ(t->font, 2);
  EXPECT_NE(element<MenuElement>(MENU_MESH), nullptr);
  // The mesh's position also goes into the global waterSurface, where the y of the script becomes
  // the z of the grid.
  EXPECT_EQ(waterSurface.waterGrid[0].x, 100.0f);
  EXPECT_EQ(waterSurface.waterGrid[0].z, 50.0f);
  EXPECT_EQ(menus[0].elementCount, 5);
}

// Without "ENTRYPOINT:" the first menu of the script is the entry. The name is stored as text, so
// the line may stand before the menu it names, and a second load replaces the name of the first.
TEST_F(MenuTest, TheEntryMenuIsNamedOrTheFirstMenu) {
  ASSERT_TRUE(load({"DEF_MENU:HAUPT", "MENU_END", "DEF_MENU:ZWEI", "MENU_END"}));
  EXPECT_STREQ(entryMenuName, "HAUPT");
  EXPECT_EQ(menuCount, 2);
  EXPECT_EQ(text(menus[1].name), "ZWEI");
  ASSERT_TRUE(load({"ENTRYPOINT:ZWEI", "DEF_MENU:HAUPT", "MENU_END", "DEF_MENU:ZWEI", "MENU_END"}));
  EXPECT_STREQ(entryMenuName, "ZWEI");
}

// Menus join the table only at their "MENU_END". The load itself still succeeds, so a caller can't
// tell from its result that something was dropped.
TEST_F(MenuTest, AMenuOrBlockCutOffByTheScriptsEndIsNotAdded) {
  ASSERT_TRUE(load({"DEF_MENU:A", "DEF_TEXT:t", "TEXT_END", "MENU_END", "DEF_MENU:B", "DEF_TEXT:u"}));
  EXPECT_EQ(menuCount, 1);
  // Here three blocks are open at the end: action, button and menu. As no menu was finished, the
  // table pointer stays null.
  ASSERT_TRUE(load({"DEF_MENU:A", "DEF_BUTTON:b", "DEF_ACTION:", "EXIT"}));
  EXPECT_EQ(menuCount, 0);
  EXPECT_EQ(menus, nullptr);
}

// The replacement text keeps its own case while the rest of the unquoted line is capitalised. A
// "<" without its ">" is left as text, and a key that the table lacks becomes "Blindtext".
TEST_F(MenuTest, OnlyTheFirstLanguageKeyOfALineIsReplaced) {
  // The table must be open before the load, since keys are replaced while the lines are read.
  language({{"TITEL", "Hauptmen\xFC"}, {"ZWEI", "zwei"}});
  ASSERT_TRUE(load_menu({"DEF_BUTTON:<TITEL> und <ZWEI>", "BUTTON_END", "DEF_BUTTON:<offen", "BUTTON_END",
                         "DEF_BUTTON:<FEHLT>", "BUTTON_END"}));
  EXPECT_STREQ(element<MenuButton>(MENU_BUTTON, 0)->text, "Hauptmen\xFC UND <ZWEI>");
  EXPECT_STREQ(element<MenuButton>(MENU_BUTTON, 1)->text, "<OFFEN");
  EXPECT_STREQ(element<MenuButton>(MENU_BUTTON, 2)->text, "Blindtext");
}

TEST_F(MenuTest, ALanguageTextThatMakesTheLineLongerIsCutAt255) {
  language({{"LANG", std::string(300, 'x')}});
  ASSERT_TRUE(load_menu({"DEF_TEXT:<LANG>", "TEXT_END"}));
  // The limit applies to the whole line, and "DEF_TEXT:" takes 9 of its 255 characters, which
  // leaves 246 for the text.
  EXPECT_EQ(text(element<MenuText>(MENU_TEXT)->text), std::string(255 - 9, 'x'));
}

// The path appears in the message box exactly as it was passed, and the table stays empty.
TEST_F(MenuTest, AMissingScriptIsReportedWithItsName) {
  EXPECT_FALSE(load_menu_script("c:\\fehlt.srp"));
  ASSERT_EQ(plat::dialog_message_boxes().size(), 1u);
  EXPECT_EQ(plat::dialog_message_boxes()[0].caption, "Script nicht gefunden");
  EXPECT_EQ(plat::dialog_message_boxes()[0].text, "c:\\fehlt.srp");
  EXPECT_EQ(menuCount, 0);
}

}  // namespace

namespace {

using gh2test::MenuTest;

// An action record is a 32-bit code followed by its operands. Here "GOTOMENU:ZWEI" is code 2 with
// the name and its terminating zero, and "EXIT" is code 0 with nothing behind it.
TEST_F(MenuTest, ElementActionListsLieInThePoolWithFiveZeroBytesBehind) {
  ASSERT_TRUE(load_menu({"DEF_RADIO:r", "DEF_ACTION:", "GOTOMENU:ZWEI", "EXIT", "ACTION_END", "RADIO_END", "DEF_EDIT:e",
                         "DEF_ACTION:", "ACTION_END", "EDIT_END", "DEF_FUNK:f", "DEF_ACTION:", "RETURN", "ACTION_END",
                         "FUNK_END"}));
  const auto* r = element<MenuRadio>(MENU_RADIO);
  ASSERT_NE(r, nullptr);
  // 4 bytes for the first code, 5 for "ZWEI" with its zero and 4 for the second code make 13; the
  // capacity of 18 includes the five zero bytes behind.
  EXPECT_EQ(r->actionBytes, 4 + 5 + 4);
  EXPECT_EQ(r->actionCapacity, r->actionBytes + 5);
  const uint8_t* list = r->actions.get<const uint8_t>();
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(plat::in_window(list));
  EXPECT_EQ(field(list, 0), 2);
  EXPECT_STREQ(reinterpret_cast<const char*>(list + 4), "ZWEI");
  // The second record starts at 4 + 5 = 9, which is not a multiple of 4; field() therefore copies
  // the bytes instead of reading through an int32_t pointer.
  EXPECT_EQ(field(list, 9), 0);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(list[r->actionBytes + i], 0);
  // An empty block leaves the element without a list.
  const auto* e = element<MenuEdit>(MENU_EDIT);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->actions.value(), 0u);
  EXPECT_EQ(e->actionCapacity, 0);
  EXPECT_EQ(element<MenuFunctionArea>(MENU_FUNCTION_AREA)->actionBytes, 4);
}

// The same limit of 99 characters as for the initial text of an edit field.
TEST_F(MenuTest, AButtonTextKeeps99Characters) {
  ASSERT_TRUE(load_menu({"DEF_BUTTON:" + std::string(150, 'T'), "BUTTON_END"}));
  EXPECT_EQ(std::string(element<MenuButton>(MENU_BUTTON)->text), std::string(99, 'T'));
}

}  // namespace
