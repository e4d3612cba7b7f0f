// Paths that the build gives relative to the test program's own folder.
#pragma once

#include <filesystem>
#include <string>

namespace gh2test {

// A path the build gives relative to this test program's folder (gh2_test_path in CMake), made
// whole. The checkout's absolute path stays out of the compiled sources, so that a clone at
// another path hits the compiler cache.
std::filesystem::path beside_program(const std::string& relative);

}  // namespace gh2test
