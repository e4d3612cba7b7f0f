// A random float for the 3D code.
#pragma once

// The run-time generator's next value (0..32767) divided by 32767: 0 to 1, both ends included.
float random_unit();
