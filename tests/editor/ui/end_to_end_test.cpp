// The editor as a user drives it: grimed_main on the offscreen platform over the generated data set
// and sample document, with scripted file dialogs and answers. It opens the sample through the menu,
// paints a tile and places a troop with clicks in the map view, adds a tile event and compiles the
// level through the menu; the level file is then checked section by section, and the game's level
// loader reads it too (end_to_end_load).
#include <unistd.h>
#include <QAction>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <string>
#include <vector>

#include "document_commands_fixture.h"
#include "editor/editor_config.h"
#include "editor/editor_document.h"
#include "editor/editor_frame_state.h"
#include "editor/editor_options.h"
#include "editor/event_table.h"
#include "editor/game_archives.h"
#include "editor/microcode_compiler.h"
#include "editor/palette_state.h"
#include "editor/select_item_in_palette.h"
#include "editor/tile_elements.h"
#include "editor/troop_tools.h"
#include "editor/ui/document_commands.h"
#include "editor/ui/editor_startup.h"
#include "editor/ui/frame_state.h"
#include "editor/ui/main_frame.h"
#include "editor/ui/map_view_window.h"
#include "editor/ui/menu_commands.h"
#include "editor/ui/reset.h"
#include "editor/view_grid.h"
#include "platform/sys/paths.h"
#include "support/beside_program.h"
#include "support/level_checker.h"
#include "testdata/editor_dataset.h"

namespace {

namespace ids = testdata::ids;

constexpr int kPaintCol = 20, kPaintRow = 26;
constexpr int kTroopCol = 20, kTroopRow = 20;
constexpr int kEventCol = 9, kEventRow = 9;
constexpr int kPaintedTile = ids::kFirstTerrainTile + 7;

class EndToEndTest : public EditorDataTest {
 protected:
  EndToEndTest() {
    EXPECT_TRUE(testdata::write_editor_sample(start().string()));
    read_editor_paths();
    std::filesystem::create_directories(start() / "Compiled");
  }

  // What the running editor saw, kept for the checks after it closed.
  struct Seen {
    bool ran = false;
    std::string title;
    int32_t width = 0;
    int32_t troopsBefore = 0, troopsAfter = 0;
    int canPlace = 0;
    int eventResult = -1;
  };

  // A left click in the middle of a cell of the map view, with the view centred on that cell.
  static void click_cell(MainFrame& frame, int32_t col, int32_t row) {
    auto* mapView = qobject_cast<MapViewWindow*>(frame.map_view());
    ASSERT_NE(mapView, nullptr);
    viewScrollX = col;
    viewScrollY = row;
    mapView->viewport()->repaint();
    int32_t x = col, y = row;
    cell_to_pixel(x, y);
    const QPoint at(x + kCellPixelWidth / 2, y + kCellPixelHeight / 2);
    QTest::mouseMove(mapView->viewport(), at);
    QTest::mouseClick(mapView->viewport(), Qt::LeftButton, {}, at);
  }

  void drive(MainFrame& frame) {
    editorHooks.chooseFile = ScriptedChooser::choose;
    const std::string map = startFolder + "\\map\\Beispiel.map";
    ScriptedChooser::answers = {map, startFolder + "\\Compiled\\edited.gh2"};
    frame.command_action(kCmdOpenMap)->trigger();
    seen.title = frame.windowTitle().toStdString();
    seen.width = editorDoc.mapWidth;
    seen.troopsBefore = editorDoc.editorTroopCount;

    // The tool windows came up after the frame: let their activation pass, then work in the main
    // window (activating a palette would switch to its edit mode).
    QApplication::processEvents();
    frame.activateWindow();
    QApplication::processEvents();

    // The tile: plain painting, no random choice and no transitions.
    if (randomTiles) frame.command_action(kCmdRandomTiles)->trigger();
    if (autoTransitions) frame.command_action(kCmdAutoTransitions)->trigger();
    frame.command_action(kCmdTiles)->trigger();
    select_tile_in_palette(tileByLibNumber[kPaintedTile]);
    sync_palette_items();
    click_cell(frame, kPaintCol, kPaintRow);

    // The troop: the unit palette's first type.
    frame.command_action(kCmdUnits)->trigger();
    set_palette_position(PaletteKind::units, 0);
    build_troop_template();
    seen.canPlace = can_place_troop(kTroopCol, kTroopRow);
    click_cell(frame, kTroopCol, kTroopRow);
    seen.troopsAfter = editorDoc.editorTroopCount;

    frame.command_action(kCmdTiles)->trigger();
    seen.eventResult = add_event(kEventCol, kEventRow, EventReference::Tile, "GOTO:3,4");

    frame.command_action(kCmdCompileLevel)->trigger();
    seen.ran = true;
    frame.close();  // the recorder answers Yes to "Wirklich beenden?"
  }

  int run() {
    char name[] = "GrimEd";
    char* argv[] = {name, nullptr};
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [this] {
      MainFrame* frame = main_frame();
      if (!frame || !frame->isVisible() || seen.ran) return;
      drive(*frame);
    });
    watch.start(10);
    return grimed_main(1, argv);
  }

  gh2test::ResetState uiState{reset_editor_ui_state};
  Seen seen;
};

TEST_F(EndToEndTest, OpenPaintPlaceAddAnEventAndCompileThroughTheMenus) {
  ASSERT_EQ(run(), 1);
  ASSERT_TRUE(seen.ran);
  const std::string map = startFolder + "\\map\\Beispiel.map";
  EXPECT_EQ(seen.title, "GrimEd - " + map);
  EXPECT_EQ(seen.width, 40);
  EXPECT_EQ(seen.canPlace, 1);
  EXPECT_EQ(seen.troopsAfter, seen.troopsBefore + 1);
  EXPECT_EQ(seen.eventResult, kCompileStored);

  std::vector<uint8_t> bytes;
  ASSERT_TRUE(plat::read_file((start() / "Compiled" / "edited.gh2").string(), bytes));
  gh2test::LevelFileContents level;
  ASSERT_EQ(gh2test::check_level_file(bytes, &level), "");
  EXPECT_EQ(level.width, 40);
  const int graphic = level.cell(kPaintCol, kPaintRow).graphic;
  ASSERT_LT(static_cast<size_t>(graphic), level.listA.size());
  EXPECT_EQ(level.listA[static_cast<size_t>(graphic)], kPaintedTile);
  EXPECT_EQ(level.troopCount, seen.troopsAfter);
  bool eventOnCell = false;
  for (const gh2test::LevelRecord& record : level.cell_records(kEventCol, kEventRow))
    eventOnCell = eventOnCell || record.kind == 5;
  EXPECT_TRUE(eventOnCell) << "the tile event is a kind-5 record of its cell";

  // For the game's level loader (end_to_end_load), which is a program of its own: copied whole
  // under a temporary name first, so a reader never sees half a file.
  const std::filesystem::path edited = gh2test::beside_program(GH2_EDITED_LEVEL);
  std::filesystem::create_directories(edited.parent_path());
  const std::filesystem::path part = edited.string() + "." + std::to_string(::getpid());
  std::filesystem::copy_file(start() / "Compiled" / "edited.gh2", part,
                             std::filesystem::copy_options::overwrite_existing);
  std::filesystem::rename(part, edited);
}

}  // namespace
