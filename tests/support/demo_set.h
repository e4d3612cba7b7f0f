// The demo data set in a test's home for a small part of the cost of writing it: the test program
// writes the set once, into its scratch folder, and copies it into each home that asks for it.
#pragma once

#include <filesystem>

namespace gh2test {

// The demo data set under `home` (the current GH2_HOME) as demodata::write_demo_dataset writes it:
// its files copied from the program's one written set, its registry values stored in the home's
// settings. False when the set cannot be written or copied.
bool write_demo_set(const std::filesystem::path& home);

}  // namespace gh2test
