#include "editor/ui/multiline_text.h"

#include <QPlainTextEdit>
#include <QTextDocument>

#include "editor/ui/qt_text.h"

namespace {

std::string with_crlf_line_ends(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  return out;
}

}  // namespace

void show_stored_text(QPlainTextEdit& edit, std::string_view stored) { edit.setPlainText(qt_text(stored)); }

std::string text_to_store(const QPlainTextEdit& edit, std::string_view stored) {
  const QString shown = edit.toPlainText();
  // What the edit showed at first: the document turns "\r\n" and a lone "\r" into its own line breaks.
  QTextDocument first;
  first.setPlainText(qt_text(stored));
  if (shown == first.toPlainText()) return std::string(stored);
  return with_crlf_line_ends(editor_text(shown));
}
