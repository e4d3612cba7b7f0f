// The commands of the menus "Datei" and "Bibliothek" that act on whole documents: a new document,
// opening and saving `.MAP` documents, compiling the document into a level file and the batch
// compilation, and the user library windows' new, open and save. The image export and printing
// live in export_tga.h and print_map.h. Every command ends without change when a question is not
// answered with OK or Yes or a file dialog is cancelled; the readers, writers and the compiler
// report their own errors.
//
// documentPath and the main window's title follow the file on disk: they change only when the
// document was read from or written to that file, so a failed open or save keeps the old name.
#pragma once

#include <QPointer>
#include <array>
#include <cstdint>
#include <string>

#include "editor/user_library.h"

class QWidget;

constexpr int32_t kMaxUserLibraries = 9;

// The open document's file; empty for a new document. It names the title "GrimEd - %s" and the
// target of "Speichern".
extern std::string documentPath;

// The open library windows in opening order, each with its record at the same index; their count
// is editorFrame.userLibraryCount and the active one activeUserLibrary (editorFrame.activeUserLibrary
// points at its record).
extern std::array<QPointer<QWidget>, kMaxUserLibraries> userLibraryWindows;
extern std::array<UserLibrary, kMaxUserLibraries> userLibraryRecords;
extern int32_t activeUserLibrary;

// "Wirklich neu?": the empty 100 x 100 document with the new-document mission parameters, the view
// on cell (0, 0), the minimap redrawn and placed, the title "GrimEd". Cell marks, victory texts and
// the copy buffer stay.
void new_map();
// Asks for a `.MAP` file in the data folder "map" and reads it.
void open_map();
// Writes the document to documentPath; without one it asks as save_map_as.
void save_map();
// Asks for a `.MAP` file in the data folder "map" and writes the document there.
void save_map_as();
// Asks for a level file in the data folder "Compiled", proposing the document's own name with
// ".gh2", and compiles the document into it; status part 0 then names the file, written or not.
void compile_current_level();
// Asks for a list of documents and level files and compiles each; status part 0 then counts the
// levels written. A list that cannot be read, or a file that is no list, is refused with a message.
void batch_compile_command();
// The level file name that belongs to a document path: its file name with ".gh2"; empty for a
// document without a name.
std::string level_file_name(const std::string& document);

// The library commands; with kMaxUserLibraries windows open "Neu" and "Öffnen..." do nothing.
void new_library();
void open_library();
void save_library_as();
void save_library();
// The library window that stands in until the library windows are built: an empty tool window.
QWidget* make_placeholder_library_window(UserLibrary& library, QWidget* owner);
// Makes library k the active one (an index outside the open libraries changes nothing).
void activate_user_library(int32_t k);
// The window of a library record; null when the record belongs to no open window.
QWidget* library_window_of(const UserLibrary& library);

// The minimap for the document: redrawn (at a new padded size when the map's changed) and placed
// at (265, 80) with one pixel a cell. False when its picture cannot be had.
bool show_document_on_minimap();

// documentPath empty, the library windows closed and their records cleared.
void reset_document_commands();
