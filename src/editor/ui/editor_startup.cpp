/*
 * Takes the editor from program start to the end of its event loop. grimed_main prepares the
 * platform and Qt, resets the shared view state, loads the game data behind a splash and then
 * creates the windows, in that order because each stage uses what the one before set up. The
 * splash, main frame and tool windows are held in QPointers, which turn null when Qt destroys a
 * widget, so the clean-up can delete them without asking who owns them.
 */
#include "editor/ui/editor_startup.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QTranslator>
#include <array>
#include <cctype>
#include <memory>

#include "editor/editor_data.h"
#include "editor/editor_document.h"
#include "editor/editor_ini.h"
#include "editor/editor_message.h"
#include "editor/editor_options.h"
#include "editor/editor_paths.h"
#include "editor/missing_data.h"
#include "editor/ui/frame_state.h"
#include "editor/ui/frame_toolbar.h"
#include "editor/ui/hooks.h"
#include "editor/ui/key_filter.h"
#include "editor/ui/main_frame.h"
#include "editor/ui/qt_hooks.h"
#include "editor/ui/qt_text.h"
#include "editor/ui/startup_window.h"
#include "editor/view_grid.h"
#include "platform/platform.h"
#include "platform/sys/dialog.h"
#include "platform/window/window_backend.h"

namespace {

QPointer<StartupWindow> splash;
QPointer<MainFrame> frame;
// Indexed by the value of ToolWindow: one slot for the minimap and five for the entries of
// kToolWindows.
std::array<QPointer<QWidget>, 6> toolWindows;

constexpr int kPaletteWidth = 250;
constexpr int kPaletteHeight = 100;
constexpr int kAdjacentWidth = 400;
constexpr int kAdjacentHeight = 125;

struct ToolWindowPlace {
  ToolWindow which;
  const char* title;  // code page 1252
  int x, y;
  int windowBit;  // of windowFlags; 0: hidden at start
};

// The minimap is missing here because its size comes from the document; create_editor_windows
// makes it separately.
constexpr ToolWindowPlace kToolWindows[] = {
    {ToolWindow::objects, "Objekte", 13, 250, kObjectPaletteWindow},
    {ToolWindow::adjacentObjects, "angrenzende Objekte", 378, 100, 0},
    {ToolWindow::units, "Einheiten", 13, 420, kUnitPaletteWindow},
    {ToolWindow::tiles, "Kacheln", 13, 80, kTilePaletteWindow},
    {ToolWindow::adjacentTiles, "angrenzende Kacheln", 378, 80, 0},
};

QWidget* make_tool_window(ToolWindow which, const char* title) {
  QWidget* window = editorUiHooks.makeToolWindow(which, frame);
  // The factory may make no window; the slot then stays as it was and the callers skip that
  // window.
  if (!window) return nullptr;
  window->setWindowFlag(Qt::Tool, true);
  window->setWindowTitle(qt_text(title));
  toolWindows[static_cast<size_t>(which)] = window;
  return window;
}

void read_screen_edges() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
  // QRect's right and bottom are the last pixels inside, so the fallback area of 1024 x 768 gives
  // the edges 0, 0, 1023, 767.
  screenEdges = {area.left(), area.top(), area.right(), area.bottom()};
}

std::string command_line_of(int argc, char** argv) {
  std::string line;
  // Starts at 1 to leave out the program name, so the parser sees the first real argument at the
  // front.
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += ' ';
    line += argv[i];
  }
  return line;
}

// Returns 0 so that grimed_main can pass the result straight on. It also takes back the splash and
// the wait cursor, which the normal path does itself.
int fail(const std::string& message) {
  editor_message(message, plat::MB_OK);
  close_startup_window();
  QApplication::restoreOverrideCursor();
  return 0;
}

// Where the platform layer runs headless (no display, or GH2_HEADLESS), Qt runs on its offscreen
// platform: it would otherwise abort for want of a display.
void choose_qt_platform() {
  // Qt reads this variable while QApplication is being constructed, so it must be set before that.
  if (&plat::window_backend() == &plat::headless_window_backend()) qputenv("QT_QPA_PLATFORM", "offscreen");
}

// "Fehler: Daten laden", and on a second line the data file that was not found, when one was.
std::string data_load_failure_text() {
  std::string text = "Fehler: Daten laden";
  if (!missing_data().empty()) text += "\nNicht gefunden: " + missing_data();
  return text;
}

// Qt's own texts (the standard buttons, the file dialogs) in German, as the editor's are, from the
// translation that the system ships; without it they stay English.
void load_german_qt_texts(QTranslator& translator) {
  // The search begins with the full locale, qtbase_de_DE, and falls back to shorter names such as
  // qtbase_de.
  if (translator.load(QLocale(QLocale::German, QLocale::Germany), "qtbase", "_",
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(&translator);
}

}  // namespace

void parse_editor_command_line(std::string_view commandLine) {
  // Cleared first, so a command line without the switch also undoes an earlier call's setting.
  noGraphicsArchive = 0;
  if (commandLine.empty() || commandLine.front() != '-') return;
  size_t at = 1;
  while (at < commandLine.size() && std::isspace(static_cast<unsigned char>(commandLine[at]))) ++at;
  size_t end = at;
  while (end < commandLine.size() && !std::isspace(static_cast<unsigned char>(commandLine[end]))) ++end;
  // For "- noeht x" the word runs from index 2 up to 7 and matches; "-noeht2" gives the longer
  // word "noeht2" and does not.
  if (commandLine.substr(at, end - at) == "noeht") noGraphicsArchive = 1;
}

int show_startup_window() {
  splash = new StartupWindow;
  splash->show();
  // Paints at once: the event loop is not running yet, so a paint request that merely waits in the
  // queue would not show during the loading.
  splash->repaint();
  return splash->isVisible() ? 1 : 0;
}

void draw_startup_progress(const std::string& text) {
  plat::OutputDebugString(text);
  // The text goes to the debugger output in any case; the splash may already be closed.
  if (splash) splash->draw_progress(text);
}

// The deletion turns splash null, so a second call deletes nothing and startup_window then gives
// null.
void close_startup_window() { delete splash.data(); }

StartupWindow* startup_window() { return splash; }

int create_editor_windows() {
  frame = new MainFrame;
  // A frame without a map view is of no use, so it is deleted again and the caller gets 0.
  if (!frame->map_view()) {
    delete frame.data();
    return 0;
  }
  install_editor_key_filter(frame);
  frame->move(10, 10);
  frame->resize(1004, 718);

  if (QWidget* minimap = make_tool_window(ToolWindow::minimap, "Map")) {
    minimap->move(265, 80);
    minimap->resize(editorDoc.mapWidth, editorDoc.mapHeight);  // one pixel per cell
    frame->set_tool_window(kMinimapWindow, minimap);
  }
  // The size hints are used because the frame has not been shown yet; they stand in for the
  // palettes' own bands of the same kind.
  const int toolbarHeight = frame->tool_bar()->sizeHint().height();
  const int statusHeight = frame->statusBar()->sizeHint().height();
  for (const ToolWindowPlace& place : kToolWindows) {
    QWidget* window = make_tool_window(place.which, place.title);
    if (!window) continue;
    window->move(place.x, place.y);
    // Windows with a bit are handed to the frame under that bit; those with 0 are kept only in
    // toolWindows and start hidden.
    if (place.windowBit) {
      // The palette below a toolbar-high band, over a status bar; Qt adds the caption.
      window->resize(kPaletteWidth, kPaletteHeight + toolbarHeight + statusHeight);
      frame->set_tool_window(place.windowBit, window);
    } else {
      window->resize(kAdjacentWidth, kAdjacentHeight);
      window->hide();
    }
  }
  frame->showMaximized();
  frame->refresh();
  frame->setWindowIcon(editor_icon());
  return 1;
}

MainFrame* main_frame() { return frame; }

QWidget* tool_window(ToolWindow which) { return toolWindows[static_cast<size_t>(which)]; }

int grimed_main(int argc, char** argv) {
  plat::platform_init(argc, argv);
  // Stays null when an application already exists; this later decides whether the platform is shut
  // down here.
  std::unique_ptr<QApplication> ownApp;
  if (!QApplication::instance()) {
    choose_qt_platform();
    ownApp = std::make_unique<QApplication>(argc, argv);
  }
  // Declared after ownApp and therefore destroyed before it, while the application still exists.
  QTranslator qtTexts;  // removes itself from the application when the editor ends
  load_german_qt_texts(qtTexts);
  wire_qt_editor_hooks();

  // Override cursors form a stack, so this one needs exactly one restore: in fail, or below once
  // the windows stand.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  reset_main_frame();
  reset_view_grid();
  editorActive = 1;
  read_screen_edges();
  parse_editor_command_line(command_line_of(argc, argv));

  if (!show_startup_window()) return fail("Fehler: Splashscreen");
  // The data must be loaded before the windows are created, since the minimap takes its size from
  // editorDoc.
  if (!load_editor_data(draw_startup_progress)) return fail(data_load_failure_text());
  if (!create_editor_windows()) return fail("Fehler: Fenster erstellen");
  close_startup_window();
  QApplication::restoreOverrideCursor();

  QApplication::exec();
  delete frame.data();
  // Tool windows that belonged to the frame went with it and their pointers are null by now; the
  // loop deletes those that are left.
  for (QPointer<QWidget>& window : toolWindows) delete window.data();
  // An application that was there before belongs to the caller, so the platform is left running
  // for it.
  if (ownApp) plat::platform_shutdown();
  return 1;
}
