// The platform layer's start-up moved to the umbrella library: platform/platform.h.
#pragma once

#include "platform/platform.h"
