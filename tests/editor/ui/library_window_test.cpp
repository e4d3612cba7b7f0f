// The user library windows made through the library commands, on Qt's offscreen platform.
#include "editor/ui/library_window.h"

#include <QAction>
#include <QApplication>
#include <fstream>

#include "document_commands_fixture.h"
#include "editor/cell_marks.h"
#include "editor/editor_frame_state.h"
#include "editor/ui/document_commands.h"
#include "editor/ui/hooks.h"
#include "editor/ui/main_frame.h"
#include "editor/ui/menu_commands.h"
#include "editor/ui/qt_hooks.h"
#include "editor/user_library.h"
#include "platform/sys/byte_order.h"
#include "support/testsupport.h"

namespace {

// Connects the library commands to real windows through the two hooks, so that new_library() and
// open_library() create widgets the tests can drive. Window k and record k belong together through
// their common index.
class LibraryWindowTest : public DocumentTest {
 protected:
  LibraryWindowTest() {
    editorUiHooks.makeLibraryWindow = make_library_window;
    editorHooks.repaintLibraryWindow = repaint_library_window;
  }
  // Deleting a window through deleteLater() only posts an event. No event loop runs here, so the
  // destructor delivers the posted deletions itself, after the reset that may have caused them.
  ~LibraryWindowTest() override {
    reset_document_commands();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  static int32_t count() { return editorFrame.userLibraryCount; }
  // Gives null for an empty slot or a window that is already destroyed; callers that use the
  // result directly must pass an index below count().
  static LibraryWindow* window(int32_t k) { return qobject_cast<LibraryWindow*>(userLibraryWindows[k].data()); }
  // Delivers the deferred deletion at once, so the window is really gone when the test looks at
  // the slots.
  static void close(int32_t k) {
    window(k)->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // Closing index 0 repeatedly reaches all of them, because the later libraries move down one
  // place after each close.
  static void close_all() {
    while (count() > 0) close(0);
  }
  // Paints library k's client as a pending update would; returns its status text.
  static QString painted_status(int32_t k) {
    // grab() runs the paint handler synchronously, and the status is read afterwards because
    // painting brings it up to date.
    window(k)->client()->grab();
    return window(k)->status_part(0);
  }
  // Items of these lengths back to back in library k.
  static void fill(int32_t k, const std::vector<int32_t>& lengths) {
    // The offset is the data size before the item is added, so the push must come before the
    // resize: lengths 256 and 128 give offsets 0 and 256 and 384 bytes in all. The count is taken
    // from the lengths alone, so the library must be empty beforehand.
    UserLibrary& library = userLibraryRecords[k];
    for (int32_t length : lengths) {
      library.items.push_back({static_cast<int32_t>(library.cellData.size()), length});
      library.cellData.resize(library.cellData.size() + static_cast<size_t>(length));
    }
    // The count and both sizes are stored apart from the vectors and have to be kept in agreement
    // with them.
    library.itemCount = static_cast<int32_t>(lengths.size());
    library.itemTableSize = library.itemCount * kUserLibraryEntryBytes;
    library.cellDataSize = static_cast<int32_t>(library.cellData.size());
  }
  static std::vector<bool> active_buttons() {
    std::vector<bool> pressed;
    for (int32_t k = 0; k < count(); ++k) pressed.push_back(window(k)->command_action(kCmdLibraryActive)->isChecked());
    return pressed;
  }
};

TEST_F(LibraryWindowTest, EachNewLibraryIsAWindowOfItsOwnUpToNine) {
  // Ten requests meet nine slots; the tenth changes nothing, and the ninth library, as the newest,
  // stays the active one.
  for (int i = 0; i < 10; ++i) new_library();
  ASSERT_EQ(count(), 9);
  for (int32_t k = 0; k < 9; ++k) {
    ASSERT_NE(window(k), nullptr) << k;
    EXPECT_EQ(window(k)->index(), k);
    EXPECT_EQ(window(k)->record(), &userLibraryRecords[k]);
  }
  EXPECT_EQ(window(0)->objectName(), "GrimEdUserLib");
  EXPECT_EQ(active_buttons(), std::vector<bool>({false, false, false, false, false, false, false, false, true}));
}

TEST_F(LibraryWindowTest, TheActiveButtonShowsPressedInOneWindowOnly) {
  for (int i = 0; i < 3; ++i) new_library();
  window(0)->run_command(kCmdLibraryActive);
  EXPECT_EQ(activeUserLibrary, 0);
  EXPECT_EQ(editorFrame.activeUserLibrary, &userLibraryRecords[0]);
  EXPECT_EQ(active_buttons(), std::vector<bool>({true, false, false}));
  // trigger() on a checkable action flips its check mark before the command runs, so the command
  // has to set the mark again. The run_command() call above does not go through that flip.
  window(0)->command_action(kCmdLibraryActive)->trigger();  // pressing it again keeps it pressed
  EXPECT_EQ(active_buttons(), std::vector<bool>({true, false, false}));
}

TEST_F(LibraryWindowTest, ClosingMovesLaterLibrariesDownAndMakesTheFirstActive) {
  struct Case {
    const char* name;
    int32_t closed;
    std::vector<std::string> left;  // paths of the remaining records, in order
  };
  const Case cases[] = {
      {"the second of three", 1, {"a", "c"}},
      {"the first of three", 0, {"b", "c"}},
      {"the last of three", 2, {"a", "b"}},
  };
  for (const Case& c : cases) {
    std::vector<QWidget*> windows;
    for (const char* path : {"a", "b", "c"}) {
      new_library();
      userLibraryRecords[count() - 1].path = path;
      windows.push_back(userLibraryWindows[count() - 1]);
    }
    // Gives the library to be closed some data. When the last of three is closed, that data sits
    // in slot 2, so the checks below show that the slot is cleared and not merely left out of the
    // count.
    fill(c.closed, {128});
    close(c.closed);
    ASSERT_EQ(count(), 2) << c.name;
    // The third library was active as the newest one, so index 0 here results from the close.
    EXPECT_EQ(activeUserLibrary, 0) << c.name;
    EXPECT_EQ(editorFrame.activeUserLibrary, &userLibraryRecords[0]) << c.name;
    std::vector<std::string> left;
    for (int32_t k = 0; k < count(); ++k) {
      // Reading the path through the window shows that its record pointer moved down together with
      // its index.
      left.push_back(window(k)->record()->path);
      EXPECT_EQ(window(k)->index(), k) << c.name;
    }
    EXPECT_EQ(left, c.left) << c.name;
    EXPECT_EQ(active_buttons(), std::vector<bool>({true, false})) << c.name;
    EXPECT_EQ(userLibraryWindows[2], nullptr) << c.name;
    EXPECT_EQ(userLibraryRecords[2].itemCount, 0) << c.name << ": the freed slot is empty";
    EXPECT_TRUE(userLibraryRecords[2].cellData.empty()) << c.name;
    close_all();
  }
}

TEST_F(LibraryWindowTest, ClosingTheLastLibraryGraysItsMenuItemsAndANewOneMayOpen) {
  MainFrame frame;
  // All nine slots are used first, so that the new library at the end also shows that closed slots
  // can be used again.
  for (int i = 0; i < 9; ++i) new_library();
  for (int i = 0; i < 8; ++i) close(0);
  for (int id : {kCmdAddToLibrary, kCmdSaveLibrary, kCmdSaveLibraryAs})
    EXPECT_TRUE(frame.command_action(id)->isEnabled()) << id << " with one library left";
  close(0);
  EXPECT_EQ(count(), 0);
  EXPECT_EQ(editorFrame.activeUserLibrary, nullptr);
  for (int id : {kCmdAddToLibrary, kCmdSaveLibrary, kCmdSaveLibraryAs})
    EXPECT_FALSE(frame.command_action(id)->isEnabled()) << id;
  new_library();
  EXPECT_EQ(count(), 1);
  EXPECT_TRUE(frame.command_action(kCmdAddToLibrary)->isEnabled());
  // The frame is destroyed at the end of this body, before the fixture's destructor runs, so the
  // windows are closed while its menu items still exist.
  close_all();
}

TEST_F(LibraryWindowTest, AddingTheSelectionThroughTheMenuExtendsTheActiveLibraryOnly) {
  gh2test::ResetState editorState{reset_editor_hooks, reset_editor_ui_hooks};
  wire_qt_editor_hooks();
  MainFrame frame;
  frame.command_action(kCmdAddToLibrary)->trigger();  // no library open: nothing to extend
  new_library();
  new_library();
  ASSERT_EQ(activeUserLibrary, 1);
  // Starts from no marks, so the selection is exactly the two neighbouring cells set below.
  clear_cell_marks();
  cellMarks[3][2] |= kMarkTile;
  cellMarks[3][3] |= kMarkTile;
  frame.command_action(kCmdAddToLibrary)->trigger();
  EXPECT_EQ(userLibraryRecords[0].itemCount, 0);
  ASSERT_EQ(userLibraryRecords[1].itemCount, 1);
  // Item lengths are in bytes, not cells: two marked cells make one item of two CopiedCell
  // records.
  EXPECT_EQ(userLibraryRecords[1].items[0].length, 2 * static_cast<int32_t>(sizeof(CopiedCell)));
  EXPECT_EQ(userLibraryRecords[1].currentItem, 0);
  clear_cell_marks();
  close_all();
}

TEST_F(LibraryWindowTest, DeleteAsksFirstAndTheStatusCountsTheItemsLeft) {
  struct Case {
    const char* name;
    std::vector<int32_t> lengths;
    int32_t current;
    int answer;
    int32_t itemsLeft;
    const char* status;
  };
  // After a confirmed delete of the third of four items the status starts again at 1. With Cancel,
  // index 1 was set and the status still reads 1/2, so the first number is not simply that index
  // plus one.
  const Case cases[] = {
      {"OK on the only item", {128}, 0, plat::IDOK, 0, "Item 0/0"},
      {"OK on the third of four", {256, 128, 384, 128}, 2, plat::IDOK, 3, "Item 1/3"},
      {"Cancel", {128, 128}, 1, plat::IDCANCEL, 2, "Item 1/2"},
      {"OK on an empty library", {}, 0, plat::IDOK, 0, "Item 0/0"},
  };
  for (const Case& c : cases) {
    new_library();
    // A fixed size keeps the painted layout, and with it the status, the same in all cases.
    window(0)->resize(300, 200);
    fill(0, c.lengths);
    userLibraryRecords[0].currentItem = c.current;
    plat::dialog_script_answers({c.answer});
    window(0)->run_command(kCmdLibraryDelete);
    // The comparison is with the whole list, so exactly one question is asked, even when the
    // library is empty.
    EXPECT_EQ(box_texts(), std::vector<std::string>{"Wirklich l\366schen?"}) << c.name;
    EXPECT_EQ(userLibraryRecords[0].itemCount, c.itemsLeft) << c.name;
    EXPECT_EQ(painted_status(0), c.status) << c.name;
    close_all();
    // Empties the dialog record; otherwise the next case would find this question in its list as
    // well.
    plat::dialog_clear();
  }
}

TEST_F(LibraryWindowTest, SingleViewFollowsItsButton) {
  new_library();
  // The command flips the flag and sets the button to match, although the button itself was not
  // pressed.
  window(0)->run_command(kCmdLibrarySingleView);
  EXPECT_EQ(userLibraryRecords[0].singleView, 1);
  EXPECT_TRUE(window(0)->command_action(kCmdLibrarySingleView)->isChecked());
  window(0)->run_command(kCmdLibrarySingleView);
  EXPECT_EQ(userLibraryRecords[0].singleView, 0);
  EXPECT_FALSE(window(0)->command_action(kCmdLibrarySingleView)->isChecked());
}

// A .PAT file naming two items of one cell each, with or without its companion file holding the
// first one only: the window shows only the items that lie in the data.
TEST_F(LibraryWindowTest, ALibraryShowsOnlyTheItemsItsDataHolds) {
  struct Case {
    const char* name;
    bool companion;
    const char* status;
  };
  const Case cases[] = {{"without companion file", false, "Item 0/0"}, {"with one item's data", true, "Item 0/1"}};
  for (const Case& c : cases) {
    std::vector<uint8_t> pat(kUserLibraryHeaderBytes + 2 * kUserLibraryEntryBytes);
    write_le32(&pat[8], 1000);
    write_le32(&pat[12], 800);
    // An entry is eight bytes, offset then length: item 0 covers bytes 0 to 127 and item 1 covers
    // 128 to 255. The companion file written below has 128 bytes, so item 1 lies outside it and is
    // not counted.
    for (uint32_t e = 0; e < 2; ++e) {
      write_le32(&pat[kUserLibraryHeaderBytes + e * 8], e * 128);
      write_le32(&pat[kUserLibraryHeaderBytes + e * 8 + 4], 128);
    }
    // Removes a companion file of the same name, which would otherwise supply data to the case
    // that must have none.
    std::filesystem::remove(host("map", "bib.dat"));
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before open_library() reads it.
    std::ofstream(host("map", "bib.pat"), std::ios::binary)
        .write(reinterpret_cast<const char*>(pat.data()), static_cast<std::streamsize>(pat.size()));
    if (c.companion) std::ofstream(host("map", "bib.dat"), std::ios::binary) << std::string(128, '\0');
    ScriptedChooser::answers = {in_folder("map", "bib.pat")};
    open_library();
    ASSERT_EQ(count(), 1) << c.name;
    window(0)->resize(300, 200);
    EXPECT_EQ(painted_status(0), c.status) << c.name;
    EXPECT_EQ(userLibraryRecords[0].clientWidth, 300) << c.name;
    // Position 1 is past the end in both cases, with no items as well as with one, whose only
    // index is 0.
    window(0)->set_strip_position(1);
    EXPECT_EQ(userLibraryRecords[0].currentItem, 0) << c.name << ": the position stays within the items";
    close_all();
  }
}

}  // namespace
