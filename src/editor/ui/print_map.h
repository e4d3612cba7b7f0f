// "Drucken...": the whole map on one page, upright and top row first. Each map row's 34-pixel strip
// of the whole-map picture is stretched to a band as wide as the printable page and
// pageWidth x 34 / imageWidth high; the picture's last 17 rows are not printed, and what lies below
// the page is cut off.
#pragma once

#include <cstdint>

class QPainter;
class QPrinter;
struct EditorPicture;

// Asks for the printer through editorUiHooks.choosePrinter, then prints.
void print_map();

// The printer chooser that the editor wires into editorUiHooks.choosePrinter: a QPrintDialog, which
// stays closed (a cancel) unless the platform's real dialogs are in use.
bool run_print_dialog(QPrinter& printer);

// The bands of the picture's first mapHeight strips on a page pageWidth device pixels wide.
void print_picture(QPainter& painter, int pageWidth, const EditorPicture& picture, int32_t mapHeight);
