// Wind, precipitation and shade move a little with every batch of game ticks. In the varying
// modes new targets are drawn around the base values at intervals of 2000..3000 ticks; the random
// modes draw anywhere below the base and may calm down completely for 5000..8000 ticks.
#include "battle/control/random_draw.h"
#include "battle/control/world_clock.h"
#include "battle/troops/battle_dice.h"

namespace {

// Limits what one large batch can do: at 1000 collected ticks the wind turns by (1000 >> 5) + 1 =
// 32 degrees at most.
constexpr int kAccumulatorCap = 1000;
constexpr int kStartInterval = 1000;
// The cap for rain only; it is reached at 1001 particles, as 1001 / 7 = 143. Fog uses its density
// instead.
constexpr int kMaxShade = 143;

int windSlowAcc = 0;    // targets and variability move per 100 ticks
int windTurnAcc = 0;    // the direction moves per 32 ticks
int windChangeAcc = 0;  // ticks since the last new wind target
int nextWindChange = kStartInterval;
int precipChangeAcc = 0;
int nextPrecipChange = kStartInterval;
int fogChangeAcc = 0;
int nextFogChange = kStartInterval;

int usual_interval() { return random_between(2000, 3000); }
int calm_interval() { return random_between(5000, 8000); }
int random_sign() { return (battle_die() & 1) ? 1 : -1; }
int clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
// The remainder of a negative number is negative in C++, hence the second round: -30 gives -30,
// then 330.
int wrap_degrees(int v) { return ((v % 360) + 360) % 360; }

// A value around the base b: b + random 0..span - below.
int around(int b, int span, int below) { return b + random_upto(span) - below; }

// One step of `value` toward `target` by at most `step`, never past it.
int approach(int value, int target, int step) {
  // The step is cut at the target: from 97 toward 100 by 5 gives 100, not 102.
  if (value < target) return value + step > target ? target : value + step;
  if (value > target) return value - step < target ? target : value - step;
  return value;
}

}  // namespace

void reset_weather_accumulators() {
  windSlowAcc = windTurnAcc = windChangeAcc = 0;
  precipChangeAcc = fogChangeAcc = 0;
  nextWindChange = nextPrecipChange = nextFogChange = kStartInterval;
}

// Works at two rates: targets, speed and variability move when 100 ticks have collected, the
// direction when 32 have. The direction also turns in steady mode, toward whatever target is set.
void CWorldClock::UpdateWind(int n) {
  windSlowAcc = clamp(windSlowAcc + n, 0, kAccumulatorCap);
  windTurnAcc = clamp(windTurnAcc + n, 0, kAccumulatorCap);
  WindRecord& w = wind;
  if (windMode != 0 && windSlowAcc >= 100) {
    windChangeAcc += n;
    if (windChangeAcc > nextWindChange) {
      const int b = w.baseDirection, s = w.baseSpeed;
      nextWindChange = usual_interval();
      if (windMode == 1) {
        // With a base of 200 this draws 200 + 0..50 - 50, so 150..200; mode 2 below draws 200 +
        // 0..100 - 66, so 134..234.
        w.targetDirection = around(b, b / 4, b / 4);
        w.targetSpeed = around(s, s / 4, s / 4);
      } else if (windMode == 2) {
        w.targetDirection = around(b, b / 2, b / 3);
        w.targetSpeed = around(s, s / 2, s / 3);
      } else {
        w.targetDirection = random_upto(b);
        w.targetSpeed = random_upto(s);
        // A draw below 10 becomes no wind at all, and the longer interval lets the lull last.
        if (w.targetSpeed < 10) {
          w.targetSpeed = 0;
          nextWindChange = calm_interval();
        }
      }
      // Directions stay on the compass and speeds within 0..100, as every reader expects.
      w.targetDirection = wrap_degrees(w.targetDirection);
      w.targetSpeed = clamp(w.targetSpeed, 0, 100);
      // Up to 5 in mode 1, 10 in mode 2 and 15 in mode 3.
      w.variability = random_upto(windMode * 5);
      windChangeAcc = 0;
    }
    // A direction that has arrived gets a new target to one side, so the wind keeps swinging
    // between the larger changes. From a variability of 91 on, the new target may be any
    // direction.
    if (w.direction == w.targetDirection) {
      w.targetDirection =
          w.variability < 91 ? wrap_degrees(w.targetDirection + random_sign() * w.variability) : random_upto(359);
    }
    w.speed = approach(w.speed, w.targetSpeed, 1);
    // The same for the speed: with a variability of 50 the target moves 50 / 10 + 2 = 7 up or
    // down, within 0..100.
    if (w.speed == w.targetSpeed) {
      w.targetSpeed = clamp(w.targetSpeed + random_sign() * (w.variability / 10 + 2), 0, 100);
    }
    if (windMode >= 2) w.variability = clamp(w.variability + random_sign(), 0, 100);
    windSlowAcc %= 100;
  }
  if (windTurnAcc >= 32) {
    // 70 collected ticks turn the wind by up to 2 + 1 = 3 degrees and leave 6 for the next call.
    w.direction = approach(w.direction, w.targetDirection, (windTurnAcc >> 5) + 1);
    windTurnAcc %= 32;
  }
}

void CWorldClock::UpdatePrecipitation(int n) {
  if (!(weatherFlags & (WF_RAIN | WF_SNOW)) || precipMode == 0) return;
  precipChangeAcc += n;
  if (precipChangeAcc > nextPrecipChange) {
    const int b = precipBase;
    nextPrecipChange = usual_interval();
    if (precipMode == 1) {
      precipTarget = around(b, b / 4, b / 4);
    } else if (precipMode == 2) {
      precipTarget = around(b, b / 3, b / 3);
    } else {
      precipTarget = random_upto(b);
      if (precipTarget < 150) {
        precipTarget = 0;
        nextPrecipChange = calm_interval();
      }
    }
    precipChangeAcc = 0;
  }
  // The amount moves by one particle per tick. Once on its target it stays there while the flag
  // flips with each call, ready to move either way when a new target is drawn.
  if (precipFalling == 0) {
    const int old = precipAmount;
    precipAmount += n;
    if (precipAmount >= precipTarget) {
      precipAmount = precipTarget;
      precipFalling = 1;
    }
    // Only the added particles are placed; the others keep their positions. Both bounds are
    // clamped because precipAmount itself is limited only at the end.
    for (int i = clamp(old, 0, kPrecipParticles); i < clamp(precipAmount, 0, kPrecipParticles); ++i) NewParticle(i);
  } else {
    precipAmount -= n;
    if (precipAmount <= precipTarget) {
      precipAmount = precipTarget;
      precipFalling = 0;
    }
  }
  // Keeps the amount usable as a bound over the particle arrays, and within what Load accepts.
  precipAmount = clamp(precipAmount, 0, kPrecipParticles);
}

void CWorldClock::NewParticle(int i) {
  particleX[i] = random_upto(1024);
  particleY[i] = random_upto(768);
  particleHeight[i] = random_between(384, 768);
  // Looks up the terrain at the position just drawn, so x and y must be set first.
  particleKind[i] = screen_to_hex_terrain(particleX[i], particleY[i]);
}

// Picks a target darkness and moves the shade toward it. Fog takes precedence over rain, snow
// alone does not darken, and without either the target is 0, so the shade fades out gradually.
void CWorldClock::UpdateShade(int n) {
  int target = 0;
  if (weatherFlags & WF_FOG) {
    if (fogMode != 0) {
      fogChangeAcc += n;
      if (fogChangeAcc > nextFogChange) {
        const int b = fogBase;
        nextFogChange = usual_interval();
        if (fogMode == 1) {
          // A base of 120 gives 100..140 here and 80..160 in mode 2.
          fogDensity = around(b, 2 * (b / 6), b / 6);
        } else if (fogMode == 2) {
          fogDensity = around(b, 2 * (b / 3), b / 3);
        } else {
          fogDensity = random_upto(b);
          if (fogDensity < 50) {
            fogDensity = 0;
            nextFogChange = calm_interval();
          }
        }
        fogChangeAcc = 0;
      }
    }
    target = fogDensity & 0xff;
  } else if ((weatherFlags & WF_RAIN) && precipAmount >= 300) {
    // 300 particles give a shade of 42, 700 give 100.
    target = precipAmount / 7 > kMaxShade ? kMaxShade : precipAmount / 7;
  }
  // Moves half a level per tick, so 10 ticks change the shade by up to 5.
  const int current = approach(static_cast<int>(shade & 0xff), target, n / 2);
  // The multiplication copies the byte into all four: 0x2a becomes 0x2a2a2a2a.
  shade = static_cast<uint32_t>(current & 0xff) * 0x01010101u;
}
