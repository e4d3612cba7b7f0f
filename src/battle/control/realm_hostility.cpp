/*
 * Holds the hostility matrix and fills it during static initialisation, through an object whose
 * constructor calls the reset; lookups check both side codes before indexing.
 */
#include "battle/control/realm_hostility.h"

int realmHostility[kSideCodes][kSideCodes];

namespace {

struct InitialTable {
  InitialTable() { reset_realm_hostility(); }
} initialTable;

}  // namespace

bool realms_hostile(int a, int b) {
  return a >= 0 && a < kSideCodes && b >= 0 && b < kSideCodes && realmHostility[a][b] == 1;
}

void reset_realm_hostility() {
  for (int i = 0; i < kSideCodes; ++i) {
    for (int j = 0; j < kSideCodes; ++j) realmHostility[i][j] = i == j ? 0 : 1;
  }
  // Both directions are cleared, because a lookup reads just one.
  realmHostility[1][3] = realmHostility[3][1] = 0;
}
