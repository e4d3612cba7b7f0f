/*
 * Draws texts through the table row, wrapped text and outlined text functions and judges them by
 * the calls the text recorder kept: string, rectangle, colour and background mode. The fixture
 * takes a device context on the back buffer for the whole test, and its helper empties the record,
 * lays a text out in a fixed box and returns the calls that this one text caused. The link tests
 * also read the global table of book links, which they reset first because each drawing adds to
 * it.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "display/display_fonts.h"
#include "platform/testing/text_recorder.h"
#include "screen_fixture.h"
#include "ui/screen/outlined_text.h"
#include "ui/screen/text_row.h"
#include "ui/screen/wrapped_text.h"

using namespace screentest;
using plat::gdi::TextCall;

namespace {

// The layout box spans x 100 to 500 and y 50 to 350 unless a test passes its own height. Its
// origin is not zero, so a position that left out the box's left or top would fail the
// comparisons.
constexpr int32_t kLeft = 100, kTop = 50, kWidth = 400, kHeight = 300;

class TextDrawing : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    dc = plat::gdi::get_surface_dc(dxDispDev->getBackBuffer());
    ASSERT_NE(dc, nullptr);
    ASSERT_NE(fonts[2], nullptr);
    plat::gdi::SelectObject(dc, fonts[2]);
    plat::gdi::SetBkMode(dc, plat::gdi::TRANSPARENT);
    plat::gdi::SetTextColor(dc, 0);
  }
  // The context belongs to the back buffer, so it is given back before the base class takes the
  // display down.
  void TearDown() override {
    plat::gdi::release_dc(dc);
    ScreenTest::TearDown();
  }
  // The record is cleared first, so a test can call this several times and each result holds only
  // its own text.
  std::vector<TextCall> wrapped(const char* text, int32_t height = kHeight) {
    plat::gdi::clear_text_calls();
    draw_wrapped_text(text, dc, kLeft, kTop, kWidth, height);
    return plat::gdi::recorded_text_calls();
  }
  // Measured in the font selected into the context, so expected positions follow the font's real
  // widths instead of fixed pixel numbers.
  int32_t text_width(const char* text) {
    plat::gdi::SIZE size;
    plat::gdi::GetTextExtentPoint32(dc, text, -1, &size);
    return size.cx;
  }
  plat::gdi::HDC dc = nullptr;
};

std::vector<std::string> texts(const std::vector<TextCall>& calls) {
  std::vector<std::string> out;
  for (const TextCall& c : calls) out.push_back(c.text);
  return out;
}

TEST_F(TextDrawing, ATableRowWritesEachItemAtItsColumnAndStopsAtTheEndMark) {
  // The letter decides how an item is written: 'T' its text, 'Z' the number, 'P' the number with a
  // percent sign, 'S' the number followed by the text (300 and " Gold" give "300 Gold"). 'Q' draws
  // nothing here, and 'E' ends the row, so the item at column 60 must not appear.
  draw_text_row(dc, 40,
                {{'T', 10, "Name"},
                 {'Q', 20},
                 {'Z', 30, nullptr, -42},
                 {'P', 40, nullptr, 7},
                 {'S', 50, " Gold", 300},
                 {'E'},
                 {'T', 60, "after the end"}});
  const std::vector<TextCall> calls = plat::gdi::recorded_text_calls();
  ASSERT_EQ(texts(calls), (std::vector<std::string>{"Name", "-42", "7%", "300 Gold"}));
  const int32_t columns[] = {10, 30, 40, 50};
  for (size_t i = 0; i < calls.size(); ++i) {
    EXPECT_FALSE(calls[i].drawText);
    EXPECT_EQ(calls[i].rect.left, columns[i]);
    EXPECT_EQ(calls[i].rect.top, 40);
  }
}

TEST_F(TextDrawing, APositionMarkGoesOnRightAfterTheDigitsItsValueHas) {
  std::vector<TextCall> calls = wrapped("~Y25abc");
  ASSERT_EQ(texts(calls), std::vector<std::string>{"abc"});
  EXPECT_EQ(calls[0].rect.left, kLeft);
  // The mark's number is the y itself and not an offset in the box: 25 lies above the box's top of
  // 50, where an offset would give 75.
  EXPECT_EQ(calls[0].rect.top, 25);
  // "025" is 25, which has two digits: the '5' stays in the text.
  calls = wrapped("~Y025x");
  ASSERT_EQ(texts(calls), std::vector<std::string>{"5x"});
  EXPECT_EQ(calls[0].rect.top, 25);
}

TEST_F(TextDrawing, MarksAtTheEndOfTheTextReadNothingPastIt) {
  // Each text ends inside a mark or right behind one, with its number or its word absent. Only the
  // '~' is looked for, so a text that draws nothing at all passes too.
  for (const char* text : {"~Y", "abc ~Y", "~L", "~Y9"}) {
    const std::vector<TextCall> calls = wrapped(text);
    for (const TextCall& c : calls) EXPECT_EQ(c.text.find('~'), std::string::npos) << text;
  }
}

TEST_F(TextDrawing, AStopGluedToTheNextWordSplitsAfterItWithASpaceAdded) {
  const std::vector<TextCall> calls = wrapped("a.b");
  ASSERT_EQ(texts(calls), (std::vector<std::string>{"a. ", "b"}));
  EXPECT_EQ(calls[1].rect.top, calls[0].rect.top);
  // The added space counts in the layout: "b" starts behind the width of "a. ", not of "a.".
  EXPECT_EQ(calls[1].rect.left, kLeft + text_width("a. "));
}

TEST_F(TextDrawing, WordsKeepTheirSpaceAndLineBreaksOfTheSourceAreNone) {
  // The space stays with the word before it, while "\r\n" separates "two" from "three" without
  // becoming a space or reaching the recorder.
  EXPECT_EQ(texts(wrapped("one two\r\nthree")), (std::vector<std::string>{"one ", "two", "three"}));
}

TEST_F(TextDrawing, ACentredHeadingJoinedByUnderscoresIsOneCentredLine) {
  const std::vector<TextCall> calls = wrapped("Intro~Zone_two");
  ASSERT_EQ(texts(calls), (std::vector<std::string>{"Intro ", "one two"}));
  EXPECT_GT(calls[1].rect.top, calls[0].rect.top);
  // The underscore is drawn as a space and the heading measured as a whole. With a width of 61 it
  // would start at 100 + (400 - 61) / 2 = 269, the half pixel being dropped; the rectangle still
  // runs to the box's right side.
  EXPECT_EQ(calls[1].rect.left, kLeft + (kWidth - text_width("one two")) / 2);
  EXPECT_EQ(calls[1].rect.right, kLeft + kWidth);
}

TEST_F(TextDrawing, ARightMarkPutsTheWordAgainstTheRightSide) {
  const std::vector<TextCall> calls = wrapped("~Rend");
  ASSERT_EQ(texts(calls), std::vector<std::string>{"end"});
  EXPECT_EQ(calls[0].rect.right, kLeft + kWidth);
}

TEST_F(TextDrawing, AWordThatDoesNotFitGoesToTheNextLineAndTheLayoutStopsAtTheBottom) {
  std::string text;
  for (int i = 0; i < 200; ++i) text += "word ";
  // 200 words cannot fit into a height of 100, so fewer than 200 calls show that the layout
  // stopped, and a last call below the first line shows that it wrapped.
  const std::vector<TextCall> calls = wrapped(text.c_str(), 100);
  ASSERT_FALSE(calls.empty());
  EXPECT_LT(calls.size(), 200u);
  for (const TextCall& c : calls) {
    EXPECT_LE(c.rect.left + text_width(c.text.c_str()), kLeft + kWidth);
    EXPECT_LT(c.rect.top, kTop + 100);
  }
  EXPECT_GT(calls.back().rect.top, kTop);
}

TEST_F(TextDrawing, LinksAreDrawnInTheLinkColourAndRecordedWhileThereIsRoom) {
  reset_book_links();
  std::string text;
  // A link is written as <shown text,file,page>, so the first is "<L1,buch1.txt,Seite1>". There
  // are 21 of them, one more than the table takes.
  for (int i = 1; i <= 21; ++i)
    text += "<L" + std::to_string(i) + ",buch" + std::to_string(i) + ".txt,Seite" + std::to_string(i) + "> und ";
  const std::vector<TextCall> calls = wrapped(text.c_str(), 700);
  std::vector<TextCall> links;
  for (const TextCall& c : calls) {
    // rfind from position 0 tests for a prefix: the links' shown texts begin with 'L' and the "und
    // " between them does not.
    if (c.text.rfind("L", 0) == 0) links.push_back(c);
  }
  ASSERT_EQ(links.size(), 21u);
  for (const TextCall& c : links) EXPECT_EQ(c.colour, kBookLinkColour) << c.text;
  EXPECT_EQ(links[0].text, "L1");
  // The 21st link is drawn in the link colour like the others but gets no entry, so the count
  // stays at 20.
  ASSERT_EQ(bookLinkCount, 20);
  EXPECT_STREQ(bookLinks[0].file, "buch1.txt");
  EXPECT_STREQ(bookLinks[0].page, "Seite1");
  EXPECT_STREQ(bookLinks[19].file, "buch20.txt");
  EXPECT_EQ(bookLinks[0].area[0], links[0].rect.left);
  EXPECT_EQ(bookLinks[0].area[1], links[0].rect.top);
  EXPECT_EQ(bookLinks[0].area[2], links[0].rect.right);
  EXPECT_EQ(bookLinks[0].area[3], links[0].rect.bottom);
  // The text after a link goes back to the context's colour.
  EXPECT_EQ(plat::gdi::SetTextColor(dc, 0), 0u);
}

TEST_F(TextDrawing, ALinksPageIsCutToItsField) {
  reset_book_links();
  const std::string page(60, 'p');
  wrapped(("<x,f," + page + ">").c_str());
  ASSERT_EQ(bookLinkCount, 1);
  // One character of the field is kept for the terminating zero.
  EXPECT_EQ(std::string(bookLinks[0].page), page.substr(0, kBookLinkPageSize - 1));
}

TEST_F(TextDrawing, ALinkWithoutItsTwoCommasIsPlainText) {
  reset_book_links();
  // With no comma or only one, the brackets are drawn as part of the text, in the context's own
  // colour.
  for (const char* text : {"<nolink>", "<a,b>"}) {
    const std::vector<TextCall> calls = wrapped(text);
    ASSERT_EQ(texts(calls), std::vector<std::string>{text});
    EXPECT_EQ(calls[0].colour, 0u);
  }
  EXPECT_EQ(bookLinkCount, 0);
}

TEST_F(TextDrawing, OutlinedTextDrawsTheOutlineAroundAndTheTextOnTop) {
  // Mode and colour are set to values the drawing does not use itself, so the checks after it can
  // tell that both were put back.
  plat::gdi::SetBkMode(dc, plat::gdi::OPAQUE);
  plat::gdi::SetTextColor(dc, 0x123456);
  plat::gdi::clear_text_calls();
  EXPECT_EQ(draw_outlined_text(dc, 20, 30, "Held", -1, 0xFFFFFF, 0x000080), 0x123456u);
  std::vector<TextCall> calls = plat::gdi::recorded_text_calls();
  ASSERT_EQ(calls.size(), 5u);
  // The outline is the text drawn one pixel right, left, below and above; the text itself comes
  // fifth, because an earlier place would let the outline cover it.
  const int32_t at[5][2] = {{21, 30}, {19, 30}, {20, 31}, {20, 29}, {20, 30}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(calls[i].rect.left, at[i][0]);
    EXPECT_EQ(calls[i].rect.top, at[i][1]);
    EXPECT_EQ(calls[i].colour, i < 4 ? 0x000080u : 0xFFFFFFu);
    EXPECT_EQ(calls[i].bkMode, plat::gdi::TRANSPARENT);
  }
  EXPECT_EQ(plat::gdi::SetBkMode(dc, plat::gdi::OPAQUE), plat::gdi::OPAQUE);
  EXPECT_EQ(plat::gdi::SetTextColor(dc, 0), 0x123456u);

  plat::RECT r{100, 100, 300, 140};
  plat::gdi::clear_text_calls();
  // The rectangle form moves the box in the same order: call 0 one pixel right (101), call 3 one
  // pixel up (99), call 4 unmoved. The caller's rectangle must come back unchanged.
  draw_outlined_text_rect(dc, &r, "Held", -1, plat::gdi::DT_CENTER, 0xFFFFFF, 0x000080);
  calls = plat::gdi::recorded_text_calls();
  ASSERT_EQ(calls.size(), 5u);
  EXPECT_EQ(calls[0].rect.left, 101);
  EXPECT_EQ(calls[3].rect.top, 99);
  EXPECT_EQ(calls[4].rect.left, 100);
  EXPECT_EQ(r.left, 100);
  EXPECT_EQ(r.top, 100);
  EXPECT_EQ(r.right, 300);
  EXPECT_EQ(r.bottom, 140);
}

}  // namespace
