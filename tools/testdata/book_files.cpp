/*
 * Turns a book held in memory into the text of a menu book file and saves it. write_book gets its
 * bytes from book_text, so the saved file and the returned string hold the same content.
 */
#include "testdata/book_files.h"

#include <fstream>

namespace testdata {

std::string book_text(const TestBook& book) {
  std::string out = "Layout:\r\n";
  for (const std::string& line : book.layout) out += line + "\r\n";
  out += "ENDE\r\n";
  for (const TestBookPage& page : book.pages) {
    out += "Seite:" + page.title + "\r\n";
    for (const std::string& line : page.lines) out += line + "\r\n";
    if (page.text) out += "TEXT:\"" + *page.text + "\"\r\n";
    out += "ENDE\r\n";
  }
  return out;
}

bool write_book(const std::string& path, const TestBook& book) {
  // Binary mode keeps each CR LF as built; text mode on Windows would turn it into CR CR LF.
  std::ofstream f(path, std::ios::binary);
  const std::string text = book_text(book);
  f.write(text.data(), static_cast<std::streamsize>(text.size()));
  return static_cast<bool>(f);
}

}  // namespace testdata
