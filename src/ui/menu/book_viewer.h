// The book viewer: the game's illustrated books (unit books, magic, items) shown page by page inside
// a menu. A book is a text script: a layout block ("Layout:" .. "ENDE": "GRF:x,y,n" pictures on every
// page, "Bink:file" the book's video) and then pages ("Seite:title" .. "ENDE": "GPOS:x,y", "NPOS:x,y",
// "GRF:n", "Name:text", "TPOS:l,t,r,b", "TEXT:" a quoted text that may span lines, "BILD:" the
// subject picture: "BinkFrame"n of the video, or a texture file under "p256\"). Pages are built from
// the file on demand: forward from where the last page ended, backward by reading from the start.
// Used on the timer thread only (menu run time, actions and drawing).
#pragma once

#include <cstdint>

#include "data/script_stream.h"
#include "platform/gdi/gdi.h"
#include "platform/video/video.h"

constexpr int kBookLayoutPictures = 5;  // further "GRF:" lines of the layout are ignored
constexpr int kBookNameSize = 196;      // names and file names are cut at 195 characters
constexpr int kBookTitleSize = 52;      // titles at 51
constexpr int kBookPictureSlot = 998;   // the texture slot of the subject picture (256 x 256, 4-4-4-4)
constexpr int kBookPictureSide = 256;

// What building a page sets; saved first and put back when the wanted page does not exist. Fields
// that a page does not set keep the values of the page before it.
struct BookPageBlock {
  int32_t layoutCount = 0;
  int32_t layoutPictures[kBookLayoutPictures] = {};
  int32_t layoutX[kBookLayoutPictures] = {};
  int32_t layoutY[kBookLayoutPictures] = {};
  int32_t pictureX = 0, pictureY = 0;  // "GPOS:"
  int32_t nameX = 0, nameY = 0;        // "NPOS:"
  int32_t pagePicture = 0;             // "GRF:" of the page, a menu archive entry
  int32_t textLeft = 0, textTop = 0, textRight = 0, textBottom = 0;
  char pageName[kBookNameSize] = {};
  bool hasText = false;  // a "TEXT:" was read into the scratch buffer
  char pageTitle[kBookTitleSize] = {};
  int32_t pageNumber = 0;  // the title's leading number, 0 without one
};

class CBookViewer {
 public:
  CBookViewer() = default;
  ~CBookViewer();
  CBookViewer(const CBookViewer&) = delete;
  CBookViewer& operator=(const CBookViewer&) = delete;

  bool IsOpen() const { return isOpen; }
  // The book open now or last ("" before the first).
  const char* GetFileName() const { return fileName; }
  // Opens the book and builds its first page; the book that is open (the name compared without
  // regard to case) keeps its page. A book that cannot be read leaves the viewer closed.
  void Open(const char* name);
  // Closes the book file and its video; the file name stays for GetFileName.
  void Close();
  // Builds page `index` (0 the first); a page that does not exist leaves the page shown as it was.
  void BuildPage(int32_t index);
  // Builds the first page whose title equals the text without regard to case (a link's target).
  void BuildNamedPage(const char* title);
  void PageForward() { BuildPage(currentPage + 1); }
  void PageBack() {
    if (currentPage > 0) BuildPage(currentPage - 1);
  }
  // A null context draws the pictures into the locked back buffer (layout pictures, page picture,
  // the name's initial 194..222); a context draws the name without its initial and the text, whose
  // links fill bookLinks. Nothing while no book is open.
  void Draw(plat::gdi::HDC dc);
  // The page text (null when no page has one), in the display's ground cache, which nothing else
  // uses while the menus run.
  const char* PageText() const;

  CScriptStream stream;
  bool isOpen = false;
  int32_t linePosition = 0;  // stream position after the last line read
  BookPageBlock page;
  plat::HVIDEO video = nullptr;
  plat::VideoSummary videoSummary;
  char fileName[kBookNameSize] = {};
  int32_t currentPage = 0;  // -1 while none was built

 private:
  void ReadLayout();
  void OpenVideo(const char* name);
  void CloseVideo();
  bool FindPage(int32_t index, const char* title);
  void ReadPage(bool named);
  void ReadText(int32_t lineStart, bool named);
  void ApplyPageLine(const char* line);
  void ShowSubjectPicture(const char* what);
  void Build(int32_t index, const char* title);
};

extern CBookViewer bookViewer;
// The current page has a subject picture in texture slot 998.
extern uint8_t bookPictureShown;

// The picture entry of a name's initial: A..Z and a..z 194..219, Ä 220, Ö 221, Ü 222 (code page
// 1252, either case); 0 for any other character.
int32_t book_initial(uint8_t c);

// The viewer closed and back to its start, bookPictureShown cleared.
void reset_book_viewer();
