// The readers of the button, radio, slider, text, glass, script and mesh blocks and of the book line.
#include <cstring>

#include "data/match_keyword.h"
#include "gfx3d/water_surface.h"
#include "ui/menu/menu_build.h"
#include "ui/menu/menu_callbacks.h"
#include "ui/menu/menu_variables.h"
#include "ui/menu/script_line.h"

namespace {

// The text behind the keyword, or null when the line does not match; the block readers test for
// null to pick out their lines.
const char* argument(const char* line, const char* keyword) { return match_keyword(line, keyword, ':'); }

void set_rect(MenuRect* rect, const int32_t v[4]) { *rect = {v[0], v[1], v[2], v[3]}; }

// "STD:", "LIG:" or "PRS:" x,y,p[,p...] of a button: the state's list emptied, then filled when x,
// y and at least one picture are given.
void button_state(MenuButton* button, int state, const char* text) {
  int32_t v[2 + kStatePictures];
  const int fields = script_list(text, v, 2 + kStatePictures);
  // The count is emptied before the check, so a line with fewer than three fields leaves the state
  // without pictures, even if an earlier line had given some.
  button->pictureCount[state] = 0;
  if (fields < 3) return;
  button->stateX[state] = scale_button_value(v[0]);
  button->stateY[state] = scale_button_value(v[1]);
  // Numbers from 1 up become picture offsets; 0 and negative values are stored as they stand.
  for (int i = 2; i < fields; ++i) button->pictures[state][i - 2] = v[i] >= 1 ? menu_picture_offset(v[i]) : v[i];
  // The first two fields are the position: "10,20,7,8,9" has five fields and gives three pictures.
  button->pictureCount[state] = static_cast<uint8_t>(fields - 2);
}

// "SoundSTD:" and its kin: n[,v[,p]].
void button_sound(MenuButton* button, int state, const char* text) {
  // These defaults stand for the values a line leaves out: "5" alone stores 5, 64, 80.
  int32_t v[3] = {0, 64, 80};
  script_list(text, v, 3);
  std::memcpy(button->sounds[state], v, sizeof v);
}

// Handles one line of a button block. Each keyword is tested on its own, so the order of lines is
// free, and a repeated keyword replaces the earlier value, except that the flags add up.
void button_line(MenuBuild& b, MenuButton* button, const char* line) {
  static const char* const kSounds[kButtonStates] = {"SoundSTD:", "SoundLIG:", "SoundPRS:"};
  static const char* const kStates[kButtonStates] = {"STD:", "LIG:", "PRS:"};
  int32_t v[4];
  if (const char* a = argument(line, "CALLBACK:")) button->callback = menu_callback_ref(a);
  if (const char* a = argument(line, "POS:"); a && script_rect(a, v)) {
    // All four numbers are scaled like the state positions, so the button's area and its pictures
    // stay in the same measure.
    for (int32_t& value : v) value = scale_button_value(value);
    set_rect(&button->rect, v);
  }
  if (const char* a = argument(line, "STYLE:"); a && script_list(a, v, 2) == 2) {
    button->styleA = static_cast<uint8_t>(v[0]);
    button->styleB = static_cast<uint8_t>(v[1]);
  }
  for (int state = 0; state < kButtonStates; ++state) {
    if (const char* a = argument(line, kSounds[state])) button_sound(button, state, a);
  }
  for (int state = 0; state < kButtonStates; ++state) {
    if (const char* a = argument(line, kStates[state])) button_state(button, state, a);
  }
  if (match_keyword(line, "SINGLEACTION", 0)) button->buttonFlags |= BUTTON_SINGLEACTION;
  if (match_keyword(line, "TEXT", 0)) button->buttonFlags |= BUTTON_TEXT;
  if (match_keyword(line, "DEF_ACTION:", 0))
    b.compile_actions(&button->actions, &button->actionBytes, &button->actionCapacity);
}

}  // namespace

bool read_button(MenuBuild& b, const char* line) {
  auto* button = b.reserve<MenuButton>(MENU_BUTTON, line);
  // When no record can be reserved, the block is still read to its end marker, so that its lines
  // are not taken for elements of their own. The other block readers do the same.
  if (!button) return b.skip_block("BUTTON_END");
  copy_field(button->text, kButtonTextSize, argument(line, "DEF_BUTTON:"));
  // 255 in both styles stands until a "STYLE:" line with two values replaces it.
  button->styleA = button->styleB = 255;
  if (!b.read_block("BUTTON_END", [&](char* l) { button_line(b, button, l); })) return false;
  // The element counts only once its end marker was found; a block that breaks off returns false
  // before this.
  ++b.count;
  return true;
}

bool read_radio(MenuBuild& b, const char* line) {
  auto* radio = b.reserve<MenuRadio>(MENU_RADIO, line);
  if (!radio) return b.skip_block("RADIO_END");
  radio->name.raw = b.pool_text(argument(line, "DEF_RADIO:"));
  const bool ended = b.read_block("RADIO_END", [&](char* l) {
    int32_t v[4];
    if (match_keyword(l, "DEF_ACTION:", 0))
      b.compile_actions(&radio->actions, &radio->actionBytes, &radio->actionCapacity);
    // The two numbers share one word, the first in the high half: "2,5" gives 0x00020005. The
    // unsigned shift keeps large or negative numbers from overflowing a signed one.
    if (const char* a = argument(l, "GROUP:"); a && script_list(a, v, 2) == 2)
      radio->group = static_cast<int32_t>(static_cast<uint32_t>(v[0]) << 16 | static_cast<uint32_t>(v[1]));
    if (const char* a = argument(l, "POS:"); a && script_rect(a, v)) set_rect(&radio->rect, v);
    for (int state = 0; state < 2; ++state) {
      const char* a = argument(l, state == 0 ? "STD:" : "PRS:");
      // A state line needs x, y and a picture; a shorter one leaves the state as it was.
      if (!a || script_list(a, v, 3) < 3) continue;
      radio->stateX[state] = v[0];
      radio->stateY[state] = v[1];
      (state == 0 ? radio->pictureNormal : radio->picturePressed) = menu_picture_offset(v[2]);
    }
  });
  if (!ended) return false;
  ++b.count;
  return true;
}

bool read_slider(MenuBuild& b, const char* line) {
  auto* slider = b.reserve<MenuSlider>(MENU_SLIDER, line);
  if (!slider) return b.skip_block("HSCROLL_END");
  slider->name.raw = b.pool_text(argument(line, "DEF_HSCROLL:"));
  const bool ended = b.read_block("HSCROLL_END", [&](char* l) {
    int32_t v[4];
    if (const char* a = argument(l, "POS:"); a && script_rect(a, v)) set_rect(&slider->rect, v);
    if (const char* a = argument(l, "CALLBACK:")) slider->callback = menu_callback_ref(a);
    // "RANGE:" min-max,VARIABLE; the "-" is looked for behind the first value's own sign.
    if (const char* a = argument(l, "RANGE:")) {
      // The search starts one character in, so for "-5-20,NAME" it finds the second "-" and the
      // range is -5 to 20. The test of `*a` keeps the search from starting behind the end of an
      // empty text.
      const char* dash = *a ? std::strchr(a + 1, '-') : nullptr;
      const char* comma = dash ? std::strchr(dash, ',') : nullptr;
      // Without both separators the whole line is dropped, so range and variable are set together
      // or not at all. The return leaves only this line's handler, and the block goes on.
      if (!comma) return;
      slider->minimum = script_int(a);
      slider->maximum = script_int(dash + 1);
      slider->variable = menu_variable_ref(comma + 1);
      const MenuVariable* variable = menu_variable_at(slider->variable);
      // The slider starts at the variable's present value, or at 0 when the name refers to no
      // variable.
      slider->value = variable ? static_cast<int32_t>(variable->get()) : 0;
    }
  });
  if (!ended) return false;
  ++b.count;
  return true;
}

bool read_text(MenuBuild& b, const char* line) {
  auto* text = b.reserve<MenuText>(MENU_TEXT, line);
  if (!text) return b.skip_block("TEXT_END");
  text->text.raw = b.pool_text(argument(line, "DEF_TEXT:"));
  const bool ended = b.read_block("TEXT_END", [&](char* l) {
    int32_t v[4];
    if (const char* a = argument(l, "SIZE:")) text->size = script_int(a);
    if (const char* a = argument(l, "FONT:")) text->font = script_int(a);
    if (const char* a = argument(l, "POS:"); a && script_rect(a, v)) set_rect(&text->rect, v);
  });
  if (!ended) return false;
  ++b.count;
  return true;
}

bool read_glass(MenuBuild& b, const char* line) {
  auto* glass = b.reserve<MenuGlass>(MENU_GLASS, line);
  if (!glass) return b.skip_block("GLAS_ENDE");
  glass->glassStyle = script_int(argument(line, "DEF_GLAS:"));
  const bool ended = b.read_block("GLAS_ENDE", [&](char* l) {
    int32_t v[4];
    if (const char* a = argument(l, "POS:"); a && script_rect(a, v)) {
      glass->left = v[0];
      glass->top = v[1];
      // The third and fourth values are width and height, stored here as edges: "100,50,200,30"
      // gives right 300 and bottom 80. The unsigned sum wraps on huge values where a signed one
      // would be undefined.
      glass->right = static_cast<int32_t>(static_cast<uint32_t>(v[0]) + static_cast<uint32_t>(v[2]));
      glass->bottom = static_cast<int32_t>(static_cast<uint32_t>(v[1]) + static_cast<uint32_t>(v[3]));
    }
  });
  if (!ended) return false;
  // The rectangle of the style in the 256 × 256 glass texture, in 256ths.
  static const float kStyles[][4] = {{1, 1, 254, 12}, {1, 15, 254, 130}, {1, 133, 142, 254}, {145, 133, 254, 254}};
  // Styles 2 to 4 pick rows 1 to 3, and other numbers fall back to row 0. Style 3 takes row 2,
  // whose right edge becomes 142 / 256 = 0.5547.
  const int style = glass->glassStyle >= 2 && glass->glassStyle <= 4 ? glass->glassStyle - 1 : 0;
  for (int i = 0; i < 4; ++i) glass->texCoords[i] = kStyles[style][i] / 256.0f;
  ++b.count;
  return true;
}

bool read_script(MenuBuild& b, const char* line) {
  auto* script = b.reserve<MenuScript>(MENU_SCRIPT, line);
  if (!script) return b.skip_block("SCRIPT_END");
  script->script.raw = b.pool_text(argument(line, "DEF_SCRIPT:"));
  const bool ended = b.read_block("SCRIPT_END", [&](char* l) {
    // The menu name goes into the text pool, since the record holds only a reference to it.
    if (const char* a = argument(l, "ONENDEGOTO:")) script->onEndMenu.raw = b.pool_text(a);
  });
  if (!ended) return false;
  ++b.count;
  return true;
}

bool read_mesh(MenuBuild& b, const char* line) {
  if (!b.reserve<MenuMesh>(MENU_MESH, line)) return b.skip_block("MESH_END");
  const bool ended = b.read_block("MESH_END", [&](char* l) {
    int32_t v[4];
    // The rectangle goes straight to the one shared water surface and not into the record, so a
    // further "POS:" line or mesh block sets the same surface again.
    if (const char* a = argument(l, "POS:"); a && script_rect(a, v)) waterSurface.Init(v[0], v[1], v[2], v[3]);
  });
  if (!ended) return false;
  ++b.count;
  return true;
}

void read_book(MenuBuild& b, const char* line) {
  auto* book = b.reserve<MenuBook>(MENU_BOOK, line);
  // The book is a single line without an end marker, so there is no block to skip when the record
  // can't be reserved.
  if (!book) return;
  // The result is used without a null test, so the caller must pass a line that holds "SHOWBOOK:".
  const char* text = argument(line, "SHOWBOOK:");
  const char* comma = std::strchr(text, ',');
  const size_t length = comma ? static_cast<size_t>(comma - text) : std::strlen(text);
  // The name is cut out here because the line itself is const. The buffer suffices as long as the
  // line, with its terminator, fits kScriptLineSize.
  char file[kScriptLineSize];
  std::memcpy(file, text, length);
  file[length] = '\0';
  copy_field(book->file, kBookFileSize, file);
  // "name,3" gives page 3; without a comma the whole text is the file and the page is 0.
  book->pageNumber = comma ? script_int(comma + 1) : 0;
  ++b.count;
}
