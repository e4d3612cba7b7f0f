#include "demodata/elite_figures.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "demodata/figure_parts.h"

namespace demodata {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr Rgb kBeard{226, 226, 218};
constexpr Rgb kOrb{150, 220, 255};
constexpr Rgb kGold{222, 182, 64};
constexpr Rgb kStone{150, 146, 138};
constexpr Rgb kIron{70, 72, 80};

// Light in steps of an eighth: a bank's 128 colours hold the shades of every facing and phase.
float banded(float light) { return std::round(light * 8) / 8; }

float walk_step(int frame) { return walk_swing(frame); }
float strike_phase(const ElitePose& p) { return p.slot == 3 || p.slot == 4 ? static_cast<float>(p.frame) : -1; }
float elite_fall_tip(const ElitePose& p) { return p.slot == 6 || p.slot == 12 ? fall_tip(p.frame) : 0; }

// ---- The mage, his feet at (kMageHotX, kMageHotY) ----

constexpr float kMx = kMageHotX, kMy = kMageHotY;

// The robe from the shoulders to the ground, widening downwards; its hem swings while he walks.
Part robe(Rgb side, float sway) {
  return [=](float x, float y) -> std::optional<Rgb> {
    const float top = kMy - 19, bottom = kMy - 0.5f;
    if (y < top || y > bottom) return std::nullopt;
    const float t = (y - top) / (bottom - top);
    const float cx = kMx + sway * t, half = 3.8f + 3.4f * t;
    if (std::fabs(x - cx) > half) return std::nullopt;
    if (std::fabs(y - (kMy - 11)) < 0.6f) return kGold;  // the cord round his waist
    const float fold = 0.9f + 0.1f * std::cos((x - cx) * 1.6f);
    return lit(side, banded(fold * round_light(x, y, kMx, kMy - 10, 7, 10)));
  };
}

Part mage_head(const Frame& f) {
  return [=](float x, float y) -> std::optional<Rgb> {
    const float cx = kMx + f.dx * 0.8f, cy = kMy - 22.5f;
    if (f.towardsViewer && in_ellipse(x, y, cx + f.dx * 0.6f, cy + 2.8f, 2.4f, 3.4f))
      return lit(kBeard, banded(round_light(x, y, cx, cy + 2.8f, 2.4f, 3.4f)));
    if (!in_ellipse(x, y, cx, cy, 3.2f, 3.4f)) return std::nullopt;
    const float light = banded(round_light(x, y, cx, cy, 3.2f, 3.4f));
    return f.towardsViewer ? lit(kSkin, light) : lit(kBeard, light * 0.85f);
  };
}

// The pointed hat: a brim and a cone leaning back from his facing.
Part hat(const Frame& f, Rgb side) {
  return [=](float x, float y) -> std::optional<Rgb> {
    const float cx = kMx + f.dx * 0.8f, brimY = kMy - 24.8f;
    if (in_ellipse(x, y, cx, brimY, 5.4f, 1.5f)) return lit(side, 0.65f);
    const float tipX = cx - f.dx * 2.5f, tipY = kMy - 37.5f;
    if (in_polygon(x, y, {cx - 3.6f, tipX, cx + 3.6f}, {brimY, tipY, brimY}))
      return lit(side, banded(0.8f * round_light(x, y, cx, brimY - 5, 3.6f, 6)));
    return std::nullopt;
  };
}

// The staff in his right hand and the orb on it: upright at rest, swung forward by `raise` (0..1),
// the orb the brighter the higher `glow` (0..1).
Part staff(const Frame& f, Rgb side, float raise, float glow) {
  return [=](float x, float y) -> std::optional<Rgb> {
    const float hx = kMx + f.px * 5.2f + f.dx * 1.5f * raise, hy = kMy - 14 + f.py * 3 - 4 * raise;
    const float topX = hx + f.dx * 7 * raise, topY = hy - 17 + f.dy * 7 * raise + 2 * raise;
    const float footX = hx - f.dx * 5 * raise, footY = hy + 13 - 6 * raise;
    const float orbR = 1.9f + glow;
    if (in_ellipse(x, y, topX, topY - orbR * 0.6f, orbR, orbR)) {
      const float core = banded(1 - std::hypot(x - topX, y - topY + orbR * 0.6f) / orbR);
      return lit(mixed(kOrb, Rgb{255, 255, 255}, std::clamp(core * (0.4f + glow), 0.0f, 1.0f)), 1.0f + 0.3f * glow);
    }
    if (near_segment(x, y, footX, footY, topX, topY, 0.7f)) return lit(kWood, 1.05f);
    if (in_ellipse(x, y, hx, hy, 1.3f, 1.3f)) return lit(kSkin, 0.95f);
    if (near_segment(x, y, kMx + f.px * 3.2f, kMy - 18, hx, hy, 1.4f)) return lit(side, 0.8f);  // the sleeve
    return std::nullopt;
  };
}

Upright mage(const ElitePose& p, const Frame& f) {
  const float strike = strike_phase(p);
  float raise = 0, glow = 0.2f;
  if (strike >= 0) raise = 0.3f + 0.35f * strike;
  if (p.slot == 8) {
    raise = 0.5f + 0.25f * static_cast<float>(p.frame);
    glow = 0.4f + 0.3f * static_cast<float>(p.frame);
  }
  const float sway = p.slot == 1 ? 1.2f * walk_step(p.frame) : 0;
  const Part s = staff(f, p.sideColour, raise, glow);
  Upright u;
  if (f.towardsViewer)
    u.front = {s, mage_head(f), hat(f, p.sideColour), robe(p.sideColour, sway)};
  else
    u.front = {hat(f, p.sideColour), mage_head(f), robe(p.sideColour, sway), s};
  u.width = kMageWidth, u.height = kMageHeight, u.feetX = kMx, u.feetY = kMy;
  return u;
}

// ---- The hero: a soldier a quarter taller, with a cape and a crest ----

constexpr float kHeroScale = 1.25f;

// A soldier's part (feet at kFeetX, kFeetY) drawn a quarter larger with its feet at the hero's.
Part enlarged(Part part) {
  return [=](float x, float y) {
    return part(kFeetX + (x - kHeroHotX) / kHeroScale, kFeetY + (y - kHeroHotY) / kHeroScale);
  };
}

Part cape(const Frame& f, Rgb side) {
  return [=](float x, float y) -> std::optional<Rgb> {
    const float top = kFeetY - 21, bottom = kFeetY - 4;
    if (y < top || y > bottom) return std::nullopt;
    const float t = (y - top) / (bottom - top);
    const float cx = kFeetX - f.dx * (1 + 2 * t), half = 4.6f + 2.2f * t;
    if (std::fabs(x - cx) > half) return std::nullopt;
    if (t < 0.08f && std::fabs(x - cx) < 1.2f) return kGold;  // the clasp
    return lit(side, banded(0.7f + 0.15f * std::cos((x - cx) * 1.3f)));
  };
}

Part crest(const Frame& f) {
  return [=](float x, float y) -> std::optional<Rgb> {
    const float cx = kFeetX + f.dx * 0.8f, cy = kFeetY - 28.2f;
    if (near_segment(x, y, cx - f.dx * 2.8f, cy + 0.6f, cx + f.dx * 2.2f, cy - 0.4f, 1.1f))
      return lit(kGold, 1.1f - 0.1f * (y - cy));
    return std::nullopt;
  };
}

Upright hero(const ElitePose& p, const Frame& f) {
  const bool walking = p.slot == 1 || p.slot == 4, running = p.slot == 2 || p.slot == 5;
  const float step = walking ? 2.6f * walk_step(p.frame) : running ? 3.6f * walk_step(p.frame) : 0;
  const float strike = p.slot == 3 ? static_cast<float>(p.frame) * 2 / 5 : -1;  // six frames of the swing
  const float reach = strike >= 0 ? -2 + 5 * strike : 1, lift = strike >= 0 ? 8 - 6 * strike : 7;
  const Part weapon = blade(f, reach, lift, 10, false), guard = shield(f, p.sideColour);
  std::vector<Part> soldier;
  if (f.towardsViewer) {
    soldier = {weapon, guard, crest(f), head(f), torso(p.sideColour), legs(f, step), cape(f, p.sideColour)};
  } else {
    soldier = {crest(f), head(f), cape(f, p.sideColour), legs(f, step), weapon, guard};
  }
  Upright u;
  for (const Part& part : soldier) u.front.push_back(enlarged(part));
  u.width = kHeroWidth, u.height = kHeroHeight, u.feetX = kHeroHotX, u.feetY = kHeroHotY;
  u.shadowRx = 8.5f;
  return u;
}

// ---- The catapult: beams and wheels in the ground plane (u along its facing, v across) ----

struct Engine {
  Frame f;
  float gx = kCatapultHotX, gy = kCatapultHotY;
  float zScale = 1;  // a destroyed engine sinks
  float light = 1;   // and chars
  float x(float u, float v) const { return gx + u * f.dx + v * f.px; }
  float y(float u, float v, float z) const { return gy + u * f.dy + v * f.py - z * zScale; }
  float depth(float u, float v) const { return u * f.dy + v * f.py; }
};

// What a piece shows at a point and how near the viewer it lies there.
struct Hit {
  Rgb colour;
  float depth;
};
using Piece = std::function<std::optional<Hit>(float x, float y)>;

float segment_param(float x, float y, float x0, float y0, float x1, float y1) {
  const float ex = x1 - x0, ey = y1 - y0, len2 = ex * ex + ey * ey;
  return len2 > 0 ? std::clamp(((x - x0) * ex + (y - y0) * ey) / len2, 0.0f, 1.0f) : 0;
}

// A round beam from (u0, v0, z0) to (u1, v1, z1), shaded across its width.
Piece beam(const Engine& e, float u0, float v0, float z0, float u1, float v1, float z1, float half, Rgb colour) {
  return [=](float x, float y) -> std::optional<Hit> {
    const float x0 = e.x(u0, v0), y0 = e.y(u0, v0, z0), x1 = e.x(u1, v1), y1 = e.y(u1, v1, z1);
    const float t = segment_param(x, y, x0, y0, x1, y1);
    const float d = std::hypot(x - (x0 + t * (x1 - x0)), y - (y0 + t * (y1 - y0)));
    if (d > half) return std::nullopt;
    const float across = (y - (y0 + t * (y1 - y0))) / half;  // -1 top .. 1 bottom
    const float depth = e.depth(u0, v0) + t * (e.depth(u1, v1) - e.depth(u0, v0)) + 0.01f * (z0 + z1);
    return Hit{lit(colour, banded(e.light * (1.1f - 0.3f * across))), depth};
  };
}

// A wheel standing along the facing at (u, v), turned by `turn` radians: rim, four spokes, hub.
Piece wheel(const Engine& e, float u, float v, float r, float turn) {
  return [=](float x, float y) -> std::optional<Hit> {
    const float cx = e.x(u, v), cy = e.y(u, v, r);
    // The wheel's plane: the facing on screen and straight up.
    const float a = (x - cx) / e.f.dx, b = a * e.f.dy - (y - cy);
    const float rr = std::hypot(a, b / e.zScale);
    if (rr > r) return std::nullopt;
    const float depth = e.depth(u, v) + 0.2f;
    if (rr > r - 1.1f) return Hit{lit(kIron, e.light * 1.1f), depth};
    if (rr < 1.1f) return Hit{lit(kIron, e.light), depth};
    const float angle = std::atan2(b, a) - turn;
    const float spoke = std::fabs(std::remainder(angle, kPi / 2)) * rr;
    if (spoke < 0.8f) return Hit{lit(kWood, e.light * 0.9f), depth};
    return std::nullopt;
  };
}

// The realm's pennant on a pole at the rear.
Piece pennant(const Engine& e, Rgb side, float wave) {
  return [=](float x, float y) -> std::optional<Hit> {
    const float u = -12, v = -5;
    const float px = e.x(u, v), top = e.y(u, v, 24), low = e.y(u, v, 18.5f);
    const float tipX = e.x(u - 7, v), tipY = e.y(u - 7, v, 21.5f) + wave;
    if (in_polygon(x, y, {px, px, tipX}, {top, low, tipY})) return Hit{lit(side, e.light), e.depth(u, v) + 0.1f};
    return std::nullopt;
  };
}

Upright catapult(const ElitePose& p, const Frame& f) {
  Engine e;
  e.f = f;
  const bool destroyed = p.slot == 6;
  const float k = destroyed ? static_cast<float>(p.frame) * 3 / (kFallFrames - 1) : 0;  // 0..3
  e.zScale = 1 - 0.22f * k;
  e.light = 1 - 0.15f * k;
  const float turn = p.slot == 1 ? static_cast<float>(p.frame) * kPi / (2 * kWalkFrames) : 0;
  std::vector<Piece> pieces;
  for (float v : {-5.0f, 5.0f}) pieces.push_back(beam(e, -12, v, 5, 12, v, 5, 1.4f, kWood));  // rails
  for (float u : {-10.0f, 10.0f}) pieces.push_back(beam(e, u, -5, 5, u, 5, 5, 1.2f, kWood));  // cross beams
  pieces.push_back(beam(e, -11, -4, 8, -11, 4, 8, 1.3f, lit(kWood, 0.8f)));                   // the windlass
  for (float u : {-8.0f, 8.0f})
    for (float v : {-6.2f, 6.2f}) pieces.push_back(wheel(e, u, v, 4.5f, turn));
  for (float v : {-4.0f, 4.0f}) pieces.push_back(beam(e, 3, v, 5, 3, v, 15, 1.0f, kWood));  // the stop posts
  pieces.push_back(beam(e, 3, -4.5f, 15, 3, 4.5f, 15, 1.1f, kWood));                        // and bar
  pieces.push_back(pennant(e, p.sideColour, p.slot == 1 ? walk_step(p.frame) : 0));
  pieces.push_back(beam(e, -12, -5, 5, -12, -5, 24, 0.5f, kLeather));
  // The arm: cocked back at rest, swung over in three steps when it shoots, broken when destroyed.
  const float armAngles[] = {130, 80, 60};
  float phi = p.slot == 8 ? armAngles[std::clamp(p.frame, 0, 2)] : 168;
  if (destroyed) phi = 168 + 8 * k;
  if (!destroyed || k < 2) {
    const float rad = phi * kPi / 180, len = destroyed ? 12 - 4 * k : 12;
    const float tipU = -2 + len * std::cos(rad), tipZ = 7 + len * std::sin(rad);
    pieces.push_back(beam(e, -2, 0, 7, tipU, 0, tipZ, 1.2f, kWood));
    pieces.push_back(beam(e, tipU, -1.6f, tipZ + 0.8f, tipU, 1.6f, tipZ + 0.8f, 1.3f, kLeather));  // the cup
    if (p.loaded && !destroyed && (p.slot != 8 || p.frame == 0))
      pieces.push_back([=](float x, float y) -> std::optional<Hit> {
        const float sx = e.x(tipU, 0), sy = e.y(tipU, 0, tipZ + 2.6f);
        if (!in_ellipse(x, y, sx, sy, 2.2f, 2.2f)) return std::nullopt;
        return Hit{lit(kStone, banded(round_light(x, y, sx, sy, 2.2f, 2.2f))), e.depth(tipU, 0) + 0.5f};
      });
  }
  Upright u;
  u.front = {[pieces](float x, float y) -> std::optional<Rgb> {
    std::optional<Hit> best;
    for (const Piece& piece : pieces)
      if (std::optional<Hit> h = piece(x, y); h && (!best || h->depth > best->depth)) best = h;
    if (!best) return std::nullopt;
    return best->colour;
  }};
  u.width = kCatapultWidth, u.height = kCatapultHeight, u.feetX = kCatapultHotX, u.feetY = kCatapultHotY;
  u.shadowRx = 15, u.shadowRy = 6;
  return u;
}

// ---- Fixed pictures ----

Canvas stone_picture(int frame) {
  Canvas c(12, 12);
  const float crack = static_cast<float>(frame) * kPi / 3;
  c.paint([=](float x, float y) -> std::optional<Rgb> {
    if (!in_ellipse(x, y, 6, 6, 4.6f, 4.6f)) return std::nullopt;
    const float along = (x - 6) * std::sin(crack) - (y - 6) * std::cos(crack);
    const float light = round_light(x, y, 6, 6, 4.6f, 4.6f) * (std::fabs(along - 1) < 0.5f ? 0.6f : 1.0f);
    return lit(kStone, light);
  });
  return c;
}

// A bar from full (step 0) to nearly empty (step 9): its filled share green to red, the rest dark.
Canvas bar_picture(int step, bool big) {
  const int w = big ? 32 : 20, h = big ? 6 : 4;
  Canvas c(w, h);
  const float filled = static_cast<float>(kBarSteps - step) / kBarSteps * static_cast<float>(w - 2);
  const Rgb colour = mixed(Rgb{64, 200, 64}, Rgb{220, 44, 32}, static_cast<float>(step) / (kBarSteps - 1));
  c.paint_hard([=](float x, float y) -> std::optional<Rgb> {
    if (x < 1 || y < 1 || x > static_cast<float>(w - 1) || y > static_cast<float>(h - 1)) return Rgb{32, 26, 24};
    return x - 1 < filled ? colour : Rgb{64, 64, 64};
  });
  return c;
}

// An arrow (k 0..11) or a spear (k 0..5) stuck in the ground, its point at the bottom centre: leaning
// from left to right by k % 6, the second six arrows deeper in; a wooden shaft, an arrow's light
// fletching, a spear's iron collar. Plain colours, so that they take few of the effect colours.
Canvas stuck_picture(int k, bool spear) {
  const int w = spear ? 24 : 16, h = spear ? 30 : 18;
  Canvas c(w, h);
  const float lean = (static_cast<float>(k % 6) - 2.5f) / 2.5f * 0.6f;  // radians from upright
  const float length = spear ? 26.0f : (k < 6 ? 15.0f : 11.0f);
  const float x0 = static_cast<float>(w) / 2, y0 = static_cast<float>(h) - 0.5f;
  const float x1 = x0 + std::sin(lean) * length, y1 = y0 - std::cos(lean) * length;
  const auto at = [=](float t) { return std::pair{x0 + (x1 - x0) * t, y0 + (y1 - y0) * t}; };
  const auto [fx, fy] = at(spear ? 0.25f : 0.7f);
  c.paint([=](float x, float y) -> std::optional<Rgb> {
    if (!spear && near_segment(x, y, fx, fy, x1, y1, 1.6f)) return Rgb{236, 230, 214};
    if (spear && near_segment(x, y, x0, y0, fx, fy, 1.3f)) return kIron;
    if (near_segment(x, y, x0, y0, x1, y1, spear ? 0.9f : 0.6f)) return Rgb{128, 90, 54};
    return std::nullopt;
  });
  return c;
}

// The colours a kind's pictures keep: its materials in bands of light from deep shade to bright,
// so that all its facings and phases fit one bank (the soft edges between two parts would
// otherwise each add a colour of their own). The mage's and the catapult's banks serve both realms.
std::vector<Rgb> kind_palette(const ElitePose& p) {
  std::vector<Rgb> bases;
  switch (p.kind) {
    case EliteKind::mage:
      bases = {kFirstSideColour, kSecondSideColour, kGold, kBeard, kSkin, kWood, kOrb, Rgb{255, 255, 255}};
      break;
    case EliteKind::hero: bases = {p.sideColour, kSkin, kMetal, kLeather, kTrousers, kGold, Rgb{40, 30, 30}}; break;
    case EliteKind::catapult: bases = {kFirstSideColour, kSecondSideColour, kWood, kIron, kLeather, kStone}; break;
  }
  std::vector<Rgb> palette;
  for (const Rgb& base : bases)
    for (int band = 3; band <= 15; ++band) palette.push_back(lit(base, static_cast<float>(band) / 10));
  return palette;
}

}  // namespace

Canvas elite_picture(const ElitePose& pose) {
  const Frame f = frame_of(pose.direction);
  Upright u;
  switch (pose.kind) {
    case EliteKind::mage: u = mage(pose, f); break;
    case EliteKind::hero: u = hero(pose, f); break;
    case EliteKind::catapult: u = catapult(pose, f); break;
  }
  if (pose.kind != EliteKind::catapult) {
    u.tip = elite_fall_tip(pose);
    u.dx = f.dx;
  }
  Canvas c = upright_picture(u);
  c.snap_to(kind_palette(pose));
  return c;
}

std::vector<uint8_t> elite_sprite(const ElitePose& pose, BankSet& banks) {
  switch (pose.kind) {
    case EliteKind::mage: return encode_sprite(elite_picture(pose), kMageHotX, kMageHotY, kMageBank, banks);
    case EliteKind::hero: {
      const int bank = kHeroBank + (pose.sideColour == kFirstSideColour ? 0 : 1);
      return encode_sprite(elite_picture(pose), kHeroHotX, kHeroHotY, bank, banks);
    }
    case EliteKind::catapult:
    default: return encode_sprite(elite_picture(pose), kCatapultHotX, kCatapultHotY, kCatapultBank, banks);
  }
}

Canvas fixed_picture(int member) {
  if (member >= kFirstStoneMember && member < kFirstStoneMember + kStoneFrames)
    return stone_picture(member - kFirstStoneMember);
  if (member >= kFirstBarMember && member < kFirstBarMember + 2 * kBarSteps) {
    const int k = member - kFirstBarMember;
    return bar_picture(k % kBarSteps, k >= kBarSteps);
  }
  if (member >= kFirstArrowMember && member < kFirstArrowMember + kArrows)
    return stuck_picture(member - kFirstArrowMember, false);
  if (member >= kFirstSpearMember && member < kFirstSpearMember + kSpears)
    return stuck_picture(member - kFirstSpearMember, true);
  return Canvas(1, 1);
}

std::vector<uint8_t> fixed_sprite(int member, BankSet& banks) {
  const Canvas c = fixed_picture(member);
  const bool bar = member >= kFirstBarMember && member < kFirstBarMember + 2 * kBarSteps;
  const bool stuck = member >= kFirstArrowMember && member < kFirstSpearMember + kSpears;
  return encode_sprite(c, c.width() / 2, bar ? 0 : stuck ? c.height() - 1 : c.height() / 2, kFixedPictureBank, banks);
}

}  // namespace demodata
