/*
 * Draws a homing trail, a forked bolt and a swirl of glows, and recolours one texture from another
 * on the CPU. The trail and the bolt keep nothing between calls: they are rolled anew from
 * plat::rand each time, so their shape changes from frame to frame. The swirl and the colour cycle
 * live in file-level state built on first use, and later calls only move them on. The trail needs
 * the 3D pass closed, while the bolt and the swirl open it through effect_device.
 */
#include "gfx3d/extra_drawers.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "base/shared_flags.h"
#include "battle/troops/effect_slot.h"
#include "core/game_clock.h"
#include "display/frame_present.h"
#include "gfx3d/effect_draw.h"
#include "gfx3d/sin_tables.h"
#include "gfx3d/texture.h"
#include "platform/d3d/texture.h"
#include "platform/sys/addrwin.h"
#include "platform/sys/crt_rand.h"
#include "render/primitives/lines.h"

using namespace plat::d3d;

namespace {

// A random whole number lo..hi (lo when the range is empty).
int rand_in(int lo, int hi) { return hi > lo ? lo + plat::rand() % (hi - lo + 1) : lo; }

const EffectSlot* effect_slot(int slot) { return slot >= 0 && slot < kEffectSlots ? &effectSlots[slot] : nullptr; }

// ---- Homing trail ----

constexpr uint16_t kTrailColour = 0xFFFF;
constexpr int kTrailSteps = 100;
constexpr float kTrailStepLength = 10;
constexpr float kTrailNear = 5;

// Only the drawn end points are truncated to pixels. The caller moves on in floats by the same
// vector, so rounding does not build up and the next segment starts on the pixel where this one
// ended.
void trail_segment(float x, float y, float vx, float vy) {
  draw_line16(static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(x + vx),
              static_cast<int32_t>(y + vy), kTrailColour);
}

// ---- Forked bolt ----

constexpr int kBoltTexture = 45;
constexpr int kBoltMaxPoints = 495;
constexpr int kBoltMaxBranches = 50;
constexpr float kBoltHalfWidth[3] = {6, 4, 2};  // main path, forks, branches
enum BoltTier { kMainPath = 0, kFork = 1, kBranch = 2 };

// One bolt being drawn: its frame (start, direction from the sine tables) and colours.
struct Bolt {
  Device* device;
  int startX, startY;
  // The bolt's direction times 8192. Paths are worked out in whole pixels as u along the bolt and
  // v across it, and are turned to the screen only in bolt_segment.
  int32_t cos8192, sin8192;
  int length;
  uint32_t colour[3];
  // Counted over the whole bolt, nested branches included, so the limit also bounds the recursion
  // of bolt_branch.
  int branches;
};

D3DTLVERTEX boltVertices[4];

// Turns both ends from (u, v) to the screen and draws a quad around the line between them. For a
// bolt pointing straight down the screen (cos 0, sin 8192), u = 100 lands 100 pixels below the
// start and v = 5 lands 5 pixels to its left. It sets no render state or texture and relies on
// what draw_forked_bolt set before the first segment.
void bolt_segment(const Bolt& b, int u0, int v0, int u1, int v1, BoltTier tier) {
  auto to_screen = [&b](int u, int v, float* x, float* y) {
    *x = static_cast<float>(b.startX) + static_cast<float>(u * b.cos8192 - v * b.sin8192) / 8192.0f;
    *y = static_cast<float>(b.startY) + static_cast<float>(u * b.sin8192 + v * b.cos8192) / 8192.0f;
  };
  float x0, y0, x1, y1;
  to_screen(u0, v0, &x0, &y0);
  to_screen(u1, v1, &x1, &y1);
  const float dx = x1 - x0, dy = y1 - y0, len = std::sqrt(dx * dx + dy * dy);
  // Two points can coincide, and the normal below would then divide by zero.
  if (!(len > 0)) return;
  const float nx = -dy / len * kBoltHalfWidth[tier], ny = dx / len * kBoltHalfWidth[tier];
  const float xs[4] = {x0 + nx, x1 + nx, x0 - nx, x1 - nx};
  const float ys[4] = {y0 + ny, y1 + ny, y0 - ny, y1 - ny};
  for (int i = 0; i < 4; ++i)
    boltVertices[i] =
        D3DTLVERTEX{xs[i], ys[i], 0, 1, b.colour[tier], 0, static_cast<float>(i & 1), static_cast<float>(i >> 1)};
  b.device->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, boltVertices, 4, kEffectDrawFlags);
}

// A side branch from (u, v): a few fine steps away from the path, each point perhaps starting
// another branch.
void bolt_branch(Bolt& b, int u, int v) {
  if (b.branches >= kBoltMaxBranches) return;
  ++b.branches;
  // At length 400 this gives forward 10 and side 5, so each point moves 10..20 along the bolt and
  // 0..10 across it. The side is picked once, so a branch never turns back toward its path. The
  // minimums keep branches of short bolts moving.
  const int forward = std::max(2, b.length / 40), side = std::max(1, b.length / 80);
  const int away = plat::rand() % 2 ? 1 : -1;
  const int points = rand_in(3, 8);
  for (int i = 0; i < points; ++i) {
    const int nu = u + forward + rand_in(0, forward);
    const int nv = v + away * side + rand_in(-side, side);
    bolt_segment(b, u, v, nu, nv, kBranch);
    u = nu;
    v = nv;
    if (plat::rand() % 31 == 0) bolt_branch(b, u, v);
  }
}

// The next sideways deviation: a step of up to D/20, pulled back toward the line past D/10, kept
// within D/5.
int stray(int dev, int length) {
  // At length 200 the step is 10 and the pull 20: from dev 25 the change is −20..0, so the next
  // deviation is 5..25. Below length 20 the step is 0 and the path stays straight.
  const int step = length / 20, pull = length / 10, limit = length / 5;
  int d = rand_in(-step, step);
  if (dev > pull) d -= step;
  if (dev < -pull) d += step;
  return std::clamp(dev + d, -limit, limit);
}

// A path from (u0, v0) to (u1, v1) in forward steps of 30..130 pixels, straying from the straight
// line between them. The main path starts the forks and the side branches.
void bolt_path(Bolt& b, int u0, int v0, int u1, int v1, BoltTier tier, int forks) {
  int u = u0, v = v0, dev = 0, forksLeft = forks;
  // A path whose end is not ahead of its start draws nothing, which can happen to a fork that
  // leaves close to the target.
  for (int points = 1; u < u1; ++points) {
    int nu = u + rand_in(30, 130);
    // The last point snaps to u1 and drops its deviation, so the path ends exactly on (u1, v1)
    // however the steps fell.
    if (nu >= u1 || points + 1 >= kBoltMaxPoints) nu = u1;
    dev = nu == u1 ? 0 : stray(dev, b.length);
    // The straight line's v at nu plus the deviation: from (0, 0) to (200, 40), nu = 100 gives 20
    // + dev. The product is taken in 64 bits so that it cannot overflow.
    const int nv = v0 + static_cast<int>(static_cast<int64_t>(v1 - v0) * (nu - u0) / std::max(1, u1 - u0)) + dev;
    bolt_segment(b, u, v, nu, nv, tier);
    u = nu;
    v = nv;
    // Forks and branches start only from inner points of the main path. A bolt of 30 pixels or
    // less reaches its end in one step and gets neither.
    if (tier != kMainPath || u >= u1) continue;
    // Forks: the first at half the length, the others at two thirds.
    while (forksLeft > 0 && u * 2 >= b.length && (forksLeft == forks || u * 3 >= b.length * 2)) {
      // forksLeft == forks holds only for the first fork. At length 300 with three forks, the
      // first leaves at the first point with u of 150 or more and the others once u reaches 200;
      // if that first point is already at 210, all three leave from it.
      --forksLeft;
      const int reach = b.length / 5;
      // A fork is given no forks of its own, so this recursion goes one level deep.
      bolt_path(b, u, v, b.length - rand_in(0, b.length / 10), rand_in(-reach, reach), kFork, 0);
    }
    if (plat::rand() % 11 == 0) bolt_branch(b, u, v);
  }
}

// lo and hi must lie in 0..255, or a channel would spill into its neighbour.
uint32_t random_colour(int lo, int hi) {
  const int r = rand_in(lo, hi), g = rand_in(lo, hi), bl = rand_in(lo, hi);
  return 0xFF000000u | static_cast<uint32_t>(r << 16 | g << 8 | bl);
}

// ---- Colour cycle ----

constexpr int kCycleEntries = 768;
// The tables are longer than one cycle so that phase + texel needs no wrap: the largest index is
// 511 + 255 = 766, below 768.
constexpr int kCyclePhases = 512;
constexpr int kTicksPerPhase = 15;

struct CycleState {
  bool built = false;
  uint8_t ramp8[kCycleEntries];
  uint16_t grey565[kCycleEntries], grey555[kCycleEntries];
  // ticks holds the remainder of less than one phase between calls; lastClock means nothing until
  // clockSeen is set.
  int phase = 0, ticks = 0, lastClock = 0;
  bool clockSeen = false;
};
CycleState cycle;

void build_cycle_tables() {
  for (int i = 0; i < kCycleEntries; ++i) {
    // One sine period spans 512 entries, so the 8-bit ramp runs on smoothly when the phase wraps
    // from 511 to 0. Entry 0 is 128 and entry 128 is 255.
    cycle.ramp8[i] = static_cast<uint8_t>(std::clamp(static_cast<int>(std::sin(i * 6.283 / 512) * 128) + 128, 0, 255));
    const auto g = static_cast<uint16_t>(std::clamp(static_cast<int>(std::sin(i * 6.283 / 31) * 16) + 16, 0, 31));
    // Green has six bits in this format, so the five-bit level goes into its upper five: g = 31
    // gives 0xFFDF.
    cycle.grey565[i] = static_cast<uint16_t>(g << 11 | g << 6 | g);
    cycle.grey555[i] = static_cast<uint16_t>(g << 10 | g << 5 | g);
  }
  cycle.built = true;
}

// With 10 ticks left over and 25 elapsed, the phase moves by two and 5 ticks remain. The first
// call, or a clock that has gone back, adds nothing and only sets the new reference.
void advance_cycle_phase() {
  const int now = gameClock.GetTicks();
  if (cycle.clockSeen && now > cycle.lastClock) cycle.ticks += now - cycle.lastClock;
  cycle.lastClock = now;
  cycle.clockSeen = true;
  for (; cycle.ticks >= kTicksPerPhase; cycle.ticks -= kTicksPerPhase) cycle.phase = (cycle.phase + 1) % kCyclePhases;
}

void cycle_pixels(const TextureLock& src, const TextureLock& dst, TexFormat srcFormat, TexFormat dstFormat) {
  const int w = std::min(src.width, dst.width), h = std::min(src.height, dst.height);
  const bool eightBit = dstFormat == TexFormat::Pal8;
  const uint16_t* grey = dstFormat == TexFormat::Rgb565 ? cycle.grey565 : cycle.grey555;
  const uint16_t keep = dstFormat == TexFormat::Argb1555 ? 0x8000 : 0;
  // An 8-bit source can feed only an 8-bit target, because the loop reads and writes both with the
  // same texel size.
  if (eightBit != (srcFormat == TexFormat::Pal8)) return;
  for (int y = 0; y < h; ++y) {
    const uint8_t* s = src.pixels + y * src.pitch;
    uint8_t* d = dst.pixels + y * dst.pitch;
    for (int x = 0; x < w; ++x) {
      if (eightBit) {
        d[x] = cycle.ramp8[cycle.phase + s[x]];
        continue;
      }
      uint16_t sv, dv;
      std::memcpy(&sv, s + 2 * x, 2);
      std::memcpy(&dv, d + 2 * x, 2);
      // The target is read first only to keep its alpha bit; in the other formats keep is 0 and
      // the texel is replaced whole.
      dv = static_cast<uint16_t>((dv & keep) | grey[cycle.phase + (sv & 31)]);
      std::memcpy(d + 2 * x, &dv, 2);
    }
  }
}

// ---- Ray swirl ----

constexpr int kSwirlGlows = 25;
constexpr int kSwirlFirstTexture = 29;
constexpr int kSwirlHalf = 32;

struct SwirlState {
  bool made = false;
  int startAngle[kSwirlGlows];
  float speed[kSwirlGlows];
  uint32_t colour[kSwirlGlows];
  // The last entry repeats 0 degrees, so that interpolation has a right-hand neighbour up to 360.
  // The size 25 comes from 360 / 15 + 1 and is not tied to kSwirlGlows.
  float cos100[25], sin100[25];  // 0..360 degrees in steps of 15, times 100
};
SwirlState swirl;

void make_swirl() {
  for (int k = 0; k < kSwirlGlows; ++k) {
    swirl.startAngle[k] = plat::rand() % 360;
    const float speed = 1.0f + static_cast<float>(plat::rand() % 1001) / 1000.0f;
    swirl.speed[k] = plat::rand() % 2 ? speed : -speed;
    swirl.colour[k] = random_colour(15, 20);
  }
  for (int i = 0; i < 25; ++i) {
    const double a = i * 15 * std::numbers::pi / 180;
    swirl.cos100[i] = static_cast<float>(std::cos(a) * 100);
    swirl.sin100[i] = static_cast<float>(std::sin(a) * 100);
  }
  swirl.made = true;
}

// A table value at `degrees`, between its 15-degree entries.
float table_at(const float (&table)[25], float degrees) {
  // fmod keeps the sign, so negative angles from glows circling backwards are lifted by a full
  // turn: −30 becomes 330, entry 22.
  float d = std::fmod(degrees, 360.0f);
  if (d < 0) d += 360.0f;
  // A tiny negative angle plus 360 can round to exactly 360, which would give k = 24 and read past
  // the table; held at 23, f becomes 1 and the last entry is returned.
  const int k = std::min(23, static_cast<int>(d / 15));
  const float f = (d - static_cast<float>(k * 15)) / 15;
  return table[k] + (table[k + 1] - table[k]) * f;
}

}  // namespace

void draw_homing_line(int x, int y, int slot) {
  const EffectSlot* s = effect_slot(slot);
  const auto* data = s ? plat::from_addr32<uint8_t>(static_cast<uint32_t>(static_cast<int32_t>(s->picture))) : nullptr;
  if (!data) return;
  // The lines are written to the 2D target by the CPU, so the pass must end first. This comes
  // after the data check, so a slot without data leaves the pass open.
  if (plat::flags_test(runFlags, RF_3D_PASS)) end_3d_pass();
  float v[2];
  std::memcpy(v, data + 3 * sizeof(float), sizeof v);
  float px = static_cast<float>(x), py = static_cast<float>(y);
  // The first segment uses the stored vector at its full length; steering and the fixed step
  // length begin with the next one.
  trail_segment(px, py, v[0], v[1]);
  px += v[0];
  py += v[1];
  // The slot's own offset to its target, moved to the drawing position: slot (100, 50), target
  // (160, 90) and a start at (300, 200) give (360, 240).
  const auto tx = static_cast<float>(s->distX - s->x + x), ty = static_cast<float>(s->distY - s->y + y);
  // Both distances must exceed 5 to go on, so a trail already level with its target on one axis
  // stops after the first segment. The same test keeps the square root below from being zero.
  for (int i = 0; i < kTrailSteps && std::fabs(px - tx) > kTrailNear && std::fabs(py - ty) > kTrailNear; ++i) {
    const float dx = tx - px, dy = ty - py;
    // Times (dx, dy) this is a pull of 10i + 1 pixels toward the target. At i = 0 it is 1 against
    // jitter of up to 20, so the trail wanders; by i = 9 it is 91 and the trail homes in.
    const float pull = static_cast<float>(10 * i + 1) / std::sqrt(dx * dx + dy * dy);
    v[0] += dx * pull + static_cast<float>(rand_in(-20, 20));
    v[1] += dy * pull + static_cast<float>(rand_in(-20, 20));
    const float len = std::sqrt(v[0] * v[0] + v[1] * v[1]);
    if (len > 0) {
      v[0] = v[0] * kTrailStepLength / len;
      v[1] = v[1] * kTrailStepLength / len;
    }
    trail_segment(px, py, v[0], v[1]);
    px += v[0];
    py += v[1];
  }
}

void draw_forked_bolt(int slot, int scrollX, int scrollY, uint32_t colour) {
  const EffectSlot* s = effect_slot(slot);
  if (!s) return;
  const int x0 = s->x - scrollX, y0 = s->y - scrollY;
  const int dx = s->distX - s->x, dy = s->distY - s->y;
  const int length =
      static_cast<int>(std::lround(std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy)));
  if (length < 1) return;
  Device* device = effect_device();
  if (!device) return;
  if (cosTable[0] == kSinTablesUnbuilt) build_sin_tables();
  const double turn = std::atan2(static_cast<double>(dy), static_cast<double>(dx)) / (2 * std::numbers::pi);
  // atan2 gives −0.5..0.5 of a turn, and the table needs an index from 0 up: a quarter turn back
  // becomes three quarters of kSinSteps.
  const int step = static_cast<int>(std::lround(turn * kSinSteps) % kSinSteps + kSinSteps) % kSinSteps;
  Bolt b{device, x0, y0, cosTable[step], sinTable[step], length, {colour, colour, colour}, 0};
  if (colour == 0) {
    b.colour[kMainPath] = b.colour[kFork] = random_colour(31, 127);
    b.colour[kBranch] = random_colour(15, 31);
  }
  set_effect_states(device, kBlendAdditive);
  device->SetTexture(0, slot_texture(kBoltTexture));
  bolt_path(b, 0, 0, length, 0, kMainPath, rand_in(1, 3));
}

void cycle_texture_colours(int sourceSlot, int targetSlot) {
  if (!cycle.built) build_cycle_tables();
  // The phase moves before the textures are looked up, so the cycle keeps time even while one is
  // missing. All texture pairs share it, and a second call at the same clock reading does not
  // advance it again.
  advance_cycle_phase();
  Texture* src = slot_texture(sourceSlot);
  Texture* dst = slot_texture(targetSlot);
  if (!src || !dst) return;
  TextureLock srcLock, dstLock;
  if (src->Lock(&srcLock) != 0) return;
  // The source is unlocked below whether or not the target could be locked.
  if (dst->Lock(&dstLock) == 0) {
    if (src->format() != TexFormat::Argb4444 && dst->format() != TexFormat::Argb4444)
      cycle_pixels(srcLock, dstLock, src->format(), dst->format());
    dst->Unlock();
  }
  src->Unlock();
}

void draw_ray_swirl(int x, int y, int counter) {
  if (!swirl.made) make_swirl();
  // The ellipse's own rotation, separate from the glows' motion along it. At counter 450 the tilt
  // is 90 degrees, so a glow at angle 0 stands at (x, y + 100) instead of (x + 100, y).
  const float tilt = static_cast<float>(counter / 5 % 360);
  const float tiltCos = table_at(swirl.cos100, tilt) / 100, tiltSin = table_at(swirl.sin100, tilt) / 100;
  for (int k = 0; k < kSwirlGlows; ++k) {
    const float angle = static_cast<float>(swirl.startAngle[k]) + static_cast<float>(counter % 360) * swirl.speed[k];
    const float ex = table_at(swirl.cos100, angle), ey = table_at(swirl.sin100, angle) / 2;
    const int cx = x + static_cast<int>(ex * tiltCos - ey * tiltSin);
    const int cy = y + static_cast<int>(ex * tiltSin + ey * tiltCos);
    draw_textured_quad(cx - kSwirlHalf, cy - kSwirlHalf, cx + kSwirlHalf, cy + kSwirlHalf,
                       slot_texture(kSwirlFirstTexture + k % 3), kBlendAdditive, swirl.colour[k], 0);
  }
}

// With made and built false again, the next draw rolls new glows and rebuilds the ramps. clockSeen
// is cleared too, so time passed before that call does not move the phase.
void reset_extra_drawers() {
  swirl = SwirlState{};
  cycle = CycleState{};
}
