// The map view window: its scroll bars, the mouse and tooltip, the context menu and the picture it
// paints over the renderer's cells.
#include <gtest/gtest.h>

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>
#include <memory>

#include "editor/cell_marks.h"
#include "editor/editor_frame_state.h"
#include "editor/game_tables.h"
#include "editor/palette_state.h"
#include "editor/ui/hooks.h"
#include "editor/ui/main_frame.h"
#include "editor/ui/map_view_menus.h"
#include "editor/ui/map_view_mouse.h"
#include "editor/ui/map_view_window.h"
#include "editor/view_grid.h"
#include "map_view_window_fixture.h"

namespace {

constexpr uint16_t kBlack = 0;

// Drives a parentless map view by Qt events sent to its viewport, where a scroll area receives
// mouse input. The tests then read the globals, the recorded status texts and the hook log that
// the window changes.
class MapViewWindowWidgetTest : public MapViewWindowTest {
 protected:
  MapViewWindowWidgetTest() : window(std::make_unique<MapViewWindow>(nullptr)) {
    window->resize(300, 300);
    // Stands in for showing the menu, so no test blocks on a popup. It notes the command numbers
    // of each menu without its separators, then returns the action whose number equals choice. A
    // null return is what a dismissed menu gives.
    window->set_menu_runner([this](QMenu& menu, const QPoint&) -> QAction* {
      shownMenus.emplace_back();
      for (QAction* action : menu.actions())
        if (!action->isSeparator()) shownMenus.back().push_back(action->data().toInt());
      for (QAction* action : menu.actions())
        if (action->data().toInt() == choice) return action;
      return nullptr;
    });
  }

  // A release reports no button as still held, while a press or a drag reports its button as down.
  // Passing Qt::NoButton with a move gives a plain hover. sendEvent delivers at once, so results
  // can be checked on the next line.
  void mouse(QEvent::Type type, Qt::MouseButton button, QPoint at) {
    QMouseEvent event(type, QPointF(at), window->viewport()->mapToGlobal(QPointF(at)), button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : button, Qt::NoModifier);
    QCoreApplication::sendEvent(window->viewport(), &event);
  }
  QPoint in_cell(int32_t col, int32_t row) {
    const auto [x, y] = pixel_in(col, row);
    return {x, y};
  }
  void move_to(QPoint at) { mouse(QEvent::MouseMove, Qt::NoButton, at); }
  // A right click as the platform delivers it: the button, then the context menu request.
  void right_click(QPoint at) {
    // The menu belongs to the cell the mouse was last moved to, not to a position handed over with
    // the request, so the move has to come first.
    move_to(at);
    mouse(QEvent::MouseButtonPress, Qt::RightButton, at);
    // A press sent by hand does not make Qt produce a context menu request, so the request is
    // built and sent separately.
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, window->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(window->viewport(), &request);
    mouse(QEvent::MouseButtonRelease, Qt::RightButton, at);
  }

  std::unique_ptr<MapViewWindow> window;
  std::vector<std::vector<int>> shownMenus;
  // The command number the menu runner picks. Set it before the click, because the menu is
  // answered while the click is still being delivered.
  int choice = 0;
};

// A line moves the centre by 1 and a page by 2. The two end actions also move by just 2: from 50,
// SliderToMaximum gives 52 and not 99. Results stay within 0..99, so 1 - 2 becomes 0 and 98 + 2
// becomes 99.
TEST_F(MapViewWindowWidgetTest, ScrollBarsMoveTheCentreByLinesAndByTwoForPagesAndEnds) {
  struct Case {
    int32_t from;
    QAbstractSlider::SliderAction action;
    int32_t to;
  } cases[] = {
      {50, QAbstractSlider::SliderSingleStepAdd, 51}, {50, QAbstractSlider::SliderSingleStepSub, 49},
      {50, QAbstractSlider::SliderPageStepAdd, 52},   {50, QAbstractSlider::SliderPageStepSub, 48},
      {50, QAbstractSlider::SliderToMaximum, 52},     {50, QAbstractSlider::SliderToMinimum, 48},
      {1, QAbstractSlider::SliderToMinimum, 0},       {98, QAbstractSlider::SliderToMaximum, 99},
      {0, QAbstractSlider::SliderSingleStepSub, 0},
  };
  editorDoc.mapWidth = editorDoc.mapHeight = 100;
  window->update_scroll_ranges();
  for (QScrollBar* bar : {window->horizontalScrollBar(), window->verticalScrollBar()}) {
    // Binds the global that belongs to this bar, so one table of cases serves both directions.
    int32_t& centre = bar == window->horizontalScrollBar() ? viewScrollX : viewScrollY;
    for (const Case& k : cases) {
      // The global and the bar start from the same number; otherwise a step could begin at the
      // value left by the case before.
      centre = k.from;
      bar->setValue(k.from);
      bar->triggerAction(k.action);
      EXPECT_EQ(centre, k.to) << "from " << k.from << " action " << k.action;
      EXPECT_EQ(bar->value(), k.to);
    }
    // A start value other than 77, so that the check below proves the drag took effect. A drag
    // sets an absolute position instead of a step.
    centre = 10;
    bar->setSliderPosition(77);  // the thumb dragged
    bar->triggerAction(QAbstractSlider::SliderMove);
    EXPECT_EQ(centre, 77);
  }
  // The highest value is the last cell's index, so a width of 30 gives 29.
  editorDoc.mapWidth = 30;
  window->update_scroll_ranges();
  EXPECT_EQ(window->horizontalScrollBar()->maximum(), 29);
}

TEST_F(MapViewWindowWidgetTest, TheTooltipWaitsForANewCellAndShowsItsLongText) {
  editorFrame.editMode = kEditObjects;
  EXPECT_EQ(window->tooltip_timer().interval(), 1000);
  move_to(in_cell(2, 2));
  EXPECT_EQ(frame.status[2], "X: 2 Y: 2");
  EXPECT_TRUE(window->tooltip_timer().isActive());
  // Stopping the timer and emptying the text make any restart or rewrite by the next move visible.
  window->tooltip_timer().stop();
  frame.status[2] = "";
  const int repaints = frame.mapRepaints;
  // The offset of 10 and 3 pixels stays inside cell (2, 2). Such a move still repaints the map but
  // leaves the timer and the status text alone.
  move_to(in_cell(2, 2) + QPoint(10, 3));
  EXPECT_FALSE(window->tooltip_timer().isActive()) << "the same cell keeps the tooltip as it is";
  EXPECT_EQ(frame.status[2], "");
  EXPECT_GT(frame.mapRepaints, repaints);
  move_to(in_cell(3, 2));
  EXPECT_TRUE(window->tooltip_timer().isActive());
  window->show();
  window->tooltip_timer().start(1);  // the wait cut short
  // The timer fires only while events are processed; qWaitFor runs them until the tooltip shows or
  // 2 seconds have passed.
  EXPECT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 2000));
  EXPECT_EQ(QToolTip::text(), "Kein Objekt");
  move_to(in_cell(4, 2));
  // Qt takes a tooltip down with a short delay, so its disappearance is waited for and not checked
  // at once.
  EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000)) << "a new cell hides the old text";
}

TEST_F(MapViewWindowWidgetTest, ARightClickOnAnEmptyCellInObjectModePicksAnObjectAndShowsAnEmptyMenu) {
  make_objects(4);
  // Starts at position 2, so that the 0 found after the click shows that the palette really moved.
  set_palette_position(PaletteKind::objects, 2);
  next_rand(0);
  editorFrame.editMode = kEditObjects;
  right_click(in_cell(3, 3));
  EXPECT_EQ(palette_position(PaletteKind::objects), 0);
  // The menu runner is reached even when the menu has no entries, which is why one empty list is
  // recorded.
  ASSERT_EQ(shownMenus.size(), 1u);
  EXPECT_TRUE(shownMenus[0].empty());
}

TEST_F(MapViewWindowWidgetTest, TheChosenMenuCommandRunsOnTheClickedCell) {
  name_troop(5, "Ritter", 1, 20);
  // A further figure's cell stores -10 minus the troop slot, so -15 refers to slot 5. The status
  // text below confirms the slot.
  cell(2, 3).troopRef = -15;
  editorFrame.editMode = kEditUnits;
  choice = kCmdUnitProperties;
  right_click(in_cell(2, 3));
  EXPECT_EQ(frame.status[1], "Ritter ID:5");
  ASSERT_EQ(shownMenus.size(), 1u);
  EXPECT_EQ(shownMenus[0], (std::vector<int>{1122, 1121, 1123}));  // no orders on a further figure's cell
  EXPECT_TRUE(uitest::hookLog.empty()) << "no properties for a further figure's cell";

  editorFrame.editMode = kEditTiles;
  choice = kCmdTileProperties;
  right_click(in_cell(2, 3));
  // The whole log is compared, so it also proves that the unit click before added nothing.
  EXPECT_EQ(uitest::hookLog, (std::vector<std::string>{"dialog 109"}));
  window->show_cell_context_menu({});  // the mouse is still on the cell
  EXPECT_EQ(shownMenus.size(), 3u);
  // Left of and above cell (0, 0), so the window no longer has a cell under the mouse. The menu
  // count must then stay at 3.
  move_to({-50, -50});
  window->show_cell_context_menu({});  // off the map: no menu
  EXPECT_EQ(shownMenus.size(), 3u);
}

TEST_F(MapViewWindowWidgetTest, TheLeftButtonReachesTheToolOfTheEditMode) {
  const int32_t grass = add_tile_of(TileType{});
  editorFrame.currentTileElement = grass;
  mouse(QEvent::MouseButtonPress, Qt::LeftButton, in_cell(1, 1));
  mouse(QEvent::MouseMove, Qt::LeftButton, in_cell(2, 1));
  mouse(QEvent::MouseButtonRelease, Qt::LeftButton, in_cell(2, 1));
  // A move after the release must not paint: cell (3, 1) is missing from the expected list, while
  // the drag over (2, 1) is in it.
  move_to(in_cell(3, 1));
  EXPECT_EQ(cells_with_tile(grass), (std::vector<CellPos>{{1, 1}, {2, 1}}));
}

// The picture: cells of the fixture's tile 0 are black, so outlines and rulers stand out.
class MapViewPictureTest : public MapViewWindowTest {
 protected:
  // The top-left corner of the outline box of visible cell (j, i) of map row `row`.
  static QPoint box(int32_t j, int32_t i, int32_t row) { return {(row % 2 == 0 ? 21 : 0) + 42 * j, 34 * i}; }
  // Pixels of that colour in the 3 x 3 square around (x, y).
  int near(int32_t x, int32_t y, uint16_t colour) const {
    // Each comparison adds 0 or 1, so the result lies in 0..9. A vertical line one pixel wide
    // through the middle gives 3, and one two pixels wide gives 6.
    int count = 0;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) count += pixel(x + dx, y + dy) == colour;
    return count;
  }
};

TEST_F(MapViewPictureTest, TheRulersNumberOnlyTheColumnsAndRowsOfTheMap) {
  // The first visible column is -10, so column 0 starts at pixel 42 * 10 = 420 and everything left
  // of it lies off the map.
  view(42 * 21, 34 * 8, -10, 0);  // 21 columns around column 0: visible columns -10..10
  ASSERT_EQ(viewScrollX, 0);
  paint_map_view();
  EXPECT_EQ(pixel(42 * 10, 5), kBlack) << "the tick of column 0";
  EXPECT_EQ(pixel(42 * 11, 5), kBlack);
  // These pixels are where columns -9, -5 and -1 start; the ruler's white must be unbroken there.
  for (int k : {1, 5, 9}) EXPECT_EQ(pixel(42 * k, 5), kWhite) << "no tick for column " << k - 10;
  EXPECT_EQ(pixel(42 * 5 + 21, 5), kWhite) << "no number left of the map";
  EXPECT_EQ(pixel(5, 34 * 3 + 2), kBlack) << "the tick of row 3";
  EXPECT_EQ(pixel(3, 3), kWhite) << "the corner";
  EXPECT_EQ(pixel(42 * 3, 100), kBlack) << "the left half of the view stays empty";
}

TEST_F(MapViewPictureTest, ASelectedRegionShowsOneGreenBorder) {
  editorFrame.drawMode = 0;
  // cellMarks is indexed by row and then column, the reverse of cell(col, row). These are the
  // neighbours (1, 1) and (2, 1), whose boxes start at x 42 and 84 and so touch at 83 and 84.
  cellMarks[1][1] = cellMarks[1][2] = kMarkTile;
  paint_map_view();
  const QPoint left = box(1, 1, 1), right = box(2, 1, 1);
  EXPECT_EQ(pixel(left.x(), left.y() + 20), kGreen) << "outer left side";
  EXPECT_EQ(pixel(right.x() + 41, right.y() + 20), kGreen) << "outer right side";
  EXPECT_NE(pixel(left.x() + 41, left.y() + 20), kGreen) << "the shared side";
  EXPECT_NE(pixel(right.x(), right.y() + 20), kGreen) << "the shared side";

  editorFrame.drawMode = 1;  // draw mode shows no selection
  paint_map_view();
  EXPECT_EQ(pixel(left.x(), left.y() + 20), kBlack);
}

TEST_F(MapViewPictureTest, OverlaysOutlineEventsTroopsAndDirectedEffects) {
  cell(1, 1).tileEvent = 0;
  cell(2, 2).troopRef = 0;
  cell(3, 2).troopRef = -10;
  cell(2, 4).effect = 1;
  cell(2, 4).effectParamHigh = 1;  // radius one cell
  cell(2, 4).effectParamLow = 0;   // a whole circle
  sfxInfos[0].kind = 31;
  sfxInfos[0].graphic = -1;
  sfxInfoCount = 1;
  editorFrame.viewLayers = 0xF0 | 0x08;
  paint_map_view();
  const QPoint event = box(1, 1, 1), anchor = box(2, 2, 2), covered = box(3, 2, 2), effect = box(2, 4, 4);
  EXPECT_EQ(pixel(event.x(), event.y() + 20), kRed);
  EXPECT_EQ(near(anchor.x(), anchor.y() + 20, kBlue), 6) << "two pixels wide on the anchor";
  // Measured on the right side, because the left side of this box touches the anchor's outline and
  // would mix both widths.
  EXPECT_EQ(near(covered.x() + 41, covered.y() + 20, kBlue), 3) << "one pixel wide on a further figure";
  EXPECT_EQ(pixel(effect.x(), effect.y() + 20), kRed);
  // The box starts at (105, 136), so the circle's centre is (126, 157), and a radius of one row,
  // 34 pixels, puts its top at y 123. The 3 x 3 count allows for a pixel of rounding.
  EXPECT_GT(near(effect.x() + 21, effect.y() + 7 + 14 - 34, kRed), 0) << "the top of the effect's circle";
  EXPECT_EQ(near(effect.x() + 21, effect.y() + 7 + 14 + 10, kRed), 0) << "inside the circle";
}

TEST_F(MapViewPictureTest, InTheMainWindowTheViewPaintsItsPictureAndPassesTheWheelOn) {
  // Set before the main window is built, because the view that main.map_view() returns comes from
  // this hook.
  editorUiHooks.makeMapView = make_map_view_window;
  MainFrame main;
  auto* mapView = qobject_cast<MapViewWindow*>(main.map_view());
  ASSERT_NE(mapView, nullptr);
  main.resize(600, 400);
  main.show();
  QCoreApplication::processEvents();
  // Wipes what the first paint left, so the white corner below can only come from the repaint,
  // which Qt carries out before returning.
  editorFrame.viewBuffer.assign(editorFrame.viewBuffer.size(), kBlack);
  mapView->viewport()->repaint();
  EXPECT_EQ(pixel(3, 3), kWhite) << "the rulers' corner";
  viewScrollY = 10;
  // A wheel notch is 120 units, so -240 means two notches down and moves the centre from row 10 to
  // 12.
  QWheelEvent wheel(QPointF(50, 50), mapView->viewport()->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -240),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(mapView->viewport(), &wheel);
  EXPECT_EQ(viewScrollY, 12) << "the main window's wheel scrolls by rows";
}

// Counts the paint events that reach one widget.
struct PaintCounter : QObject {
  int paints = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    // False lets the event go on to the widget, so counting does not stop the painting.
    return false;
  }
};

TEST_F(MapViewPictureTest, TheMainWindowsRepaintRedrawsTheViewWithoutTheMouse) {
  editorUiHooks.makeMapView = make_map_view_window;
  MainFrame main;
  auto* mapView = qobject_cast<MapViewWindow*>(main.map_view());
  ASSERT_NE(mapView, nullptr);
  main.resize(600, 400);
  main.show();
  // The window's first paints should be over before the counter is attached; otherwise they could
  // be counted as the repaint under test.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
  QCoreApplication::processEvents();
  PaintCounter counter;
  mapView->viewport()->installEventFilter(&counter);
  main.repaint_map_view();  // as after "Neu" or "Öffnen..."
  // A requested repaint may only be queued, so the events are processed before the count is read.
  QCoreApplication::processEvents();
  EXPECT_GT(counter.paints, 0);
}

}  // namespace
