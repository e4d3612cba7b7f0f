/*
 * Prints the map by drawing its whole picture onto the printer row by row. print_map has the
 * printer chosen, starts the painter, renders the picture and passes it to print_picture.
 */
#include "editor/ui/print_map.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include "editor/editor_document.h"
#include "editor/editor_message.h"
#include "editor/hooks.h"
#include "editor/ui/hooks.h"
#include "editor/view_grid.h"
#include "editor/whole_map_image.h"
#include "platform/sys/dialog.h"
#include "platform/window/sdl_message_box.h"

bool run_print_dialog(QPrinter& printer) {
  if (&plat::dialog_backend() != &plat::sdl_dialog_backend()) return false;
  QPrintDialog dialog(&printer, QApplication::activeWindow());
  dialog.setMinMax(1, 65535);
  return dialog.exec() == QDialog::Accepted;
}

void print_picture(QPainter& painter, int pageWidth, const EditorPicture& picture, int32_t mapHeight) {
  const QImage image(reinterpret_cast<const uchar*>(picture.pixels.get()), picture.width, picture.height,
                     picture.width * 2, QImage::Format_RGB555);
  // Keeps the strip's proportions and drops the fraction: a page 4800 wide and a picture 3400 wide
  // give 4800 x 34 / 3400 = 48. Position and height use the same whole number, so the bands meet
  // without gaps.
  const int rowHeight = static_cast<int>(pageWidth * double{kCellPixelHeight} / picture.width);
  for (int32_t row = 0; row < mapHeight; ++row) {
    const QRect strip(0, row * kCellPixelHeight, picture.width, kCellPixelHeight);
    // bottom() is the strip's last row, so a strip that ends exactly at the picture's edge is
    // still drawn.
    if (strip.bottom() >= picture.height) break;
    painter.drawImage(QRect(0, row * rowHeight, pageWidth, rowHeight), image, strip);
  }
}

void print_map() {
  QPrinter printer;
  printer.setDocName(kEditorCaption);
  printer.setCopyCount(1);
  if (!editorUiHooks.choosePrinter(printer)) return;
  QPainter painter;
  if (!painter.begin(&printer)) return;  // neither document nor page could be started
  editorHooks.setWaitCursor(true);
  const int pageWidth = painter.device()->width();
  // Without a picture the page stays empty, but the cursor is still restored and the print job
  // ended.
  if (EditorPicturePtr picture = render_whole_map()) print_picture(painter, pageWidth, *picture, editorDoc.mapHeight);
  editorHooks.setWaitCursor(false);
  painter.end();
}
