// The editor keeps its texts in code page 1252; Qt wants Unicode. The two conversions at the border.
#pragma once

#include <QString>
#include <string>
#include <string_view>

#include "platform/sys/dialog.h"

inline QString qt_text(std::string_view cp1252) { return QString::fromStdString(plat::cp1252_to_utf8(cp1252)); }
inline std::string editor_text(const QString& text) { return plat::utf8_to_cp1252(text.toStdString()); }
