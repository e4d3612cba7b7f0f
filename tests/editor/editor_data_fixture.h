// A test with the generated editor data set in its start folder: the text tables and record files
// in the start folder, the archives in its sub-folders, and the editor's folders read from the
// settings store as at start-up.
#pragma once

#include <string>
#include <vector>

#include "editor_folder_fixture.h"
#include "testdata/editor_dataset.h"

// The progress texts of the start-up load, in the order the editor shows them.
inline const std::vector<std::string> kStartupStepTexts = {"Speicher allockieren...",
                                                           "Pfade holen...",
                                                           "Fonts...",
                                                           "nochmal Mem...",
                                                           "Libs mappen...",
                                                           "Objekte laden...",
                                                           "Objektinfo laden...",
                                                           "Objektansichten laden...",
                                                           "Einheiten laden...",
                                                           "Einheitenansichten laden...",
                                                           "Kacheln laden...",
                                                           "Kachelinfo laden...",
                                                           "Kachelansichten laden...",
                                                           "Info laden...",
                                                           "Rest..."};

class EditorDataTest : public EditorFolderTest {
 protected:
  // Writes the data set with these options and reads the editor's folders.
  void write_dataset(const testdata::EditorDatasetOptions& options = {});
  // The bytes of a data set file as generated, by its path in the set.
  std::vector<uint8_t> dataset_file(const std::string& path, const testdata::EditorDatasetOptions& options = {}) const;
  void write_bytes(const std::string& relative, const std::vector<uint8_t>& bytes) const;
};
