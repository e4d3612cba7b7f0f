#include "demodata/figure_art.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "testdata/battle_dataset.h"

namespace demodata {

namespace {

constexpr Rgb kSkin{226, 184, 146};
constexpr Rgb kMetal{176, 182, 192};
constexpr Rgb kLeather{104, 70, 44};
constexpr Rgb kTrousers{70, 58, 48};
constexpr Rgb kWood{132, 92, 52};
constexpr Rgb kHorse{128, 86, 54};
constexpr Rgb kMane{52, 36, 28};
constexpr float kFeetX = kFigureHotX, kFeetY = kFigureHotY;

float round_light(float x, float y, float cx, float cy, float rx, float ry) {
  const float dx = (x - cx) / rx, dy = (y - cy) / ry;
  return 1.2f - 0.3f * (dx + dy) - 0.25f * (dx * dx + dy * dy);
}

// One part of the figure: its colour at a point of the upright figure, or nothing.
using Part = Shape;

struct Frame {
  float dx, dy;  // the facing on screen (dy flattened by the view from above)
  float px, py;  // the facing turned a quarter to the right
  bool towardsViewer;
};

Frame frame_of(int direction) {
  const double angle = (-120.0 + 60.0 * direction) * std::numbers::pi / 180.0;
  Frame f{};
  f.dx = static_cast<float>(std::cos(angle));
  f.dy = static_cast<float>(std::sin(angle)) * 0.5f;
  f.px = -static_cast<float>(std::sin(angle));
  f.py = static_cast<float>(std::cos(angle)) * 0.5f;
  f.towardsViewer = f.dy >= 0;
  return f;
}

Part legs(const Frame& f, float step) {
  return [=](float x, float y) -> std::optional<Rgb> {
    const float hipY = kFeetY - 9;
    for (int side : {-1, 1}) {
      const float s = static_cast<float>(side);
      const float footX = kFeetX + s * 2.2f + s * step * f.dx, footY = kFeetY - 1 + s * step * f.dy;
      if (near_segment(x, y, kFeetX + s * 1.8f, hipY, footX, footY, 1.4f))
        return lit(footY - y < 2 ? kLeather : kTrousers, 1.0f - 0.1f * s);
    }
    return std::nullopt;
  };
}

Part torso(Rgb side) {
  return [=](float x, float y) -> std::optional<Rgb> {
    const float cx = kFeetX, cy = kFeetY - 15;
    if (!in_ellipse(x, y, cx, cy, 4.8f, 6.8f)) return std::nullopt;
    if (std::fabs(y - (cy + 3.5f)) < 0.8f) return kLeather;  // belt
    return lit(side, round_light(x, y, cx, cy, 4.8f, 6.8f));
  };
}

Part head(const Frame& f) {
  return [=](float x, float y) -> std::optional<Rgb> {
    const float cx = kFeetX + f.dx * 0.8f, cy = kFeetY - 24.5f;
    if (!in_ellipse(x, y, cx, cy, 3.4f, 3.6f)) return std::nullopt;
    const float light = round_light(x, y, cx, cy, 3.4f, 3.6f);
    // A helmet over the top half; seen from behind, the back of the head is hair under it.
    if (y < cy - 0.3f) return lit(kMetal, light);
    if (!f.towardsViewer) return lit(kLeather, light * 0.8f);
    const bool eye = std::fabs(y - cy - 0.8f) < 0.5f && std::fabs(x - (cx + f.dx * 1.6f) - 1.2f) < 0.5f;
    return eye ? Rgb{40, 30, 30} : lit(kSkin, light);
  };
}

Part shield(const Frame& f, Rgb side) {
  return [=](float x, float y) -> std::optional<Rgb> {
    const float cx = kFeetX - f.px * 4.5f + f.dx * 2, cy = kFeetY - 15 - f.py * 3;
    const float rx = 2.2f + 2.0f * std::fabs(f.dy) * 2 + 1.2f * std::fabs(f.dx), ry = 5.0f;
    if (!in_ellipse(x, y, cx, cy, rx, ry)) return std::nullopt;
    if (in_ellipse(x, y, cx, cy, 1.0f, 1.0f)) return lit(kMetal, 1.2f);             // boss
    if (!in_ellipse(x, y, cx, cy, rx - 0.9f, ry - 0.9f)) return lit(kMetal, 0.9f);  // rim
    return lit(side, 0.8f * round_light(x, y, cx, cy, rx, ry));
  };
}

// The weapon: a blade or a spear from the hand at `reach` along the facing, raised by `lift`.
Part blade(const Frame& f, float reach, float lift, float length, bool spear) {
  return [=](float x, float y) -> std::optional<Rgb> {
    const float hx = kFeetX + f.px * 4.5f + f.dx * reach * 0.3f, hy = kFeetY - 15 + f.py * 3 - lift * 0.3f;
    const float norm = std::sqrt(reach * reach + lift * lift);
    const float ux = (f.dx * reach) / (norm > 0 ? norm : 1), uy = (f.dy * reach - lift) / (norm > 0 ? norm : 1);
    const float tipX = hx + ux * length, tipY = hy + uy * length;
    if (spear) {
      if (near_segment(x, y, tipX - ux * 3, tipY - uy * 3, tipX, tipY, 1.1f)) return lit(kMetal, 1.25f);
      if (near_segment(x, y, hx - ux * 6, hy - uy * 6, tipX, tipY, 0.7f)) return lit(kWood, 1.0f);
      return std::nullopt;
    }
    if (near_segment(x, y, hx + ux * 2, hy + uy * 2, tipX, tipY, 0.85f)) return lit(kMetal, 1.3f);
    if (near_segment(x, y, hx - ux, hy - uy, hx + ux * 2, hy + uy * 2, 1.0f)) return kLeather;
    return std::nullopt;
  };
}

// The bow held out towards the facing: an arc across the facing, its string pulled back by `draw`
// (0..1), and the arrow on it while `arrow`.
Part bow(const Frame& f, float draw, bool arrow) {
  return [=](float x, float y) -> std::optional<Rgb> {
    const float cx = kFeetX + f.dx * 6, cy = kFeetY - 16 + f.dy * 4;
    const float wx = f.px * 6, wy = f.py * 6 - 0.001f;  // half the bow's span
    const float tx = cx - f.dx * 3 * draw, ty = cy - f.dy * 3 * draw;
    // The stave: a flat arc bulging forward.
    for (int k = 0; k < 8; ++k) {
      const float a = -1 + static_cast<float>(k) / 3.5f, b = a + 1 / 3.5f;
      const float bulgeA = (1 - a * a) * 2.2f, bulgeB = (1 - b * b) * 2.2f;
      if (near_segment(x, y, cx + wx * a + f.dx * bulgeA, cy + wy * a + f.dy * bulgeA, cx + wx * b + f.dx * bulgeB,
                       cy + wy * b + f.dy * bulgeB, 0.75f))
        return lit(kWood, 1.1f);
    }
    if (near_segment(x, y, cx - wx, cy - wy, tx, ty, 0.35f) || near_segment(x, y, tx, ty, cx + wx, cy + wy, 0.35f))
      return Rgb{220, 214, 200};
    if (arrow && near_segment(x, y, tx, ty, cx + f.dx * 5, cy + f.dy * 5, 0.5f)) return lit(kWood, 1.3f);
    return std::nullopt;
  };
}

// The weapon's part in this pose.
Part weapon(const FigurePose& p, const Frame& f) {
  const float t = static_cast<float>(p.frame);
  const bool striking = p.slot == 3 || p.slot == 4;
  switch (p.weapon) {
    case Weapon::sword: {
      // Raised behind the head, then swung down towards the facing.
      const float reach = striking ? -2 + 5 * t : 1, lift = striking ? 8 - 6 * t : 7;
      return blade(f, reach, lift, 9, false);
    }
    case Weapon::spear: {
      const float reach = striking ? 5 + 3 * t : 3, lift = striking ? 1 : 9;
      return blade(f, reach, lift, 17, true);
    }
    case Weapon::bow:
    default: {
      const bool shooting = p.slot == 8;
      return bow(f, shooting ? (p.frame == 1 ? 1.0f : p.frame == 0 ? 0.5f : 0.0f) : 0.0f, !shooting || p.frame < 2);
    }
  }
}

// The upright figure and its parts front to back.
std::vector<Part> parts(const FigurePose& p, const Frame& f) {
  const float step = p.slot == 1 ? 2.6f * std::sin(static_cast<float>(p.frame) * std::numbers::pi_v<float> / 2) : 0;
  std::vector<Part> front;
  const Part w = weapon(p, f);
  const bool shielded = p.weapon != Weapon::bow;
  if (f.towardsViewer) {
    front.push_back(w);
    if (shielded) front.push_back(shield(f, p.sideColour));
  }
  front.push_back(head(f));
  front.push_back(torso(p.sideColour));
  front.push_back(legs(f, step));
  if (!f.towardsViewer) {
    front.push_back(w);
    if (shielded) front.push_back(shield(f, p.sideColour));
  }
  return front;
}

// The part's colours at the precision of a 16-bit pixel: a bank serves every facing and frame of a
// slot, more shades than it holds, and shades that no pixel tells apart need no entries of their own.
Part quantized(Part part) {
  return [=](float x, float y) -> std::optional<Rgb> {
    std::optional<Rgb> c = part(x, y);
    if (c)
      *c = Rgb{static_cast<uint8_t>(c->r & 0xF8), static_cast<uint8_t>(c->g & 0xF8), static_cast<uint8_t>(c->b & 0xF8)};
    return c;
  };
}

// A part of the standing soldier moved by (ox, oy): the rider is the soldier's upper body.
Part shifted(Part part, float ox, float oy) {
  return [=](float x, float y) { return part(x - ox, y - oy); };
}

// The horse under the rider, its ground point at the rider's hot spot: a body along the facing at
// the height of a saddle, neck and head in front, four legs (stepping in a gallop) and a tail.
std::vector<Part> horse(const FigurePose& p, const Frame& f, std::vector<Part>& behind) {
  const float gx = kRiderHotX, gy = kRiderHotY;
  auto spineX = [=](float t) { return gx + 9 * t * f.dx; };
  auto spineY = [=](float t, float z) { return gy + 9 * t * f.dy - z; };
  const float rearX = spineX(-1), rearY = spineY(-1, 12), frontX = spineX(1), frontY = spineY(1, 12);
  const Rgb side = p.sideColour;
  const Part body = [=](float x, float y) -> std::optional<Rgb> {
    if (!near_segment(x, y, rearX, rearY, frontX, frontY, 4.2f)) return std::nullopt;
    // Where along the body: the saddle cloth in the side colour lies at its middle.
    const float along = ((x - gx) * f.dx + (y - gy + 12) * f.dy) / (9 * (f.dx * f.dx + f.dy * f.dy));
    const float light = 1.15f - 0.12f * (y - (rearY + frontY) / 2);
    return std::fabs(along + 0.1f) < 0.3f && y < (rearY + frontY) / 2 + 1 ? lit(side, light) : lit(kHorse, light);
  };
  const float neckX = spineX(0.9f), neckY = spineY(0.9f, 13), headX = spineX(1.35f), headY = spineY(1.35f, 19);
  const Part horseHead = [=](float x, float y) -> std::optional<Rgb> {
    if (near_segment(x, y, headX, headY, headX + f.dx * 4, headY + f.dy * 4 + 2.5f, 1.8f)) return lit(kHorse, 1.05f);
    if (near_segment(x, y, neckX, neckY, headX, headY, 2.3f))
      return y < std::min(neckY, headY) + 1.2f ? kMane : lit(kHorse, 0.95f);
    return std::nullopt;
  };
  const float phase = p.slot == 1 ? static_cast<float>(p.frame) * std::numbers::pi_v<float> / 2 : 0;
  const Part horseLegs = [=](float x, float y) -> std::optional<Rgb> {
    for (int leg = 0; leg < 4; ++leg) {
      const float t = leg < 2 ? 0.75f : -0.75f, v = leg % 2 ? 1.6f : -1.6f;
      const float swing = p.slot == 1 ? 3 * std::sin(phase + (leg < 2 ? 0.0f : 1.6f) + (leg % 2) * 0.8f) : 0;
      const float topX = gx + 9 * t * f.dx + v * f.px, topY = gy + 9 * t * f.dy + v * f.py - 9;
      const float footX = topX + swing * f.dx, footY = topY + 9 + swing * f.dy - std::fabs(swing) * 0.4f;
      if (near_segment(x, y, topX, topY, footX, footY, 1.0f)) return footY - y < 1.5f ? kMane : lit(kHorse, 0.8f);
    }
    return std::nullopt;
  };
  const Part tail = [=](float x, float y) -> std::optional<Rgb> {
    if (near_segment(x, y, rearX, rearY, rearX - f.dx * 3, rearY - f.dy * 3 + 6, 1.2f)) return kMane;
    return std::nullopt;
  };
  // Facing the viewer the head is in front of the body, facing away behind it.
  if (f.towardsViewer) return {horseHead, body, horseLegs, tail};
  behind.push_back(horseHead);
  return {tail, body, horseLegs};
}

// The rider's parts front to back: his upper body and weapon over the horse.
std::vector<Part> rider(const FigurePose& p, const Frame& f) {
  const float ox = kRiderHotX - kFeetX, oy = kRiderHotY - kFeetY - 3;
  std::vector<Part> front;
  std::vector<Part> behind;
  const std::vector<Part> mount = horse(p, f, behind);
  const Part w = shifted(weapon(p, f), ox, oy), s = shifted(shield(f, p.sideColour), ox, oy);
  if (f.towardsViewer) {
    front.push_back(w);
    front.push_back(s);
  }
  front.push_back(shifted(head(f), ox, oy));
  front.push_back(shifted(torso(p.sideColour), ox, oy));
  if (!f.towardsViewer) {
    front.push_back(w);
    front.push_back(s);
  }
  front.insert(front.end(), mount.begin(), mount.end());
  front.insert(front.end(), behind.begin(), behind.end());
  return front;
}

}  // namespace

int figure_bank(int typeId, int slot, int direction) {
  namespace b = testdata::battle_ids;
  // Two banks a slot, by half of the directions: stand, walk, strike (both slots), fall, and for
  // archers shoot; the others' shoot pose is their stand.
  auto banks = [](int kind) { return kind == b::kArchers ? 10 : 8; };
  const int kind = typeId % b::kUnitTypes, realm = typeId / b::kUnitTypes;
  int first = kFirstFigureBank;
  for (int k = 0; k < b::kUnitTypes; ++k) first += realm * banks(k) + (k < kind ? banks(k) : 0);
  constexpr int kSlotBank[9] = {0, 2, 0, 4, 4, 0, 6, 0, 8};
  int at = kSlotBank[std::clamp(slot, 0, 8)];
  if (at == 8 && kind != b::kArchers) at = 0;
  return first + at + (direction >= 3 ? 1 : 0);
}

Canvas figure_picture(const FigurePose& pose) {
  const Frame f = frame_of(pose.direction);
  std::vector<Part> front = pose.mounted ? rider(pose, f) : parts(pose, f);
  for (Part& part : front) part = quantized(part);
  const float feetX = pose.mounted ? kRiderHotX : kFeetX, feetY = pose.mounted ? kRiderHotY : kFeetY;
  // Falling: the upright figure tipped about its feet, backwards from its facing, flat by the
  // last frame.
  const float tip = pose.slot == 6 ? static_cast<float>(pose.frame) / 3.0f * 1.45f : 0;
  const float sign = f.dx >= 0 ? -1.0f : 1.0f;
  const float c = std::cos(tip), s = std::sin(tip) * sign;
  Canvas canvas(pose.mounted ? kRiderWidth : kFigureWidth, pose.mounted ? kRiderHeight : kFigureHeight);
  const float length = pose.mounted ? 6 + 6 * std::fabs(f.dx) : 0;  // the horse's shadow along its body
  canvas.shadow_ellipse(feetX + 2 + sign * 8 * std::sin(tip), feetY, 7 + length + 6 * std::sin(tip), 2.6f);
  canvas.paint([&](float x, float y) -> std::optional<Rgb> {
    const float rx = x - feetX, ry = y - feetY;
    // Lying figures are seen from above: their height shrinks to half along the ground.
    const float ux = c * rx + s * ry, uy = (-s * rx + c * ry) / (1 - 0.45f * std::fabs(std::sin(tip)));
    for (const Part& part : front) {
      if (std::optional<Rgb> colour = part(ux + feetX, uy + feetY)) return colour;
    }
    return std::nullopt;
  });
  return canvas;
}

std::vector<uint8_t> figure_sprite(int typeId, int slot, int direction, int frame, BankSet& banks) {
  namespace b = testdata::battle_ids;
  FigurePose pose;
  const int kind = typeId % b::kUnitTypes;
  pose.weapon = kind == b::kArchers ? Weapon::bow : kind == b::kSpearmen ? Weapon::spear : Weapon::sword;
  pose.sideColour = typeId < b::kUnitTypes ? kFirstSideColour : kSecondSideColour;
  pose.direction = direction;
  pose.slot = slot;
  pose.frame = frame;
  pose.mounted = kind == b::kCavalry;
  return encode_sprite(figure_picture(pose), pose.mounted ? kRiderHotX : kFigureHotX,
                       pose.mounted ? kRiderHotY : kFigureHotY, figure_bank(typeId, slot, direction), banks);
}

}  // namespace demodata
