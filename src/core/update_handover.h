// The hand-over of a downloaded update: after the message loop the game fills the shared record
// "UpdateData" (its own path, its folder, the update file, whether to unpack), starts the updater
// that lies beside the game program and waits up to 10 s for the updater to take the record over.
#pragma once

#include <string>

#include "updater/update_info.h"

constexpr int kUpdaterWaitSteps = 1000;  // of 10 ms each
constexpr int kUpdaterWaitStepMs = 10;

// `kind` 1: the download replaces the program file; 2: an archive to unpack. The updater started is
// always "updater.exe" in `programFolder` (the folder of the running game). Failures show their box
// and return; the game then ends normally.
// `shmName` names the record (tests use names of their own).
void hand_over_update(int kind, const std::string& programFolder, const char* shmName = kUpdateShmName);
