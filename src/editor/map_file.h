// The editor's working document on disk: the `.MAP` file, a dump of the document stores in which
// every tile and object is named by its library number and every troop by its unit type index, so
// that a document survives a change of the archives' order. Little-endian, no magic, no checksum.
//
//   int32 form word -2, int32 width, int32 height (1..500 each)
//   the cells column by column, each a 136-byte EditorCell record with file values and an int32
//     piece offset (a further piece of a multi-cell tile: its element minus its first piece's)
//   general description (1550), special description (400), level name (50)
//   int32 event count, each event an int32 length and its code
//   the 1390-byte mission parameters
//   per troop slot: realm (1), name (80), AI mode (int32), item (1), each list whole in turn
//   the 192 victory texts [condition][list][party][text], each ended by a zero byte
//   optional: "microcode" with its zero, an int32 length and the global microcode text with its zero
//   per troop slot: campaign flags (1), then per troop slot: level (1)
//
// Two older forms are read: form word -1 (132-byte cells without the saved troop slot) and the
// oldest, which starts with the width (112-byte cells without object hit points, which then come
// from the object type's default). A file may end anywhere after the mission block: what is
// missing keeps its defaults.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "editor/editor_document.h"

// The current document in the current form.
std::vector<uint8_t> map_file_bytes(const EditorDocument& doc);

// Writes the current document through a temporary file renamed over the old one. On failure shows
// "Die Karte %s konnte nicht gespeichert werden." and returns false; the old file stays.
bool save_map_file(const std::string& path);

// Reads a document from the bytes of a file into `doc`, which must be a fresh document. Shows the
// reader's five notices as it goes ("Doppelter Einheiteneventverweis %i auf %ix%i", "Doppelter
// Kacheleventverweis %i auf %ix%i", "Eventanzahl ungeleich!", "Zu viele Events und zu wenig
// Verweise", "Nullevent gefunden") and goes on after each. False with the reason in `error` when the
// file is damaged: a size outside 1..500, a file ending inside the cells or events or with a length
// past its end, more than 6 overlays or 10 objects, an object phase above 4, an effect beyond the
// loaded effects, an event number of 512 or more, more than 511 events, more than 499 troops or
// 1999 figures, a troop slot above 499, used twice or leaving a gap, an unknown unit type, or a
// piece offset outside its tile. Library numbers that are not loaded become element or object 0.
// Troops are not yet marked on the map; nextGroupId is not yet set.
bool read_map_document(const std::vector<uint8_t>& bytes, EditorDocument& doc, std::string& error);

// Reads the file into a fresh document and, when the whole file passed, makes it the current
// document: troops marked, nextGroupId set, every undo step discarded, the map view scrolled to
// cell (0, 0). A file that cannot be opened leaves the document unchanged (false); a damaged one
// too, after the message
// "Die Karte %s ist beschädigt und wurde nicht geladen (%s)." with the reason.
bool load_map_file(const std::string& path);
