// What the editor's dialogs share in building their controls.
#pragma once

#include <cstdint>

class QComboBox;
class QDialog;
class QHBoxLayout;
class QPushButton;
class QWidget;

// The control, given the object name ("ctl_<id>") by which the dialog's code and tests find it.
template <class Control>
Control* named(Control* control, const char* name) {
  control->setObjectName(name);
  return control;
}

// A push button with its UTF-8 text, named "ctl_<id>"; Enter in the dialog does not press it unless
// it is made the default.
QPushButton* command_button(const char* text, int id, QWidget* parent);
// The dialog's right-aligned row of "OK" (button 1, the default: accept) and "Abbrechen" (button 2:
// reject); further buttons may be added to it.
QHBoxLayout* ok_cancel_row(QDialog* dialog);
// The combo box's chosen index into `value`; without a chosen entry `value` keeps its value.
void take_choice(const QComboBox* combo, int32_t& value);
