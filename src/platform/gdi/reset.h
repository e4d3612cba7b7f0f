// The text layer back at its start values: every font released, added font files forgotten and
// the font folders scanned again at the next use. The text observer stays.
#pragma once

namespace plat {

void reset_gdi_state();

}  // namespace plat
