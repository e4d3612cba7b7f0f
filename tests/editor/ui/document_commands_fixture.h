// The document commands over the generated editor data set: the data folders "map", "pics" and
// "Compiled" below the start folder, a file chooser that answers from a script and records what it
// was asked, and a frame view that keeps the titles it was given.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "editor/editor_data.h"
#include "editor/editor_paths.h"
#include "editor/hooks.h"
#include "editor_data_fixture.h"
#include "platform/testing/dialog_recorder.h"
#include "ui_test_support.h"

struct ScriptedChooser {
  static inline std::vector<FileDialogRequest> requests;
  static inline std::vector<std::string> proposals;  // the path each dialog was opened with
  static inline std::vector<std::string> answers;    // an empty answer cancels

  static bool choose(const FileDialogRequest& request, std::string& path) {
    requests.push_back(request);
    proposals.push_back(path);
    if (answers.empty()) return false;
    const std::string answer = answers.front();
    answers.erase(answers.begin());
    if (answer.empty()) return false;
    path = answer;
    return true;
  }
};

struct TitleView : uitest::RecordingFrameView {
  std::vector<std::string> titles;
  void set_title(const std::string& text) override { titles.push_back(text); }
};

class DocumentTest : public EditorDataTest {
 protected:
  DocumentTest() {
    write_dataset();
    EXPECT_EQ(load_editor_data([](const std::string&) {}), 1);
    for (const char* folder : {"map", "pics", "Compiled"}) std::filesystem::create_directories(start() / folder);
    ScriptedChooser::requests.clear();
    ScriptedChooser::proposals.clear();
    ScriptedChooser::answers.clear();
    editorHooks.chooseFile = ScriptedChooser::choose;
  }

  // A file in a data folder as the file dialog names it.
  static std::string in_folder(const std::string& folder, const std::string& name) {
    return startFolder + "\\" + folder + "\\" + name;
  }
  std::filesystem::path host(const std::string& folder, const std::string& name) const {
    return start() / folder / name;
  }
  static std::vector<std::string> box_texts() {
    std::vector<std::string> texts;
    for (const plat::MessageBoxCall& box : plat::dialog_message_boxes()) texts.push_back(box.text);
    return texts;
  }

  uitest::UiState ui;
  TitleView view;
};
