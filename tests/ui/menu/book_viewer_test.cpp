// The book viewer on the headless display at 1024 x 768: generated book files with a lossless AVI as
// the book video, probed by the built page, the subject picture's texels, the back buffer's pixels
// and the recorded text calls.
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/globals.h"
#include "data/ghlib.h"
#include "display/cdisplay.h"
#include "display/dxdriver.h"
#include "gfx3d/texture.h"
#include "platform/sys/paths.h"
#include "platform/testing/text_recorder.h"
#include "render/primitives/palette_banks.h"
#include "screen_fixture.h"
#include "testdata/book_files.h"
#include "testdata/media.h"
#include "testdata/sprite_encoder.h"
#include "testdata/texture_files.h"
#include "ui/menu/book_viewer.h"
#include "ui/menu/reset.h"
#include "ui/screen/wrapped_text.h"

namespace {

using screentest::piece_colour;
using testdata::TestBook;
using testdata::TestBookPage;

// Pictures of the menu archive, each 8 x 8 of its own colour: the layout picture, the page picture
// and the initials of A and of Ö.
constexpr int kLayoutPicture = 400, kPagePicture = 401, kInitialA = 194, kInitialOe = 221;
// The order matters: the position in this list is also the colour number of the picture, so the
// tests speak of 0 for the layout, 1 for the page, 2 for A and 3 for Ö.
const int kPictures[] = {kLayoutPicture, kPagePicture, kInitialA, kInitialOe};
uint16_t colour(int k) { return piece_colour(7, k); }

// The pixel value is an even byte offset into a palette row, 126 for k = 0 up to 132 for k = 3.
// SetUp stores the matching colour at the same offset, so the two formulas have to change
// together.
testdata::ArchiveEntry picture(int k) { return screentest::solid_menu_picture(static_cast<uint8_t>(2 * (7 * 9 + k))); }

// The book video's frames: red, green, blue, white.
const std::vector<testdata::Rgba> kFrames = {
    {200, 0, 0, 255}, {0, 200, 0, 255}, {0, 0, 200, 255}, {250, 250, 250, 255}};
// A frame colour as the texture holds it (opaque 4-4-4-4).
uint16_t texel(const testdata::Rgba& c) {
  // Keeps the upper four bits of each channel and sets alpha to 15: red 200 gives 12, so the red
  // frame becomes 0xFC00, and 250 gives 15, so the white one becomes 0xFFFF.
  return static_cast<uint16_t>(0xF000 | (c.r >> 4) << 8 | (c.g >> 4) << 4 | c.b >> 4);
}

TestBookPage page(const std::string& title, std::vector<std::string> lines, std::optional<std::string> text) {
  return TestBookPage{title, std::move(lines), std::move(text)};
}

// Runs the global bookViewer on generated files. Books, videos and the menu archive are written to
// the host folder behind c:\data, and the tests then open the books by their bare names.
class BookViewer : public screentest::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    reset_menu_state();
    std::map<int, testdata::ArchiveEntry> extra;
    for (int k = 0; k < 4; ++k) extra[kPictures[k]] = picture(k);
    screentest::write_menu_archive(home.drive_c() / "data", -1, extra);
    // The library may still be open on another archive, so it is closed before the new one is
    // opened.
    close_lib(&menuLib);
    ASSERT_NE(open_lib(&menuLib, "c:\\data\\menu.dat", "c:\\data\\menu.key", 1), nullptr);
    // The sum is a byte offset, halved because the table holds 16-bit colours. The last term is
    // the pixel value that picture(k) draws with.
    for (int k = 0; k < 4; ++k) paletteBanks[(16 * kPaletteBankBytes + 16 * 256 + 2 * (7 * 9 + k)) / 2] = colour(k);
    std::strcpy(saveDir, "c:\\data");
  }
  void TearDown() override {
    reset_menu_state();
    // The texture slot is global, so a picture left in it could satisfy the next test. It is
    // released before the base class takes its own things down.
    textureSlots[kBookPictureSlot].Release();
    ScreenTest::TearDown();
  }
  static std::string host(const std::string& game) { return plat::host_path(game).string(); }
  void write(const std::string& name, const TestBook& book) {
    ASSERT_TRUE(testdata::write_book(host("c:\\data\\" + name), book));
  }
  // Writes a video with the four frames of kFrames; the default height is 48 rows, and only the
  // test for tall frames asks for more.
  void video(const std::string& name, int height = 48) {
    testdata::TestVideo v;
    v.height = height;
    v.frames = kFrames;
    ASSERT_TRUE(testdata::write_test_video(host("c:\\data\\" + name), v));
  }
  // The subject picture's texel.
  static uint16_t subject(int32_t x, int32_t y) {
    plat::d3d::Texture* t = textureSlots[kBookPictureSlot].surface;
    plat::d3d::TextureLock lock;
    // 0xDEAD stands for a missing texture or a failed lock. It cannot be mistaken for a result, as
    // an opaque texel starts with F and a cleared one is 0.
    if (!t || t->Lock(&lock) != plat::d3d::D3D_OK) return 0xDEAD;
    uint16_t v;
    // Rows are pitch bytes apart, which can be more than the visible width, and each texel takes
    // two bytes.
    std::memcpy(&v, lock.pixels + static_cast<size_t>(y) * lock.pitch + 2 * static_cast<size_t>(x), 2);
    t->Unlock();
    return v;
  }
  // PageText may be null when no text has been read; the placeholder keeps a null pointer out of
  // std::string and makes a failed comparison readable.
  static std::string text() { return bookViewer.PageText() ? bookViewer.PageText() : "<none>"; }
  // The picture pass into the back buffer, then the text pass; the texts drawn.
  std::vector<plat::gdi::TextCall> draw() {
    lock_target();
    bookViewer.Draw(nullptr);
    // The picture pass writes into the locked buffer, whereas the text pass needs a device context
    // of the same surface, so the lock has to end before the context is fetched.
    unlock_target();
    // Cleared between the passes, so that the returned calls are those of the text pass alone.
    plat::gdi::clear_text_calls();
    plat::gdi::HDC dc = nullptr;
    EXPECT_EQ(dxDispDev->getSurfaceDC(dxDispDev->getBackBuffer(), &dc), 0);
    bookViewer.Draw(dc);
    dxDispDev->releaseSurfaceDC(dxDispDev->getBackBuffer(), dc);
    return screentest::drawn_texts();
  }
};

// Four pages: page 1 has no text, page 2 no subject picture; page 3 the video's first frame.
TestBook four_pages() {
  return TestBook{{"GRF:10,10,400", "Bink:buch.bik"},
                  {page("0 Erste", {"BILD:BinkFrame2", "TPOS:100,200,500,400"}, "Text eins"),
                   page("1 Zweite", {"BILD:BinkFrame3"}, std::nullopt), page("2 Dritte", {}, "Text drei"),
                   page("3 Vierte", {"BILD:BinkFrame"}, "Text vier")}};
}

// Walks to both ends of the book. Turning back at page 0 and forward at page 3 leaves the page as
// it is, and titles are expected in capitals although the file has them in mixed case.
TEST_F(BookViewer, PagesTurnForwardFromTheFileAndBackFromItsStart) {
  video("buch.bik");
  write("buch.txt", four_pages());
  bookViewer.Open("buch.txt");
  ASSERT_TRUE(bookViewer.IsOpen());

  struct Step {
    void (*turn)();
    int32_t page;
    const char* title;
    const char* text;
    bool picture;
  };
  // Page 1 has no text of its own and keeps whatever was read before it. Coming from page 0 it
  // therefore shows "Text eins", but coming back from page 2 it shows "Text drei".
  const Step steps[] = {
      {[] { bookViewer.PageBack(); }, 0, "0 ERSTE", "Text eins", true},
      {[] { bookViewer.PageForward(); }, 1, "1 ZWEITE", "Text eins", true},  // no text: the one before stays
      {[] { bookViewer.PageForward(); }, 2, "2 DRITTE", "Text drei", false},
      {[] { bookViewer.PageForward(); }, 3, "3 VIERTE", "Text vier", true},
      {[] { bookViewer.PageForward(); }, 3, "3 VIERTE", "Text vier", true},  // the last page stays
      {[] { bookViewer.PageBack(); }, 2, "2 DRITTE", "Text drei", false},
      {[] { bookViewer.PageBack(); }, 1, "1 ZWEITE", "Text drei", true},  // the text of the page built before it
      {[] { bookViewer.BuildPage(0); }, 0, "0 ERSTE", "Text eins", true},
  };
  EXPECT_EQ(bookViewer.currentPage, 0);
  for (const Step& s : steps) {
    s.turn();
    SCOPED_TRACE(s.title);
    EXPECT_EQ(bookViewer.currentPage, s.page);
    EXPECT_STREQ(bookViewer.page.pageTitle, s.title);
    EXPECT_EQ(bookViewer.page.pageNumber, s.page);
    EXPECT_EQ(text(), s.text);
    // The picture flag does not linger as the text does: page 2 names no picture and has to switch
    // it off.
    EXPECT_EQ(bookPictureShown, s.picture ? 1 : 0);
  }
}

TEST_F(BookViewer, TheSubjectPictureIsTheNumberedVideoFrameOrATextureFile) {
  video("buch.bik");
  testdata::TestTga tga;
  tga.width = tga.height = 16;
  // An opaque pixel of 10, 20 and 30 in hex, which becomes 0xF123 in four bits per channel.
  tga.pixels.assign(256, 0xFF102030);
  std::filesystem::create_directories(host("c:\\data\\p256"));
  ASSERT_TRUE(testdata::write_tga(host("c:\\data\\p256\\stein.tga"), tga));
  struct Case {
    const char* bild;
    uint16_t texel;
  };
  // Frame numbers count from 1, a missing number means the first frame, the case of the word does
  // not matter, and a number past the end gives the last frame: 9 of 4 shows the white one.
  const Case cases[] = {{"\"stein.tga\"", 0xF123},
                        {"BinkFrame", texel(kFrames[0])},
                        {"binkframe2", texel(kFrames[1])},
                        {"BinkFrame4", texel(kFrames[3])},
                        {"BinkFrame9", texel(kFrames[3])}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bild);
    // The state and the texture are both dropped for each case, so that the picture of the case
    // before cannot pass for the new one.
    reset_menu_state();
    textureSlots[kBookPictureSlot].Release();
    write("buch.txt", TestBook{{"Bink:buch.bik"}, {page("Bild", {std::string("BILD:") + c.bild}, std::nullopt)}});
    bookViewer.Open("buch.txt");
    EXPECT_EQ(bookPictureShown, 1);
    EXPECT_EQ(subject(0, 0), c.texel);
    // The far corner of the 16 x 16 file, which also lies inside a video frame, so the same two
    // probes serve both kinds of picture.
    EXPECT_EQ(subject(15, 15), c.texel);
  }
}

// The frames have 300 rows and the texture only kBookPictureSide, so copying has to stop at the
// last texture row. The probes look at that row and at both sides of the frame's right edge,
// between columns 63 and 64.
TEST_F(BookViewer, AVideoTallerThanTheTextureFillsItsRowsAndNoMore) {
  video("hoch.bik", 300);
  write("buch.txt", TestBook{{"Bink:hoch.bik"}, {page("Bild", {"BILD:BinkFrame3"}, std::nullopt)}});
  bookViewer.Open("buch.txt");
  EXPECT_EQ(subject(0, kBookPictureSide - 1), texel(kFrames[2]));
  EXPECT_EQ(subject(63, 0), texel(kFrames[2]));
  EXPECT_EQ(subject(64, 0), 0) << "beside the frame the texture is cleared";
}

TEST_F(BookViewer, ThePicturePassDrawsLayoutPagePictureAndTheNamesInitial) {
  struct Case {
    const char* name;
    int initial;  // index into kPictures, -1 none
    const char* rest;
  };
  // Ö and ö, 0xD6 and 0xF6 in the book's one-byte text, share one initial. A digit has none, yet
  // it is still cut from the drawn text. When adding names, mind that a hex escape swallows any
  // following hex digits, so a letter from a to f after one needs a split literal.
  const Case cases[] = {{"\"\xD6lm\xFChle\"", 3, "lm\xFChle"},
                        {"\"\xF6l\"", 3, "l"},
                        {"\"axt\"", 2, "xt"},
                        {"\"7 Zwerge\"", -1, " Zwerge"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clear_screen(0);
    write("buch.txt", TestBook{{"GRF:10,10,400"},
                               {page("Seite", {"GPOS:100,100", "GRF:401", "NPOS:300,50", std::string("Name:") + c.name},
                                     std::nullopt)}});
    reset_menu_state();
    bookViewer.Open("buch.txt");
    const std::vector<plat::gdi::TextCall> texts = draw();
    // Each probe lies two pixels inside an 8 x 8 picture: the layout picture at 10,10, the page
    // picture at 100,100 and the initial at 300,50.
    EXPECT_EQ(back_pixel(12, 12), colour(0));
    EXPECT_EQ(back_pixel(102, 102), colour(1));
    // Without an initial the pixel keeps the 0 that clear_screen wrote.
    EXPECT_EQ(back_pixel(302, 52), c.initial < 0 ? 0 : colour(c.initial));
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, c.rest);
    EXPECT_EQ(texts[0].rect.left, 443);
    EXPECT_EQ(texts[0].rect.top, 153);
  }
}

// A link is written as shown text, file and page title between angle brackets, separated by
// commas. Only the first part is drawn, as a text call of its own, and the other two go into
// bookLinks.
TEST_F(BookViewer, TheTextPassLaysTheTextIntoItsRectangleAndRecordsItsLinks) {
  write("buch.txt", TestBook{{}, {page("Seite", {"TPOS:100,200,500,400"}, "Siehe <die Orks,orks.txt,2 krieger>")}});
  bookViewer.Open("buch.txt");
  const std::vector<plat::gdi::TextCall> texts = draw();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].text, "Siehe ");
  EXPECT_EQ(texts[0].rect.left, 100);
  EXPECT_EQ(texts[0].rect.top, 200);
  EXPECT_EQ(texts[1].text, "die Orks");
  ASSERT_EQ(bookLinkCount, 1);
  EXPECT_STREQ(bookLinks[0].file, "orks.txt");
  EXPECT_STREQ(bookLinks[0].page, "2 krieger");
  // The picture pass forgets the links until the next text pass.
  lock_target();
  bookViewer.Draw(nullptr);
  unlock_target();
  EXPECT_EQ(bookLinkCount, 0);
}

// Follows a link in the two steps it takes: first Open with the file, then BuildNamedPage with the
// title. The title "2 krieger" has to find "2 Krieger", the page at index 1.
TEST_F(BookViewer, ALinkOpensTheOtherBookAtItsTitleWrittenInAnyCase) {
  write("buch.txt", four_pages());
  write("orks.txt", TestBook{{},
                             {page("1 Schamane", {}, "Schamane"), page("2 Krieger", {}, "Krieger\r\nzweite Zeile"),
                              page("3 Wolf", {}, "Wolf")}});
  bookViewer.Open("buch.txt");
  bookViewer.PageForward();
  bookViewer.PageForward();
  // Opening the book that is open keeps its page, whatever the name's case.
  bookViewer.Open("BUCH.TXT");
  EXPECT_EQ(bookViewer.currentPage, 2);

  bookViewer.Open("orks.txt");
  bookViewer.BuildNamedPage("2 krieger");
  EXPECT_STREQ(bookViewer.GetFileName(), "orks.txt");
  EXPECT_EQ(bookViewer.currentPage, 1);
  EXPECT_EQ(text(), "Kriegerzweite Zeile") << "a link's page drops the text's line ends";
  bookViewer.PageForward();
  EXPECT_EQ(text(), "Wolf");
  // The same page reached by turning keeps its line break, so the two ways of building a page
  // really differ in their text.
  bookViewer.PageBack();
  EXPECT_EQ(text(), "Krieger\r\nzweite Zeile");
}

// A failed search and a page number past the end must both leave the current page in force, and
// also the place from which the next turn starts: forward from page 1 gives page 2, and back from
// page 2 gives page 1.
TEST_F(BookViewer, ATitleThatIsNotThereLeavesThePageAndTheNextTurnGoesOnFromIt) {
  write("buch.txt", four_pages());
  bookViewer.Open("buch.txt");
  bookViewer.PageForward();
  bookViewer.BuildNamedPage("fehlt");
  EXPECT_EQ(bookViewer.currentPage, 1);
  EXPECT_STREQ(bookViewer.page.pageTitle, "1 ZWEITE");
  bookViewer.PageForward();
  EXPECT_STREQ(bookViewer.page.pageTitle, "2 DRITTE");
  bookViewer.BuildPage(17);
  bookViewer.PageBack();
  EXPECT_STREQ(bookViewer.page.pageTitle, "1 ZWEITE");
}

// Covers two states that look alike on screen: a missing file leaves the viewer closed, while a
// file without a layout block opens it with page -1 and no text. In both cases the file name is
// kept, even after Close.
TEST_F(BookViewer, BooksThatCannotBeReadOrHaveNoLayoutShowNothing) {
  bookViewer.Open("fehlt.txt");
  EXPECT_FALSE(bookViewer.IsOpen());
  EXPECT_STREQ(bookViewer.GetFileName(), "fehlt.txt") << "the name stays for the book element";
  // Turning and drawing with no open book must do nothing, so both are called here in that state.
  bookViewer.PageForward();
  EXPECT_TRUE(draw().empty());

  // Pages before any layout block are not read: the book opens at no page.
  ASSERT_TRUE(testdata::write_script(host("c:\\data\\ohne.txt"), {"Seite:Eins", "TEXT:\"Hallo\"", "ENDE"}));
  bookViewer.Open("ohne.txt");
  EXPECT_TRUE(bookViewer.IsOpen());
  EXPECT_EQ(bookViewer.currentPage, -1);
  EXPECT_EQ(bookViewer.PageText(), nullptr);
  bookViewer.Close();
  EXPECT_FALSE(bookViewer.IsOpen());
  EXPECT_STREQ(bookViewer.GetFileName(), "ohne.txt");
}

// Seven layout pictures, a title of 80 letters and a name of 240 are each more than the page
// record holds. The surplus is dropped, and each string keeps one byte for its terminator.
TEST_F(BookViewer, OversizedBookPartsAreCutToTheirRecords) {
  std::vector<std::string> layout;
  for (int i = 0; i < 7; ++i) layout.push_back("GRF:" + std::to_string(i) + ",0," + std::to_string(400 + i));
  const std::string longName(240, 'n'), longTitle(80, 'T');
  write("buch.txt", TestBook{layout, {page(longTitle, {"Name:" + longName}, std::nullopt)}});
  bookViewer.Open("buch.txt");
  EXPECT_EQ(bookViewer.page.layoutCount, kBookLayoutPictures);
  // The fifth entry of the generated list, so the pictures that are kept are the first ones in
  // file order.
  EXPECT_EQ(bookViewer.page.layoutPictures[4], 404);
  EXPECT_EQ(std::string(bookViewer.page.pageTitle), std::string(kBookTitleSize - 1, 'T'));
  EXPECT_EQ(std::strlen(bookViewer.page.pageName), size_t{kBookNameSize - 1});
}

TEST_F(BookViewer, ATextWithoutItsClosingQuoteStopsAtTheScratchBuffersEnd) {
  ASSERT_TRUE(testdata::write_script(host("c:\\data\\buch.txt"),
                                     {"Layout:", "ENDE", "Seite:Eins", "TEXT:\"abcdefghijklmnopqrstuvwxyz", "ENDE"}));
  const int32_t room = offscreenHalfBytes;
  // Shrinks the scratch buffer to 16 bytes: 15 letters, a to o, and the terminator. With no
  // closing quote this limit is what ends the text.
  offscreenHalfBytes = 16;
  bookViewer.Open("buch.txt");
  // Restored before the check, because the size is global and later tests need the full buffer.
  offscreenHalfBytes = room;
  EXPECT_EQ(text(), "abcdefghijklmno");
}

}  // namespace
