// The updater's status window "Velmora Dateiupdater": one status text at a time, drawn into a
// 16-bit surface and presented. While it is open its messages are pumped at every status text and
// during every pause (Sleep). Every status text also goes to standard output and into a log that
// tests read; headless, there is no window unless tests ask for one.
#pragma once

#include <string>
#include <vector>

void status_window_create();
// Tests: with `on`, status_window_create opens the window headless too (a headless window and a
// memory surface), so that a test's text recorder sees what it draws.
void status_window_draw_headless(bool on);
void status_window_destroy();
void show_status(const std::string& text);
// printf-style status text.
void show_status_f(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Every status text shown since the last reset, in order (tests read it).
const std::vector<std::string>& status_log();
void reset_status_log();
