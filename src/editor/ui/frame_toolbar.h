// The main frame's toolbar: the 15 entries of kToolbarEntries (16 x 16 icons drawn here, a tooltip
// each) and the brush size list "%ix%i" for the sizes 1 to 10 with the tooltip "Pinselgröße".
#pragma once

#include <QComboBox>
#include <QIcon>
#include <QToolBar>
#include <map>

struct FrameToolbar {
  QToolBar* bar = nullptr;
  QComboBox* brushList = nullptr;
  std::map<int, QAction*> buttons;  // by command id
};

FrameToolbar build_frame_toolbar(QWidget* parent);

// The 16 x 16 picture of toolbar image 0..9, and the editor's 32 x 32 icon.
QIcon toolbar_icon(int image);
QIcon editor_icon();
