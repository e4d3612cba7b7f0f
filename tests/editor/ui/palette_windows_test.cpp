// The palette windows over the generated editor data set, on Qt's offscreen platform.
#include <QApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTest>
#include <QWheelEvent>

#include "editor/compose_tile_picture.h"
#include "editor/editor_data.h"
#include "editor/editor_frame_state.h"
#include "editor/editor_options.h"
#include "editor/palette_state.h"
#include "editor/select_item_in_palette.h"
#include "editor/tile_types.h"
#include "editor/ui/adjacent_window.h"
#include "editor/ui/frame_state.h"
#include "editor/ui/hooks.h"
#include "editor/ui/palette_frame.h"
#include "editor/ui/palette_windows.h"
#include "editor/ui/qt_text.h"
#include "editor/ui/reset.h"
#include "editor/ui/tile_set_window.h"
#include "editor/unit_library.h"
#include "editor_data_fixture.h"
#include "platform/sys/crt_rand.h"
#include "testdata/editor_dataset.h"
#include "ui_test_support.h"

namespace {

namespace ids = testdata::ids;

// The tests build the real palette windows on a generated data set and work them through clicks,
// wheel, keys and toolbar commands, then compare the shared palette state, the status texts and
// the painted pixels. Much of the state is brought up to date by painting: a palette's paint also
// decides whether its adjacent window is visible. As no event loop runs, a test calls paint()
// after a change before it checks such results. TileSetWindowTest adds a made-up tile set and
// checks its window of weight sliders.
class PaletteWindowTest : public EditorDataTest {
 protected:
  // The data must be loaded before the windows are made on it. The adjacent windows are wider, 400
  // against 250, which gives a tile's neighbours room in the strip. They are not shown here, since
  // that is up to the palettes' painting.
  PaletteWindowTest() {
    write_dataset();
    EXPECT_EQ(load_editor_data([](const std::string&) {}), 1);
    uitest::record_ui_hooks();
    for (ToolWindow w : {ToolWindow::objects, ToolWindow::adjacentObjects, ToolWindow::units, ToolWindow::tiles,
                         ToolWindow::adjacentTiles}) {
      QWidget* window = make_palette_tool_window(w, &owner);
      window->resize(w == ToolWindow::adjacentTiles || w == ToolWindow::adjacentObjects ? 400 : 250, 160);
    }
    for (PaletteKind kind : {PaletteKind::tiles, PaletteKind::objects, PaletteKind::units}) palette(kind)->show();
    paint();
  }
  // Works through the windows while `owner` still lives, as members are destroyed after this body.
  // A child deleted here leaves its parent's list, so `owner` does not delete it a second time.
  // The tile set window may be null, which delete accepts; deletions still pending are carried out
  // before the adjacent windows and palettes go.
  ~PaletteWindowTest() override {
    delete tile_set_window();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (PaletteKind kind : {PaletteKind::tiles, PaletteKind::objects}) delete adjacent_window(kind);
    for (PaletteKind kind : {PaletteKind::tiles, PaletteKind::objects, PaletteKind::units}) delete palette(kind);
  }

  static PaletteFrame* palette(PaletteKind kind) { return palette_frame(kind); }
  static PaletteFrame* tiles() { return palette(PaletteKind::tiles); }
  // Turns a library number into the index used by tileTypes and the palette.
  static int32_t element(int lib) { return tileByLibNumber[lib]; }
  // Paints every shown palette and then every shown adjacent window, as the pending updates would.
  static void paint() {
    // The palettes come first because their paint shows or hides the adjacent windows; the second
    // loop then asks isVisible() with the new answer.
    for (PaletteKind kind : {PaletteKind::tiles, PaletteKind::objects, PaletteKind::units})
      if (palette(kind)->isVisible()) palette(kind)->client()->grab();
    for (PaletteKind kind : {PaletteKind::tiles, PaletteKind::objects})
      if (adjacent_window(kind)->isVisible()) adjacent_window(kind)->client()->grab();
  }
  static QString text(const char* cp1252) { return qt_text(cp1252); }

  gh2test::ResetState uiState{reset_editor_ui_state};
  QWidget owner;
};

TEST_F(PaletteWindowTest, ThePaletteShowsItsFirstNamedViewWithStatusAndScrollBar) {
  EXPECT_EQ(tiles()->view_button()->text(), text("Boden: Gel\344nde"));
  EXPECT_EQ(tiles()->status_part(0), QString("%1/26").arg(element(ids::kFirstTerrainTile)));
  EXPECT_EQ(tiles()->status_part(1), text("Boden_Gel\344nde"));
  const QScrollBar* bar = tiles()->client()->scroll_bar();
  EXPECT_TRUE(bar->isEnabled());
  // Positions count from 0, so the bar ends at 25, one below the 26 in the status text.
  EXPECT_EQ(bar->maximum(), 25);
  EXPECT_EQ(editorFrame.currentTileElement, element(ids::kFirstTerrainTile));

  // The current tile stands in the centre slot, framed in red; single view drops the frame.
  const QSize strip = tiles()->client()->strip_size();
  PalettePicture picture;
  compose_tile_picture(picture, palette_item(PaletteKind::tiles), false);
  // The expected place is worked out with the layout functions for the strip's real size, so the
  // test holds no fixed pixel positions.
  const StripLayout layout = strip_layout(strip.width(), strip.height());
  const PlacedRect centre = place_in_strip(layout, layout.centre, strip.height(), picture.width, picture.height);
  const QImage shown = tiles()->client()->grab().toImage();
  // Two opposite corners are enough to show that the frame lies inside the picture's own
  // rectangle; the middle must not be red.
  EXPECT_EQ(shown.pixelColor(centre.x, centre.y), QColor(Qt::red));
  EXPECT_EQ(shown.pixelColor(centre.x + centre.width - 1, centre.y + centre.height - 1), QColor(Qt::red));
  EXPECT_NE(shown.pixelColor(centre.x + centre.width / 2, centre.y + centre.height / 2), QColor(Qt::red));
  // The command toggles: it is run again further down to go back to the strip before the view
  // changes.
  tiles()->run_command(kCmdSingleView);
  const QImage single = tiles()->client()->grab().toImage();
  const PlacedRect alone = place_single(strip.width(), strip.height(), picture.width, picture.height);
  EXPECT_NE(single.pixelColor(alone.x, alone.y), QColor(Qt::red));
  EXPECT_EQ(single.pixelColor(centre.x + centre.width / 2, 0), QColor(Qt::black));
  tiles()->run_command(kCmdSingleView);

  // The view commands count up from kViewCommandBase, and 0 is the view of all tiles. The view
  // left behind was number 1, which previousView must remember.
  tiles()->run_command(kViewCommandBase + 0);
  paint();
  EXPECT_EQ(tiles()->view_button()->text(), "Alle Kacheln");
  EXPECT_EQ(tilePalette.previousView, 1);
}

TEST_F(PaletteWindowTest, ClicksWheelAndScrollBarMoveThePosition) {
  PaletteClient* client = tiles()->client();
  const QSize strip = client->strip_size();
  const StripLayout layout = strip_layout(strip.width(), strip.height());
  // A point two pixels into the last slot. `overhang` is the part of the first slot cut off at the
  // left, so slot n starts at n * cell - overhang.
  const int rightmost = (layout.slotCount - 1) * layout.cell - layout.overhang + 2;
  QTest::mouseClick(client, Qt::LeftButton, {}, QPoint(rightmost, 10));
  // The clicked slot moves to the centre. The last slot stands as far right of the centre as the
  // first stands left of it, so from position 0 the click leads to `centre`.
  EXPECT_EQ(palette_position(PaletteKind::tiles), layout.centre);

  // One wheel notch is 120, so 240 moves two positions.
  QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, 240), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(tiles(), &wheel);
  EXPECT_EQ(palette_position(PaletteKind::tiles), layout.centre + 2);

  // The jump to the end does not go to position 25 but five further, from centre + 2 to centre +
  // 7.
  client->scroll_bar()->triggerAction(QAbstractSlider::SliderToMaximum);  // an end moves like a page
  EXPECT_EQ(palette_position(PaletteKind::tiles), layout.centre + 7);
  tiles()->run_command(kCmdSingleView);
  QTest::mouseClick(client, Qt::LeftButton, {}, QPoint(2, 10));  // single view: clicks do nothing
  EXPECT_EQ(palette_position(PaletteKind::tiles), layout.centre + 7);
}

TEST_F(PaletteWindowTest, AFurtherPieceSelectsItsWholeTileAndTheAdjacentWindowFollows) {
  // Asks for the third piece of a tile; the palette must settle on the first piece, which stands
  // for the whole tile.
  select_tile_in_palette(element(ids::kThreePieceTile) + 2);
  repaint_palette(PaletteKind::tiles);
  paint();
  EXPECT_EQ(tiles()->view_button()->text(), "Boden: Besondere");
  EXPECT_EQ(palette_item(PaletteKind::tiles), element(ids::kThreePieceTile));
  AdjacentWindow* adjacent = adjacent_window(PaletteKind::tiles);
  EXPECT_FALSE(adjacent->isVisible());

  // A position other than 0, to show below that a newly chosen tile starts its neighbours from the
  // beginning.
  adjacentTilePos = 1;
  select_tile_in_palette(element(100));  // "Wiese1": an adjacency entry
  paint();
  EXPECT_TRUE(adjacent->isVisible());
  EXPECT_TRUE(adjacentTilesShown);
  EXPECT_EQ(adjacentTilePos, 0);
  EXPECT_GE(adjacent->strip_count(), 1);

  select_tile_in_palette(element(ids::kFirstTerrainTile));  // none
  paint();
  EXPECT_FALSE(adjacent->isVisible());

  select_tile_in_palette(element(100));
  // The option takes effect with the next paint, even though the current tile still has
  // neighbours.
  showAdjacentTiles = 0;
  paint();
  EXPECT_FALSE(adjacent->isVisible());
}

TEST_F(PaletteWindowTest, AClickInTheAdjacentWindowMakesTheNeighbourCurrent) {
  select_tile_in_palette(element(100));
  paint();
  AdjacentWindow* adjacent = adjacent_window(PaletteKind::tiles);
  ASSERT_TRUE(adjacent->isVisible());
  const QSize strip = adjacent->client()->strip_size();
  const StripLayout layout = strip_layout(strip.width(), strip.height());
  const std::span<const int32_t> entry = palette_adjacent_entry(PaletteKind::tiles);
  // Condition for the click below: the neighbours start in the centre slot, and the last one has
  // to lie within the strip to be hit.
  ASSERT_LE(entry.size(), static_cast<size_t>(layout.slotCount - layout.centre));
  // With the centre at slot 2 and three neighbours, the last one stands in slot 2 + 3 - 1 = 4.
  const int last = layout.centre + static_cast<int>(entry.size()) - 1;
  const int next = last * layout.cell - layout.overhang + 2;
  // Copied before the click, because the click changes the current tile and with it the entry the
  // span looks at.
  const int32_t neighbour = entry.back();
  QTest::mouseClick(adjacent->client(), Qt::LeftButton, {}, QPoint(next, 10));
  EXPECT_EQ(palette_item(PaletteKind::tiles), element(neighbour));
  EXPECT_EQ(editorFrame.currentTileElement, element(neighbour));
}

class TileSetWindowTest : public PaletteWindowTest {
 protected:
  // Set 50 of `members` terrain tiles, weight 10 each; the palette's current tile is its first.
  void make_set(int members) {
    // Membership is stored twice, in the set's member list and as setNumber in each tile, and both
    // sides have to agree. The members are consecutive library numbers from the first terrain tile
    // on.
    for (int m = 0; m < members; ++m) {
      const int32_t e = element(ids::kFirstTerrainTile + m);
      tileSets[50][kTileSetMembersAt + m] = static_cast<int16_t>(e);
      tileTypes[static_cast<size_t>(e)].setNumber = 50;
      tileTypes[static_cast<size_t>(e)].setWeight = 10;
    }
    tileSets[50][kTileSetCountAt] = static_cast<int16_t>(members);
    select_tile_in_palette(element(ids::kFirstTerrainTile));
  }
  // Goes through the palette's own command, which looks at the current tile; the result is null if
  // no window was opened.
  TileSetWindow* open() {
    tiles()->run_command(kCmdPaletteExtra);
    return tile_set_window();
  }
};

TEST_F(TileSetWindowTest, SevenMembersFitAndTwelveScrollToTopRowFive) {
  make_set(7);
  TileSetWindow* window = open();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->slider_count(), 7);
  EXPECT_FALSE(window->scroll_bar()->isEnabled());
  // The status reads set number, number of members, top row.
  EXPECT_EQ(window->status_part(0), "50/7/0");
  // The window has to go before the next open(), since an existing one would be kept, still built
  // for seven members.
  delete window;

  make_set(12);
  window = open();
  EXPECT_EQ(window->slider_count(), 7);
  EXPECT_TRUE(window->scroll_bar()->isEnabled());
  // Seven rows fit, so twelve members leave 12 - 7 = 5 as the last top row. Four page steps must
  // stop there.
  EXPECT_EQ(window->scroll_bar()->maximum(), 5);
  for (int i = 0; i < 4; ++i) window->scroll_bar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_EQ(window->top_row(), 5);
  EXPECT_EQ(window->status_part(0), "50/12/5");
}

TEST_F(TileSetWindowTest, HomeAndEndStepTheWeightByTwentyWithinZeroToAHundred) {
  make_set(3);
  TileSetWindow* window = open();
  ASSERT_NE(window, nullptr);
  const int32_t first = window->member(0), second = window->member(1);
  // The weights start at 10. Home would lead to -10 and stops at 0; End gives 30, and four more
  // would give 110 but stop at 100.
  QTest::keyClick(window->slider(0), Qt::Key_Home);
  EXPECT_EQ(tileTypes[static_cast<size_t>(first)].setWeight, 0);
  EXPECT_EQ(window->slider(0)->value(), 0);
  QTest::keyClick(window->slider(1), Qt::Key_End);
  EXPECT_EQ(tileTypes[static_cast<size_t>(second)].setWeight, 30);
  for (int i = 0; i < 4; ++i) QTest::keyClick(window->slider(1), Qt::Key_End);
  EXPECT_EQ(tileTypes[static_cast<size_t>(second)].setWeight, 100);
}

TEST_F(TileSetWindowTest, ClosingWritesTheWeightsToKchinfo) {
  make_set(2);
  TileSetWindow* window = open();
  ASSERT_NE(window, nullptr);
  const int32_t first = window->member(0);
  window->step_slider(0, kScrollThumbTrack, 77);
  window->close();
  // Carries out the window's deferred deletion, for which no event loop is running here.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(tile_set_window(), nullptr);

  // Wipes the weight in memory, so the 77 found after build_tile_info() can only have been read
  // back from the file written on closing.
  tileTypes[static_cast<size_t>(first)].setWeight = 0;
  ASSERT_EQ(build_tile_info(), 1);
  EXPECT_EQ(tileTypes[static_cast<size_t>(first)].setWeight, 77);
}

TEST_F(TileSetWindowTest, OpensOnlyForATileOfASetAndOnlyOnce) {
  make_set(2);
  // Set number 0 means that the tile belongs to no set.
  tileTypes[static_cast<size_t>(editorFrame.currentTileElement)].setNumber = 0;
  EXPECT_EQ(open(), nullptr);  // the current tile belongs to no set
  tileTypes[static_cast<size_t>(editorFrame.currentTileElement)].setNumber = 50;
  TileSetWindow* window = open();
  ASSERT_NE(window, nullptr);
  // Another member of the same set is made current; the command must keep the existing window and
  // not build a second one.
  select_tile_in_palette(element(ids::kFirstTerrainTile + 1));
  tiles()->run_command(kCmdPaletteExtra);
  EXPECT_EQ(tile_set_window(), window);
}

TEST_F(PaletteWindowTest, ActivationSwitchesTheToolModeExceptTilesWhileDrawingTransitions) {
  QEvent activate(QEvent::WindowActivate);
  QApplication::sendEvent(palette(PaletteKind::objects), &activate);
  EXPECT_EQ(editorFrame.editMode, kEditObjects);
  QApplication::sendEvent(palette(PaletteKind::units), &activate);
  EXPECT_EQ(editorFrame.editMode, kEditUnits);
  // While transitions are drawn the tile palette is needed as well, so activating it must not end
  // that mode.
  select_tool_mode(kEditTransitions);
  QApplication::sendEvent(tiles(), &activate);
  EXPECT_EQ(editorFrame.editMode, kEditTransitions);
}

TEST_F(PaletteWindowTest, ToolbarCommandsOpenThePalettesDialogs) {
  // The same command leads to a different dialog in each palette: kCmdPaletteExtra is the magnet
  // editor for objects and dialog 135 for units. The recording hooks log the call and the whole
  // log is compared, so a second call would fail too.
  struct Case {
    PaletteKind kind;
    int32_t command;
    const char* logged;
  } cases[] = {
      {PaletteKind::tiles, kCmdSelectionType, "dialog 112"},     {PaletteKind::tiles, kCmdFindTile, "dialog 139"},
      {PaletteKind::objects, kCmdSelectionType, "dialog 113"},   {PaletteKind::objects, kCmdFindObject, "dialog 140"},
      {PaletteKind::objects, kCmdPaletteExtra, "magnet editor"}, {PaletteKind::units, kCmdSelectionType, "dialog 123"},
      {PaletteKind::units, kCmdPaletteExtra, "dialog 135"},
  };
  for (const Case& c : cases) {
    uitest::hookLog.clear();
    QAction* action = palette(c.kind)->command_action(c.command);
    ASSERT_NE(action, nullptr) << c.logged;
    action->trigger();
    EXPECT_EQ(uitest::hookLog, std::vector<std::string>{c.logged});
  }
}

TEST_F(PaletteWindowTest, ObjectViewsTitleTheUnlistedObjectsAndPicksAreRandom) {
  PaletteFrame* objects = palette(PaletteKind::objects);
  // The last object view collects the objects that belong to no set. Parts of a composed object
  // are left out of it, although they are not listed elsewhere either.
  objects->run_command(kViewCommandBase + objectViews.total() - 1);
  EXPECT_EQ(objects->view_button()->text(), "in keinem Set");
  for (int32_t g : palette_list(PaletteKind::objects)) {
    EXPECT_NE(objectGraphics[static_cast<size_t>(g)].lib_number(), ids::kPartedObject + 1);  // parts stay out
    EXPECT_NE(objectGraphics[static_cast<size_t>(g)].lib_number(), ids::kPartedObject + 2);
  }
  objects->run_command(kViewCommandBase + 0);
  // Twenty fixed seeds make the picks repeatable. Each pick must differ from the position before
  // it, so a draw that hits the current object may not stand.
  for (int seed = 1; seed <= 20; ++seed) {
    plat::srand(static_cast<unsigned>(seed));
    const int32_t before = palette_position(PaletteKind::objects);
    pick_random_object_in_group();
    EXPECT_NE(palette_position(PaletteKind::objects), before) << seed;
  }
}

TEST_F(PaletteWindowTest, TheUnitPalettesPaintRebuildsItsTroopOnlyWhileShown) {
  PaletteFrame* units = palette(PaletteKind::units);
  EXPECT_EQ(editorFrame.troopTemplateType, 0);
  EXPECT_EQ(units->status_part(1), qt_text(unitTypes[0].name));

  units->hide();
  // The step changes the palette's position at once, but the troop template is rebuilt by the unit
  // palette's paint, which a hidden window does not get. After showing and painting it the
  // template follows to type 1.
  step_palette_window(Palette::units, 1);
  EXPECT_EQ(editorFrame.troopTemplateType, 0);  // hidden: no paint, the troop stays

  units->show();
  paint();
  EXPECT_EQ(editorFrame.troopTemplateType, 1);
  EXPECT_EQ(units->status_part(0), "1/16");
}

}  // namespace
