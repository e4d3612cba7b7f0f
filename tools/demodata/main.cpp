// gh2_demodata [--home DIR]: writes the demo data set under DIR (default: the GH2_HOME the game
// uses) and its registry values into DIR's settings store.
#include <cstdio>
#include <cstring>
#include <string>

#include "demodata/demo_dataset.h"
#include "platform/sys/paths.h"

int main(int argc, char** argv) {
  std::string home;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--home") == 0 && i + 1 < argc) {
      home = argv[++i];
    } else {
      std::fprintf(stderr, "usage: %s [--home DIR]\n", argv[0]);
      return 2;
    }
  }
  if (home.empty()) {
    home = plat::gh2_home().string();
  } else {
    plat::set_gh2_home(home);
  }
  std::string failed;
  if (!demodata::write_demo_dataset(home, &failed)) {
    std::fprintf(stderr, "cannot write %s\n", failed.c_str());
    return 1;
  }
  std::printf("demo data set %d written under %s/drive_c/gh2\n", demodata::kDemoDataVersion, home.c_str());
  return 0;
}
