// The text pass of the menu drawing: button labels, radio names, list rows, text elements, books
// and edit fields on the back buffer's device context.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "campaign/campaign.h"
#include "display/display_fonts.h"
#include "platform/sys/paths.h"
#include "ui/battle/interface_words.h"
#include "ui/menu/hooks.h"
#include "ui/menu/menu_callbacks.h"
#include "ui/menu/menu_draw.h"
#include "ui/menu/menu_help.h"
#include "ui/menu/menu_pictures.h"
#include "ui/menu/menu_runtime.h"
#include "ui/menu/menu_state.h"
#include "ui/menu/menu_table.h"

namespace gdi = plat::gdi;

namespace {

// Writes a menu's texts on one device context, where the chosen font and colours carry over from
// one element to the next, so the painters set what they need before drawing. The pass also
// changes state: digit fields are compacted in their stored text, a list box rewrites
// selectedLevelPath and may load chatLine, and missing help text is fetched. Owner callbacks
// receive the context as an argument, where the pixel pass gives them 0, and can tell the two
// passes apart by it.
constexpr gdi::COLORREF kBlack = gdi::RGB(0, 0, 0), kWhite = gdi::RGB(255, 255, 255), kRed = gdi::RGB(255, 0, 0);
constexpr uint32_t kOneLine = gdi::DT_SINGLELINE | gdi::DT_VCENTER;

void use_font(gdi::HDC dc, int32_t n) {
  // A number outside the table or an unloaded font leaves the previous font selected.
  if (n >= 0 && n < kFontCount && fonts[n]) gdi::SelectObject(dc, fonts[n]);
}

void draw_in(gdi::HDC dc, const char* text, int32_t l, int32_t t, int32_t r, int32_t b, uint32_t format) {
  plat::RECT rect{l, t, r, b};
  gdi::DrawText(dc, text, -1, &rect, format);
}

void line(gdi::HDC dc, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  gdi::MoveToEx(dc, x0, y0, nullptr);
  gdi::LineTo(dc, x1, y1);
}

// The cross of a ticked check box: six lines in the 20 x 20 box at (x, y).
void draw_cross(gdi::HDC dc, int32_t x, int32_t y) {
  // Three neighbouring lines for each diagonal make a thick stroke. LineTo leaves out its end
  // point, so a line from 1 to 19 paints 1 to 18.
  gdi::SetDCPenColor(dc, kBlack);
  line(dc, x + 1, y + 1, x + 19, y + 19);
  line(dc, x + 1, y + 2, x + 18, y + 19);
  line(dc, x + 2, y + 1, x + 19, y + 18);
  line(dc, x + 1, y + 18, x + 19, y);
  line(dc, x + 1, y + 17, x + 18, y);
  line(dc, x + 2, y + 18, x + 19, y + 1);
}

void button_text(gdi::HDC dc, const MenuButton* b) {
  if (b->value & 0xFF) return;
  const int s = b->state < 0 || b->state > 2 ? 0 : b->state;
  const int32_t picture = b->pictures[s][0];
  // A button with its own picture gets no label unless BUTTON_TEXT asks for one.
  if (picture != 0 && picture != -1 && !(b->buttonFlags & BUTTON_TEXT)) return;
  use_font(dc, 12);
  gdi::SetTextColor(dc, kBlack);
  // These two texts are markers for a check box and are not written out: the first draws the
  // cross, the second leaves the box empty.
  if (std::strcmp(b->text, "radio_button1") == 0) return draw_cross(dc, b->rect.x, b->rect.y);
  if (std::strcmp(b->text, "radio_button0") == 0) return;
  const MenuRect& r = b->rect;
  const uint32_t format = gdi::DT_CENTER | kOneLine;
  // Written twice, one pixel apart, to make the label look bold.
  draw_in(dc, b->text, r.x, r.y, r.x + r.w - 1, r.y + r.h - 1, format);
  draw_in(dc, b->text, r.x + 1, r.y, r.x + r.w, r.y + r.h - 1, format);
}

void radio_text(gdi::HDC dc, const MenuRadio* r) {
  const char* name = r->name.get<const char>();
  if (!name) return;
  use_font(dc, 1);
  gdi::SetTextColor(dc, kWhite);
  gdi::TextOut(dc, r->rect.x + 22, r->rect.y + 2, name, static_cast<int>(std::strlen(name)));
}

void text_element(gdi::HDC dc, const MenuText* t) {
  const char* text = t->text.get<const char>();
  if (!text) return;
  const MenuRect& r = t->rect;
  use_font(dc, t->font);
  // This text is a placeholder for the campaign listing. Four black copies, each shifted by one
  // pixel, form an outline, so the white copy has to come last.
  if (std::strcmp(text, "FROM_KAMPA") == 0) {
    const char* listing = menuHooks.campaignListing();
    gdi::SetTextColor(dc, kBlack);
    for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
      draw_in(dc, listing, r.x + dx, r.y + dy, r.x + r.w + dx, r.y + r.h + dy, gdi::DT_LEFT);
    gdi::SetTextColor(dc, kWhite);
    draw_in(dc, listing, r.x, r.y, r.x + r.w, r.y + r.h, gdi::DT_LEFT);
    return;
  }
  if (std::strcmp(text, "FROM_HELP") == 0) {
    // Fetched once and kept in helpText, so later passes use the same text until something else
    // replaces or clears it.
    if (!helpText && campaign.IsActive()) helpText = menuHooks.campaignPositionText();
    if (!helpText) return;
    gdi::SetTextColor(dc, kBlack);
    const uint32_t format = gdi::DT_CENTER | gdi::DT_WORDBREAK;
    // x = -1 takes the place from the current help button's slot; any other x uses the element's
    // own rectangle.
    if (r.x != -1) return draw_in(dc, helpText, r.x, r.y, r.x + r.w, r.y + r.h, format);
    if (const HelpSlot* slot = help_slot(helpButtonNumber))
      draw_in(dc, helpText, slot->textLeft, kHelpTextTop, slot->textRight, kHelpTextBottom, format);
    return;
  }
  // For ordinary texts the size field holds the colour.
  gdi::SetTextColor(dc, static_cast<gdi::COLORREF>(t->size));
  gdi::TextOut(dc, r.x, r.y, text, static_cast<int>(std::strlen(text)));
}

gdi::COLORREF edit_colour(uint32_t fontWord) {
  if (!(fontWord & EDIT_COLOUR_GIVEN)) return kBlack;
  // Bits 4 to 11 hold the colour number: 0x010 together with EDIT_COLOUR_GIVEN is red.
  switch ((fontWord & 0xFF0) >> 4) {
    case 0: return kWhite;
    case 1: return kRed;
    default: return kBlack;
  }
}

// The DrawText format of an edit field's text.
uint32_t edit_format(const MenuEdit* e) {
  // DT_VCENTER works only with DT_SINGLELINE, so fields with several lines get neither. The
  // password test comes first, so EDIT_LEFT has no effect on a password field.
  const bool centre = (e->editMode & EDIT_CENTER) != 0;
  if (e->editMode & EDIT_PASSWORD) return e->lines > 1 || centre ? gdi::DT_CENTER : kOneLine;
  if (e->lines > 1) return (e->editMode & EDIT_LEFT) ? gdi::DT_WORDBREAK : gdi::DT_CENTER;
  return centre ? gdi::DT_CENTER | kOneLine : kOneLine | gdi::DT_END_ELLIPSIS;
}

// Keeps digits and line breaks, so "12a3" becomes "123". Working in place is possible because out
// never gets ahead of i.
void compact_digits(char* text, int32_t capacity) {
  int32_t out = 0;
  // The cast is needed because isdigit is undefined for negative char values.
  for (int32_t i = 0; i < capacity && text[i]; ++i)
    if (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '\n') text[out++] = text[i];
  text[out] = '\0';
}

void edit_text(gdi::HDC dc, MenuEdit* e) {
  const MenuRect& r = e->textRect;
  // The field's font first: an owner's painter draws with it unless it picks its own.
  use_font(dc, (e->fontWord & EDIT_FONT_GIVEN) ? static_cast<int32_t>(e->fontWord & 0xF) : 1);
  // The owner writes the whole text itself, so the stored text, outline and closing picture are
  // skipped.
  if (e->editMode & EDIT_OWNERTEXT) {
    call_element_callback(e->callback, CALLBACK_DRAW, &e->head, reinterpret_cast<intptr_t>(dc), r.x | r.y << 16);
    return;
  }
  char* stored = e->text.get<char>();
  if (!stored || e->capacity <= 0) return;
  if (e->editMode & EDIT_DIGIT) compact_digits(stored, e->capacity);
  // Works on a copy, so the asterisks and the cursor sign below never reach the stored text. The
  // length is bounded by capacity.
  std::string shown(stored, strnlen(stored, static_cast<size_t>(e->capacity)));
  // Line breaks are kept so that a masked text has the same lines as the real one.
  if (e->editMode & EDIT_PASSWORD)
    for (char& c : shown)
      if (c != '\n') c = '*';
  uint32_t format = edit_format(e);
  // The underscore marks the input position in a focused field that accepts input. Other fields
  // wrap and may run past their rectangle.
  if (e->focused && !(e->editMode & EDIT_OUTPUT))
    shown += '_';
  else
    format |= gdi::DT_WORDBREAK | gdi::DT_NOCLIP;
  const int32_t right = r.x + r.w - 1, bottom = r.y + r.h - 1;
  // The outline goes first, so that the coloured text covers its middle.
  if (e->fontWord & EDIT_OUTLINE) {
    gdi::SetTextColor(dc, kBlack);
    for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
      draw_in(dc, shown.c_str(), r.x + dx, r.y + dy, right + dx, bottom + dy, format);
  }
  gdi::SetTextColor(dc, edit_colour(e->fontWord));
  draw_in(dc, shown.c_str(), r.x, r.y, right, bottom, format);
  if (e->postGfxPicture) draw_menu_picture(menu_entry_any(e->postGfxPicture), e->postGfxX, e->postGfxY);
}

// Reads the start of the file into the shared text buffer (the chat line), as much as it holds.
void read_file_start(const char* path) {
  // Emptied first, so a file that cannot be opened leaves no text from the previous one.
  chatLine[0] = '\0';
  std::FILE* file = std::fopen(plat::host_path(path).string().c_str(), "rb");
  if (!file) return;
  const size_t n = std::fread(chatLine, 1, sizeof chatLine - 1, file);
  chatLine[n] = '\0';
  std::fclose(file);
}

// selectedLevelPath: the pattern's folder (or the folder it already names) and the selected item.
void name_selected_item(const MenuListBox* l) {
  const bool selected = l->selectedRow >= 0 && l->selectedRow < l->itemCount;
  // Without a valid selection the first visible item is taken, so the path can name an item that
  // nobody has chosen.
  const char* item = list_item(l, selected ? l->selectedRow : l->topRow);
  if (!item) return;
  const char* pattern = l->file.get<const char>();
  // A list without a pattern reuses the folder of the current path. The pattern "maps\*.x" and the
  // item "a.x" give "maps\a.x"; without a backslash the item stands alone.
  std::string folder = pattern ? pattern : selectedLevelPath;
  const size_t slash = folder.find_last_of('\\');
  folder = slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
  std::snprintf(selectedLevelPath, sizeof selectedLevelPath, "%s%s", folder.c_str(), item);
  // Happens on each text pass of such a list, so the file is read again whenever the menu is
  // drawn.
  if (l->infoCount != 0) read_file_start(selectedLevelPath);
}

}  // namespace

void draw_list_texts(MenuListBox* l, gdi::HDC dc) {
  // An empty list leaves selectedLevelPath as it was.
  if (l->itemCount <= 0) return;
  use_font(dc, 1);
  if (l->rowHeight > 0) {
    int32_t row = l->topRow;
    for (int32_t y = l->rect.y; y < l->rect.y + l->rect.h; y += l->rowHeight, ++row) {
      // The pixel pass may have painted frames for rows after the last item; they get no text and
      // no callback here.
      if (row >= l->itemCount) continue;
      const intptr_t context = reinterpret_cast<intptr_t>(dc);
      const int32_t position = (l->rect.x + 20) | y << 16;
      if (l->listFlags & LIST_OWNERTEXT) {
        call_element_callback(l->callback, CALLBACK_DRAW, &l->head, context, position);
      } else if (const char* item = list_item(l, row)) {
        gdi::SetTextColor(dc, row == l->selectedRow ? kRed : kBlack);
        draw_in(dc, item, l->rect.x + 20, y, l->rect.x + l->rowWidth - 5, y + l->rowHeight, kOneLine);
      }
      call_element_callback(l->callback, CALLBACK_DRAW, &l->head, context, position);
    }
  }
  // Runs after the rows, so the path follows the selection each time the list is drawn.
  name_selected_item(l);
}

void draw_menu_texts(const Menu* menu, gdi::HDC dc) {
  // Without this, each text would paint a filled box over the pictures beneath it.
  gdi::SetBkMode(dc, gdi::TRANSPARENT);
  MenuWalk walk(menu);
  for (MenuElement* e = walk.next(); e; e = walk.next()) {
    if (auto* b = menu_record<MenuButton>(e, MENU_BUTTON)) button_text(dc, b);
    if (auto* r = menu_record<MenuRadio>(e, MENU_RADIO)) radio_text(dc, r);
    if (auto* l = menu_record<MenuListBox>(e, MENU_LISTBOX)) draw_list_texts(l, dc);
    if (auto* t = menu_record<MenuText>(e, MENU_TEXT)) text_element(dc, t);
    // The pixel pass calls the same hook with null; here it gets the context. A book that is not
    // open is skipped.
    if (menu_record<MenuBook>(e, MENU_BOOK) && menuHooks.bookIsOpen()) menuHooks.bookDraw(dc);
    if (auto* ed = menu_record<MenuEdit>(e, MENU_EDIT)) edit_text(dc, ed);
  }
}
