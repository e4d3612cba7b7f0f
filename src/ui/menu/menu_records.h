// The records of the menu table: a menu, and the element records that lie back to back in a menu's
// element block, each opened by the common header (size, type). References are 32-bit fields: an
// address-window address (a text or block in the menu pool or the menu heap), or, for callbacks and
// setting words, the row + 1 of their table (0 = none). Element blocks are 4-byte aligned, so the
// fields may be used in place.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/sys/addrwin.h"

enum MenuElementType : int32_t {
  MENU_BUTTON = 1,
  MENU_RADIO = 2,
  MENU_LISTBOX = 3,
  MENU_CUT = 4,
  MENU_TEXT = 5,
  MENU_SLIDER = 6,
  MENU_BOOK = 8,
  MENU_EDIT = 10,
  MENU_FUNCTION_AREA = 11,
  MENU_MESH = 12,
  MENU_SCRIPT = 13,
  MENU_GLASS = 14,
};

constexpr int kMenuBackgrounds = 10;
constexpr int kButtonTextSize = 100;  // 99 characters and the NUL
constexpr int kButtonStates = 3;      // normal, lit, pressed
constexpr int kStatePictures = 15;
constexpr int kBookFileSize = 196;  // 195 characters and the NUL

// The header of every element; the next element starts `size` bytes further.
struct MenuElement {
  int32_t size;
  int32_t type;
};
static_assert(sizeof(MenuElement) == 8 && offsetof(MenuElement, type) == 4);

struct MenuRect {
  int32_t x, y, w, h;
};
static_assert(sizeof(MenuRect) == 16);

enum : uint8_t { BUTTON_SINGLEACTION = 0x01, BUTTON_TEXT = 0x02 };

struct MenuButton {
  MenuElement head;
  char text[kButtonTextSize];
  int32_t pictures[kButtonStates][kStatePictures];  // archive offsets; script values below 1 as given
  MenuRect rect;
  int32_t stateX[kButtonStates];
  int32_t stateY[kButtonStates];
  int32_t state;  // run time: 0 normal, 1 lit, 2 pressed
  Addr32 actions;
  uint8_t styleA, styleB;  // 255 when not given
  uint8_t pictureCount[kButtonStates];
  uint8_t buttonFlags;
  int8_t frame;  // run time: the current picture of the state's list
  uint8_t spare;
  int32_t actionBytes, actionCapacity;
  int32_t sounds[kButtonStates][3];  // sample, pan (64), volume (80)
  int32_t callback;                  // row + 1 of menuCallbacks, 0 none
  int32_t value;                     // run time: the value word of the accessors
};
static_assert(sizeof(MenuButton) == 396);
static_assert(offsetof(MenuButton, text) == 8 && offsetof(MenuButton, pictures) == 108);
static_assert(offsetof(MenuButton, rect) == 288 && offsetof(MenuButton, actions) == 332);
static_assert(offsetof(MenuButton, styleA) == 336 && offsetof(MenuButton, frame) == 342);
static_assert(offsetof(MenuButton, actionBytes) == 344 && offsetof(MenuButton, sounds) == 352);
static_assert(offsetof(MenuButton, callback) == 388 && offsetof(MenuButton, value) == 392);

struct MenuRadio {
  MenuElement head;
  Addr32 name;
  int32_t pictureNormal, picturePressed;  // archive offsets
  Addr32 actions;
  MenuRect rect;
  int32_t stateX[2], stateY[2];
  int32_t group;  // group << 16 | state (0 off, 1 selected, 2 lit or pressed)
  int32_t actionBytes, actionCapacity;
};
static_assert(sizeof(MenuRadio) == 68);
static_assert(offsetof(MenuRadio, actions) == 20 && offsetof(MenuRadio, group) == 56);

enum : int32_t { LIST_OWNERDRAW = 0x1, LIST_ROW_PICTURE = 0x2, LIST_OWNERTEXT = 0x4, LIST_MAPTRIGGER = 0x8 };
constexpr int kListRowPictureEntry = 331;

struct MenuListBox {
  MenuElement head;
  Addr32 name;
  Addr32 file;  // the file pattern, null when not given
  MenuRect rect;
  MenuRect up, down, info;
  int32_t rowUsableWidth, rowUsableHeight, rowWidth, rowHeight;
  int32_t visibleRows;
  int32_t callback;  // row + 1 of menuCallbacks, 0 none
  Addr32 items;      // run time: item strings back to back in menuHeap
  int32_t itemsCapacity, itemsUsed, topRow, itemCount, selectedRow, drawRow;
  int32_t infoCount;
  int32_t listFlags;
};
static_assert(sizeof(MenuListBox) == 140);
static_assert(offsetof(MenuListBox, rect) == 16 && offsetof(MenuListBox, rowUsableWidth) == 80);
static_assert(offsetof(MenuListBox, visibleRows) == 96 && offsetof(MenuListBox, items) == 104);
static_assert(offsetof(MenuListBox, listFlags) == 136);

constexpr int kCutLayers = 4;
constexpr int kCutHeadValues = 6;
constexpr int kCutLayerEntry = 1001;         // entries 1001..1003 hold layers 1..3
constexpr int32_t kCutTileMinPicture = 336;  // a layer's tile needs a pair value above this

struct MenuCut {
  MenuElement head;
  Addr32 name;
  int32_t pictureHead[kCutHeadValues];  // the tiled picture's head; values 2 and 3 are the grid
  int32_t scrollX, scrollY;             // run time
  MenuRect rect;
  int32_t overlay[3];  // picture entry, x, y
  int32_t tileCount;
  int32_t layerCount;
  Addr32 tiles[kCutLayers];  // per layer tileCount archive offsets in menuHeap (0: no tile)
};
static_assert(sizeof(MenuCut) == 96);
static_assert(offsetof(MenuCut, pictureHead) == 12 && offsetof(MenuCut, rect) == 44);
static_assert(offsetof(MenuCut, tileCount) == 72 && offsetof(MenuCut, tiles) == 80);

struct MenuText {
  MenuElement head;
  Addr32 text;
  MenuRect rect;
  int32_t font;
  int32_t size;
};
static_assert(sizeof(MenuText) == 36);

struct MenuSlider {
  MenuElement head;
  Addr32 name;
  MenuRect rect;
  int32_t minimum, maximum;
  int32_t value;
  int32_t variable;  // row + 1 of the menu variables, 0 none
  int32_t callback;  // row + 1 of menuCallbacks, 0 none
};
static_assert(sizeof(MenuSlider) == 48);

struct MenuBook {
  MenuElement head;
  char file[kBookFileSize];
  int32_t pageNumber;
};
static_assert(sizeof(MenuBook) == 208 && offsetof(MenuBook, pageNumber) == 204);

enum : int32_t {
  EDIT_DIGIT = 0x1,
  EDIT_OUTPUT = 0x2,
  EDIT_PASSWORD = 0x4,
  EDIT_IPNUM = 0x8,
  EDIT_CENTER = 0x10,
  EDIT_LEFT = 0x20,
  EDIT_OWNERDRAW = 0x40,
  EDIT_OWNERTEXT = 0x80,
  EDIT_VARIA = 0x100,
  EDIT_NORAHMEN = 0x200,
};
enum : uint32_t {
  EDIT_FONT_GIVEN = 0x80000000u,
  EDIT_COLOUR_GIVEN = 0x40000000u,
  EDIT_OUTLINE = 0x20000000u,
  EDIT_COLOUR_RED = 0x10,
  EDIT_COLOUR_BLACK = 0x20,
};
constexpr int32_t kEditDefaultChars = 50;
constexpr int32_t kEditPoolLimit = 1024;  // larger buffers come from menuHeap
constexpr int32_t kEditMaxBytes = 65536;  // CHARS × LINES is held to 1 .. this
constexpr int kEditInitialText = 100;     // 99 characters and the NUL

struct MenuEdit {
  MenuElement head;
  MenuRect rect;
  MenuRect textRect;
  Addr32 text;  // buffer of `capacity` bytes
  int32_t capacity;
  int32_t lines;
  int32_t focused;  // run time
  int32_t editMode;
  Addr32 actions;
  uint8_t styleA, styleB;  // 255 when not given
  uint8_t spare[2];
  int32_t actionBytes, actionCapacity;
  uint32_t fontWord;
  int32_t gfxX, gfxY;
  int32_t postGfxX, postGfxY;
  int32_t gfxPicture;
  int32_t postGfxPicture;
  int32_t callback;  // row + 1 of menuCallbacks, 0 none
};
static_assert(sizeof(MenuEdit) == 108);
static_assert(offsetof(MenuEdit, text) == 40 && offsetof(MenuEdit, actions) == 60);
static_assert(offsetof(MenuEdit, fontWord) == 76 && offsetof(MenuEdit, callback) == 104);

enum : int32_t {
  FUNK_ON_INIT = 0x1,
  FUNK_ON_DRAW = 0x2,
  FUNK_ON_ENTER = 0x4,
  FUNK_ON_LBUTT = 0x8,
  FUNK_ON_RBUTT = 0x10,
  FUNK_ON_MBUTT = 0x20,
  FUNK_ON_MOVE = 0x40,
};

struct MenuFunctionArea {
  MenuElement head;
  MenuRect rect;
  int32_t events;
  Addr32 actions;
  int32_t actionBytes, actionCapacity;
};
static_assert(sizeof(MenuFunctionArea) == 40);

struct MenuMesh {
  MenuElement head;
};

struct MenuScript {
  MenuElement head;
  Addr32 script;
  Addr32 onEndMenu;  // null when not given
};
static_assert(sizeof(MenuScript) == 16);

struct MenuGlass {
  MenuElement head;
  int32_t left, top, right, bottom;
  int32_t glassStyle;
  float texCoords[4];  // left, top, right, bottom in a 256 × 256 texture
};
static_assert(sizeof(MenuGlass) == 44);

// One menu of the table.
struct Menu {
  uint32_t backgrounds[kMenuBackgrounds];  // archive offsets of picture entries
  Addr32 name;
  Addr32 elements;      // the element block, null when the menu has none
  Addr32 pendingGosub;  // run time: the GOSUBMENU record waiting for RETURN
  int32_t backgroundCount;
  int32_t elementCount;
  int32_t elementBytes;
};
static_assert(sizeof(Menu) == 64);
static_assert(offsetof(Menu, name) == 40 && offsetof(Menu, backgroundCount) == 52);

// The element record of a type's block as its header says it is; null when the header's type or
// size does not fit the record.
template <class Record>
Record* menu_record(MenuElement* e, MenuElementType type) {
  if (!e || e->type != type || e->size < static_cast<int32_t>(sizeof(Record))) return nullptr;
  return reinterpret_cast<Record*>(e);
}
