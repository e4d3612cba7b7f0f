// The status window drawn and pumped through the window, surface and text layers, on the headless
// back end with the drawing forced on.
#include <gtest/gtest.h>

#include "platform/ddraw/ddraw.h"
#include "platform/ddraw/reset.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/reset.h"
#include "platform/testing/scripted_input.h"
#include "platform/testing/text_recorder.h"
#include "platform/window/input.h"
#include "platform/window/present.h"
#include "platform/window/reset.h"
#include "platform/window/window.h"
#include "support/testsupport.h"
#include "updater/reset.h"
#include "updater/status_window.h"

namespace {

namespace gdi = plat::gdi;

void reset_layers() {
  plat::reset_window_state();
  plat::reset_ddraw_state();
  plat::reset_gdi_state();
  gdi::clear_text_calls();
  gdi::text_record(true);
}

class StatusWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_layers();
    reset_updater_state();
  }
  void TearDown() override {
    reset_updater_state();
    reset_layers();
  }
  void open_drawing() {
    status_window_draw_headless(true);
    status_window_create();
    ASSERT_NE(plat::main_window(), nullptr);
  }
  gh2test::FakeClockScope clock;  // installed before the window, so its pauses run on it
};

bool inside(const plat::RECT& r, const plat::RECT& outer) {
  return r.left >= outer.left && r.top >= outer.top && r.right <= outer.right && r.bottom <= outer.bottom &&
         r.left < r.right && r.top < r.bottom;
}

TEST_F(StatusWindowTest, HeadlessWithoutTheHookOpensNoWindowAndDrawsNothing) {
  status_window_create();
  EXPECT_EQ(plat::main_window(), nullptr);
  testing::internal::CaptureStdout();
  show_status("Initialisiere...");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Initialisiere...\n");
  EXPECT_TRUE(gdi::recorded_text_calls().empty());
  EXPECT_EQ(plat::presented_serial(), 0u);
}

TEST_F(StatusWindowTest, WindowIsFramedWithCaptionAndSizeAndShowsTheInitialText) {
  open_drawing();
  plat::HWND w = plat::main_window();
  EXPECT_EQ(plat::GetWindowText(w), "Velmora Dateiupdater");
  EXPECT_FALSE(plat::window_is_popup(w));
  EXPECT_TRUE(plat::IsWindowVisible(w));
  plat::RECT client;
  ASSERT_TRUE(plat::GetClientRect(w, &client));
  EXPECT_EQ(client.right, 476);  // 317 x 82 dialog units of the 8-point dialog font
  EXPECT_EQ(client.bottom, 133);
  auto calls = gdi::recorded_text_calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].text, "Initialisiere");
  EXPECT_EQ(plat::presented_frame().width, 476);
  EXPECT_EQ(plat::presented_frame().height, 133);
}

// Each status text reaches DrawText whole, in a box inside the window, and the presented picture
// has text pixels inside that box and the plain face everywhere outside it.
TEST_F(StatusWindowTest, StatusTextsAreDrawnInsideTheWindowAndPresented) {
  open_drawing();
  plat::RECT client;
  ASSERT_TRUE(plat::GetClientRect(plat::main_window(), &client));
  const std::string texts[] = {
      "Initialisiere...",
      "Entpacke Dateien:\nUF:c:\\Game\\gh2.zip\nZP:c:\\Game\n",
      "Konnte Shared-Memory Datei nicht \366ffnen",
      "Kopiere neue Datei von:\nc:\\Spiele & Co\\gh2.neu\nnach\nc:\\Spiele & Co\\gh2",
      "Konnte Ursprungsdatei nicht \374berschreiben. Versuche es noch 19 mal\n",
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    gdi::clear_text_calls();
    const uint64_t before = plat::presented_serial();
    testing::internal::CaptureStdout();
    show_status(text);
    EXPECT_FALSE(testing::internal::GetCapturedStdout().empty());
    EXPECT_EQ(status_log().back(), text);

    auto calls = gdi::recorded_text_calls();
    ASSERT_EQ(calls.size(), 1u);
    const gdi::TextCall& call = calls[0];
    EXPECT_TRUE(call.drawText);
    EXPECT_EQ(call.text, text);
    EXPECT_TRUE(inside(call.rect, client));
    EXPECT_TRUE(call.flags & gdi::DT_WORDBREAK);
    EXPECT_TRUE(call.flags & gdi::DT_NOPREFIX);  // "&" of a path is shown, not taken as a prefix

    plat::PresentedFrame frame = plat::presented_frame();
    EXPECT_GT(frame.serial, before);
    ASSERT_EQ(frame.width, client.right);
    ASSERT_EQ(frame.height, client.bottom);
    const uint16_t face = frame.pixels[0];
    int textPixels = 0, strayPixels = 0;
    for (int y = 0; y < frame.height; ++y)
      for (int x = 0; x < frame.width; ++x) {
        const bool inBox = x >= call.rect.left && x < call.rect.right && y >= call.rect.top && y < call.rect.bottom;
        if (frame.pixels[static_cast<size_t>(y) * frame.width + x] == face) continue;
        (inBox ? textPixels : strayPixels)++;
      }
    EXPECT_GT(textPixels, 0);
    EXPECT_EQ(strayPixels, 0);
  }
}

// The updater has no message loop: its pauses pump the window's messages. A minimise asked for
// during a pause is carried out, and a close request leaves the window open.
TEST_F(StatusWindowTest, PausesPumpMessagesAndCloseIsIgnored) {
  open_drawing();
  plat::HWND w = plat::main_window();
  plat::input_script(
      {{plat::ScriptEvent::Close}, {plat::ScriptEvent::SysCommand, static_cast<int>(plat::SC_MINIMIZE)}});
  const uint32_t start = plat::GetTickCount();
  plat::Sleep(500);
  EXPECT_EQ(plat::GetTickCount() - start, 500u);  // the pause itself is as long as asked
  EXPECT_TRUE(plat::IsIconic(w));
  EXPECT_TRUE(plat::is_window(w));

  status_window_destroy();
  EXPECT_EQ(plat::main_window(), nullptr);
  EXPECT_EQ(&plat::clock(), &clock.clock());  // the pauses run on the test's clock again
}

}  // namespace
