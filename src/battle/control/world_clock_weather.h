// The weather's working state outside the clock object (not saved): the accumulators of wind,
// precipitation and fog and the ticks until their next change, and the random draws they use.
#pragma once

// Back to the start: empty accumulators, 1000 ticks to every next change.
void reset_weather_accumulators();

// A random value 0..n (0 for n below 1), and a random value lo..hi, from the run-time generator.
int random_upto(int n);
int random_between(int lo, int hi);
