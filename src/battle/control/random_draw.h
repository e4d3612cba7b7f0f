// Random draws of battle control (weather, computer players, sieges, fires) from the battle's dice,
// in the ranges their rules name.
#pragma once

// A random value 0..n (0 for n below 1).
int random_upto(int n);
// A random value lo..hi.
int random_between(int lo, int hi);
