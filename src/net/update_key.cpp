// The public half of the release key that program updates are signed with, configured into
// `update_key.inc` from the build option GH2_UPDATE_KEY_FILE. It stands alone in this file so that
// a program is linked with exactly one key: the release test links its own copy of this file,
// built on a key made during the build.
#include "net/netforum_client.h"

namespace {
#include "update_key.inc"
}  // namespace

const uint8_t* const releaseUpdateKey = kHasReleaseKey ? kReleaseKey : nullptr;
