// The overview window: one at a time, a snapshot remade only by F5, freed when it closes; and the
// menu items and keys that reach it and the document commands once the editor's hooks are wired.
#include "editor/ui/overview_window.h"

#include <QApplication>
#include "document_commands_fixture.h"

#include "editor/editor_document.h"
#include "editor/editor_frame_state.h"
#include "editor/overview.h"
#include "editor/ui/document_commands.h"
#include "editor/ui/editor_keys.h"
#include "editor/ui/hooks.h"
#include "editor/ui/menu_commands.h"
#include "editor/ui/qt_hooks.h"
#include "editor/ui/qt_text.h"
#include "editor/visibility_limit.h"

namespace {

// The tests open the overview on a map of 30 by 20 cells and compare window and picture sizes with
// map size times scale. The picture is a snapshot: changes to the map reach it through
// refresh_overview(), which F5 calls once the hooks are wired. Window and picture are global, so
// the fixture closes the overview after each test. The last test sends the document commands
// through the same menu handler and records which question and which file dialog each one brings
// up.
constexpr int32_t kKeyF5 = kKeyF1 + 4;

class OverviewTest : public DocumentTest {
 protected:
  OverviewTest() {
    editorDoc.mapWidth = 30;
    editorDoc.mapHeight = 20;
  }
  // Runs after failed tests too, so an open window cannot reach the next test.
  ~OverviewTest() override { close_overview(); }
};

TEST_F(OverviewTest, OpensOnceAtTheScaleOfTheFirstRequest) {
  open_overview(3);
  OverviewWindow* window = overview_window();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->windowTitle(), qt_text("\334bersicht"));
  EXPECT_EQ(window->pos(), QPoint(100, 100));
  // Scale 3 on 30 by 20 cells gives 90 by 60 pixels.
  EXPECT_EQ(window->size(), QSize(90, 60));
  ASSERT_NE(overviewPicture, nullptr);
  EXPECT_EQ(overviewPicture->width, 90);
  EXPECT_EQ(overviewPicture->height, 60);
  const EditorPicture* picture = overviewPicture.get();
  // A second request keeps the window, its scale of 3 and the very same picture object; the 5 is
  // dropped.
  open_overview(5);
  EXPECT_EQ(overview_window(), window);
  EXPECT_EQ(overviewScale, 3);
  EXPECT_EQ(overviewPicture.get(), picture);
}

TEST_F(OverviewTest, F5RemakesThePictureOnlyWhileTheOverviewIsOpen) {
  // Without an open window a refresh must create neither picture nor window.
  refresh_overview();
  EXPECT_EQ(overviewPicture, nullptr);
  EXPECT_EQ(overview_window(), nullptr);

  open_overview(1);
  EXPECT_EQ(overviewPicture->width, 30);
  editorDoc.mapWidth = 41;  // the snapshot keeps the old size until F5
  EXPECT_EQ(overviewPicture->width, 30);
  // 41 cells at scale 1 would be 41 pixels wide, which is rounded up to 42.
  refresh_overview();
  EXPECT_EQ(overviewPicture->width, 42) << "an odd width is raised to an even one";
}

TEST_F(OverviewTest, ClosingFreesThePictureAndTheNextOpeningMakesANewWindow) {
  open_overview(2);
  overview_window()->show();
  // Closing clears the global pointer and the picture at once, while the window object itself
  // waits for its deferred deletion.
  overview_window()->close();
  EXPECT_EQ(overview_window(), nullptr);
  EXPECT_EQ(overviewPicture, nullptr);
  open_overview(4);
  ASSERT_NE(overview_window(), nullptr);
  EXPECT_EQ(overview_window()->size(), QSize(120, 80));
  // No event loop runs here, so the pending deletion is carried out by hand, on purpose after the
  // new window has opened: the old window's end must not free a picture that now belongs to the
  // new one.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the closed window goes
  EXPECT_NE(overviewPicture, nullptr) << "the closed window leaves the new picture alone";
}

TEST_F(OverviewTest, TheWiredMenuItemsAndF5ReachTheOverview) {
  wire_qt_editor_hooks();
  // Set after the wiring, so that nothing the wiring puts into chooseFile can replace the scripted
  // chooser.
  editorHooks.chooseFile = ScriptedChooser::choose;
  handle_editor_key(kKeyF5);
  EXPECT_EQ(overview_window(), nullptr);
  // The overview commands follow each other by scale: first + 1 is scale 2, so 30 cells become 60
  // pixels.
  handle_menu_command(kCmdOverviewFirst + 1);
  ASSERT_NE(overview_window(), nullptr);
  EXPECT_EQ(overviewScale, 2);
  ASSERT_EQ(overviewPicture->width, 60);
  editorDoc.mapWidth = 35;  // the picture F5 makes shows the map as it is now
  handle_editor_key(kKeyF5);
  ASSERT_NE(overviewPicture, nullptr);
  EXPECT_EQ(overviewPicture->width, 70);
}

TEST_F(OverviewTest, TheWiredDocumentCommandsAskTheirQuestionsAndDialogs) {
  wire_qt_editor_hooks();
  editorHooks.chooseFile = ScriptedChooser::choose;
  struct Case {
    int32_t command;
    const char* question;  // or null
    const char* pattern;   // of the file dialog, or null
  };
  const Case cases[] = {
      {kCmdNewMap, "Wirklich neu?", nullptr},
      {kCmdOpenMap, nullptr, "*.map"},
      {kCmdSaveMapAs, nullptr, "*.map"},
      {kCmdSaveMap, nullptr, "*.map"},
      {kCmdExportTga, "Tga wird ca. 1 MB gro\337. Fortfahren?", "*.tga"},
      {kCmdCompileLevel, nullptr, "*.gh2"},
      {kCmdBatchCompile, nullptr, "*.txt"},
      {kCmdOpenLibrary, nullptr, "*.pat"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    plat::dialog_clear();
    // The export has to be answered with Yes to get as far as its file dialog; Cancel stops the
    // new map after its question. Answers, boxes and requests are cleared for each case, so
    // nothing carries over from the one before.
    plat::dialog_script_answers({c.command == kCmdExportTga ? plat::IDYES : plat::IDCANCEL});
    ScriptedChooser::requests.clear();
    handle_menu_command(c.command);
    const std::vector<std::string> texts = box_texts();
    // Compares the whole list, so an additional box would fail as well as a missing one.
    EXPECT_EQ(texts, c.question ? std::vector<std::string>{c.question} : std::vector<std::string>{});
    ASSERT_EQ(ScriptedChooser::requests.size(), c.pattern ? 1u : 0u);
    if (c.pattern) {
      EXPECT_STREQ(ScriptedChooser::requests[0].filters[0].pattern, c.pattern);
    }
  }
  handle_menu_command(kCmdNewLibrary);
  EXPECT_EQ(editorFrame.userLibraryCount, 1);
  reset_document_commands();
}

}  // namespace
