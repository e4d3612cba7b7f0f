// The editor library's hooks on Qt: editor messages become modal QMessageBoxes captioned "GrimEd"
// and the file chooser a QFileDialog. Both stay on the platform's dialog back end (which shows
// nothing but may record) unless that is the real one, so headless runs and tests never block.
// The pictures' status texts, check marks and minimap repaints go to the main frame (frameView),
// their wait cursor to Qt's override cursor.
#pragma once

void wire_qt_editor_hooks();
