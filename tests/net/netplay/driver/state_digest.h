// The digest of the mirrored battle state that every machine of a network game must agree on, as
// text of one "key value" line a field, so two digests compare field by field:
//   troop <slot> side|figures|strength|items|group          the record of a regiment (0..799)
//   troop <slot> rest col|row                               its leader's cell, while the troop rests
//                                                           (state 0; a troop's state is each machine's
//                                                           own, so only a cell where all rest compares)
//   figure <id> troop <slot> hp|dead                        every member of its figure list
//   objects <type>                                           map objects of a type
//   result                                                   the game-end result block
// Left out is what the design lets differ between machines: missiles in flight (types 20, 22, 23),
// craters (21), particles, explosions and effect pictures (7, 8, 12), corpse pictures (10, 11: each
// machine lays one where a fall animation ends, so a battle that ends mid-fall lacks it), the owner and controller
// ids (each machine counts its own player first) and the special troop slots 800..809.
#pragma once

#include <string>

namespace netplay {

// The digest of the loaded battle; call with the workers stopped.
std::string state_digest();

}  // namespace netplay
