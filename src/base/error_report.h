// The game's one error reporter: a top-most message box with a caption made of the kind of error
// and its code, and a text made of the system's or the DirectX table's description and the
// caller's texts; or, with the debug flag, the debugger output only.
#pragma once

#include <cstdint>
#include <type_traits>

enum : int32_t {
  ERROR_KIND_WINDOWS = 0,    // "Windows Fehler:%ld" with the system's message for the code
  ERROR_KIND_OWN = 1,        // "Eigener Fehler:%ld"
  ERROR_KIND_MCI = 2,        // "MCI Fehler:%ld"
  ERROR_KIND_DIRECTX = 3,    // "DirectX Fehler:%ld" with the DirectX table's entry
  ERROR_DEBUG_ONLY = 0x400,  // with a positive kind: debugger output only
};
constexpr int MAX_FURTHER_TEXTS = 5;

// The message box's result (1 when the user confirms), or 0 when the report went to the debugger
// output. `further` holds `count` texts; they are taken up to the first null, at most five.
int report_error_list(uint32_t code, int32_t kind, const char* text, const char* const* further, int count);

// report_error(code, kind, text, further texts..., nullptr): the further texts end at the first
// null (the terminator may be left out).
template <typename... More>
int report_error(uint32_t code, int32_t kind, const char* text, More... more) {
  static_assert((std::is_convertible_v<More, const char*> && ...), "further texts are C strings");
  const char* const list[] = {static_cast<const char*>(more)..., nullptr};
  return report_error_list(code, kind, text, list, static_cast<int>(sizeof...(More)));
}

// The system's message for a Windows error code ("" when it has none), at most 255 characters.
const char* windows_error_text(uint32_t code);
