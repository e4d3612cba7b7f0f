/*
 * Drives the editor's main window through its menu and toolbar actions, key and wheel events and
 * close requests. Results are read back from shared globals such as editorFrame, viewScrollY and
 * editorUiHooks, and from the logs of recorded hooks and scripted dialogs. Each test gets newly
 * created windows from the fixture, with recording hooks in place. Tests that need the real
 * editing core call wire_qt_editor_hooks in their own body before they act.
 */
#include "editor/ui/main_frame.h"

#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QWheelEvent>
#include <filesystem>
#include <set>

#include "editor/autosave.h"
#include "editor/editor_config.h"
#include "editor/editor_options.h"
#include "editor/hooks.h"
#include "editor/minimap.h"
#include "editor/scroll_map_view.h"
#include "editor/selection_capture.h"
#include "editor/selection_marks.h"
#include "editor/tile_tools.h"
#include "editor/ui/editor_startup.h"
#include "editor/ui/frame_state.h"
#include "editor/ui/frame_status_bar.h"
#include "editor/ui/hooks.h"
#include "editor/ui/menu_commands.h"
#include "editor/ui/qt_hooks.h"
#include "editor/ui/qt_text.h"
#include "editor/ui/reset.h"
#include "editor/undo.h"
#include "editor/undo_store.h"
#include "editor/view_grid.h"
#include "editor_folder_fixture.h"
#include "platform/testing/dialog_recorder.h"
#include "ui_test_support.h"

namespace {

// uiState is initialised before the constructor body runs and destroyed after the destructor body,
// so it spans the whole life of the windows.
class MainFrameTest : public EditorFolderTest {
 protected:
  // The recording hooks go in before the windows are created, so creation already meets them.
  // ASSERT macros can't be used in a constructor; a failed EXPECT here lets the test body run on
  // with whatever main_frame() returned.
  MainFrameTest() {
    read_editor_paths();
    uitest::record_ui_hooks();
    EXPECT_EQ(create_editor_windows(), 1);
    frame = main_frame();
  }
  // Asks main_frame() again instead of using the saved pointer; deleting null would do nothing.
  ~MainFrameTest() override { delete main_frame(); }

  // findChildren searches at every depth, so submenus are included. An action without data
  // converts to 0 and is skipped, which drops separators and submenu titles. An id found in two
  // menus counts once.
  std::set<int> menu_ids() const {
    std::set<int> ids;
    for (QMenu* menu : frame->menuBar()->findChildren<QMenu*>())
      for (QAction* action : menu->actions())
        if (action->data().toInt() != 0) ids.insert(action->data().toInt());
    return ids;
  }

  gh2test::ResetState uiState{reset_editor_ui_state};
  MainFrame* frame = nullptr;
};

// Both ends of a range are included: {40002, 40098} gives 97 ids.
std::set<int> ids_from(std::initializer_list<std::pair<int, int>> ranges) {
  std::set<int> ids;
  for (auto [first, last] : ranges)
    for (int id = first; id <= last; ++id) ids.insert(id);
  return ids;
}

TEST_F(MainFrameTest, MenuHoldsEveryCommandByIdAndName) {
  // Every id from 40002 to 40098 but the six that name no command.
  std::set<int> expected = ids_from({{40002, 40098}});
  // 97 ids less these six leaves 91 expected commands.
  for (int gap : {40017, 40019, 40044, 40045, 40064, 40097}) expected.erase(gap);
  EXPECT_EQ(menu_ids(), expected);
  for (int id : expected) {
    // Actions are found by object name, for instance "cmd_40002", so both the name and the data
    // must carry the same id.
    QAction* action = frame->findChild<QAction*>(QString("cmd_%1").arg(id));
    ASSERT_NE(action, nullptr) << id;
    EXPECT_EQ(action->data().toInt(), id);
  }
}

TEST_F(MainFrameTest, StartsWithLibrarySavingGrayedAndTheStartLayersAndMinimapModeChecked) {
  for (int id : menu_ids()) {
    const bool grayed = id == 40014 || id == 40016 || id == 40027;
    EXPECT_EQ(frame->command_action(id)->isEnabled(), !grayed) << id;
  }
  // The comparison runs over all menu ids, so an item missing from this set must be unchecked.
  const std::set<int> checked{40041, 40042, 40091, 40093, 40037, 40038, 40039, 40040, 40023};
  for (int id : menu_ids()) EXPECT_EQ(frame->command_action(id)->isChecked(), checked.count(id) == 1) << id;
}

TEST_F(MainFrameTest, MinimapModeItemsCheckExactlyTheModeShown) {
  gh2test::ResetState editorState{reset_editor_hooks};
  // The mode has to change for real here, since the check marks are expected to follow it.
  editorUiHooks.setMinimapMode = set_minimap_mode;
  wire_qt_editor_hooks();
  // 40023 is checked at startup, so it comes last and every trigger is a true change of mode.
  for (int id : {40021, 40095, 40020, 40023}) {
    frame->command_action(id)->trigger();
    for (int item : kMinimapMenuItems) EXPECT_EQ(frame->command_action(item)->isChecked(), item == id) << id;
  }
}

TEST_F(MainFrameTest, UndoAutosaveAndSetFillRunTheEditingCore) {
  gh2test::ResetState editorState{reset_editor_hooks};
  wire_qt_editor_hooks();
  // Comparing function addresses proves the wiring without running an edit or writing an autosave.
  EXPECT_EQ(editorUiHooks.beginUndoStep, &begin_undo_step);
  EXPECT_EQ(editorUiHooks.undoLastStep, &undo_last_step);
  EXPECT_EQ(editorUiHooks.autosaveMap, &autosave_map);
  EXPECT_EQ(editorUiHooks.fillSelectionWithSet, &fill_selection_with_set);
}

TEST_F(MainFrameTest, SelectionEditingEndsInTheModesTheCoreAsksFor) {
  gh2test::ResetState editorState{reset_editor_hooks};
  wire_qt_editor_hooks();
  EXPECT_EQ(editorUiHooks.invertSelection, &invert_selection);
  EXPECT_EQ(editorUiHooks.copySelection, &copy_selection);
  EXPECT_EQ(editorUiHooks.scrollMapView, &scroll_map_view);
  // Select mode is entered once, however often it is asked for.
  editorHooks.enterSelectMode();
  // If the call toggled the mode, the second one would lead back to draw mode.
  editorHooks.enterSelectMode();
  EXPECT_EQ(editorFrame.drawMode, 0);
  // A copy leaves the paste tool in draw mode.
  editorHooks.enterPasteMode();
  EXPECT_EQ(editorFrame.drawMode, 1);
  EXPECT_EQ(editorFrame.editMode, 4);
  // \374 is the single byte 0xFC, which is ü in Latin-1 but invalid on its own in UTF-8. The title
  // must therefore be converted on its way to Qt.
  editorHooks.setMainWindowTitle("Zur\374ck");
  EXPECT_EQ(frame->windowTitle(), QString::fromUtf8("Zur\u00FCck"));
}

TEST_F(MainFrameTest, MenuItemsCarryOutTheirCommandsAndShowTheirState) {
  frame->command_action(40009)->trigger();
  EXPECT_EQ(editorFrame.viewLayers, 0xF1);
  EXPECT_TRUE(frame->command_action(40009)->isChecked());
  frame->command_action(40098)->trigger();  // "Alle" is no toggle
  frame->command_action(40098)->trigger();
  // 0x1FFF has the low 13 bits set. The command runs twice because a toggle would have undone
  // itself the second time.
  EXPECT_EQ(editorFrame.shownAreas, 0x1FFF);
  EXPECT_FALSE(frame->command_action(40098)->isChecked());
  EXPECT_TRUE(frame->command_action(40062)->isChecked());
  frame->command_action(40036)->trigger();
  // The whole log is compared, so the earlier triggers must not have reached a recorded hook
  // either.
  EXPECT_EQ(uitest::hookLog, std::vector<std::string>{"compile"});
}

TEST_F(MainFrameTest, ToolbarHoldsTheEntriesInOrderWithTooltips) {
  const QList<QAction*> actions = frame->tool_bar()->actions();
  // Separators are actions too, so entries and actions pair up by index. The assertion stops the
  // test before the loop could read past the list.
  ASSERT_EQ(actions.size(), static_cast<int>(kToolbarEntries.size()) + 1);  // and the brush list
  for (size_t i = 0; i < kToolbarEntries.size(); ++i) {
    const ToolbarEntry& entry = kToolbarEntries[i];
    QAction* action = actions[static_cast<int>(i)];
    EXPECT_EQ(action->isSeparator(), entry.id == 0) << i;
    if (entry.id == 0) continue;
    EXPECT_EQ(action->data().toInt(), entry.id);
    EXPECT_EQ(action->toolTip(), qt_text(entry.tooltip));
    // An icon without an image would report an empty size.
    EXPECT_EQ(action->icon().actualSize(QSize(16, 16)), QSize(16, 16));
  }
  QComboBox* brushes = frame->brush_list();
  ASSERT_EQ(brushes->count(), 10);
  EXPECT_EQ(brushes->itemText(0), "1x1");
  EXPECT_EQ(brushes->itemText(9), "10x10");
  EXPECT_EQ(brushes->currentIndex(), 0);
  EXPECT_EQ(brushes->toolTip(), QString::fromUtf8("Pinselgr\303\266\303\237e"));
  // Qt emits activated for a user's choice but not when code sets the index, so the signal is sent
  // by hand. Index 3 is the 4x4 brush, hence size 4.
  emit brushes->activated(3);
  EXPECT_EQ(editorFrame.brushSize, 4);
}

TEST_F(MainFrameTest, ToolbarButtonsShowTheFrameState) {
  QAction* random = frame->command_action(kCmdRandomTiles);
  EXPECT_TRUE(random->isChecked());
  random->trigger();
  EXPECT_EQ(randomTiles, 0);
  EXPECT_FALSE(random->isChecked());
  frame->command_action(kCmdTransitionPieces)->trigger();  // the chooser was cancelled
  // Cancelling must leave the mode alone, so the check stays on the tile button.
  EXPECT_FALSE(frame->command_action(kCmdTransitionPieces)->isChecked());
  EXPECT_TRUE(frame->command_action(kCmdTiles)->isChecked());
  frame->command_action(kCmdUnits)->trigger();
  EXPECT_FALSE(frame->command_action(kCmdUndo)->isEnabled());
  EXPECT_FALSE(frame->command_action(kCmdTiles)->isChecked());
}

TEST_F(MainFrameTest, StatusBarPartsEndAt300And800) {
  FrameStatusBar* status = frame->status();
  // QRect::right() is the last pixel inside the rectangle, so adding 1 gives the edge: part 0
  // covers 0 to 299 and part 1 covers 300 to 799.
  EXPECT_EQ(status->part_rect(0).right() + 1, 300);
  EXPECT_EQ(status->part_rect(1).left(), 300);
  EXPECT_EQ(status->part_rect(1).right() + 1, 800);
  EXPECT_EQ(status->part_rect(2).right() + 1, status->width());
}

TEST_F(MainFrameTest, HighlightedItemsShowTheirHelpAndSubMenusBereit) {
  // The first menu serves only as the sender. The expected text depends on the action passed
  // along, even for titles of other menus.
  QMenu* file = frame->menuBar()->findChildren<QMenu*>().front();
  emit file->hovered(frame->command_action(kCmdBatchCompile));
  EXPECT_EQ(frame->status()->part(0), "Compiliert mehrere Level aus .txt");
  for (QMenu* menu : frame->menuBar()->findChildren<QMenu*>()) {
    if (menu->menuAction()->data().toInt() != 0) continue;
    emit file->hovered(menu->menuAction());
    EXPECT_EQ(frame->status()->part(0), "Bereit");
  }
}

TEST_F(MainFrameTest, CloseAskedNoKeepsTheWindowAndYesShutsDown) {
  // Answers are queued before close() asks its question. The settings file must be absent after
  // No, so that its presence after Yes proves the shutdown wrote it.
  plat::dialog_script_answers({plat::IDNO});
  EXPECT_FALSE(frame->close());
  EXPECT_TRUE(frame->isVisible());
  EXPECT_FALSE(std::filesystem::exists(start() / "GrimEd.ini"));
  plat::dialog_script_answers({plat::IDYES});
  EXPECT_TRUE(frame->close());
  EXPECT_TRUE(std::filesystem::exists(start() / "GrimEd.ini"));
  const auto boxes = plat::dialog_message_boxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, "Wirklich beenden?");
  EXPECT_EQ(boxes[0].caption, "GrimEd");
  // The low four bits of message box flags hold the button set; the mask leaves the icon bits
  // open.
  EXPECT_EQ(boxes[0].flags & 0x0F, plat::MB_YESNO);
}

TEST_F(MainFrameTest, ViewBufferFollowsTheWindowSize) {
  // A maximized window has to return to its normal state before a resize can count, and the events
  // must be processed before the buffer size is read.
  frame->showNormal();
  frame->resize(1004, 718);
  QCoreApplication::processEvents();
  EXPECT_EQ(editorFrame.viewBufferWidth % 4, 0);
  EXPECT_EQ(editorFrame.viewBufferHeight % 4, 0);
  // Adds 1, then rounds down to a multiple of 4: 1003 and 1004 give 1004, while 1002 gives 1000.
  EXPECT_EQ(editorFrame.viewBufferWidth, (frame->width() + 1) & ~3);
  EXPECT_EQ(editorFrame.viewBufferHeight, (frame->map_view()->height() + 1) & ~3);
  // Only whole cells count: a width of 1004 gives 23 columns with 38 pixels left over.
  EXPECT_EQ(viewColumns, editorFrame.viewBufferWidth / 42);
  EXPECT_EQ(viewRows, editorFrame.viewBufferHeight / 34);
}

TEST_F(MainFrameTest, WheelScrollsRows) {
  viewScrollY = 10;
  // A wheel notch is 120 units, so these are two notches down and half a notch up. The end value
  // fits one row per full notch: 10 + 2 = 12.
  for (int delta : {-240, 60}) {
    QWheelEvent wheel(QPointF(50, 50), frame->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(frame, &wheel);
  }
  EXPECT_EQ(viewScrollY, 12);
}

TEST_F(MainFrameTest, KeysOfTheFrameAndItsToolWindowsReachTheKeyHandler) {
  // Ctrl is pressed as a key of its own because ctrlHeld is tracked from key events and must drop
  // back to 0 on release.
  QTest::keyPress(frame, Qt::Key_Control);
  QTest::keyClick(frame, Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(editorFrame.drawMode, 0);
  QTest::keyRelease(frame, Qt::Key_Control);
  EXPECT_EQ(ctrlHeld, 0);
  QTest::keyClick(tool_window(ToolWindow::tiles), Qt::Key_O);
  EXPECT_EQ(editorFrame.editMode, 1);
  QTest::keyClick(frame->map_view(), Qt::Key_E);
  EXPECT_EQ(editorFrame.editMode, 2);
  // Lives on the stack with the frame as parent; it is destroyed at the end of the test, before
  // the fixture deletes the frame and its children.
  QDialog dialog(frame);  // a dialog keeps its keys
  QTest::keyClick(&dialog, Qt::Key_K);
  EXPECT_EQ(editorFrame.editMode, 2);
}

TEST_F(MainFrameTest, ToolWindowsAreOwnedByTheFrameAndFollowTheirFlags) {
  QWidget* minimap = tool_window(ToolWindow::minimap);
  ASSERT_NE(minimap, nullptr);
  EXPECT_EQ(minimap->windowTitle(), "Map");
  EXPECT_EQ(minimap->size(), QSize(100, 100));
  const std::pair<ToolWindow, bool> windows[] = {
      {ToolWindow::minimap, true}, {ToolWindow::tiles, true},          {ToolWindow::objects, true},
      {ToolWindow::units, true},   {ToolWindow::adjacentTiles, false}, {ToolWindow::adjacentObjects, false},
  };
  for (auto [which, shown] : windows) {
    QWidget* window = tool_window(which);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowType(), Qt::Tool);
    // Being children of the frame, the tool windows are deleted with it in the fixture's
    // destructor.
    EXPECT_EQ(window->parentWidget(), frame);
    EXPECT_EQ(window->isVisible(), shown) << window->windowTitle().toStdString();
  }
  // One key must change both the window and the check mark of its menu item.
  QTest::keyClick(frame, Qt::Key_F2);
  EXPECT_FALSE(tool_window(ToolWindow::tiles)->isVisible());
  EXPECT_FALSE(frame->command_action(40038)->isChecked());
}

}  // namespace
