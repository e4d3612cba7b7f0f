// The dialog "Kacheltyp ändern" over the generated editor data set, on Qt's offscreen platform, and
// the tile palette's button that opens it.
#include "editor/ui/tile_type_editor.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <filesystem>

#include "editor/editor_data.h"
#include "editor/palette_state.h"
#include "editor/select_item_in_palette.h"
#include "editor/tile_elements.h"
#include "editor/tile_types.h"
#include "editor/ui/palette_frame.h"
#include "editor/ui/palette_windows.h"
#include "editor/ui/qt_text.h"
#include "editor/ui/reset.h"
#include "editor_data_fixture.h"
#include "platform/testing/dialog_recorder.h"
#include "testdata/editor_dataset.h"
#include "ui_test_support.h"

namespace {

namespace ids = testdata::ids;

class TileTypeEditorTest : public EditorDataTest {
 protected:
  TileTypeEditorTest() {
    // The order matters: the data must be on disk before it is loaded, and tileByLibNumber is
    // looked up for the selection only after loading.
    write_dataset();
    EXPECT_EQ(load_editor_data([](const std::string&) {}), 1);
    select_tile_in_palette(tileByLibNumber[ids::kThreePieceTile]);
  }
  template <typename W>
  static W* ctl(QWidget& dialog, int id) {
    // Controls are found by object name, for example "ctl_1030" for the terrain type box, and the
    // type W must match as well.
    W* widget = dialog.findChild<W*>(QString("ctl_%1").arg(id));
    EXPECT_NE(widget, nullptr) << id;
    return widget;
  }
  // The pieces of a tile are neighbours in tileTypes. The entry is looked up on each call, so the
  // result also holds after the table has been refilled.
  static const TileType& piece(int k) {
    return tileTypes[static_cast<size_t>(tileByLibNumber[ids::kThreePieceTile] + k)];
  }
  gh2test::ResetState uiState{reset_editor_ui_state};
};

TEST_F(TileTypeEditorTest, SpeichernWritesTheWholeTileAndTheFile) {
  TileTypeEditor dialog(nullptr);
  EXPECT_EQ(dialog.windowTitle(), qt_text("Kacheltyp \344ndern"));
  EXPECT_EQ(ctl<QComboBox>(dialog, 1030)->currentIndex(), piece(0).terrainType);
  ctl<QComboBox>(dialog, 1030)->setCurrentIndex(5);
  ctl<QLineEdit>(dialog, 1000)->setText("-3");
  ctl<QComboBox>(dialog, 1090)->setCurrentIndex(6);
  // Control 1 is the button that saves and accepts, control 2 the one that cancels.
  ctl<QPushButton>(dialog, 1)->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // The dialog was filled from piece 0, yet the values must reach all three pieces.
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(piece(k).terrainType, 5) << k;
    EXPECT_EQ(piece(k).height, -3) << k;
    EXPECT_EQ(piece(k).flammability, 6) << k;
  }
  // The file holds what memory holds.
  const std::vector<TileType> saved = tileTypes;
  // Blanks the table but keeps its size, so the indices stay valid and the values checked after
  // build_tile_info can only come from the file.
  tileTypes.assign(tileTypes.size(), TileType{});
  ASSERT_EQ(build_tile_info(), 1);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(piece(k).terrainType, 5) << k;
  EXPECT_EQ(piece(1).height, -3);
  EXPECT_TRUE(plat::dialog_message_boxes().empty());
}

TEST_F(TileTypeEditorTest, AnEmptyHeightStaysAndCancelChangesNothing) {
  // Copied by value, since the dialog below may rewrite the entry.
  const int8_t height = piece(1).height;
  // The next terrain type, wrapping to 0 after the last, so that it differs from the present one
  // and a change would show.
  const int other = (piece(0).terrainType + 1) % ids::kTerrainTypes;
  {
    // The scope ends the cancelled dialog before the second one is opened, which therefore starts
    // from the stored values.
    TileTypeEditor dialog(nullptr);
    ctl<QComboBox>(dialog, 1030)->setCurrentIndex(other);
    ctl<QPushButton>(dialog, 2)->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
  }
  EXPECT_NE(piece(0).terrainType, other);
  TileTypeEditor dialog(nullptr);
  // An empty height field means "leave as it is": the terrain type set beside it is still saved,
  // and the old height survives.
  ctl<QLineEdit>(dialog, 1000)->clear();
  ctl<QComboBox>(dialog, 1030)->setCurrentIndex(other);
  ctl<QPushButton>(dialog, 1)->click();
  EXPECT_EQ(piece(1).terrainType, other);
  EXPECT_EQ(piece(1).height, height);
}

TEST_F(TileTypeEditorTest, AFileThatCannotBeWrittenIsReported) {
  std::filesystem::remove(start() / "kchinfo.dat");
  // A directory under the file's name makes opening it for writing fail without relying on file
  // permissions.
  std::filesystem::create_directory(start() / "kchinfo.dat");
  TileTypeEditor dialog(nullptr);
  ctl<QPushButton>(dialog, 1)->click();
  const auto boxes = plat::dialog_message_boxes();
  // Asserted rather than expected, because the next line reads the first element.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Die Datei kchinfo.dat konnte nicht gespeichert werden.");
}

TEST_F(TileTypeEditorTest, TheTilePalettesToolbarOffersTheDialog) {
  // Must come before the trigger, so that runDialog writes to the log instead of opening a dialog.
  uitest::record_ui_hooks();
  QWidget owner;
  make_palette_tool_window(ToolWindow::tiles, &owner);
  QAction* action = nullptr;
  // The action is found by its visible text, so renaming the button breaks this test.
  for (QAction* a : palette_frame(PaletteKind::tiles)->findChildren<QAction*>())
    if (a->text() == qt_text("Kacheltyp \344ndern")) action = a;
  ASSERT_NE(action, nullptr);
  action->trigger();
  EXPECT_EQ(uitest::hookLog, std::vector<std::string>{"dialog 120"});
  // Removed while its owner still exists, so the palette does not outlive the test.
  delete palette_frame(PaletteKind::tiles);
}

}  // namespace
