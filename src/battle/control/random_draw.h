// Random draws of the weather from the run-time generator, in the ranges the weather rules name.
#pragma once

// A random value 0..n (0 for n below 1).
int random_upto(int n);
// A random value lo..hi.
int random_between(int lo, int hi);
