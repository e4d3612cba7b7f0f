/*
 * Builds the menu bar from a flat list of lines. menu_lines writes the whole tree in display
 * order, with area_lines supplying the three runs of thirteen areas, and build_frame_menu walks it
 * once, keeping the chain of menus open at that point. The position of a line therefore decides
 * its parent: moving one can put it into another menu. The actions are returned by id with no
 * signal connected and no check mark set.
 */
#include "editor/ui/frame_menu.h"

#include <QMenu>
#include <string>
#include <vector>

#include "editor/ui/menu_commands.h"
#include "editor/ui/qt_text.h"

namespace {

// One line of the menu tree: depth 0 is a menu of the bar, deeper lines go into the last menu one
// level up. Id 0 opens a sub-menu; id -1 is a separator.
struct MenuLine {
  // At most one more than the depth of the last opened menu, since build_frame_menu needs a parent
  // for the line.
  int depth;
  std::string text;  // code page 1252
  int id;
  bool checkable = false;
  bool grayed = false;
};

// Both markers share the id field with real commands, so no command may use 0 or -1.
constexpr int kSubMenu = 0;
constexpr int kSeparator = -1;

// Ids run on from firstId: area 1 gets firstId, area 11 gets firstId + 10.
std::vector<MenuLine> area_lines(int depth, int firstId, bool checkable) {
  std::vector<MenuLine> lines;
  for (int n = 1; n <= 13; ++n) {
    int id = firstId + n - 1;
    // Only the show group leaves the run: its areas 12 and 13 have ids of their own instead of
    // firstId + 11 and firstId + 12.
    if (firstId == kCmdShowAreaFirst && n == 12) id = kCmdShowArea12;
    if (firstId == kCmdShowAreaFirst && n == 13) id = kCmdShowArea13;
    lines.push_back({depth, "Gebiet " + std::to_string(n), id, checkable});
  }
  return lines;
}

std::vector<MenuLine> menu_lines() {
  std::vector<MenuLine> lines = {
      {0, "Datei", kSubMenu},
      {1, "Neu...", kCmdNewMap},
      {1, "\326ffnen...", kCmdOpenMap},
      {1, "Speichern unter...", kCmdSaveMapAs},
      {1, "Speichern", kCmdSaveMap},
      {1, "", kSeparator},
      {1, "Als .tga exportieren...", kCmdExportTga},
      {1, "Drucken...", kCmdPrint},
      {1, "", kSeparator},
      {1, "Level compilieren...", kCmdCompileLevel},
      {1, "Mehrere Level compilieren...", kCmdBatchCompile},
      {1, "Gr\366\337e \344ndern...", kCmdResizeLevel},
      {1, "Levelinformation...", kCmdLevelInfo},
      {1, "Missionsparameter...", kCmdMissionParameters},
      {1, "", kSeparator},
      {1, "Beenden", kCmdExit},
      {0, "Auswahl", kSubMenu},
      {1, "F\374llen mit Kachelset...", kCmdFillWithSet},
      {1, "F\374llen mit Landschaftstyp...", kCmdFillWithType},
      {1, "Kacheleigenschaften \344ndern...", kCmdCellProperties},
      {1, "", kSeparator},
      {1, "Invertieren", kCmdInvertSelection},
      {1, "Alles ausw\344hlen", kCmdSelectAll},
      {1, "L\366schen", kCmdClearSelection},
      {1, "Umrandung", kCmdSelectionBorder},
      {1, "gleiche H\366he addieren", kCmdGrowByHeight},
      {1, "gleichen Typ addieren", kCmdGrowByType},
      {1, "gleiche Kachel addieren", kCmdGrowByTile},
      {1, "gleiches Set addieren", kCmdGrowBySet},
      {1, "", kSeparator},
      {1, "CopyPaste", kCmdCopy},
      {1, "CopyPaste Eigenschaft...", kCmdCopyFields},
      {1, "", kSeparator},
      {1, "Gebiete setzen", kSubMenu},
  };
  auto append = [&lines](std::vector<MenuLine> more) { lines.insert(lines.end(), more.begin(), more.end()); };
  // These depth 2 lines must follow "Gebiete setzen" directly, since they go into the latest depth
  // 1 menu.
  append(area_lines(2, kCmdSetAreaFirst, false));
  lines.push_back({1, "Gebiete addieren", kSubMenu});
  append(area_lines(2, kCmdAddAreaFirst, false));
  // The eight literal ids are the commands of kViewLayerItems in frame_state.cpp, so a change
  // there has to be made here too.
  append({
      {0, "Einblenden", kSubMenu},
      {1, "Objekte", 40041, true},
      {1, "Einheiten", 40042, true},
      {1, "H\366he", 40009, true},
      {1, "Typ", 40018, true},
      {1, "Objektbasen", 40024, true},
      {1, "Einheitenbasen", 40028, true},
      {1, "Events", 40091, true},
      {1, "Spezialeffekte", 40093, true},
      {1, "Gebietmarkierungen", kSubMenu},
      {2, "Alle", kCmdShowAllAreas},
  });
  append(area_lines(2, kCmdShowAreaFirst, true));
  append({
      {0, "Bibliothek", kSubMenu},
      {1, "Neu", kCmdNewLibrary},
      {1, "\326ffnen...", kCmdOpenLibrary},
      {1, "Speichern unter...", kCmdSaveLibraryAs, false, true},
      {1, "Speichern", kCmdSaveLibrary, false, true},
      {1, "Auswahl Hinzuf\374gen", kCmdAddToLibrary, false, true},
      {0, "Minimap", kSubMenu},
      {1, "Typ", kCmdMinimapType, true},
      {1, "H\366he", kCmdMinimapHeight, true},
      {1, "Normal", kCmdMinimapNormal, true},
      {1, "Events", kCmdMinimapEvents, true},
      {1, "\334bersicht", kSubMenu},
      {2, "2 %", kCmdOverviewFirst},
      {2, "5 %", kCmdOverviewFirst + 1},
      {2, "8 %", kCmdOverviewFirst + 2},
      {2, "10 %", kCmdOverviewFirst + 3},
      {2, "13 %", kCmdOverviewFirst + 4},
      {0, "Fenster", kSubMenu},
      {1, "MiniMap", kCmdWindowFirst, true},
      {1, "Kacheln", kCmdWindowFirst + 1, true},
      {1, "Objekte", kCmdWindowFirst + 2, true},
      {1, "Einheiten", kCmdWindowFirst + 3, true},
  });
  return lines;
}

}  // namespace

std::map<int, QAction*> build_frame_menu(QMenuBar* bar) {
  std::map<int, QAction*> actions;
  std::vector<QMenu*> open;  // open[d]: the menu that lines of depth d + 1 go into
  for (const MenuLine& line : menu_lines()) {
    // Closes the menus that are as deep as this line or deeper. After "Gebiet 13" at depth 2,
    // "Gebiete addieren" at depth 1 cuts the list to "Auswahl" alone and is then pushed behind it.
    // A line that skipped a level would fill the gap with null pointers.
    open.resize(static_cast<size_t>(line.depth));
    if (line.id == kSubMenu) {
      QMenu* menu = line.depth == 0 ? bar->addMenu(qt_text(line.text)) : open.back()->addMenu(qt_text(line.text));
      open.push_back(menu);
      continue;
    }
    if (line.id == kSeparator) {
      open.back()->addSeparator();
      continue;
    }
    QAction* action = open.back()->addAction(qt_text(line.text));
    action->setData(line.id);
    action->setObjectName(QString("cmd_%1").arg(line.id));
    action->setCheckable(line.checkable);
    action->setEnabled(!line.grayed);
    // A repeated id would leave only its last action in the map.
    actions[line.id] = action;
  }
  return actions;
}
