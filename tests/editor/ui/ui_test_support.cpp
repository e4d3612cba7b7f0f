/*
 * Provides what the window tests share: the Qt application and a set of hooks that write to a log
 * instead of acting. The application is registered with the test framework during static
 * initialisation, created before the first test and deleted after the last. A test calls
 * record_ui_hooks, triggers a command and compares hookLog with the expected entries. The log and
 * the dialog answer are globals shared by all tests in the program, so they are cleared between
 * uses.
 */
#include "ui_test_support.h"

#include <QApplication>
#include <cstdlib>

#include "editor/reset.h"
#include "editor/ui/hooks.h"
#include "editor/ui/reset.h"
#include "platform/platform.h"

namespace uitest {

std::vector<std::string> hookLog;
// Read when the hook is called, so a test sets it after record_ui_hooks, which puts it back to 0.
int dialogAnswer = 0;

namespace {

class QtApplication : public ::testing::Environment {
 public:
  void SetUp() override {
    // Qt reads this variable when the application is constructed, so it has to be set first. A
    // value from outside is respected.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    plat::platform_init(0, nullptr);  // decided once here, so it never replaces a test's recorder
    app_ = new QApplication(argc_, argv_);
  }
  void TearDown() override {
    // Deleted here rather than during static destruction, when other globals that Qt relies on may
    // already be gone.
    delete app_;
    app_ = nullptr;
  }

 private:
  // QApplication keeps references to argc and argv, so they are members and live as long as it
  // does. The name is a writable array because argv takes char*.
  int argc_ = 1;
  char name_[16] = "test_editor_ui";
  char* argv_[2] = {name_, nullptr};
  QApplication* app_ = nullptr;
};

// Initialising this variable is what registers the environment, before main runs; the variable
// itself is not read. The framework takes ownership and deletes the object.
[[maybe_unused]] const auto* const qtApplication = ::testing::AddGlobalTestEnvironment(new QtApplication);

void log(std::string entry) { hookLog.push_back(std::move(entry)); }

const char* grow_name(GrowSelection by) {
  switch (by) {
    case GrowSelection::height: return "height";
    case GrowSelection::terrainType: return "type";
    case GrowSelection::tile: return "tile";
    case GrowSelection::tileSet: return "set";
  }
  // Reached only by a value outside the enumeration. With no default case, the compiler can warn
  // when an enumerator is added without a name.
  return "?";
}

const char* palette_name(Palette palette) {
  switch (palette) {
    case Palette::tiles: return "tiles";
    case Palette::objects: return "objects";
    case Palette::units: return "units";
  }
  return "?";
}

}  // namespace

// Starts with an empty log, so call it before the action under test; a second call discards what
// was logged.
void record_ui_hooks() {
  hookLog.clear();
  dialogAnswer = 0;
  EditorUiHooks& h = editorUiHooks;
  h.newMap = [] { log("new map"); };
  h.openMap = [] { log("open map"); };
  h.saveMap = [] { log("save map"); };
  h.saveMapAs = [] { log("save map as"); };
  h.exportTga = [] { log("export tga"); };
  h.printMap = [] { log("print"); };
  h.compileCurrentLevel = [] { log("compile"); };
  h.batchCompile = [] { log("batch compile"); };
  h.newLibrary = [] { log("new library"); };
  h.openLibrary = [] { log("open library"); };
  h.saveLibraryAs = [] { log("save library as"); };
  h.saveLibrary = [] { log("save library"); };
  // The only hook here that returns a value: it logs the dialog number and hands back dialogAnswer
  // as the dialog's result.
  h.runDialog = [](int32_t dialog) {
    log("dialog " + std::to_string(dialog));
    return dialogAnswer;
  };
  h.missionParameters = [] { log("mission parameters"); };
  h.fillSelectionWithSet = [] { log("fill with set"); };
  h.invertSelection = [] { log("invert"); };
  h.selectAll = [] { log("select all"); };
  h.clearSelection = [] { log("clear selection"); };
  h.selectionBorder = [] { log("border"); };
  h.growSelection = [](GrowSelection by) { log(std::string("grow ") + grow_name(by)); };
  h.copySelection = [] { log("copy"); };
  h.setArea = [](int32_t area) { log("set area " + std::to_string(area)); };
  h.addToArea = [](int32_t area) { log("add area " + std::to_string(area)); };
  h.addSelectionToLibrary = [] { log("add to library"); };
  h.beginUndoStep = [] { log("begin undo"); };
  h.undoLastStep = [] { log("undo"); };
  h.autosaveMap = [] { log("autosave"); };
  h.setMinimapMode = [](int32_t mode) { log("minimap " + std::to_string(mode)); };
  h.openOverview = [](int32_t scale) { log("overview " + std::to_string(scale)); };
  h.refreshOverview = [] { log("refresh overview"); };
  h.stepPalette = [](Palette palette, int32_t delta) {
    log(std::string("palette ") + palette_name(palette) + " " + std::to_string(delta));
  };
  h.openMagnetEditor = [] { log("magnet editor"); };
  h.scrollMapView = [](int32_t direction) { log("scroll " + std::to_string(direction)); };
}

// The log is cleared on both sides of a test, so entries neither leak in from an earlier one nor
// remain for the next.
UiState::UiState() : state{reset_editor_state, reset_editor_ui_state} { hookLog.clear(); }
UiState::~UiState() { hookLog.clear(); }

}  // namespace uitest
