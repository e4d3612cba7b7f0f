#include "demodata/menu_pictures.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <unordered_map>

#include "demodata/figure_art.h"
#include "demodata/menu_script.h"
#include "demodata/portrait_art.h"
#include "demodata/sprite_painting.h"
#include "testdata/battle_dataset.h"
#include "testdata/menu_files.h"
#include "testdata/sprite_encoder.h"

namespace demodata {

namespace {

// Colour banks of the menu archive by kind of picture. Icons shade their own hue, so a bank holds
// the shades of four icons; they take banks from kFirstIconBank on.
enum Bank {
  kBackgroundBank = 1,
  kFrameBank = 2,
  kPortraitBank = 4,
  kInitialBank = 6,
  kCursorBank = 7,
  kCampBackgroundBank = 9,
  kCampPiecesBank = 10,
  kCampTilesBank = 11,
  kFirstIconBank = 20
};
constexpr int kIconsPerBank = 4;

// The frame box puts slice 13 of bank 16 (and slices 16 and 17) of this archive's colour tables
// over the current ones while it draws, so its pieces look alike over menus and the battle's colour
// tables. The pieces are opaque sprites of encoding type 2 whose colours all lie in that slice.
constexpr int kFrameColourBank = 16, kFrameColourSlice = 13;
constexpr size_t kFrameColoursAt = 0x20D00;  // bank 16, slice 13
constexpr uint8_t kQuarterBlendType = 2 << 6, kQuarterBlendOpaque = 12;

constexpr Rgb kStone{150, 138, 116}, kDarkStone{74, 64, 52}, kGold{222, 182, 72}, kParchment{232, 214, 170};
constexpr Rgb kBlood{150, 30, 24}, kNight{24, 28, 52};

// One entry per picture kind of the archive.
class Builder {
 public:
  MenuArchive archive;
  BankSet banks{3};
  BankSet frameColours{3};  // bank 0: the frame pieces' slice
  int icons = 0;

  // An icon in the next icon bank with room.
  void add_icon(int entry, const Canvas& picture, int hotX = 0, int hotY = 0) {
    add(entry, picture, kFirstIconBank + icons++ / kIconsPerBank, hotX, hotY);
  }
  void add(int entry, const Canvas& picture, int bank, int hotX = 0, int hotY = 0) {
    archive.entries[entry] = {"GRAPHIC  ", encode_sprite(picture, hotX, hotY, bank, banks)};
    archive.pictures.emplace(entry, picture);
  }
  // A frame-box piece: every pixel opaque, its colour a byte of the frame pieces' slice.
  void add_frame_piece(int entry, const Canvas& picture) {
    testdata::SpriteBuilder b(picture.width(), picture.height(), 0, 0, kFrameColourBank,
                              kQuarterBlendType | kFrameColourSlice);
    for (int y = 0; y < picture.height(); ++y) {
      b.row();
      for (int x = 0; x < picture.width(); x += testdata::kMaxRunPixels) {
        std::vector<uint8_t> bytes;
        for (int i = x; i < std::min(picture.width(), x + testdata::kMaxRunPixels); ++i)
          bytes.push_back(frameColours.colour_byte(0, picture.at(i, y).colour));
        b.literal(kQuarterBlendOpaque, bytes);
      }
    }
    archive.entries[entry] = {"GRAPHIC  ", b.bytes()};
    archive.pictures.emplace(entry, picture);
  }
  // A large opaque picture: runs of one colour become fill runs, so a gradient stays small.
  void add_opaque(int entry, const Canvas& picture, int bank) {
    testdata::SpriteBuilder b(picture.width(), picture.height(), 0, 0, bank, 0);
    std::unordered_map<uint32_t, uint8_t> known;
    const auto byte_of = [&](Rgb c) {
      const uint32_t key = static_cast<uint32_t>(c.r) << 16 | static_cast<uint32_t>(c.g) << 8 | c.b;
      const auto found = known.find(key);
      if (found != known.end()) return found->second;
      return known[key] = banks.colour_byte(bank, c);
    };
    for (int y = 0; y < picture.height(); ++y) {
      b.row();
      for (int x = 0; x < picture.width();) {
        const uint8_t colour = byte_of(picture.at(x, y).colour);
        int end = x + 1;
        while (end < picture.width() && end - x < testdata::kMaxRunPixels &&
               byte_of(picture.at(end, y).colour) == colour)
          ++end;
        b.fill(end - x, colour, kOpaqueSelector);
        x = end;
      }
    }
    archive.entries[entry] = {"GRAPHIC  ", b.bytes()};
    archive.pictures.emplace(entry, picture);
  }
};

// A screen: a gradient from `top` to `bottom` in bands, a bevelled rim and a darker inner field.
Canvas screen_picture(Rgb top, Rgb bottom, bool field) {
  Canvas c(1024, 768);
  c.paint_hard([&](float x, float y) -> std::optional<Rgb> {
    const float t = std::floor(y / 24) * 24 / 768;
    Rgb colour = mixed(top, bottom, t);
    const float rim = std::min({x, y, 1024 - x, 768 - y});
    if (rim < 6) colour = lit(colour, x < 6 || y < 6 ? 1.35f : 0.55f);
    if (field && rim >= 14 && rim < 18) colour = lit(colour, 0.7f);
    return colour;
  });
  return c;
}

// A bevelled button of w x h in `face`: light upper and left edges, dark lower and right ones.
Canvas button_picture(int w, int h, Rgb face, bool pressed) {
  Canvas c(w, h);
  c.paint_hard([&](float x, float y) -> std::optional<Rgb> {
    const float t = y / static_cast<float>(h);
    Rgb colour = lit(face, pressed ? 0.8f + 0.2f * t : 1.15f - 0.3f * t);
    const bool upper = x < 4 || y < 4, lower = x >= w - 4 || y >= h - 4;
    if (upper) colour = lit(colour, pressed ? 0.6f : 1.3f);
    if (lower) colour = lit(colour, pressed ? 1.3f : 0.6f);
    return colour;
  });
  return c;
}

// An icon: a round medallion of `colour` with a mark that the number picks (bar, cross, ring,
// triangle, diamond, dots), so neighbouring entries differ.
Canvas icon_picture(int size, Rgb colour, int number) {
  Canvas c(size, size);
  const float r = size * 0.5f, m = size * 0.22f;
  c.paint([&](float x, float y) -> std::optional<Rgb> {
    if (!in_ellipse(x, y, r, r, r - 1, r - 1)) return std::nullopt;
    const float dx = x - r, dy = y - r;
    bool mark = false;
    switch (number % 6) {
      case 0: mark = std::fabs(dy) < m * 0.4f && std::fabs(dx) < m * 1.4f; break;
      case 1:
        mark = (std::fabs(dx) < m * 0.35f || std::fabs(dy) < m * 0.35f) && std::fabs(dx) + std::fabs(dy) < 2.2f * m;
        break;
      case 2: mark = std::fabs(std::hypot(dx, dy) - m) < m * 0.35f; break;
      case 3: mark = in_polygon(x, y, {r, r + m * 1.2f, r - m * 1.2f}, {r - m * 1.3f, r + m, r + m}); break;
      case 4: mark = std::fabs(dx) + std::fabs(dy) < m * 1.2f; break;
      default: mark = in_ellipse(x, y, r - m, r, m * 0.4f, m * 0.4f) || in_ellipse(x, y, r + m, r, m * 0.4f, m * 0.4f);
    }
    if (mark) return lit(colour, 1.6f);
    return lit(colour, 1.1f - 0.4f * std::hypot(dx, dy) / r);
  });
  return c;
}

Rgb hue(int n) {
  static constexpr Rgb kHues[] = {{180, 60, 50},  {60, 120, 190}, {70, 150, 70},  {200, 160, 50},
                                  {130, 80, 170}, {60, 150, 150}, {170, 110, 60}, {120, 120, 130}};
  return kHues[static_cast<size_t>(n) % std::size(kHues)];
}

// The single battle's banner behind the play-mode radios: a bevelled dark red bar with an empty
// well where each radio sits, since the run time draws only the chosen radio's mark over it again.
Canvas banner_picture() {
  const Canvas face = button_picture(kBannerW, kBannerH, kBlood, false);
  Canvas c(kBannerW, kBannerH);
  c.paint_hard([&](float x, float y) -> std::optional<Rgb> {
    for (int wx : kBannerRadioX) {
      const float d = std::hypot(x + 0.5f - static_cast<float>(wx), y + 0.5f - kBannerH / 2.0f);
      if (d < 10) return d < 7 ? lit(kDarkStone, 0.6f) : lit(kDarkStone, 1.3f);
    }
    return face.at(static_cast<int>(x), static_cast<int>(y)).colour;
  });
  return c;
}

// A picture turned upside down (its half-covered rim pixels kept or dropped whole).
Canvas upside_down(const Canvas& source) {
  Canvas c(source.width(), source.height());
  c.paint_hard([&](float x, float y) -> std::optional<Rgb> {
    const Paint& p = source.at(static_cast<int>(x), source.height() - 1 - static_cast<int>(y));
    if (p.alpha < 8) return std::nullopt;
    return p.colour;
  });
  return c;
}

// The letters of the books' initials, 5 x 7 cells each: A to Z, then A, O and U with umlaut.
constexpr const char* kInitialLetters[29][7] = {
    {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"},  // A
    {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."},  // B
    {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."},  // C
    {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."},  // D
    {"#####", "#....", "#....", "####.", "#....", "#....", "#####"},  // E
    {"#####", "#....", "#....", "####.", "#....", "#....", "#...."},  // F
    {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".###."},  // G
    {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"},  // H
    {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."},  // I
    {"..###", "...#.", "...#.", "...#.", "#..#.", "#..#.", ".##.."},  // J
    {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"},  // K
    {"#....", "#....", "#....", "#....", "#....", "#....", "#####"},  // L
    {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"},  // M
    {"#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"},  // N
    {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."},  // O
    {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."},  // P
    {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"},  // Q
    {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"},  // R
    {".####", "#....", "#....", ".###.", "....#", "....#", "####."},  // S
    {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."},  // T
    {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."},  // U
    {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."},  // V
    {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"},  // W
    {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"},  // X
    {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."},  // Y
    {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"},  // Z
    {"#...#", ".###.", "#...#", "#####", "#...#", "#...#", "#...#"},  // A umlaut
    {"#...#", ".###.", "#...#", "#...#", "#...#", "#...#", ".###."},  // O umlaut
    {"#...#", ".....", "#...#", "#...#", "#...#", "#...#", ".###."},  // U umlaut
};

// A book's decorated initial: the letter in gold cells, each with a darker rim, on a dark red
// panel with a gold frame. The page prints the rest of the name 143 pixels right of the initial's
// left edge and 103 below its top, so the panel is 140 wide and reaches down to that line's foot.
Canvas initial_picture(int letter) {
  constexpr int kW = 140, kH = 128, kCell = 14, kLeft = (kW - 5 * kCell) / 2, kTop = (kH - 7 * kCell) / 2;
  Canvas c(kW, kH);
  c.paint_hard([&](float x, float y) -> std::optional<Rgb> {
    const float rim = std::min({x, y, kW - x, kH - y});
    if (rim < 4) return lit(kGold, rim < 2 ? 1.2f : 0.7f);
    const int col = static_cast<int>(std::floor((x - kLeft) / kCell));
    const int row = static_cast<int>(std::floor((y - kTop) / kCell));
    if (col >= 0 && col < 5 && row >= 0 && row < 7 && kInitialLetters[letter][row][col] == '#') {
      const float inX = x - kLeft - static_cast<float>(col * kCell), inY = y - kTop - static_cast<float>(row * kCell);
      return inX < 2 || inY < 2 ? lit(kGold, 1.25f) : inX >= kCell - 2 || inY >= kCell - 2 ? lit(kGold, 0.6f) : kGold;
    }
    return lit(kBlood, 0.8f + 0.4f * std::floor(y / 16) * 16 / kH);
  });
  return c;
}

// A pointer: an arrow whose tip is the hot spot.
Canvas cursor_picture(Rgb colour) {
  Canvas c(24, 32);
  const std::vector<float> xs = {1, 1, 7, 11, 15, 10, 18}, ys = {1, 25, 19, 29, 27, 17, 17};
  c.paint([&](float x, float y) -> std::optional<Rgb> {
    if (!in_polygon(x, y, xs, ys)) return std::nullopt;
    return in_polygon(x - 1.5f, y - 1.5f, xs, ys) && in_polygon(x + 1.5f, y + 1.5f, xs, ys) ? colour : Rgb{10, 10, 10};
  });
  return c;
}

// A plain rectangle of one colour with a thin dark rim: list parts, slider ends, frame pieces.
Canvas panel(int w, int h, Rgb colour, bool rim = true) {
  Canvas c(w, h);
  c.paint_hard([&](float x, float y) -> std::optional<Rgb> {
    const bool edge = x < 1 || y < 1 || x >= w - 1 || y >= h - 1;
    return rim && edge ? lit(colour, 0.5f) : colour;
  });
  return c;
}

// A frame with an open middle, `border` pixels wide.
Canvas open_frame(int w, int h, int border, Rgb colour) {
  Canvas c(w, h);
  c.paint_hard([&](float x, float y) -> std::optional<Rgb> {
    const float rim = std::min({x, y, w - x, h - y});
    if (rim >= border) return std::nullopt;
    return lit(colour, rim < border / 2.0f ? 1.2f : 0.8f);
  });
  return c;
}

void add_screens(Builder& b) {
  b.add_opaque(kMainBackground, screen_picture(kNight, {90, 62, 40}, false), kBackgroundBank);
  b.add_opaque(kScreenBackground, screen_picture(kParchment, {176, 150, 104}, true), kBackgroundBank);
  b.add_opaque(50, screen_picture({20, 20, 24}, kDarkStone, true), kBackgroundBank);  // the loading picture
  for (int state = 0; state < 3; ++state)
    b.add(kBigButton + state, button_picture(280, 48, state == 1 ? lit(kStone, 1.2f) : kStone, state == 2), kFrameBank);
  // The single battle's banner and its radio marks.
  b.add(101, banner_picture(), kFrameBank);
  b.add_icon(kRadioPicture, icon_picture(20, kDarkStone, 2), 10, 10);
  b.add_icon(kRadioPicture + 1, icon_picture(20, kGold, 4), 10, 10);
  b.add_icon(120, icon_picture(96, kGold, 3), 48, 48);  // the evaluation's medal
  b.add(403, open_frame(1024, 768, 12, kDarkStone), kFrameBank);
  b.add(404, open_frame(300, 255, 8, kDarkStone), kFrameBank);
  b.add(405, panel(290, 235, lit(kParchment, 0.8f)), kFrameBank);
}

// The army camp's pictures. The camp draws most of them at the screen's top left, so each is as
// large as the stretch of screen from there to its far corner, empty where it shows nothing; the
// card's frame (251, 252) alone is placed by its offsets: the card stands at their negation.
bool is_camp_picture(int n) {
  return (n >= 152 && n <= 157) || (n >= 164 && n <= 169) || n == 173 || n == 175 || n == 177 || n == 179 ||
         (n >= 250 && n <= 253) || (n >= 255 && n <= 260) || (n >= 399 && n <= 402);
}

// A bevelled box (x0, y0)-(x1, y1) on an otherwise empty canvas of w x h.
Canvas placed_box(int w, int h, int x0, int y0, int x1, int y1, Rgb face, int rim) {
  Canvas c(w, h);
  c.paint_hard([&](float x, float y) -> std::optional<Rgb> {
    if (x < x0 || y < y0 || x >= x1 || y >= y1) return std::nullopt;
    const float edge = std::min({x - x0, y - y0, x1 - x, y1 - y});
    if (edge >= rim) return face;
    return lit(face, x - x0 < rim || y - y0 < rim ? 1.25f : 0.6f);
  });
  return c;
}

// Paints `mark` in `colour` over the pixels of c that it covers.
void add_mark(Canvas& c, Rgb colour, const std::function<bool(float, float)>& mark) {
  c.paint_hard([&](float x, float y) -> std::optional<Rgb> {
    if (mark(x, y)) return colour;
    return std::nullopt;
  });
}

void add_camp_pictures(Builder& b) {
  b.add_opaque(250, screen_picture({184, 160, 116}, {110, 88, 60}, true), kCampBackgroundBank);
  // The card: 440 x 405 at (400, 20).
  b.add(251, panel(440, 405, kParchment), kCampPiecesBank, -400, -20);
  b.add(252, panel(440, 405, mixed(kParchment, kBlood, 0.25f)), kCampPiecesBank, -400, -20);
  // The frame round the item column (112 x 367 at (878, 47)) and its two scroll arrows.
  Canvas column(1000, 450);
  column.paint_hard([&](float x, float y) -> std::optional<Rgb> {
    const bool inFrame = x >= 872 && x < 996 && y >= 41 && y < 420;
    const bool inWindow = x >= 878 && x < 990 && y >= 47 && y < 414;
    if (inFrame && !inWindow) return lit(kDarkStone, x < 875 || y < 44 ? 1.25f : 1.0f);
    const float dx = std::fabs(x - 934);
    if (y >= 20 && y < 38 && dx < (y - 20) * 0.8f) return kGold;
    if (y >= 423 && y < 441 && dx < (441 - y) * 0.8f) return kGold;
    return std::nullopt;
  });
  b.add(253, column, kCampPiecesBank);
  // The upper area: the shop's panel at the left and a dark rim round the card.
  Canvas upper(850, 470);
  upper.paint_hard([&](float x, float y) -> std::optional<Rgb> {
    if (x >= 20 && x < 380 && y >= 20 && y < 410) return lit(kStone, 0.9f);
    const bool rim = x >= 394 && x < 846 && y >= 14 && y < 431 && !(x >= 400 && x < 840 && y >= 20 && y < 425);
    if (rim) return lit(kDarkStone, x < 400 || y < 20 ? 1.25f : 0.8f);
    return std::nullopt;
  });
  b.add(173, upper, kCampPiecesBank);
  // The level raise (101..169, 131..189) and the dismiss (151..209, 236..304) buttons.
  Canvas controls = placed_box(210, 305, 101, 131, 169, 189, kGold, 4);
  const Canvas dismiss = placed_box(210, 305, 151, 236, 209, 304, kBlood, 4);
  controls.paint_hard([&](float x, float y) -> std::optional<Rgb> {
    const Paint& p = dismiss.at(static_cast<int>(x), static_cast<int>(y));
    if (p.alpha == 0) return std::nullopt;
    return p.colour;
  });
  add_mark(controls, kDarkStone, [](float x, float y) { return in_polygon(x, y, {135, 152, 118}, {142, 176, 176}); });
  add_mark(controls, kParchment, [](float x, float y) {
    return near_segment(x, y, 165, 255, 195, 285, 3) || near_segment(x, y, 165, 285, 195, 255, 3);
  });
  b.add(175, controls, kCampPiecesBank);
  // The troop management's order button (51..129, 361..429): a medal on a stone button.
  Canvas order = placed_box(130, 430, 51, 361, 129, 429, kStone, 4);
  add_mark(order, kGold, [](float x, float y) { return in_ellipse(x, y, 90, 395, 22, 22); });
  b.add(177, order, kCampPiecesBank);
  // The help bar's band and the shop button with the gold on it (172..281, 419..467).
  Canvas help = placed_box(900, 480, 160, 430, 900, 480, kStone, 3);
  const Canvas shop = placed_box(900, 480, 172, 419, 281, 467, kGold, 4);
  help.paint_hard([&](float x, float y) -> std::optional<Rgb> {
    const Paint& p = shop.at(static_cast<int>(x), static_cast<int>(y));
    if (p.alpha == 0) return std::nullopt;
    return p.colour;
  });
  b.add(399, help, kCampPiecesBank);
  // The bar on the card: its left end, the piece repeated every 23 pixels, its right end.
  b.add(400, panel(43, 24, kDarkStone), kCampPiecesBank);
  b.add(401, panel(23, 10, kGold), kCampPiecesBank);
  b.add(402, panel(24, 24, kDarkStone), kCampPiecesBank);
  // The roster's tiles (238 x 84) in three shades, darker for a unit at half strength or less.
  const Rgb tiles[] = {kParchment, lit(kParchment, 0.92f), mixed(kParchment, kStone, 0.3f)};
  for (int n = 0; n < 6; ++n)
    b.add(164 + n, button_picture(238, 84, n < 3 ? tiles[n] : mixed(tiles[n - 3], kBlood, 0.3f), false),
          kCampTilesBank);
  b.add(179, button_picture(112, 74, lit(kParchment, 0.9f), false), kCampTilesBank);  // an item's row
  // The six sort buttons (34 wide, so the right column ends inside the screen) and the class
  // icons drawn on the tiles: 255 ranged, 256 war machine, 257 cavalry, 258 infantry, 259 mage, 260 hero.
  for (int n = 152; n <= 157; ++n) b.add_icon(n, icon_picture(34, hue(n), n));
  for (int n = 255; n <= 260; ++n) b.add_icon(n, icon_picture(32, hue(n), n));
}

void add_cursors_and_icons(Builder& b) {
  b.add(1, cursor_picture(kGold), kCursorBank);
  b.add(2, cursor_picture({230, 230, 230}), kCursorBank);
  b.add(3, cursor_picture({220, 60, 40}), kCursorBank);
  b.add(4, icon_picture(24, kGold, 4), kCursorBank, 12, 12);  // the medal, also the route's end
  b.add(5, icon_picture(8, kBlood, 2), kCursorBank, 4, 4);    // the route's dots
  for (int n = 104; n <= 116; ++n) b.add_icon(n, icon_picture(48, hue(n), n));
  for (int n = 158; n <= 180; ++n)
    if (!is_camp_picture(n)) b.add_icon(n, icon_picture(40, hue(n), n));
  b.add_icon(181, icon_picture(16, kGold, 4));  // the slider's knob and its two ends
  b.add(182, panel(10, 20, kDarkStone), kFrameBank);
  b.add(183, panel(10, 20, kDarkStone), kFrameBank);
  for (int n = 194; n <= 222; ++n) b.add(n, initial_picture(n - 194), kInitialBank);  // book initials
  b.add_icon(254, icon_picture(40, hue(254), 254));
  for (int n : {383, 384, 385, 386, 387, 388}) b.add_icon(n, icon_picture(40, hue(n), n));
  // The level list's and the mission facts' icons: realm arms 7123..7126 in the realms' colours.
  for (int n = 7111; n <= 7142; ++n) {
    Rgb colour = hue(n);
    if (n == 7123) colour = kFirstSideColour;
    if (n == 7124) colour = kSecondSideColour;
    b.add_icon(n, icon_picture(28, colour, n));
  }
}

// The frame-box styles: nine pieces each (centre, corners and edges from the top left round).
void add_frame_pieces(Builder& b) {
  constexpr int kStyleFirst[] = {300, 309, 318, 332, 341, 350, 359, 368};
  const Rgb faces[] = {kStone,     lit(kStone, 1.2f), lit(kStone, 0.8f), kParchment,
                       kDarkStone, {96, 70, 44},      {110, 84, 56},     {84, 60, 40}};
  constexpr int kSizes[9][2] = {{32, 32}, {12, 12}, {32, 12}, {12, 12}, {12, 32},
                                {12, 12}, {32, 12}, {12, 12}, {12, 32}};
  for (size_t style = 0; style < std::size(kStyleFirst); ++style)
    for (int p = 0; p < 9; ++p)
      b.add_frame_piece(kStyleFirst[style] + p,
                        panel(kSizes[p][0], kSizes[p][1], p == 0 ? faces[style] : lit(faces[style], 0.7f), p != 0));
  b.add(327, panel(16, 24, kGold), kFrameBank);                      // the list's thumb
  b.add(328, icon_picture(24, kStone, 3), kFrameBank);               // up
  b.add(329, upside_down(icon_picture(24, kStone, 3)), kFrameBank);  // down
  b.add(330, panel(16, 32, kDarkStone, false), kFrameBank);
  b.add(331, panel(400, 40, lit(kParchment, 0.9f)), kFrameBank);  // a list row
}

// A picture scaled to w x h by its nearest pixels.
Canvas scaled(const Canvas& source, int w, int h) {
  Canvas c(w, h);
  c.paint_hard([&](float x, float y) -> std::optional<Rgb> {
    const int sx = std::min(source.width() - 1, static_cast<int>(x * source.width() / w));
    const int sy = std::min(source.height() - 1, static_cast<int>(y * source.height() / h));
    return source.at(sx, sy).colour;
  });
  return c;
}

void add_items_and_portraits(Builder& b) {
  for (int item = 0; item < kItemCount; ++item) b.add_icon(kItemPictures + item, icon_picture(32, hue(item / 6), item));
  namespace bi = testdata::battle_ids;
  const Weapon weapons[bi::kUnitTypes] = {Weapon::sword, Weapon::spear, Weapon::bow, Weapon::sword};
  for (int realm = 0; realm < 2; ++realm)
    for (int kind = 0; kind < bi::kUnitTypes; ++kind) {
      const Canvas small =
          portrait_picture(weapons[kind], realm == 0 ? kFirstSideColour : kSecondSideColour, kind == bi::kCavalry);
      b.add(kCampPortraits + realm * kSecondRealmCampPortraits + portrait_number(kind),
            scaled(small, kCampPortraitWidth, kCampPortraitHeight), kPortraitBank + realm);
    }
}

void put_le16(std::vector<uint8_t>& out, size_t at, uint16_t v) {
  out[at] = static_cast<uint8_t>(v & 0xff);
  out[at + 1] = static_cast<uint8_t>(v >> 8);
}

// The colour tables with the frame pieces' colours in their slice.
std::vector<uint8_t> colour_tables(const Builder& b) {
  std::vector<uint8_t> block = b.banks.block();
  const size_t half = block.size() / 2;
  const std::vector<Rgb>& colours = b.frameColours.colours(0);
  for (size_t i = 0; i < colours.size(); ++i) {
    put_le16(block, kFrameColoursAt + 2 * i, pixel565(colours[i]));
    put_le16(block, half + kFrameColoursAt + 2 * i, pixel555(colours[i]));
  }
  return block;
}

}  // namespace

MenuArchive build_menu_archive() {
  Builder b;
  add_screens(b);
  add_cursors_and_icons(b);
  add_camp_pictures(b);
  add_frame_pieces(b);
  add_items_and_portraits(b);
  b.archive.entries[0] = {"PALETTE  ", colour_tables(b)};
  return std::move(b.archive);
}

void add_menu_archive(testdata::DatasetFiles& files) {
  const MenuArchive archive = build_menu_archive();
  testdata::ArchiveImage image = testdata::menu_archive(archive.entries);
  files["gh2lib/menu.key"] = testdata::key_bytes(image.keys);
  files["gh2lib/menu.dat"] = std::move(image.data);
}

}  // namespace demodata
