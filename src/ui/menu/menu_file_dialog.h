// The system's open and save dialog (choose_file of the data library) as the game shows it: its own
// file chooser over the request's folder, listing the chosen filter's pattern. The menus' model
// viewer is its caller.
#pragma once

struct FileDialogRequest;

// True with the chosen path in the request's file buffer; false when the player cancelled, the
// path does not fit the buffer, or an open dialog's file does not exist.
bool run_file_dialog(FileDialogRequest* request);
