// The driver's own error report: a top-most message box naming the result code, its entry of the
// DirectX error table and the operation that failed.
#include <cstdio>
#include <string>

#include "base/dx_errors.h"
#include "base/error_report.h"
#include "display/dxdriver.h"
#include "platform/sys/dialog.h"

namespace {

// Caption and message are each kept within a buffer of this size, terminating zero included.
constexpr size_t kReportBuffer = 1024;
constexpr size_t kWindowsTextLimit = 255;
constexpr int kMaxFurtherTexts = 5;
constexpr uint32_t MB_SETFOREGROUND = 0x10000;

void append_limited(std::string& s, const char* text, size_t limit = kReportBuffer - 1) {
  for (; *text != 0 && s.size() < limit; ++text) s += *text;
}

std::string caption_of(const char* format, int32_t code) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, static_cast<long>(code));
  return buffer;
}

}  // namespace

void dx3DDriver::reportError(HRESULT code, int32_t kind, const char* text, const char* const* further) {
  const char* collected[kMaxFurtherTexts] = {};
  int collectedCount = 0;
  if (kind == DXREPORT_WINDOWS_TEXTS) {
    for (; further && collectedCount < kMaxFurtherTexts && further[collectedCount]; ++collectedCount)
      collected[collectedCount] = further[collectedCount];
    kind = DXREPORT_WINDOWS;
  }

  std::string caption, message;
  switch (kind) {
    case DXREPORT_DIRECTX:
      caption = caption_of("DX Error:%ld", code);
      if (const DxErrorEntry* e = find_dx_error(static_cast<uint32_t>(code))) append_limited(message, e->text);
      break;
    case DXREPORT_WINDOWS:
      caption = caption_of("Windows Error:%ld", code);
      append_limited(message, windows_error_text(static_cast<uint32_t>(code)), kWindowsTextLimit);
      break;
    case DXREPORT_CUSTOM: caption = caption_of("Custom Error:%ld", code); break;
    default: break;
  }
  if (text && (!message.empty() || *text != 0)) {
    append_limited(message, "\n");
    append_limited(message, text);
  }
  for (int i = 0; i < collectedCount; ++i) {
    append_limited(message, "\n");
    append_limited(message, collected[i]);
  }

  if (lpDD) lpDD->FlipToGDISurface();
  plat::MessageBox(message, caption, plat::MB_TOPMOST | MB_SETFOREGROUND);
}
