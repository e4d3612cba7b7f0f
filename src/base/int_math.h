// Small integer maths shared by the troop, effect and 3D code.
#pragma once

// The square root of x rounded to the nearest integer; -1 for a negative x.
int integer_sqrt(int x);
