// "GrimEd.ini": the input is the file's text, read into the editor's folders and options. The text
// written for them must read back to the same folders and options, so writing again gives the same
// text. A folder that ends in a carriage return (a last line "x\r" without its line feed) is the
// one exception: written with its line feed it reads back as a line end, and no folder ends so.
#include <string>
#include <string_view>

#include "editor/editor_ini.h"
#include "editor/editor_paths.h"
#include "fuzz_support.h"

namespace {

bool a_folder_ends_in_cr() {
  for (const std::string* folder : {&mapFolder, &libraryFolder, &levelFolder, &imageFolder})
    if (!folder->empty() && folder->back() == '\r') return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::init();
  read_editor_ini(std::string_view(reinterpret_cast<const char*>(data), size));
  const std::string written = write_editor_ini();
  const bool exception = a_folder_ends_in_cr();
  read_editor_ini(written);
  if (!exception && write_editor_ini() != written) __builtin_trap();
  return 0;
}
