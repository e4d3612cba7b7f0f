// Writers of the menus' book files: a layout block ("Layout:" .. "ENDE") and pages ("Seite:" ..
// "ENDE"), each page's lines as given and its text as a quoted "TEXT:" that may span lines.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace testdata {

struct TestBookPage {
  std::string title;                // "Seite:" argument
  std::vector<std::string> lines;   // "GPOS:..", "Name:..", "BILD:.." and the like
  std::optional<std::string> text;  // written as TEXT:"text" after the lines (none: no TEXT line)
};

struct TestBook {
  std::vector<std::string> layout;  // the layout block's lines ("GRF:x,y,n", "Bink:file")
  std::vector<TestBookPage> pages;
};

// The book as the bytes of its file (CR LF line ends).
std::string book_text(const TestBook& book);
// Writes it; false when the file cannot be written.
bool write_book(const std::string& path, const TestBook& book);

}  // namespace testdata
