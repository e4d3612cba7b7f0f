/*
 * Covers the conversion between Windows-1252 and UTF-8, and the message boxes and debug text that
 * use it. With a DialogRecorder in place, calls are stored and boxes are answered from a script,
 * then with defaults. Without one, the standard error backend prints caption and text and returns
 * the default answer, so the tests that capture this output first assert that nothing is being
 * recorded.
 */
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/sys/dialog.h"
#include "platform/testing/dialog_recorder.h"
#include "support/testsupport.h"

namespace {

TEST(Cp1252, EveryByteRoundTripsThroughUtf8) {
  std::string all;
  // Starts at 1 to leave out the zero byte. The range includes the five bytes that Windows-1252
  // leaves undefined, such as 0x81, and these must survive as well.
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(plat::utf8_to_cp1252(plat::cp1252_to_utf8(all)), all);
}

TEST(Cp1252, KnownCharacters) {
  struct Case {
    const char* cp1252;
    const char* utf8;
  };
  const Case cases[] = {
      {"\x80", "\xe2\x82\xac"},                  // euro sign
      {"\x84\x93", "\xe2\x80\x9e\xe2\x80\x9c"},  // German quotes
      {"\x8a\x9f", "\xc5\xa0\xc5\xb8"},          // S with caron, Y with diaeresis
      {"\x99", "\xe2\x84\xa2"},                  // trade mark
      {"\xe4\xf6\xfc\xdf", "\xc3\xa4\xc3\xb6\xc3\xbc\xc3\x9f"},
      {"\xa0\xff", "\xc2\xa0\xc3\xbf"},
      {"plain", "plain"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(plat::cp1252_to_utf8(c.cp1252), c.utf8) << c.cp1252;
    EXPECT_EQ(plat::utf8_to_cp1252(c.utf8), c.cp1252) << c.cp1252;
  }
}

TEST(Cp1252, OutsideTheCodePageOrBrokenUtf8BecomesQuestionMark) {
  struct Case {
    const char* utf8;
    const char* cp1252;
  };
  // A valid character outside the code page gives one mark however many bytes it has, so the
  // four-byte emoji becomes a single one. In the overlong form each of the two bytes gives its
  // own.
  const Case cases[] = {
      {"\xe4\xb8\xad", "?"},        // a CJK character
      {"\xf0\x9f\x98\x80x", "?x"},  // an emoji
      {"a\xc3", "a?"},              // cut-off sequence
      {"\x80z", "?z"},              // stray continuation byte
      {"\xc0\xaf", "??"},           // overlong form
  };
  for (const Case& c : cases) EXPECT_EQ(plat::utf8_to_cp1252(c.utf8), c.cp1252) << c.utf8;
}

TEST(Dialogs, RecorderReturnsScriptedAnswersThenDefaults) {
  gh2test::DialogRecorder rec;
  // Two answers serve the first two boxes. The third and fourth get the defaults for their
  // buttons, yes and OK, and the icon bits do not change that.
  plat::dialog_script_answers({plat::IDNO, plat::IDCANCEL});
  EXPECT_EQ(plat::MessageBox("Spiel beenden?", "Grimhold", plat::MB_YESNO), plat::IDNO);
  EXPECT_EQ(plat::MessageBox("a", "b", plat::MB_OKCANCEL), plat::IDCANCEL);
  EXPECT_EQ(plat::MessageBox("c", "d", plat::MB_YESNOCANCEL | plat::MB_ICONQUESTION), plat::IDYES);
  EXPECT_EQ(plat::MessageBox("e", "f", plat::MB_OK | plat::MB_ICONERROR), plat::IDOK);
  auto boxes = plat::dialog_message_boxes();
  ASSERT_EQ(boxes.size(), 4u);
  EXPECT_EQ(boxes[0].text, "Spiel beenden?");
  EXPECT_EQ(boxes[0].caption, "Grimhold");
  EXPECT_EQ(boxes[0].flags, plat::MB_YESNO);
  EXPECT_EQ(boxes[3].flags, plat::MB_OK | plat::MB_ICONERROR);

  plat::OutputDebugString("line 1\n");
  EXPECT_EQ(plat::dialog_debug_output(), std::vector<std::string>{"line 1\n"});
  plat::dialog_clear();
  EXPECT_TRUE(plat::dialog_message_boxes().empty());
  EXPECT_TRUE(plat::dialog_debug_output().empty());
}

TEST(Dialogs, RecorderIsThreadSafe) {
  gh2test::DialogRecorder rec;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([] {
      for (int i = 0; i < 200; ++i) {
        plat::OutputDebugString("x");
        plat::MessageBox("t", "c", plat::MB_OK);
      }
    });
  for (auto& th : threads) th.join();
  // Four threads with 200 calls each make 800 entries; an unguarded append could lose some.
  EXPECT_EQ(plat::dialog_debug_output().size(), 800u);
  EXPECT_EQ(plat::dialog_message_boxes().size(), 800u);
}

TEST(Dialogs, HeadlessBoxWritesToStandardErrorAndGivesTheDefault) {
  ASSERT_FALSE(plat::dialog_recording());
  plat::set_dialog_backend(plat::stderr_dialog_backend());
  testing::internal::CaptureStderr();
  // The text is passed in Windows-1252 and printed as UTF-8, so the single byte 0xE4 comes out as
  // 0xC3 0xA4.
  EXPECT_EQ(plat::MessageBox("Datei fehlt: \xe4.gh2", "Fehler", plat::MB_OK), plat::IDOK);
  EXPECT_EQ(plat::MessageBox("Weiter?", "Frage", plat::MB_YESNO), plat::IDYES);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Fehler: Datei fehlt: \xc3\xa4.gh2\nFrage: Weiter?\n");
}

TEST(Dialogs, DebugOutputGoesToStandardErrorOnlyWithGh2Debug) {
  ASSERT_FALSE(plat::dialog_recording());
  ::unsetenv("GH2_DEBUG");
  testing::internal::CaptureStderr();
  plat::OutputDebugString("hidden\n");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  ::setenv("GH2_DEBUG", "1", 1);
  testing::internal::CaptureStderr();
  // Both results occur in one process, so the variable has to be looked up again and not
  // remembered from the first call.
  plat::OutputDebugString("shown\n");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "shown\n");
  ::unsetenv("GH2_DEBUG");
}

}  // namespace
