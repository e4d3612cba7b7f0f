// What the editor's dialogs share in building their controls.
#pragma once

// The control, given the object name ("ctl_<id>") by which the dialog's code and tests find it.
template <class Control>
Control* named(Control* control, const char* name) {
  control->setObjectName(name);
  return control;
}
