// The status bar's one-line help of every command (code page 1252).
#include <cstdio>
#include <cstring>

#include "editor/ui/frame_state.h"
#include "editor/ui/menu_commands.h"

namespace {

// A closed range of command ids that share one text: first and last both belong to it, and a
// single command has first equal to last. The text stays in code page 1252, so whoever shows the
// string has to convert it.
struct HelpLine {
  int32_t first;
  int32_t last;
  const char* text;  // may hold one %i: the number within the range, from 1
};

// Searched from top to bottom, so where two ranges overlapped the upper entry would win. Umlauts
// are octal escapes because an octal escape ends after three digits: in "Gr\366\337e" the final e
// stays a letter, while a hex escape would swallow it. A text with %i needs a range whose ids are
// consecutive, as its number is computed from the distance to first. Areas 12 and 13 have entries
// of their own with the number written out, since the range before them ends at first + 10, which
// is number 11.
constexpr HelpLine kHelp[] = {
    {kCmdNewMap, kCmdNewMap, "Legt einen neuen Level an"},
    {kCmdOpenMap, kCmdOpenMap, "\326ffnet einen gespeicherten Level"},
    {kCmdSaveMapAs, kCmdSaveMapAs, "Speichert den Level unter einem neuen Namen"},
    {kCmdSaveMap, kCmdSaveMap, "Speichert den Level"},
    {kCmdExportTga, kCmdExportTga, "Speichert die ganze Karte als .tga-Bild"},
    {kCmdPrint, kCmdPrint, "Druckt die Karte"},
    {kCmdCompileLevel, kCmdCompileLevel, "Compiliert den Level f\374r das Spiel"},
    {kCmdResizeLevel, kCmdResizeLevel, "\304ndert die Gr\366\337e des Levels"},
    {kCmdLevelInfo, kCmdLevelInfo, "Name und Beschreibungen des Levels"},
    {kCmdMissionParameters, kCmdMissionParameters, "Globale Missionsparameter des Levels"},
    {kCmdExit, kCmdExit, "Beendet GrimEd"},
    {kCmdBatchCompile, kCmdBatchCompile, "Compiliert mehrere Level aus .txt"},
    {kCmdFillWithSet, kCmdFillWithSet, "F\374llt die Auswahl mit dem Kachelset"},
    {kCmdFillWithType, kCmdFillWithType, "F\374llt die Auswahl mit einem Landschaftstyp"},
    {kCmdCellProperties, kCmdCellProperties, "\304ndert Eigenschaften der ausgew\344hlten Kacheln"},
    {kCmdInvertSelection, kCmdInvertSelection, "Kehrt die Auswahl um"},
    {kCmdSelectAll, kCmdSelectAll, "W\344hlt alles aus"},
    {kCmdClearSelection, kCmdClearSelection, "Hebt die Auswahl auf"},
    {kCmdSelectionBorder, kCmdSelectionBorder, "Ersetzt die Auswahl durch ihren Rand"},
    {kCmdGrowByHeight, kCmdGrowByHeight, "Erweitert die Auswahl um Kacheln gleicher H\366he"},
    {kCmdGrowByType, kCmdGrowByType, "Erweitert die Auswahl um Kacheln gleichen Typs"},
    {kCmdGrowByTile, kCmdGrowByTile, "Erweitert die Auswahl um gleiche Kacheln"},
    {kCmdGrowBySet, kCmdGrowBySet, "Erweitert die Auswahl um Kacheln gleichen Sets"},
    {kCmdCopy, kCmdCopy, "Kopiert die Auswahl in den Zwischenspeicher"},
    {kCmdCopyFields, kCmdCopyFields, "Kopiert ausgew\344hlte Eigenschaften der Auswahl"},
    {kCmdSetAreaFirst, kCmdSetAreaFirst + 12, "Setzt Gebiet %i aus der Auswahl"},
    {kCmdAddAreaFirst, kCmdAddAreaFirst + 12, "F\374gt die Auswahl zu Gebiet %i hinzu"},
    {kCmdShowAllAreas, kCmdShowAllAreas, "Zeigt alle Gebiete"},
    {kCmdShowAreaFirst, kCmdShowAreaFirst + 10, "Zeigt oder verbirgt Gebiet %i"},
    {kCmdShowArea12, kCmdShowArea12, "Zeigt oder verbirgt Gebiet 12"},
    {kCmdShowArea13, kCmdShowArea13, "Zeigt oder verbirgt Gebiet 13"},
    {40009, 40009, "Zeigt oder verbirgt die H\366hen"},
    {40018, 40018, "Zeigt oder verbirgt die Landschaftstypen"},
    {40024, 40024, "Zeigt oder verbirgt die Objektbasen"},
    {40028, 40028, "Zeigt oder verbirgt die Einheitenbasen"},
    {40041, 40041, "Zeigt oder verbirgt die Objekte"},
    {40042, 40042, "Zeigt oder verbirgt die Einheiten"},
    {40091, 40091, "Zeigt oder verbirgt die Events"},
    {40093, 40093, "Zeigt oder verbirgt die Spezialeffekte"},
    {kCmdNewLibrary, kCmdNewLibrary, "Legt eine neue Bibliothek an"},
    {kCmdOpenLibrary, kCmdOpenLibrary, "\326ffnet eine Bibliothek"},
    {kCmdSaveLibraryAs, kCmdSaveLibraryAs, "Speichert die Bibliothek unter einem neuen Namen"},
    {kCmdSaveLibrary, kCmdSaveLibrary, "Speichert die Bibliothek"},
    {kCmdAddToLibrary, kCmdAddToLibrary, "F\374gt die Auswahl zur Bibliothek hinzu"},
    {kCmdMinimapType, kCmdMinimapType, "Minimap zeigt die Landschaftstypen"},
    {kCmdMinimapHeight, kCmdMinimapHeight, "Minimap zeigt die H\366hen"},
    {kCmdMinimapNormal, kCmdMinimapNormal, "Minimap zeigt die Kacheln"},
    {kCmdMinimapEvents, kCmdMinimapEvents, "Minimap zeigt die Events"},
    {kCmdOverviewFirst, kCmdOverviewFirst + 4, "\326ffnet die \334bersicht in Stufe %i"},
    {kCmdWindowFirst, kCmdWindowFirst + 3, "Zeigt oder verbirgt das Werkzeugfenster %i"},
    {kCmdSelectDraw, kCmdSelectDraw, "Wechselt zwischen Selektieren und Zeichnen"},
    {kCmdTiles, kCmdTiles, "Kacheln setzen"},
    {kCmdObjects, kCmdObjects, "Objekte setzen"},
    {kCmdUnits, kCmdUnits, "Einheiten setzen"},
    {kCmdLibrary, kCmdLibrary, "Bibliothekselemente setzen"},
    {kCmdUndo, kCmdUndo, "Macht den letzten Schritt r\374ckg\344ngig"},
    {kCmdOptions, kCmdOptions, "Optionen des Editors"},
    {kCmdTransitionPieces, kCmdTransitionPieces, "Setzt 4er \334berg\344nge"},
    {kCmdRandomTiles, kCmdRandomTiles, "Zufallsverteilung bei Kacheln ein/aus"},
    {kCmdAutoTransitions, kCmdAutoTransitions, "\334berg\344nge automatisch erzeugen ein/aus"},
};

}  // namespace

// Walks the table and answers with the first entry whose range holds the id; an id outside the
// table gives an empty string. The result is a std::string of its own, so it stays valid after the
// local buffer below is gone.
std::string command_help_text(int32_t id) {
  for (const HelpLine& line : kHelp) {
    if (id < line.first || id > line.last) continue;
    // A percent sign anywhere makes the text a printf format, so a literal percent in the table
    // would have to be doubled. Texts without one are returned unchanged.
    if (!std::strchr(line.text, '%')) return line.text;
    // The filled-in text must fit in 127 characters plus the terminator; snprintf cuts off a
    // longer one instead of writing past the end.
    char text[128];
    // Numbers count from 1: kCmdSetAreaFirst + 4 gives 4 + 1 = 5 and so "Setzt Gebiet 5 aus der
    // Auswahl", and the range's last id, + 12, gives 13.
    std::snprintf(text, sizeof text, line.text, id - line.first + 1);
    return text;
  }
  return {};
}
