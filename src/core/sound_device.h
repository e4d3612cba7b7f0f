// Opening the sound device: the first step of the sound system, after which the video player plays
// through the same device and the unit speech knows its sound sets.
#pragma once

#include "platform/sound/sound.h"

// Opens the digital device, falling back from the preferred device to the wave-out path and to
// lower rates; null when nothing opens. Hands the device to the video player and reads the unit
// sound table.
plat::HDIGDRIVER open_digital_device();
