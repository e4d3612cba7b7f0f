/*
 * Gives the random drawer tests one shared way to draw a sprite and to set up matching real and
 * reference targets.
 */
#include "row_a_test_support.h"

#include "render/primitives/render_target.h"

namespace blittest {

void draw_with(SpriteDrawer drawer, int x, int y, const std::vector<uint8_t>& bytes, uint32_t param) {
  const ExactBytes exact(bytes);
  drawer(x, y, exact.sprite(), param);
}

ReferenceTarget RandomDraw::reference(FramedTarget& expected) const {
  // The stride counts the guard pixels on both sides of a row.
  return {&expected.at(0, 0), expected.width() + 2 * FramedTarget::kGuard, left, top, right, bottom, skipAppended};
}

RandomDraw random_draw(std::mt19937& rng, FramedTarget& drawn) {
  const auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  RandomDraw d{};
  d.left = pick(0, 20);
  d.top = pick(0, 10);
  // Starting at left + 1 keeps the clip at least one pixel wide; the target must be wider than 20.
  d.right = pick(d.left + 1, drawn.width());
  d.bottom = pick(d.top + 1, drawn.height());
  d.skipAppended = rng() % 4 == 0;
  d.x = pick(-40, 90);
  d.y = pick(-20, 50);
  drawn.install(d.left, d.top, d.right, d.bottom);
  renderTarget.drawFlags = d.skipAppended ? RT_SKIP_APPENDED : 0;
  return d;
}

}  // namespace blittest
