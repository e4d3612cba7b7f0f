#include "demodata/interface_art.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "testdata/testdata.h"

namespace demodata {

namespace {

// "art_grf" banks of the interface: the background, the panels' pieces.
constexpr int kBackgroundBank = 122, kPiecesBank = 123;

constexpr Rgb kSlate{64, 78, 104}, kDeepSlate{30, 36, 52}, kStone{150, 138, 116}, kParchment{232, 214, 170};
constexpr Rgb kGold{222, 182, 72};

// A bevelled box of w x h in `face`.
Canvas box(int w, int h, Rgb face, int rim = 3) {
  Canvas c(w, h);
  c.paint_hard([&](float x, float y) -> std::optional<Rgb> {
    const float edge = std::min({x, y, w - x, h - y});
    if (edge >= rim) return face;
    return lit(face, x < rim || y < rim ? 1.3f : 0.6f);
  });
  return c;
}

// The mark of tool-bar button i: the orders (arrows, shields), the modes, the maps and the start.
bool tool_mark(int i, float x, float y) {
  const float cx = kToolButtonWidth / 2.0f, cy = kToolButtonHeight / 2.0f, dx = x - cx, dy = y - cy;
  switch (i) {
    case 0:
      return in_polygon(x, y, {cx - 10, cx + 6, cx + 6, cx + 12, cx + 6, cx + 6, cx - 10},
                        {cy - 3, cy - 3, cy - 8, cy, cy + 8, cy + 3, cy + 3});
    case 8:
      return in_polygon(x, y, {cx - 12, cx, cx, cx + 12, cx, cx, cx - 12},
                        {cy - 3, cy - 3, cy - 8, cy, cy + 8, cy + 3, cy + 3}) ||
             std::fabs(dx + 14) < 1.5f;
    case 1:
    case 9:
      return std::fabs(dx) < 8 && dy > -9 && dy < 4 + (8 - std::fabs(dx)) * 0.6f &&
             (i == 1 || std::fabs(dx) > 3 || dy > 2);
    case 10:
      return near_segment(x, y, cx - 9, cy + 9, cx + 9, cy - 9, 2) ||
             near_segment(x, y, cx - 9, cy - 9, cx + 9, cy + 9, 2);
    case 2: return std::fabs(std::hypot(dx, dy) - 8) < 2;
    case 3: return (std::fabs(dx) < 2 && dy > -3 && dy < 9) || in_ellipse(x, y, cx, cy - 7, 2, 2);
    case 4:
      return (std::fmod(std::fabs(dx) + 1, 7) < 3 && std::fabs(dx) < 11) && std::fmod(std::fabs(dy) + 1, 7) < 3 &&
             std::fabs(dy) < 9;
    case 5: return std::fabs(std::hypot(dx, dy) - 8) < 2 && !(dx > 0 && dy < 0);
    case 6: return std::fabs(dy) < 2 && std::fabs(dx) < 10;
    case 7: return (std::fabs(dy) < 2 && std::fabs(dx) < 10) || (std::fabs(dx) < 2 && std::fabs(dy) < 10);
    case 11: return in_polygon(x, y, {cx + 8, cx - 6, cx + 8}, {cy - 8, cy, cy + 8});
    case 12:
    case 13:
    case 14: {
      const float half = 4.0f + 3.0f * static_cast<float>(i - 12);
      return std::fabs(std::max(std::fabs(dx), std::fabs(dy)) - half) < 1.5f;
    }
    default: return in_polygon(x, y, {cx - 7, cx + 10, cx - 7}, {cy - 10, cy, cy + 10});
  }
}

Canvas tool_button(int i, bool lit_up) {
  Canvas c = box(kToolButtonWidth, kToolButtonHeight, lit_up ? lit(kGold, 1.1f) : kStone);
  c.paint_hard([&](float x, float y) -> std::optional<Rgb> {
    if (tool_mark(i, x, y)) return lit_up ? kDeepSlate : Rgb{60, 50, 40};
    return std::nullopt;
  });
  return c;
}

// The tool bar: a picture from (450, 405) whose stone panel begins at x 465, where the deployment's
// copy of its tool bar begins (a panel further left would lose its edge at the first redraw of a
// panel beside it), with each button's face at its place.
Canvas tool_bar() {
  constexpr int kWidth = 562, kHeight = 114, kPanelFrom = 465 - kToolBarX;
  const Canvas panel = box(kWidth - kPanelFrom, kHeight, lit(kStone, 0.75f), 4);
  Canvas c(kWidth, kHeight);
  c.paint_hard([&](float x, float y) -> std::optional<Rgb> {
    const int px = static_cast<int>(x) - kPanelFrom;
    if (px < 0) return std::nullopt;
    return panel.at(px, static_cast<int>(y)).colour;
  });
  for (int i = 0; i < 16; ++i) {
    const Canvas button = tool_button(i, false);
    const int left = kToolButtonPlaces[i].x - kToolBarX, top = kToolButtonPlaces[i].y - kToolBarY;
    c.paint_hard([&](float x, float y) -> std::optional<Rgb> {
      const int bx = static_cast<int>(x) - left, by = static_cast<int>(y) - top;
      if (bx < 0 || by < 0 || bx >= button.width() || by >= button.height()) return std::nullopt;
      return button.at(bx, by).colour;
    });
  }
  return c;
}

// The screen's background: slate in bands, lighter at the top.
Canvas background() {
  Canvas c(1024, 768);
  c.paint_hard(
      [&](float, float y) -> std::optional<Rgb> { return mixed(kSlate, kDeepSlate, std::floor(y / 32) * 32 / 768); });
  return c;
}

// A switch in a panel's corner: a round button, its mark lit while on.
Canvas corner_switch(bool on, bool description) {
  Canvas c(44, 44);
  c.paint([&](float x, float y) -> std::optional<Rgb> {
    if (!in_ellipse(x, y, 22, 22, 21, 21)) return std::nullopt;
    const bool mark = description ? std::fabs(y - 22) < 10 && std::fmod(y, 6) < 2.5f && std::fabs(x - 22) < 12
                                  : in_ellipse(x, y, 22, 22, 8, 8);
    if (mark) return on ? kGold : Rgb{90, 80, 64};
    return lit(kStone, 1.1f - 0.4f * std::hypot(x - 22, y - 22) / 22);
  });
  return c;
}

// The battle's bottom panel: a stone strip with a dark well for the troop's portrait and texts at
// the left and the icons' row to the right.
Canvas bottom_panel() {
  Canvas c(1024, 128);
  c.paint_hard([&](float x, float y) -> std::optional<Rgb> {
    const float edge = std::min({x, y, 1024 - x, 128 - y});
    if (edge < 3) return lit(kStone, y < 3 || x < 3 ? 1.3f : 0.6f);
    if (x >= 4 && x < 170 && y >= 6 && y < 122) return kDeepSlate;
    return lit(kStone, 0.85f - 0.15f * y / 128);
  });
  return c;
}

// A round icon of the bottom panel in `face` with the mark that `number` picks.
Canvas panel_icon(int size, Rgb face, int number) {
  Canvas c(size, size);
  const float r = size / 2.0f;
  c.paint([&](float x, float y) -> std::optional<Rgb> {
    if (!in_ellipse(x, y, r, r, r - 1, r - 1)) return std::nullopt;
    const float dx = x - r, dy = y - r;
    const bool mark = size < 32 ? std::hypot(dx, dy) < r * 0.35f
                                : std::fmod(std::fabs(dx) + 2 * (number % 3), 9) < 4 && std::fabs(dy) < r * 0.45f &&
                                      std::fabs(dx) < r * 0.6f;
    if (mark) return kParchment;
    return lit(face, 1.1f - 0.4f * std::hypot(dx, dy) / r);
  });
  return c;
}

// The pointer's arrow: its tip at the top-left pixel, where the mouse is.
Canvas arrow_cursor() {
  Canvas c(16, 24);
  const std::vector<float> xs{0, 0, 5, 9, 12, 8, 14}, ys{0, 20, 15, 23, 22, 14, 14};
  c.paint_hard([&](float x, float y) -> std::optional<Rgb> {
    if (x < 1.5f && y < 1.5f) return Rgb{16, 16, 16};  // the tip, drawn whole at the mouse
    if (!in_polygon(x, y, xs, ys)) return std::nullopt;
    const bool inner = in_polygon(x - 1.2f, y - 0.6f, xs, ys) && in_polygon(x + 1.2f, y + 1.6f, xs, ys);
    return inner ? Rgb{246, 240, 224} : Rgb{16, 16, 16};
  });
  return c;
}

// A battle pointer centred on the mouse: a ring with a cross in `face`, the mark that
// `number` picks inside.
Canvas order_cursor(Rgb face, int number) {
  Canvas c(24, 24);
  c.paint_hard([&](float x, float y) -> std::optional<Rgb> {
    const float dx = x - 12, dy = y - 12, r = std::hypot(dx, dy);
    if (std::fabs(r - 9) < 1.6f) return face;
    if ((std::fabs(dx) < 1 && std::fabs(dy) > 4 && r < 11.5f) || (std::fabs(dy) < 1 && std::fabs(dx) > 4 && r < 11.5f))
      return face;
    if (r < 2.5f + static_cast<float>(number % 3)) return Rgb{16, 16, 16};
    return std::nullopt;
  });
  return c;
}

}  // namespace

std::vector<std::pair<int, Canvas>> interface_pictures() {
  std::vector<std::pair<int, Canvas>> out;
  out.emplace_back(kDeploymentBackground, background());
  // The troop list's rows (the index modulo 3 picks one), the battle groups' row and the thumb.
  out.emplace_back(10037, box(196, 64, kParchment));
  out.emplace_back(10038, box(196, 64, lit(kParchment, 0.92f)));
  out.emplace_back(10039, box(196, 64, mixed(kParchment, kStone, 0.35f)));
  out.emplace_back(10040, box(225, 78, mixed(kParchment, kSlate, 0.2f)));
  out.emplace_back(10041, box(22, 36, kGold));
  out.emplace_back(kToolBarPicture, tool_bar());
  for (int i = 0; i < 16; ++i) out.emplace_back(kLitToolButtons + i, tool_button(i, true));
  out.emplace_back(10613, corner_switch(false, false));
  out.emplace_back(10623, corner_switch(true, false));
  out.emplace_back(10616, box(24, 24, kGold));
  out.emplace_back(10627, corner_switch(true, true));
  out.emplace_back(10628, corner_switch(false, true));
  // The battle's bottom panel (1024 x 128), the frame of the target's portrait and the icons.
  out.emplace_back(10099, bottom_panel());
  out.emplace_back(10757, box(60, 70, kStone, 3));
  for (int n = 10051; n <= 10061; n += 2) out.emplace_back(n, panel_icon(25, kGold, n));  // the view's turns
  for (int n = 10062; n <= 10077; ++n) out.emplace_back(n, panel_icon(56, n < 10070 ? kSlate : kGold, n));
  for (int n : {10019, 10020, 10603, 10617}) out.emplace_back(n, panel_icon(56, lit(kSlate, 1.3f), n));
  // The battle's pointers (the deployment's too: the arrow). The numbers the screens above share
  // with them keep their pictures.
  out.emplace_back(kArrowCursor, arrow_cursor());
  for (int n : kOrderCursors) out.emplace_back(n, order_cursor(n == kPanelCursor ? kParchment : kGold, n));
  return out;
}

void add_art_entry(testdata::DatasetFiles& files, int entry, const std::vector<uint8_t>& sprite) {
  std::vector<uint8_t>& data = files["gh2lib/art_grf.dat"];
  std::vector<uint8_t>& keyBytes = files["gh2lib/art_grf.key"];
  // Keys up to this entry; the entry behind the data file's last byte, after its head.
  const testdata::RawKey absent{-1, 0};
  std::vector<testdata::RawKey> keys(keyBytes.size() / 8);
  std::memcpy(keys.data(), keyBytes.data(), keys.size() * 8);
  if (keys.size() <= static_cast<size_t>(entry)) keys.resize(static_cast<size_t>(entry) + 1, absent);
  keys[static_cast<size_t>(entry)] = {static_cast<int32_t>(data.size()), static_cast<int32_t>(sprite.size())};
  keyBytes = testdata::key_bytes(keys);
  const std::vector<uint8_t> head = testdata::entry_head("GRAPHIC");
  data.insert(data.end(), head.begin(), head.end());
  data.insert(data.end(), sprite.begin(), sprite.end());
}

void add_interface_art(testdata::DatasetFiles& files, BankSet& banks) {
  for (const auto& [entry, picture] : interface_pictures())
    add_art_entry(files, entry,
                  encode_sprite(picture, 0, 0, entry == kDeploymentBackground ? kBackgroundBank : kPiecesBank, banks));
}

}  // namespace demodata
