// The device the recorded effect pass draws its direct quads on (null: none), set by tests.
#pragma once

#include "platform/d3d/device.h"

namespace mainpasstest {
extern plat::d3d::Device* effectDevice;
}
