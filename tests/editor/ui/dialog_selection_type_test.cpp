// The selection-type dialogs over the generated data set's object views: "Natur_Pflanzen" {501,
// 503}, "Bauten_Häuser" {502, 510, 520}, "Bauten_Mauern" {530}, each change written to
// "ObjView.txt" and read back.
#include "editor/ui/dialog_selection_type.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <string>
#include <vector>

#include "editor/dialog_selection_types.h"
#include "editor/editor_data.h"
#include "editor/object_graphics.h"
#include "editor/palette_state.h"
#include "editor/palette_views.h"
#include "editor/ui/qt_text.h"
#include "editor/ui/reset.h"
#include "editor_data_fixture.h"
#include "platform/testing/dialog_recorder.h"
#include "testdata/editor_dataset.h"
#include "ui_test_support.h"

namespace {

namespace ids = testdata::ids;

// Loads a freshly written data set, brings the object palette to a view and member, then lets the
// dialog change the view lists. Each step is checked in up to three places that must agree: the
// lists in objectViews, the palette's view and positions, and the text of "ObjView.txt". View 0
// shows all objects and the named types count from 1. Questions and refusals go through the
// recorded message boxes, whose answers a test scripts before it clicks.
class SelectionTypeDialogTest : public EditorDataTest {
  gh2test::ResetState uiState_{reset_editor_ui_state};

 protected:
  SelectionTypeDialogTest() {
    write_dataset();
    // An ASSERT cannot stand in a constructor, because it returns from the function with a
    // value-less return that gtest allows only elsewhere.
    EXPECT_EQ(load_editor_data([](const std::string&) {}), 1);
    uitest::record_ui_hooks();
    // Empties the record, so that texts() holds only the boxes of the test itself.
    plat::dialog_clear();
  }

  // The file names objects by library number, the views hold graphic numbers; this turns the first
  // into the second.
  static int32_t graphic(int lib) { return objectByLibNumber[lib]; }
  static std::vector<int32_t> graphics(const std::vector<int>& libs) {
    std::vector<int32_t> g;
    for (int lib : libs) g.push_back(graphic(lib));
    return g;
  }
  static const std::vector<int32_t>& members(int32_t v) { return objectViews.members[static_cast<size_t>(v)]; }
  // The palette on view `view` at the member `lib`, after having shown `before`.
  static void show(int32_t before, int32_t view, int lib) {
    // Two choices in a row, because the dialog opened from view 0 suggests the view that was shown
    // before it.
    choose_palette_view(PaletteKind::objects, before);
    choose_palette_view(PaletteKind::objects, view);
    const std::vector<int32_t>& m = members(view);
    // The position is the member's index in the view. A number the view does not hold would give
    // its size, one past the end, so callers must name a real member.
    set_palette_position(PaletteKind::objects,
                         static_cast<int32_t>(std::find(m.begin(), m.end(), graphic(lib)) - m.begin()));
  }
  static void choose_target(SelectionTypeDialog& d, int32_t view) {
    auto* combo = d.findChild<QComboBox*>("ctl_1011");
    // The entries carry view - 1 as their data, as view 0 is no target: view 3 is found under 2.
    combo->setCurrentIndex(combo->findData(view - 1));
  }
  static void click(SelectionTypeDialog& d, int id) {
    QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("ctl_%1").arg(id)), Qt::LeftButton);
  }
  std::vector<std::string> texts() const {
    std::vector<std::string> t;
    for (const plat::MessageBoxCall& c : plat::dialog_message_boxes()) t.push_back(c.text + " / " + c.caption);
    return t;
  }
};

TEST_F(SelectionTypeDialogTest, TheDialogOpensOnTheTypeShownBeforeWithRemovalsOnlyForANamedType) {
  // View 2 was shown before view 0, so the entry at index 1 is preselected.
  show(2, 0, ids::kPlainObjects[1]);
  SelectionTypeDialog fromAll(PaletteKind::objects);
  EXPECT_EQ(fromAll.windowTitle(), "Auswahltyp des Objekts festlegen");
  auto* combo = fromAll.findChild<QComboBox*>("ctl_1011");
  ASSERT_EQ(combo->count(), 3);
  EXPECT_EQ(combo->itemText(1), qt_text("Bauten_H\344user"));
  EXPECT_EQ(combo->currentIndex(), 1);
  EXPECT_FALSE(fromAll.findChild<QPushButton*>("ctl_3")->isEnabled());
  EXPECT_FALSE(fromAll.findChild<QPushButton*>("ctl_4")->isEnabled());

  // From the named view 1 the dialog still suggests the view before it, 3, at index 2.
  show(3, 1, ids::kAnimatedObject);
  SelectionTypeDialog fromNamed(PaletteKind::objects);
  EXPECT_EQ(fromNamed.findChild<QComboBox*>("ctl_1011")->currentIndex(), 2);
  EXPECT_TRUE(fromNamed.findChild<QPushButton*>("ctl_3")->isEnabled());
  EXPECT_TRUE(fromNamed.findChild<QPushButton*>("ctl_4")->isEnabled());
}

// From view 0 the entry is copied, from a named view moved; either way the target ends on it, the
// file holds the new lists and the palette shows view 0.
TEST_F(SelectionTypeDialogTest, AssigningCopiesFromAllAndMovesFromANamedType) {
  show(1, 0, ids::kPlainObjects[1]);
  {
    SelectionTypeDialog d(PaletteKind::objects);
    choose_target(d, 3);
    click(d, 1);
    EXPECT_EQ(d.result(), QDialog::Accepted);
  }
  // The source was view 0, so the object stays in view 1 as well and is now in two types.
  EXPECT_EQ(members(1), graphics({ids::kPlainObjects[1], ids::kAnimatedObject}));
  EXPECT_EQ(members(3), graphics({ids::kFootprintObject, ids::kPlainObjects[1]}));
  EXPECT_EQ(objectPalette.viewPos[3], 1);
  EXPECT_EQ(objectPalette.currentView, 0);

  show(0, 1, ids::kAnimatedObject);
  {
    SelectionTypeDialog d(PaletteKind::objects);
    choose_target(d, 2);
    click(d, 1);
  }
  EXPECT_EQ(members(1), graphics({ids::kPlainObjects[1]}));
  // The moved object was at position 1 of view 1; only one member is left, so the position falls
  // back to 0.
  EXPECT_EQ(objectPalette.viewPos[1], 0);
  EXPECT_EQ(members(2), graphics({ids::kPlainObjects[2], ids::kPartedObject, ids::kGateObject, ids::kAnimatedObject}));
  // View 2 had three members; the moved one is appended at index 3.
  EXPECT_EQ(objectPalette.viewPos[2], 3);
  // The file holds library numbers with CRLF line ends, each type followed by its members in list
  // order. Here 503 has gone from the first type to the end of the second, and 501 stands in two
  // types.
  EXPECT_EQ(read("ObjView.txt"),
            "n Natur_Pflanzen\r\n501\r\nn Bauten_H\344user\r\n502\r\n510\r\n520\r\n503\r\n"
            "n Bauten_Mauern\r\n530\r\n501\r\n");
  EXPECT_TRUE(texts().empty());
}

TEST_F(SelectionTypeDialogTest, AnEntryTheTargetHoldsIsRefusedAndTheSameTypeOnlyCloses) {
  // View 1 is suggested as the target and already holds this object.
  show(1, 0, ids::kAnimatedObject);
  const std::string file = read("ObjView.txt");
  SelectionTypeDialog d(PaletteKind::objects);
  click(d, 1);
  EXPECT_EQ(texts(), (std::vector<std::string>{"Schon vorhanden / GrimEd"}));
  EXPECT_EQ(d.result(), QDialog::Rejected);  // still open
  EXPECT_EQ(members(1), graphics({ids::kPlainObjects[1], ids::kAnimatedObject}));

  // Source and target are both view 2, so button 1 has nothing to move: it closes the dialog,
  // leaves the file alone and does not switch to view 0.
  show(2, 2, ids::kGateObject);
  SelectionTypeDialog same(PaletteKind::objects);
  click(same, 1);
  EXPECT_EQ(same.result(), QDialog::Accepted);
  EXPECT_EQ(read("ObjView.txt"), file);
  EXPECT_EQ(objectPalette.currentView, 2);
}

TEST_F(SelectionTypeDialogTest, RemovalsAskFirstAndNoKeepsEverything) {
  show(0, 2, ids::kGateObject);
  // One answer for each of the two questions, in the order of the clicks: ctl_3 removes the entry,
  // ctl_4 the whole type.
  plat::dialog_script_answers({plat::IDNO, plat::IDNO});
  {
    SelectionTypeDialog d(PaletteKind::objects);
    click(d, 3);
    click(d, 4);
    EXPECT_EQ(d.result(), QDialog::Rejected);
  }
  EXPECT_EQ(texts(), (std::vector<std::string>{"Wirklich l\366schen? / GrimEd", "Wirklich l\366schen? / GrimEd"}));
  EXPECT_EQ(objectViews.count, 3);
  EXPECT_EQ(members(2).size(), 3u);

  plat::dialog_script_answers({plat::IDYES});
  {
    SelectionTypeDialog d(PaletteKind::objects);
    click(d, 3);
    EXPECT_EQ(d.result(), QDialog::Accepted);
  }
  // Only the shown object left the list.
  EXPECT_EQ(members(2), graphics({ids::kPlainObjects[2], ids::kPartedObject}));
  EXPECT_EQ(objectPalette.viewPos[2], 1);  // moved back onto the new last member
  EXPECT_EQ(objectPalette.currentView, 2);

  plat::dialog_script_answers({plat::IDYES});
  {
    SelectionTypeDialog d(PaletteKind::objects);
    click(d, 4);
  }
  EXPECT_EQ(objectViews.count, 2);
  // "Bauten_Mauern" was type 3 and moves down into the gap, so view numbers kept from before the
  // removal no longer fit.
  EXPECT_EQ(objectViews.names[2], "Bauten_Mauern");
  EXPECT_EQ(members(2), graphics({ids::kFootprintObject}));
  // The view shown was the removed one, so the palette goes back to view 0.
  EXPECT_EQ(objectPalette.currentView, 0);
  EXPECT_EQ(read("ObjView.txt"), "n Natur_Pflanzen\r\n501\r\n503\r\nn Bauten_Mauern\r\n530\r\n");
}

// A long name is cut to the 99 characters a type holds; with 198 named types "Einfügen" only closes.
TEST_F(SelectionTypeDialogTest, InsertingShowsTheNewTypeUntilNoRoomIsLeft) {
  show(0, 1, ids::kAnimatedObject);
  {
    SelectionTypeDialog d(PaletteKind::objects);
    d.findChild<QLineEdit*>("ctl_1000")->setText(QString(150, 'y'));
    click(d, 5);
    EXPECT_EQ(d.result(), QDialog::Accepted);
  }
  ASSERT_EQ(objectViews.count, 4);
  EXPECT_EQ(objectViews.names[4], std::string(99, 'y'));
  EXPECT_TRUE(members(4).empty());
  // The new type takes the next number, 4, and is shown although it has no members yet.
  EXPECT_EQ(objectPalette.currentView, 4);
  EXPECT_NE(read("ObjView.txt").find("n " + std::string(99, 'y') + "\r\n"), std::string::npos);

  while (objectViews.count < kMaxNewSelectionTypes) insert_selection_type(objectViews, "x");
  {
    SelectionTypeDialog d(PaletteKind::objects);
    d.findChild<QLineEdit*>("ctl_1000")->setText("zu viel");
    click(d, 5);
    // The dialog closes as if it had stored; only the unchanged count and view show that nothing
    // was inserted.
    EXPECT_EQ(d.result(), QDialog::Accepted);
  }
  EXPECT_EQ(objectViews.count, kMaxNewSelectionTypes);
  EXPECT_EQ(objectPalette.currentView, 4);
}

}  // namespace
