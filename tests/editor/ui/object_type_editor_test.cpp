// The dialog "Objekttyp ändern" over the generated editor data set, on Qt's offscreen platform.
#include "editor/ui/object_type_editor.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <memory>

#include "editor/dialog_preview.h"
#include "editor/editor_data.h"
#include "editor/editor_document.h"
#include "editor/object_graphics.h"
#include "editor/object_types.h"
#include "editor/palette_state.h"
#include "editor/select_item_in_palette.h"
#include "editor/tile_types.h"
#include "editor/ui/dialog_dispatch.h"
#include "editor/ui/qt_text.h"
#include "editor/ui/reset.h"
#include "editor_data_fixture.h"
#include "platform/testing/dialog_recorder.h"
#include "testdata/editor_dataset.h"
#include "ui_test_support.h"

namespace {

namespace ids = testdata::ids;

// The tests drive the object type dialog the way a user would, through controls found by number
// and mouse events sent straight to it, and then look at the record in objectTypes that the dialog
// edits in place. The fixture loads a generated data set, picks the parted object in the palette
// and opens the dialog on its record, in that order. Edits show up in the record at once, while
// objinfo.dat is compared before and after closing to tell saving from cancelling. Message boxes
// are recorded, so a test can read their text after the click.
const QPoint kCentreCell{20 + 42 * 6, 64 + 34 * 6};

class ObjectTypeEditorTest : public EditorDataTest {
 protected:
  // The files must exist before the load, and the load must fill objectByLibNumber and objectTypes
  // before the palette selection and the dialog use them. EXPECT is used because the fatal ASSERT
  // macros return from the function and do not compile in a constructor.
  ObjectTypeEditorTest() {
    write_dataset();
    EXPECT_EQ(load_editor_data([](const std::string&) {}), 1);
    select_object_in_palette(objectByLibNumber[ids::kPartedObject]);
    dialog = std::make_unique<ObjectTypeEditor>(record(), nullptr);
  }

  // Gives a reference into the live table, so a test sees the dialog's changes at once and can
  // also plant values behind its back.
  static ObjectType& record(int lib = ids::kPartedObject) { return objectTypes[static_cast<size_t>(lib)]; }
  // Finds a control by its object name, such as "ctl_8002". The class must fit too: a check box is
  // not found as the default QPushButton, and a miss fails the test and yields null.
  template <typename W = QPushButton>
  W* ctl(int id) const {
    W* widget = dialog->findChild<W*>(QString("ctl_%1").arg(id));
    EXPECT_NE(widget, nullptr) << id;
    return widget;
  }
  // Looks the control up as QAbstractButton so that push buttons and check boxes both work.
  // QAbstractButton::click() does nothing on a disabled button, so a row has to be enabled before
  // a test can choose it.
  void click(int id) const { ctl<QAbstractButton>(id)->click(); }
  // Sends the event synchronously, so its effect can be checked on the next line. `button` is the
  // one that caused the event and `held` those down afterwards: a move has no causing button, a
  // release no longer holds its own.
  void mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) const {
    QMouseEvent event(type, at, dialog->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(dialog.get(), &event);
  }
  void press(QPoint at) const { mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton); }
  void drag_to(QPoint at) const { mouse(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton); }
  void hover(QPoint at) const { mouse(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton); }
  void release(QPoint at) const { mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton); }
  // Triggers the context menu entry with this text for the cell under the last mouse point.
  void choose_in_context_menu(const QString& text) const {
    // The caller owns the menu and deletes it. A text that matches no entry triggers nothing, so
    // the checks after the call have to prove the effect.
    QMenu* menu = dialog->make_context_menu();
    for (QAction* action : menu->actions())
      if (action->text() == text) action->trigger();
    delete menu;
  }
  std::vector<uint8_t> object_info_file() const {
    const std::string bytes = read("objinfo.dat");
    return {bytes.begin(), bytes.end()};
  }

  // Declared before `dialog`, hence destroyed after it: the dialog is already gone when this
  // member's destructor runs.
  gh2test::ResetState uiState{reset_editor_ui_state};
  std::unique_ptr<ObjectTypeEditor> dialog;
};

// Part buttons are numbered 8000 + 4 * row + part, so 8009 is part 1 of row 2. "Empty" marks a
// usable slot without a part, "leer" a disabled one: 8003 is past the three parts, 8004 belongs to
// a row whose phase is off.
TEST_F(ObjectTypeEditorTest, OpeningShowsTheRecordAndItsPartTable) {
  EXPECT_EQ(dialog->windowTitle(), qt_text("Objekttyp \344ndern"));
  EXPECT_EQ(editedObjectType, &record());
  EXPECT_EQ(ctl<QLineEdit>(1000)->text(), "80");
  EXPECT_EQ(ctl<QLineEdit>(1059)->text(), "Wachturm");
  EXPECT_TRUE(ctl<QCheckBox>(1061)->isChecked());
  EXPECT_TRUE(ctl<QCheckBox>(1052)->isChecked());
  // Parts 0..2 of "Normal" and of "Zerst1" (phase bit 1, row 2) are named; the rest is "leer".
  EXPECT_EQ(ctl(8001)->text(), qt_text(std::string(record(ids::kPartedObject + 1).objectTypeName)));
  EXPECT_TRUE(ctl(8002)->isEnabled());
  EXPECT_EQ(ctl(8009)->text(), qt_text(std::string(record(ids::kPartedObject + 4).objectTypeName)));
  EXPECT_EQ(ctl(8010)->text(), "Empty");
  for (int id : {8003, 8004, 8012, 8020}) {
    EXPECT_FALSE(ctl(id)->isEnabled()) << id;
    EXPECT_EQ(ctl(id)->text(), "leer") << id;
  }
  EXPECT_TRUE(ctl<QCheckBox>(7001)->isChecked());
  EXPECT_FALSE(ctl<QCheckBox>(7002)->isChecked());
  EXPECT_TRUE(ctl<QCheckBox>(6001)->isChecked());
  EXPECT_FALSE(ctl<QCheckBox>(6000)->isChecked());
  EXPECT_TRUE(ctl(8000)->isChecked());
  EXPECT_EQ(ctl<QLabel>(1081)->text(), "Wachturm");
}

TEST_F(ObjectTypeEditorTest, SetzenAndEmptyChangeTheChosenPartButNeverTheMainPart) {
  // Another object becomes current in the palette, as Setzen (1082) takes its part from there.
  // Part 0 is chosen on opening, so neither button may change anything yet.
  select_object_in_palette(objectByLibNumber[ids::kPlainObjects[1]]);
  click(1082);
  click(1083);
  EXPECT_EQ(record().partIds[0][0], ids::kPartedObject);

  click(8002);
  EXPECT_EQ(dialog->edit_part(), 2);
  // The offset starts at 34, so the zeros after Setzen show that a new part begins without the old
  // one's offsets.
  EXPECT_EQ(record().partDy[0][2], 34);
  click(1082);
  EXPECT_EQ(record().partIds[0][2], ids::kPlainObjects[1]);
  EXPECT_EQ(record().partDx[0][2], 0);
  EXPECT_EQ(record().partDy[0][2], 0);
  EXPECT_EQ(ctl<QLabel>(1081)->text(), qt_text(std::string(record(ids::kPlainObjects[1]).objectTypeName)));
  click(1083);
  EXPECT_EQ(record().partIds[0][2], -1);
  EXPECT_EQ(ctl(8002)->text(), "Empty");
}

TEST_F(ObjectTypeEditorTest, ChildPhaseAndExtraButtonsChangeTheRecordAndTheDisplay) {
  // Unticking 7000 + k leaves k + 1 parts: 7001 takes the count from 3 to 2, and ticking it again
  // brings back 3.
  click(7001);
  EXPECT_EQ(record().partCount, 2);
  EXPECT_FALSE(ctl(8002)->isEnabled());
  click(7001);
  EXPECT_EQ(record().partCount, 3);
  EXPECT_TRUE(ctl(8002)->isEnabled());

  // Box 6000 + b switches phase bit b, which belongs to row b + 1. Bit 4 joins bit 1, 0x02 | 0x10
  // = 0x12, and enables row 5, whose third slot stays disabled although the object has three
  // parts.
  click(6004);
  EXPECT_EQ(record().phaseMask, 0x12);
  EXPECT_TRUE(ctl(8020)->isEnabled());
  EXPECT_TRUE(ctl(8021)->isEnabled());
  EXPECT_FALSE(ctl(8022)->isEnabled());

  // Starting at 6 reaches the wrap quickly: one click gives 7, the next goes back to 0.
  record().extraParams[0] = 6;
  click(1155);
  EXPECT_EQ(ctl(1155)->text(), "7");
  click(1155);
  EXPECT_EQ(record().extraParams[0], 0);
  EXPECT_EQ(ctl(1155)->text(), "0");
  click(1156);
  EXPECT_EQ(record().extraParams[1], 1);
}

TEST_F(ObjectTypeEditorTest, ArrowButtonsMoveTheChosenPartAndTheOffsetsShowTheMainPart) {
  // 1045 adds 1 to X and 1044 takes 1 from Y, for the chosen part alone. The labels checked below
  // follow the main part, chosen again through 8000.
  click(8001);
  click(1045);
  click(1045);
  click(1044);
  EXPECT_EQ(record().partDx[0][1], 44);
  EXPECT_EQ(record().partDy[0][1], -1);
  click(8000);
  click(1047);
  click(1046);
  EXPECT_EQ(ctl<QLabel>(1048)->text(), "Offset X: -1");
  EXPECT_EQ(ctl<QLabel>(1049)->text(), "Offset Y: 1");
}

TEST_F(ObjectTypeEditorTest, AClickPaintsTheFootprintOnlyWithoutMousePositioning) {
  // With positioning on the click starts a drag: the part follows the mouse, the footprint stays.
  press(kCentreCell);
  // The second move ends at 7 and not at 5 + 7 = 12: the offset follows the mouse's total way
  // since the press and does not add up the distances of the single moves.
  drag_to(kCentreCell + QPoint(5, -3));
  drag_to(kCentreCell + QPoint(7, -3));
  release(kCentreCell + QPoint(7, -3));
  EXPECT_EQ(record().footprint[0][6][6], -1);
  EXPECT_EQ(record().partDx[0][0], 7);
  EXPECT_EQ(record().partDy[0][0], -3);
  // A move without a held button after the release must not carry the part on.
  hover(kCentreCell);
  EXPECT_EQ(record().partDx[0][0], 7);

  // Unticks mouse positioning, which is on when the dialog opens; from here a press paints the
  // cell with footprint_paint().
  click(1052);
  press(kCentreCell);
  drag_to(kCentreCell + QPoint(30, 0));
  release(kCentreCell);
  EXPECT_EQ(dialog->footprint_paint(), 0);
  EXPECT_EQ(record().footprint[0][6][6], 0);
  EXPECT_EQ(record().partDx[0][0], 7);

  // The shown phase is the chosen row's; the row "Extra" has none.
  click(8008);
  // Odd rows are shifted right by half a cell, 21 pixels: column 2 of row 3 starts at x = 20 + 21
  // + 84 = 125, y = 64 + 102 = 166. The footprint is indexed by phase, row, column.
  press({20 + 21 + 42 * 2, 64 + 34 * 3});
  EXPECT_EQ(record().footprint[2][3][2], 0);
  // Row 5 has to be enabled first, or the click on 8020 would be ignored and row 2 would stay
  // chosen.
  click(6004);
  click(8020);
  // A copy, not a reference, so that the comparison over the footprints of every phase has an old
  // state to compare with.
  const ObjectType before = record();
  press(kCentreCell);
  press({20, 64});
  EXPECT_EQ(std::memcmp(before.footprint, record().footprint, sizeof before.footprint), 0);
}

TEST_F(ObjectTypeEditorTest, TheContextMenuSetsTerrainEmptyCellsAndTestUnits) {
  click(1052);
  // The menu acts on the cell under the last mouse point, here one cell of 42 pixels right of the
  // centre, so row 6, column 7. The chosen terrain also becomes the value that later presses
  // paint.
  hover(kCentreCell + QPoint(42, 0));
  choose_in_context_menu(qt_text(terrainTypeNames[3]));
  EXPECT_EQ(record().footprint[0][6][7], 3);
  EXPECT_EQ(dialog->footprint_paint(), 3);
  press(kCentreCell);
  EXPECT_EQ(record().footprint[0][6][6], 3);

  // The press above moved the last mouse point to the centre cell, so no new hover is needed.
  choose_in_context_menu("Leer");
  EXPECT_EQ(record().footprint[0][6][6], -1);
  EXPECT_EQ(dialog->footprint_paint(), -1);

  // The test units lie in one flat array of 13 * 13 = 169 cells; row 6, column 6 is index 84.
  // "Einheit" toggles: it puts the palette's current unit there, and a second time takes it away.
  const size_t centre = 6 + 13 * 6;
  choose_in_context_menu("Einheit");
  EXPECT_EQ(dialog->footprint_units()[centre], palette_item(PaletteKind::units));
  EXPECT_GE(dialog->footprint_units()[centre], 0);
  choose_in_context_menu("Einheit");
  EXPECT_EQ(dialog->footprint_units()[centre], -1);

  // Outside the grid nothing is written.
  hover({5, 5});
  choose_in_context_menu("Leer");
  EXPECT_EQ(dialog->footprint_paint(), -1);
  EXPECT_EQ(std::count(dialog->footprint_units().begin(), dialog->footprint_units().end(), -1), 169);
}

TEST_F(ObjectTypeEditorTest, PlacedObjectsTakeTheMainOffsetsOnlyWhileTheMainPartIsChosen) {
  // Map cells store the index of the object's graphic, not its library number, so the number is
  // translated first.
  const int32_t graphic = objectByLibNumber[ids::kPartedObject];
  EditorCell& cell = editorDoc.cell(4, 5);
  cell.objectCount = 1;
  cell.objects[0] = static_cast<int16_t>(graphic);
  record().partDx[0][0] = 9;
  record().partDy[0][0] = -6;
  click(8001);
  click(1051);
  EXPECT_EQ(cell.objectX[0], 0);
  click(8000);
  click(1051);
  EXPECT_EQ(cell.objectX[0], 9);
  EXPECT_EQ(cell.objectY[0], -6);
}

TEST_F(ObjectTypeEditorTest, EscapeKeepsTheEditsInMemoryButWritesNoFile) {
  // Read before the edit, to show below that Escape leaves the file byte for byte as it was.
  const std::vector<uint8_t> file = object_info_file();
  click(1045);
  QTest::keyClick(dialog.get(), Qt::Key_Escape);
  EXPECT_EQ(dialog->result(), QDialog::Rejected);
  EXPECT_EQ(record().partDx[0][0], 1);
  EXPECT_EQ(editedObjectType, nullptr);
  EXPECT_EQ(object_info_file(), file);
  EXPECT_TRUE(plat::dialog_message_boxes().empty());
}

TEST_F(ObjectTypeEditorTest, SpeichernTakesTheControlsAndWritesEveryObjectType) {
  ctl<QLineEdit>(1000)->setText("-15");
  // The name has 21 characters, of which the first 18 are kept: "Grosser Wachturm N".
  ctl<QLineEdit>(1059)->setText("Grosser Wachturm Nord");
  click(1056);
  click(1161);
  click(1);
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_EQ(editedObjectType, nullptr);
  EXPECT_TRUE(plat::dialog_message_boxes().empty());

  const std::vector<uint8_t> file = object_info_file();
  // The file is the table written record after record, so a record is found at its library number
  // times sizeof(ObjectType).
  ASSERT_EQ(file.size(), objectTypes.size() * sizeof(ObjectType));
  ObjectType saved;
  std::memcpy(&saved, &file[ids::kPartedObject * sizeof(ObjectType)], sizeof saved);
  EXPECT_EQ(saved.defaultHitPoints, -15);
  EXPECT_STREQ(saved.objectTypeName, "Grosser Wachturm N");
  EXPECT_EQ(saved.damageFlags, 0x3d);
  EXPECT_EQ(saved.isGate, 1);
  EXPECT_EQ(std::memcmp(&saved, &record(), sizeof saved), 0);
}

TEST_F(ObjectTypeEditorTest, OffsetsTooLargeAreReportedAndSavedAllTheSame) {
  // With one part and no phases left, the main part's offset set below is the one in use.
  click(7000);  // one part
  click(6001);  // no phases
  record().partDx[0][0] = 128;
  click(1);
  const auto boxes = plat::dialog_message_boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Offsets zu gro\337!");
  EXPECT_EQ(boxes[0].caption, "GrimEd");
  ObjectType saved;
  // The temporary vector lives until the end of this statement, long enough for memcpy to read
  // from it.
  std::memcpy(&saved, &object_info_file()[ids::kPartedObject * sizeof(ObjectType)], sizeof saved);
  EXPECT_EQ(saved.partDx[0][0], 128);
}

TEST_F(ObjectTypeEditorTest, AFileThatCannotBeWrittenIsReported) {
  // A directory under the file's name makes opening it for writing fail. The file has to go first,
  // since the directory cannot be created over it. The dialog still lets go of its record
  // afterwards.
  std::filesystem::remove(start() / "objinfo.dat");
  std::filesystem::create_directory(start() / "objinfo.dat");
  click(1);
  const auto boxes = plat::dialog_message_boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Die Datei objinfo.dat konnte nicht gespeichert werden.");
  EXPECT_EQ(editedObjectType, nullptr);
}

TEST_F(ObjectTypeEditorTest, ThePreviewIsDrawnFromTheRecord) {
  // grab() renders the dialog at once without showing it; the preview exists after this painting.
  dialog->grab();
  ASSERT_NE(dialogPreview, nullptr);
  EXPECT_EQ(dialogPreviewWidth, kObjectPreviewWidth);
  EXPECT_EQ(dialogPreviewHeight, kObjectPreviewHeight);
}

TEST_F(ObjectTypeEditorTest, TheDispatchOpensNothingWithoutARecordOrForOneOutsideTheTable) {
  dialog.reset();
  EXPECT_EQ(editedObjectType, nullptr);
  EXPECT_EQ(run_editor_dialog(119), 0);
  // A record that is not an element of objectTypes is refused like a null pointer. The pointer is
  // cleared at the end because `stray` dies with the test.
  const ObjectType stray{};
  editedObjectType = &stray;
  EXPECT_EQ(run_editor_dialog(119), 0);
  editedObjectType = nullptr;
}

}  // namespace
