// The editor program's life: grimed_main sets up the platform and Qt (on Qt's offscreen platform
// where the platform layer runs headless, and with Qt's own texts in German), reads the command
// line, shows the splash while the game data loads (one progress text per step, each also written
// to the debugger output), creates the windows and runs the event loop; shutdown_editor writes
// "GrimEd.ini" and frees what start-up acquired. A start-up failure shows exactly one of
// "Fehler: Splashscreen", "Fehler: Daten laden" (with a second line naming the data file that was
// not found, when one was) or "Fehler: Fenster erstellen" and gives 0; a normal end gives 1. Tests
// call it in-process (an existing QApplication is used and left as it was found).
#pragma once

#include <string>
#include <string_view>

class MainFrame;
class QWidget;
class StartupWindow;
enum class ToolWindow;

int grimed_main(int argc, char** argv);

// noGraphicsArchive := 1 when the command line's first word is "-" followed by "noeht" (read as
// "-%s" reads it: blanks after the minus are skipped; case matters), else 0.
void parse_editor_command_line(std::string_view commandLine);

// Shows the splash; 1 when it is on screen.
int show_startup_window();
// The progress line on the splash (nothing without one).
void draw_startup_progress(const std::string& text);
void close_startup_window();
StartupWindow* startup_window();

// The main window with its map view, the minimap and the palettes; 0 when the main window or its
// map view cannot be made (the tool windows are not checked).
int create_editor_windows();
MainFrame* main_frame();
QWidget* tool_window(ToolWindow which);
