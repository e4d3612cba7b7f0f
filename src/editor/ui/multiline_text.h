// The editor's multi-line texts in a QPlainTextEdit. The level files end their lines with "\r\n",
// while the edit shows and returns "\n"; these two keep the stored bytes of a text the user left
// alone and store a text the user edited with "\r\n" line ends.
#pragma once

#include <string>
#include <string_view>

class QPlainTextEdit;

// Puts the stored text (code page 1252) into the edit.
void show_stored_text(QPlainTextEdit& edit, std::string_view stored);

// The text to store from the edit: the stored bytes unchanged while the edit still shows what
// show_stored_text put into it; otherwise the edit's text with every line end as "\r\n".
std::string text_to_store(const QPlainTextEdit& edit, std::string_view stored);
