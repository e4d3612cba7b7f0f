// The window "Magnetpunkte editieren" over the generated editor data set, on Qt's offscreen
// platform: its toolbar, the painted points, the mouse and keys, the backdrop colour, the object
// type editor's command and what closing stores.
#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QMouseEvent>
#include <QTest>
#include <QToolBar>
#include <filesystem>
#include <fstream>

#include "editor/dialog_preview.h"
#include "editor/editor_data.h"
#include "editor/hooks.h"
#include "editor/magnet_points.h"
#include "editor/object_graphics.h"
#include "editor/object_types.h"
#include "editor/select_item_in_palette.h"
#include "editor/ui/editor_shutdown.h"
#include "editor/ui/hooks.h"
#include "editor/ui/magnet_editor.h"
#include "editor/ui/reset.h"
#include "editor_data_fixture.h"
#include "testdata/editor_dataset.h"
#include "ui_test_support.h"

namespace {

namespace ids = testdata::ids;

// Lives at namespace scope so that the message box hook can fill it without a capture; the fixture
// clears it for each test.
std::vector<std::string> messages;

class MagnetEditorTest : public EditorDataTest {
 protected:
  // The order matters: the data set must be written before it is loaded, and the object must be
  // selected in the palette before the editor opens, because the editor takes its record from
  // there. The first paint gives the tests a drawn state to start from.
  MagnetEditorTest() {
    write_dataset();
    EXPECT_EQ(load_editor_data([](const std::string&) {}), 1);
    uitest::record_ui_hooks();
    messages.clear();
    editorHooks.messageBox = [](const std::string& text, const std::string&, uint32_t) {
      messages.push_back(text);
      return 1;
    };
    select_object_in_palette(objectByLibNumber[ids::kCellBoundObject]);
    editor = open_magnet_editor(&owner);
    paint();
  }
  // Asks for the current window instead of using the editor member, which may point to a window
  // already destroyed by the test. Deleting null is harmless.
  ~MagnetEditorTest() override { delete magnet_editor_window(); }

  static ObjectType& record() { return objectTypes[ids::kCellBoundObject]; }
  QImage paint() const { return editor->client()->grab().toImage(); }
  // Follows Qt's rules for mouse events: a move names no button of its own but reports the left
  // one as held, and a release names the left button but no longer reports it as held.
  void mouse(QEvent::Type type, QPoint at) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), editor->client()->mapToGlobal(QPointF(at)), button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(editor->client(), &event);
  }
  // ASSERT_NE leaves this helper only, so after a missing action the calling test goes on with the
  // failure recorded.
  void trigger(int32_t id) {
    QAction* action = editor->command_action(id);
    ASSERT_NE(action, nullptr) << id;
    action->trigger();
  }
  // The record as "objinfo.dat" holds it.
  ObjectType stored_record() const {
    // The file is a plain array of ObjectType, so the record starts at its index times the record
    // size. If the file can't be opened the result is all zeros, in which the flag reads 0 too;
    // the tests therefore also compare a coordinate with kNoMagnetPoint.
    std::ifstream in(start() / "objinfo.dat", std::ios::binary);
    in.seekg(static_cast<std::streamoff>(sizeof(ObjectType) * ids::kCellBoundObject));
    ObjectType type{};
    in.read(reinterpret_cast<char*>(&type), sizeof type);
    return type;
  }

  // Members are destroyed in reverse order, so this one outlives the owner widget declared after
  // it.
  gh2test::ResetState uiState{reset_editor_ui_state};
  QWidget owner;
  MagnetEditor* editor = nullptr;
};

TEST_F(MagnetEditorTest, TheEditorOpensOnThePalettesObjectWithItsPointsSwitchedOn) {
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->windowTitle(), QString("Magnetpunkte editieren"));
  EXPECT_EQ(editor->client()->objectName(), QString("clientMagnPunkte"));
  EXPECT_EQ(editor->size(), QSize(340, 300));
  EXPECT_EQ(editedObjectType, &record());
  EXPECT_EQ(magnetZoom, 1.0);
  const QList<QAction*> entries = editor->tool_bar()->actions();
  // Stops here on a wrong count, because the fixed indexes below would otherwise run past the
  // list. The point buttons fill entries 4 to 11, between the separators at 3 and 12.
  ASSERT_EQ(entries.size(), 16);
  for (int separator : {3, 12, 14}) EXPECT_TRUE(entries[separator]->isSeparator()) << separator;
  for (int k = 0; k < kMagnetPointCount; ++k) {
    QAction* point = entries[4 + k];
    EXPECT_EQ(point->data().toInt(), kCmdMagnetPoint1 + k);
    EXPECT_TRUE(point->isCheckable());
    EXPECT_EQ(point->isChecked(), k < 2) << k;  // the object's two points
  }
  EXPECT_EQ(entries[15]->data().toInt(), kCmdMagnetObjectType);
  // One editor at a time: the palette's command does nothing while it is open.
  EXPECT_EQ(open_magnet_editor(&owner), nullptr);
  EXPECT_EQ(magnet_editor_window(), editor);
}

TEST_F(MagnetEditorTest, PointButtonsCreateAndRemovePointsAroundThePicturesCentre) {
  ASSERT_GT(magnetPictureWidth, 0);
  const int16_t cx = static_cast<int16_t>(magnetPictureWidth >> 1), cy = static_cast<int16_t>(magnetPictureHeight >> 1);
  // A button for a missing point creates it at a fixed place, here 100 above the picture's centre;
  // a button for an existing point removes it by storing kNoMagnetPoint.
  trigger(kCmdMagnetPoint1 + 2);
  EXPECT_EQ(record().magnetX[2], cx);
  EXPECT_EQ(record().magnetY[2], cy - 100);
  EXPECT_TRUE(editor->command_action(kCmdMagnetPoint1 + 2)->isChecked());
  trigger(kCmdMagnetPoint1);
  EXPECT_EQ(record().magnetX[0], kNoMagnetPoint);
  EXPECT_FALSE(editor->command_action(kCmdMagnetPoint1)->isChecked());
  // run_command keeps the buttons in step as well.
  editor->run_command(kCmdMagnetPoint1);
  EXPECT_TRUE(editor->command_action(kCmdMagnetPoint1)->isChecked());
}

TEST_F(MagnetEditorTest, PointsArePaintedAsSquaresTheSelectedOneBlue) {
  // Each zoom-in doubles the factor, 1 to 2 to 4, which makes the squares large enough to test
  // their edges.
  trigger(kCmdMagnetZoomIn);
  trigger(kCmdMagnetZoomIn);
  EXPECT_EQ(magnetZoom, 4.0);
  // Must be set before painting, since the colour is chosen while the point is drawn.
  magnetSelected = 1;
  const QImage image = paint();
  const QRgb blue = qRgb(0, 0, 255), red = qRgb(255, 0, 0);
  const int sx = magnetScreenX[1], sy = magnetScreenY[1];
  EXPECT_EQ(image.pixel(sx, sy), blue);
  EXPECT_EQ(image.pixel(sx + 4, sy + 4), blue);  // sides of ceil(4) + 1 = 5
  // With a side of 5 the square covers sx to sx + 4, so sx + 5 is the first pixel outside it.
  EXPECT_NE(image.pixel(sx + 5, sy), blue);
  EXPECT_EQ(image.pixel(magnetScreenX[0], magnetScreenY[0]), red);
  trigger(kCmdMagnetZoomOut);
  EXPECT_EQ(magnetZoom, 2.0);
  trigger(kCmdMagnetZoomOne);
  EXPECT_EQ(magnetZoom, 1.0);
}

TEST_F(MagnetEditorTest, TheMouseDragsTheHighestPointUnderItAndTheArrowsMoveIt) {
  // With both points at (0, 0) their squares coincide, and the press has to choose the one with
  // the higher index.
  record().magnetX[1] = 0;  // point 2 on top of point 1
  record().magnetY[1] = 0;
  trigger(kCmdMagnetZoomIn);
  trigger(kCmdMagnetZoomIn);
  // Painting again refreshes the screen positions for the new coordinates and zoom, which the next
  // line reads.
  paint();
  const QPoint at(magnetScreenX[0] + 2, magnetScreenY[0] + 2);
  mouse(QEvent::MouseButtonPress, at);
  EXPECT_EQ(magnetSelected, 1);
  mouse(QEvent::MouseMove, at + QPoint(7, 9));
  mouse(QEvent::MouseButtonRelease, at + QPoint(7, 9));
  EXPECT_FALSE(magnetDragging);
  // The drag of 7 and 9 pixels is divided by the zoom of 4 and cut to whole units, giving 1 and 2.
  // The grip 2 pixels inside the square is not counted: (2 + 7) / 4 would have given 2 for x.
  EXPECT_EQ(record().magnetX[1], 1);
  EXPECT_EQ(record().magnetY[1], 2);
  EXPECT_EQ(record().magnetX[0], 0);

  // A key press moves the selected point by one picture unit whatever the zoom, here 1 to 0 to -1.
  // Negative coordinates are valid, and the selection outlasts the end of the drag.
  QTest::keyClick(editor, Qt::Key_Left);
  QTest::keyClick(editor, Qt::Key_Left);
  QTest::keyClick(editor, Qt::Key_Down);
  EXPECT_EQ(record().magnetX[1], -1);
  EXPECT_EQ(record().magnetY[1], 3);
  QTest::keyClick(editor, Qt::Key_Up);
  QTest::keyClick(editor, Qt::Key_Right);
  EXPECT_EQ(record().magnetX[1], 0);
  EXPECT_EQ(record().magnetY[1], 2);
}

TEST_F(MagnetEditorTest, TheBackdropIsTheConfirmedColourMaskedToFiveBitsAChannel) {
  // Qt keeps custom colours for the whole process. A colour other than black is put in first, so
  // that finding black inside the dialog proves the editor resets them.
  QColorDialog::setCustomColor(3, QColor(1, 2, 3));
  magnetColourDialogRunner = [](QColorDialog& dialog) {
    EXPECT_EQ(dialog.currentColor(), QColor(0, 0, 0));
    EXPECT_EQ(QColorDialog::customColor(3), QColor(0, 0, 0));
    dialog.setCurrentColor(QColor(0x17, 0x2F, 0xFF));
    return true;
  };
  trigger(kCmdMagnetBackdrop);
  // Masking with 0xF8 turns 0x17, 0x2F, 0xFF into 0x10, 0x28, 0xF8. The stored value has blue in
  // the high byte and red in the low one, the reverse of the pixel read below.
  EXPECT_EQ(magnetBackdrop, 0xF82810u);
  // The mask drops alpha and the low three bits of each channel, so the comparison holds for the
  // five bits that count.
  EXPECT_EQ(paint().pixel(0, 0) & 0xF8F8F8u, 0x1028F8u);  // ARGB, red high

  magnetColourDialogRunner = [](QColorDialog& dialog) {
    EXPECT_EQ(dialog.currentColor(), QColor(0x10, 0x28, 0xF8));
    dialog.setCurrentColor(QColor(0xFF, 0xFF, 0xFF));
    // Returning false stands for Cancel: white was set in the dialog, but the backdrop keeps its
    // former value.
    return false;
  };
  trigger(kCmdMagnetBackdrop);
  EXPECT_EQ(magnetBackdrop, 0xF82810u);
}

TEST_F(MagnetEditorTest, ClosingStoresTheFlagAndTheTable) {
  // Removes both of the object's points, so that no point is left and the flag has to become 0.
  trigger(kCmdMagnetPoint1);
  trigger(kCmdMagnetPoint1 + 1);
  ASSERT_TRUE(editor->close());
  // The window is destroyed by this posted event; without it magnet_editor_window() would still
  // have a window to return.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(magnet_editor_window(), nullptr);
  EXPECT_EQ(editedObjectType, nullptr);
  EXPECT_EQ(record().hasMagnetPoints, 0);
  EXPECT_EQ(stored_record().hasMagnetPoints, 0);
  EXPECT_EQ(stored_record().magnetX[1], kNoMagnetPoint);
  EXPECT_TRUE(messages.empty());

  // A new editor opens once the old one is gone; a failed write is reported.
  std::filesystem::remove(start() / "objinfo.dat");
  // A directory under the file's name makes opening it for writing fail, whatever rights the user
  // running the test has.
  std::filesystem::create_directory(start() / "objinfo.dat");
  editor = open_magnet_editor(&owner);
  ASSERT_NE(editor, nullptr);
  trigger(kCmdMagnetPoint1 + 4);
  editor->close();
  // The flag in memory is updated although the write fails, so the record and the file may differ
  // after the message.
  EXPECT_EQ(record().hasMagnetPoints, 1);
  EXPECT_EQ(messages, std::vector<std::string>{"Die Objektinfo objinfo.dat konnte nicht gespeichert werden."});
}

TEST_F(MagnetEditorTest, ShuttingTheEditorDownStoresThePointsBeforeTheDataIsFreed) {
  trigger(kCmdMagnetPoint1);
  trigger(kCmdMagnetPoint1 + 1);
  // Shows that the removals have changed memory alone so far, so the 0 read after the shutdown was
  // written by it.
  ASSERT_EQ(stored_record().hasMagnetPoints, 1) << "nothing stored before the end";
  shutdown_editor();
  EXPECT_EQ(magnet_editor_window(), nullptr);
  EXPECT_EQ(stored_record().hasMagnetPoints, 0);
  EXPECT_EQ(stored_record().magnetX[1], kNoMagnetPoint);
}

TEST_F(MagnetEditorTest, TheEditorKeepsItsRecordAfterTheObjectTypeEditorEnds) {
  editorUiHooks.runDialog = [](int32_t dialog) {
    // Notes whether the edited record was set at the moment the dialog started, which can't be
    // seen afterwards because the next line clears it.
    uitest::hookLog.push_back("dialog " + std::to_string(dialog) + (editedObjectType == &record() ? " on record" : ""));
    editedObjectType = nullptr;  // as the dialog does when it ends
    return 0;
  };
  // Cleared beforehand, so " on record" appears in the log only if the command sets the record
  // itself.
  editedObjectType = nullptr;
  uitest::hookLog.clear();
  trigger(kCmdMagnetObjectType);
  EXPECT_EQ(uitest::hookLog, std::vector<std::string>{"dialog 119 on record"});
  // The key, the point button and the paint all come after the dialog has cleared
  // editedObjectType, and they must still reach the editor's own record.
  magnetSelected = 0;
  QTest::keyClick(editor, Qt::Key_Right);
  trigger(kCmdMagnetPoint1 + 7);
  paint();
  EXPECT_EQ(record().magnetX[0], 1);
  editor->close();
  EXPECT_EQ(stored_record().magnetX[0], 1);
  // Point 8 is created 100 to the left of the picture's centre, so this value can only come from
  // the button pressed after the dialog.
  EXPECT_EQ(stored_record().magnetX[7], static_cast<int16_t>((magnetPictureWidth >> 1) - 100));
  EXPECT_EQ(stored_record().hasMagnetPoints, 1);
}

}  // namespace
