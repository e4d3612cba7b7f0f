// A test that runs in a start folder of its own: an empty folder "start" under a temporary
// GH2_HOME becomes the current folder for the test and the old one comes back afterwards; the
// editor library is reset before and after.
#pragma once

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "support/testsupport.h"

class EditorFolderTest : public gh2test::PlatformTest {
 protected:
  EditorFolderTest();
  ~EditorFolderTest() override;

  std::filesystem::path start() const { return home.path() / "start"; }
  // Writes a file below the start folder.
  void write(const std::string& relative, const std::string& content) const;
  std::string read(const std::string& relative) const;

 private:
  std::filesystem::path oldFolder_;
  gh2test::ResetState state_;
};
