/*
 * Holds the mesh table and empties it; deleting null entries does nothing, so repeated resets are
 * fine.
 */
#include "gfx3d/models.h"

#include "gfx3d/mesh.h"

CMesh3D* models[kModelCount] = {};

void reset_models() {
  for (CMesh3D*& m : models) {
    delete m;
    m = nullptr;
  }
}
