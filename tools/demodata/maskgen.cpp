// gh2_maskgen FOLDER: writes the deployment map's marker masks into FOLDER, each file named by its
// resource number, for embedding as the game program's "MY" resources.
#include <cstdio>

#include "demodata/marker_masks.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: gh2_maskgen <output folder>\n");
    return 2;
  }
  if (!demodata::write_marker_masks(argv[1])) {
    std::fprintf(stderr, "gh2_maskgen: cannot write the masks into %s\n", argv[1]);
    return 1;
  }
  return 0;
}
