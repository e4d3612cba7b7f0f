/*
 * Catches key events for the whole application before their widgets see them, keeps those of the
 * editor's windows, and passes translated codes to the key handlers.
 */
#include "editor/ui/key_filter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

#include "editor/ui/editor_keys.h"

namespace {

// Becomes null when the main window is destroyed, after which the filter lets every key through.
QPointer<QWidget> editorFrame;

bool is_editor_window(QObject* receiver) {
  auto* widget = qobject_cast<QWidget*>(receiver);
  QWidget* frame = editorFrame;
  if (!widget || !frame) return false;
  QWidget* window = widget->window();
  if (window == frame) return true;
  // Qt::Tool windows count only if their parent belongs to the frame; a dialog has another window
  // type and is refused.
  return window->windowType() == Qt::Tool && window->parentWidget() && window->parentWidget()->window() == frame;
}

class EditorKeyFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* receiver, QEvent* event) override {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
    if (!is_editor_window(receiver)) return false;
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    const int32_t key = editor_key_code(keyEvent->key());
    if (key == kKeyNone) return false;
    // Repeated presses go through, but the releases that auto-repeat produces are swallowed
    // without a key-up.
    if (event->type() == QEvent::KeyPress)
      handle_editor_key(key);
    else if (!keyEvent->isAutoRepeat())
      handle_editor_key_up(key);
    return true;
  }
};

QPointer<EditorKeyFilter> installed;

}  // namespace

int32_t editor_key_code(int qtKey) {
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return 'A' + (qtKey - Qt::Key_A);
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return kKeyF1 + (qtKey - Qt::Key_F1);
  switch (qtKey) {
    case Qt::Key_Backspace: return kKeyBackspace;
    case Qt::Key_Shift: return kKeyShift;
    case Qt::Key_Control: return kKeyCtrl;
    case Qt::Key_Escape: return kKeyEscape;
    case Qt::Key_Left: return kKeyLeft;
    case Qt::Key_Up: return kKeyUp;
    case Qt::Key_Right: return kKeyRight;
    case Qt::Key_Down: return kKeyDown;
    default: return kKeyNone;
  }
}

void install_editor_key_filter(QWidget* mainWindow) {
  editorFrame = mainWindow;
  // A later call only replaces the main window and keeps the one filter.
  if (installed || !qApp) return;
  installed = new EditorKeyFilter(qApp);
  qApp->installEventFilter(installed);
}
