// The event language: the first part is a text compiled as the event editor compiles it; code that
// compiled is printed and the printed text must compile back to the same bytes. The second part is
// event code as a level or document brings it, printed, and the printed text compiled again.
#include <string>
#include <string_view>
#include <vector>

#include "editor/hooks.h"
#include "editor/microcode_compiler.h"
#include "editor/microcode_printer.h"
#include "fuzz_support.h"

namespace {

void check_round_trip(const std::vector<uint8_t>& code) {
  const std::string printed = print_microcode(code.data(), code.size());
  std::vector<uint8_t> again;
  if (compile_event_text(printed, again) != kCompileStored || again != code) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::init();
  editorHooks.messageBox = [](const std::string&, const std::string&, uint32_t) { return 1; };
  const std::vector<fuzz::Bytes> parts = fuzz::split(data, size, 2);  // text, code
  std::vector<uint8_t> code;
  const std::string_view text(reinterpret_cast<const char*>(parts[0].data()), parts[0].size());
  if (compile_event_text(text, code) == kCompileStored) check_round_trip(code);

  const std::string printed = print_microcode(parts[1].data(), parts[1].size());
  std::vector<uint8_t> recompiled;
  compile_event_text(printed, recompiled);
  return 0;
}
