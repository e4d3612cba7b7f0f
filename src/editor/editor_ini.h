// "GrimEd.ini", the editor's settings file in its start folder: 19 text lines. Lines 1 to 4 are the
// map, library, level and image dialog folders; lines 5 to 19 one integer each, the options of
// editor_options.h in this order: wholeBigTiles, autoTransitions, randomTiles, showTransitions,
// mainAnimation, mouseScroll, magnetSnap, showAdjacentTiles, keepHeight, two unused lines (written as
// 0, ignored when read), autosaveOn, autosaveMinutes, overviewVisibility, libraryFormation.
//
// Reading: a folder line loses its line end (LF or CR LF); a last line without one loses its last
// character instead, as the file has always been read. A folder line is kept to 259 characters; a
// folder line that is missing becomes the start folder. An integer line is read as "%i" reads it
// (decimal, "0x" hexadecimal, a leading 0 octal); a missing line or one without a number leaves its
// option unchanged. magnetSnap is set to 0 afterwards, so snapping always starts off.
#pragma once

#include <string>
#include <string_view>

extern const char* const kEditorIniName;  // "GrimEd.ini"

// Reads the file's content into the folders and options; returns 1.
int read_editor_ini(std::string_view text);
// The file's content for the current folders and options.
std::string write_editor_ini();
// Writes "GrimEd.ini" into the start folder through a temporary file renamed over the old one, so a
// failed write keeps the old settings. 1 when written, 0 when not (no message).
int save_editor_ini();
