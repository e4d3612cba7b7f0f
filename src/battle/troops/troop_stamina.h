// Stamina of figures, in points: full is five times the troop's `staminaValue`. Idle troops
// recover, marching and running troops tire, once a game second; `staminaTime` (uint16 game
// seconds) stamps the last change. The melee reads it for the pause between strikes.
#pragma once

constexpr int kFullStaminaFactor = 5;
constexpr int kOnceAmount = 10;  // amounts of 10 or more are added once, not per second

// Changes the stamina of every figure of a troop by `amount` at game second `now`:
// - now 0: every figure gets the common value (sum of the figures' stamina + amount) / figures;
// - amount 0: stamps every figure's time with now;
// - amount > 0: recovery (amount per elapsed second, or once when 10 or more), cut to full for
//   amounts below 10;
// - amount < 0: fatigue for a figure whose time is before now: the amount, and once more while the
//   result stays above its magnitude (elapsed seconds beyond one do not count).
void adjust_troop_stamina(int troop, int amount, int now);
// The same for one figure: now 0 adds the amount; otherwise per elapsed second (or once for 10
// and more), cut to full below 10 and raised to 0.
void adjust_figure_stamina(int figure, int troop, int amount, int now);
