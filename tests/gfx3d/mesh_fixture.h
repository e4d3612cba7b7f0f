// What the mesh tests share: a temporary home with the folder "c:\modelle", model files written
// there by the test data writers, meshes loaded from them and the bytes of their caches.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/reset.h"
#include "data/reset.h"
#include "gfx3d/mesh.h"
#include "gfx3d/reset.h"
#include "platform/d3d/reset.h"
#include "platform/sys/paths.h"
#include "platform/testing/dialog_recorder.h"
#include "support/testsupport.h"

namespace gh2test {

class MeshTest : public PlatformTest {
 protected:
  MeshTest() { EXPECT_TRUE(plat::create_dirs("c:\\modelle")); }

  static std::string path(const std::string& file) { return "c:\\modelle\\" + file; }
  static void write(const std::string& file, const std::string& text) {
    ASSERT_TRUE(plat::write_file(path(file), text.data(), text.size()));
  }
  static void write(const std::string& file, const std::vector<uint8_t>& bytes) {
    ASSERT_TRUE(plat::write_file(path(file), bytes.data(), bytes.size()));
  }
  static std::vector<uint8_t> read(const std::string& file) {
    std::vector<uint8_t> bytes;
    plat::read_file(path(file), bytes);
    return bytes;
  }
  // Loads the file as the next keyframe of the mesh.
  static void load(CMesh3D& mesh, const std::string& file, float scale, const char* texture = nullptr) {
    char name[kMeshPathSize] = {};
    path(file).copy(name, kMeshPathSize - 1);
    mesh.Load(name, texture, scale);
  }
  static std::unique_ptr<CMesh3D> mesh(const std::string& file, float scale) {
    auto m = std::make_unique<CMesh3D>(nullptr, nullptr, 0.0f);
    load(*m, file, scale);
    return m;
  }
  static bool traced(const std::string& text) {
    for (const std::string& line : plat::dialog_debug_output())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }

  ResetState state{reset_gfx3d_state, reset_base_state, reset_data_state, plat::reset_d3d_state};
};

}  // namespace gh2test
