// Printing: one band per map row, upright, and the whole command into a PDF file.
#include "editor/ui/print_map.h"

#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <fstream>

#include "document_commands_fixture.h"
#include "editor/editor_document.h"
#include "editor/editor_picture.h"
#include "editor/ui/hooks.h"

namespace {

// RGB555 values with five bits per channel, red in the highest: 0x7C00 is 31 << 10, 0x03E0 is 31
// << 5 and 0x001F is 31.
constexpr uint16_t kStripColours[3] = {0x7C00, 0x03E0, 0x001F};  // red, green, blue
constexpr uint16_t kTailColour = 0x7FFF;                         // the 17 rows below the last strip

// A picture 128 pixels wide of three map rows, each strip in its own colour.
EditorPicturePtr striped_picture() {
  // The height is 119: rows 0 to 101 make the strips, where y / 34 gives 0 to 2, and rows 102 to
  // 118 are the tail.
  EditorPicturePtr picture = make_editor_picture(128, 3 * 34 + 17);
  for (int y = 0; y < picture->height; ++y)
    for (int x = 0; x < picture->width; ++x) picture->at(x, y) = y < 3 * 34 ? kStripColours[y / 34] : kTailColour;
  return picture;
}

QRgb rgb_of(uint16_t colour) {
  // Qt itself expands the 16-bit value to 32 bits, so an expected colour is rounded just as a
  // drawn one. The image only refers to the parameter's two bytes, which is enough because pixel()
  // returns by value.
  return QImage(reinterpret_cast<const uchar*>(&colour), 1, 1, 2, QImage::Format_RGB555).pixel(0, 0);
}

TEST(PrintPictureTest, EachMapRowIsABandAcrossThePageTopRowFirstWithoutTheTail) {
  QImage page(256, 300, QImage::Format_RGB32);
  page.fill(Qt::gray);
  {
    QPainter painter(&page);
    print_picture(painter, page.width(), *striped_picture(), 3);
  }
  // The page is twice as wide as the picture, so a strip of 34 rows becomes 68.
  const int band = 256 * 34 / 128;  // 68
  for (int row = 0; row < 3; ++row) {
    for (int x : {0, 128, 255}) {
      // The probes lie just inside each band, at y 1 and 66 for the first and 69 and 134 for the
      // second, clear of the edges where neighbours meet.
      EXPECT_EQ(page.pixel(x, row * band + 1), rgb_of(kStripColours[row])) << row << " " << x;
      EXPECT_EQ(page.pixel(x, row * band + band - 2), rgb_of(kStripColours[row])) << row << " " << x;
    }
  }
  // This is y 206. The page goes on to 299, so grey here means the tail was left out and not
  // merely cut off.
  EXPECT_EQ(page.pixel(10, 3 * band + 2), QColor(Qt::gray).rgb()) << "the tail is not printed";
}

TEST(PrintPictureTest, BandsBelowThePageAreCutOff) {
  QImage page(256, 100, QImage::Format_RGB32);
  page.fill(Qt::gray);
  QPainter painter(&page);
  print_picture(painter, page.width(), *striped_picture(), 3);
  painter.end();
  // The last page row, 99, lies in the second band, 68 to 135, which must be drawn as far as the
  // page reaches.
  EXPECT_EQ(page.pixel(10, 99), rgb_of(kStripColours[1]));
}

class PrintMapTest : public DocumentTest {
 protected:
  PrintMapTest() {
    pdf() = (start() / "karte.pdf").string();
    editorDoc.mapWidth = 12;
    editorDoc.mapHeight = 5;
  }
  // Static, so that the hook lambdas, which capture nothing, can reach the path.
  static std::string& pdf() {
    static std::string path;
    return path;
  }
  static QString& docName() {
    static QString name;
    return name;
  }
};

TEST_F(PrintMapTest, PrintsIntoThePrinterTheDialogChose) {
  editorUiHooks.choosePrinter = [](QPrinter& printer) {
    docName() = printer.docName();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf()));
    return true;
  };
  print_map();
  EXPECT_EQ(docName(), "GrimEd");
  std::ifstream in(pdf(), std::ios::binary);
  // Filled with zeros, so a missing or short file fails the comparison below.
  std::string head(4, '\0');
  in.read(head.data(), 4);
  EXPECT_EQ(head, "%PDF");
}

TEST_F(PrintMapTest, ACancelledDialogPrintsNothing) {
  editorUiHooks.choosePrinter = [](QPrinter& printer) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    // The output file is set even though the dialog is refused, so its absence afterwards comes
    // from the false answer and not from a missing name.
    printer.setOutputFileName(QString::fromStdString(pdf()));
    return false;
  };
  print_map();
  EXPECT_FALSE(std::filesystem::exists(pdf()));
}

}  // namespace
