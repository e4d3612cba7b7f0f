// The book viewer's file: opening a book with its layout block and video, and building pages.
#include "ui/menu/book_viewer.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "data/data_location.h"
#include "data/match_keyword.h"
#include "display/cdisplay.h"
#include "ui/menu/script_line.h"
#include "ui/screen/wrapped_text.h"

CBookViewer bookViewer;
uint8_t bookPictureShown = 0;

namespace {

constexpr uint32_t kBookVideoFlags = 0x102000;  // preload, keep the alpha plane
constexpr size_t kNamedTextClear = 1024;
constexpr int32_t kChunk = 4096;

// Copies the text, cut to fit a buffer of `size` bytes with its terminating zero.
void copy_cut(char* to, size_t size, const char* from) {
  const size_t n = strnlen(from, size - 1);
  std::memcpy(to, from, n);
  to[n] = '\0';
}

// Reads the stream up to the next `stop` byte, which is consumed, or to its end; hands every byte
// before it to `take`.
template <class Take>
void read_until(CScriptStream& stream, char stop, Take take) {
  char chunk[kChunk];
  for (;;) {
    const int32_t start = stream.Tell();
    const int32_t n = stream.Read(chunk, kChunk);
    if (n <= 0) return;
    for (int32_t i = 0; i < n; ++i) {
      if (chunk[i] == stop) {
        stream.Seek(start + i + 1);
        return;
      }
      take(chunk[i]);
    }
  }
}

// The values of "x,y[,...]" when the line has all `count` of them.
bool script_values(const char* text, int32_t* values, int count) { return script_list(text, values, count) == count; }

}  // namespace

CBookViewer::~CBookViewer() { Close(); }

const char* CBookViewer::PageText() const {
  return page.hasText && groundCache ? reinterpret_cast<const char*>(groundCache) : nullptr;
}

void CBookViewer::Open(const char* name) {
  if (!name) return;
  if (isOpen && strcasecmp(fileName, name) == 0) return;
  bookLinkCount = 0;
  Close();
  copy_cut(fileName, sizeof fileName, name);
  isOpen = stream.Open(fileName);
  if (!isOpen) return;
  currentPage = -1;
  linePosition = 0;
  stream.Seek(0);
  page = BookPageBlock{};
  ReadLayout();
  BuildPage(0);
}

void CBookViewer::Close() {
  isOpen = false;
  stream.Close();
  CloseVideo();
}

void CBookViewer::CloseVideo() {
  if (video) plat::BinkClose(video);
  video = nullptr;
  videoSummary = plat::VideoSummary{};
}

// Lines up to "Layout:", then the layout's lines up to its "ENDE" (or the end of the file).
void CBookViewer::ReadLayout() {
  char line[kScriptLineSize];
  bool inLayout = false;
  while (stream.ReadLine(line, kScriptLineSize - 1)) {
    linePosition = stream.Tell();
    if (!inLayout) {
      inLayout = match_keyword(line, "Layout:", 0) != nullptr;
      continue;
    }
    if (match_keyword(line, "ENDE", 0)) return;
    if (const char* file = match_keyword(line, "Bink:", ':')) {
      OpenVideo(file);
    } else if (const char* grf = match_keyword(line, "GRF:", ':')) {
      int32_t v[3];
      if (page.layoutCount >= kBookLayoutPictures || !script_values(grf, v, 3)) continue;
      page.layoutX[page.layoutCount] = v[0];
      page.layoutY[page.layoutCount] = v[1];
      page.layoutPictures[page.layoutCount++] = v[2];
    }
  }
}

void CBookViewer::OpenVideo(const char* name) {
  CloseVideo();
  char path[256];
  copy_cut(path, sizeof path, name);
  locate_data_file(path);
  video = plat::BinkOpen(path, kBookVideoFlags);
  if (video) plat::BinkGetSummary(video, &videoSummary);
}

void CBookViewer::BuildPage(int32_t index) { Build(index, nullptr); }

void CBookViewer::BuildNamedPage(const char* title) {
  if (!title) return;
  // A copy: the title may be the page block's own, which building overwrites.
  char wanted[kBookTitleSize];
  copy_cut(wanted, sizeof wanted, title);
  Build(0, wanted);
}

// A page that is not found leaves the page shown, its number and the reading position as they
// were, so that the next page turn goes on from the page the player sees.
void CBookViewer::Build(int32_t index, const char* title) {
  bookLinkCount = 0;
  if (!isOpen) return;
  const BookPageBlock saved = page;
  const uint8_t savedShown = bookPictureShown;
  const int32_t savedPage = currentPage, savedPosition = stream.Tell(), savedLine = linePosition;
  bookPictureShown = 0;
  if (title || index < currentPage) {
    stream.Seek(0);
    currentPage = -1;
  }
  if (FindPage(index, title)) {
    ReadPage(title != nullptr);
    return;
  }
  page = saved;
  bookPictureShown = savedShown;
  currentPage = savedPage;
  stream.Seek(savedPosition);
  linePosition = savedLine;
}

// Reads on to the wanted page's "Seite:" line, counting pages; false at the end of the file.
bool CBookViewer::FindPage(int32_t index, const char* title) {
  char line[kScriptLineSize];
  while (stream.ReadLine(line, kScriptLineSize - 1)) {
    linePosition = stream.Tell();
    const char* pageTitle = match_keyword(line, "Seite:", ':');
    if (!pageTitle) continue;
    ++currentPage;
    if (title ? strcasecmp(pageTitle, title) != 0 : currentPage != index) continue;
    copy_cut(page.pageTitle, sizeof page.pageTitle, pageTitle);
    page.pageNumber = script_int(pageTitle);
    return true;
  }
  return false;
}

// The page's lines up to its "ENDE" (or the end of the file), language keys put in.
void CBookViewer::ReadPage(bool named) {
  char line[kScriptLineSize];
  int32_t lineStart = stream.Tell();
  while (read_script_line(stream, line)) {
    if (match_keyword(line, "ENDE", 0)) break;
    if (match_keyword(line, "TEXT:", 0))
      ReadText(lineStart, named);
    else
      ApplyPageLine(line);
    lineStart = linePosition = stream.Tell();
  }
  linePosition = stream.Tell();
}

// The text between the first double quote from the start of the "TEXT:" line and the next one, taken
// from the file as it stands into the scratch buffer; reading goes on after the closing quote. The
// copy stops at the buffer's end, so a text whose closing quote is missing cannot run past it. A
// link's target page keeps no control bytes.
void CBookViewer::ReadText(int32_t lineStart, bool named) {
  stream.Seek(lineStart);
  read_until(stream, '"', [](char) {});
  auto* buffer = reinterpret_cast<char*>(groundCache);
  const size_t room = buffer && offscreenHalfBytes > 0 ? static_cast<size_t>(offscreenHalfBytes) - 1 : 0;
  if (buffer && named) std::memset(buffer, 0, std::min(kNamedTextClear, room + 1));
  size_t length = 0;
  read_until(stream, '"', [&](char c) {
    if (named && static_cast<unsigned char>(c) < 32) return;
    if (length < room) buffer[length++] = c;
  });
  if (!buffer) return;
  buffer[length] = '\0';
  page.hasText = true;
}

void CBookViewer::ApplyPageLine(const char* line) {
  int32_t v[4];
  if (const char* a = match_keyword(line, "GPOS:", ':')) {
    if (script_values(a, v, 2)) page.pictureX = v[0], page.pictureY = v[1];
  } else if (const char* n = match_keyword(line, "NPOS:", ':')) {
    if (script_values(n, v, 2)) page.nameX = v[0], page.nameY = v[1];
  } else if (const char* g = match_keyword(line, "GRF:", ':')) {
    page.pagePicture = script_int(g);
  } else if (const char* name = match_keyword(line, "Name:", ':')) {
    copy_cut(page.pageName, sizeof page.pageName, name);
  } else if (const char* t = match_keyword(line, "TPOS:", ':')) {
    if (script_values(t, v, 4))
      page.textLeft = v[0], page.textTop = v[1], page.textRight = v[2], page.textBottom = v[3];
  } else if (const char* b = match_keyword(line, "BILD:", ':')) {
    ShowSubjectPicture(b);
    bookPictureShown = 1;
  }
}

int32_t book_initial(uint8_t c) {
  constexpr int32_t kFirst = 194;
  if (c >= 'A' && c <= 'Z') return kFirst + (c - 'A');
  if (c >= 'a' && c <= 'z') return kFirst + (c - 'a');
  switch (c) {
    case 0xC4:
    case 0xE4: return 220;
    case 0xD6:
    case 0xF6: return 221;
    case 0xDC:
    case 0xFC: return 222;
    default: return 0;
  }
}

void reset_book_viewer() {
  bookViewer.Close();
  bookViewer.linePosition = 0;
  bookViewer.page = BookPageBlock{};
  bookViewer.fileName[0] = '\0';
  bookViewer.currentPage = 0;
  bookPictureShown = 0;
}
