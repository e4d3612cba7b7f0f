/*
 * Puts the generated data set into the start folder and points the editor's folders at it, or
 * hands out single files of it.
 */
#include "editor_data_fixture.h"

#include "editor/editor_config.h"

void EditorDataTest::write_dataset(const testdata::EditorDatasetOptions& options) {
  // A failure here leaves only this function: the folders stay unread and the calling test runs
  // on.
  ASSERT_TRUE(testdata::write_editor_dataset(start().string(), options));
  read_editor_paths();
}

std::vector<uint8_t> EditorDataTest::dataset_file(const std::string& path,
                                                  const testdata::EditorDatasetOptions& options) const {
  return testdata::build_editor_dataset(options).at(path);
}

void EditorDataTest::write_bytes(const std::string& relative, const std::vector<uint8_t>& bytes) const {
  write(relative, std::string(bytes.begin(), bytes.end()));
}
