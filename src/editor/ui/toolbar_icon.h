// The editor's tool window buttons: a small square with a letter or two, since no button pictures
// come with the program.
#pragma once

#include <QIcon>

QIcon toolbar_mark_icon(const char* mark);
