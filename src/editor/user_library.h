// A user library: groups of captured map cells (items) that can be pasted again, kept as a pair of
// files. The `.PAT` file holds the library window's screen rectangle (four int32: left, top, right,
// bottom) and the item table (per item an int32 offset into the cell data and an int32 length); the
// companion file of the same name with the extension "dat" holds the cell data, the items back to
// back as runs of 128-byte CopiedCell records.
//
// Loading drops every item whose offset and length leave the cell data or whose length is not a
// multiple of 128, and keeps whole table entries only. Saving writes each file through a temporary
// file renamed over the old one, so a failed save leaves the old files; it reports the failure.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "editor/copied_cell.h"

struct UserLibraryItem {
  int32_t offset;  // first byte in the cell data
  int32_t length;  // bytes, a multiple of 128
};

// The record of one library window; the window itself belongs to the window layer, which reaches
// its rectangle through editorHooks.
struct UserLibrary {
  int32_t clientWidth = 0;
  int32_t clientHeight = 0;
  std::vector<UserLibraryItem> items;
  std::vector<uint8_t> cellData;
  int32_t itemTableSize = 0;  // bytes
  int32_t cellDataSize = 0;   // bytes
  int32_t itemCount = 0;
  int32_t currentItem = 0;
  int32_t singleView = 0;
  std::string path;  // the .PAT file opened or last saved; empty for a new library

  // Cells of item i (0 outside the items).
  int32_t item_cells(int32_t i) const;
  // Cell k of item i; the caller keeps k below item_cells(i).
  CopiedCell item_cell(int32_t i, int32_t k) const;
};

constexpr int32_t kUserLibraryHeaderBytes = 16;
constexpr int32_t kUserLibraryEntryBytes = 8;

// Fills the record from the .PAT file and its companion, then moves the window to the stored
// rectangle. A missing .PAT file leaves the record unchanged (false); a missing companion leaves the
// item table (all items then dropped, since no data holds them) and the window where it is.
bool load_user_library(const std::string& path, UserLibrary& library);
// Writes both files; on failure shows "Die Bibliothek %s konnte nicht gespeichert werden." and
// returns false. The .PAT file is written first; a failed companion file keeps the old one.
bool save_user_library(const std::string& path, const UserLibrary& library);
