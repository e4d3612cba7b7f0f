/*
 * Holds the current view pointer, which falls back to a do-nothing FrameView instead of null.
 */
#include "editor/ui/frame_view.h"

namespace {

FrameView quietView;
FrameView* currentView = &quietView;

}  // namespace

FrameView& frameView() { return *currentView; }

void set_frame_view(FrameView* view) { currentView = view ? view : &quietView; }

void set_autosave_timer() { frameView().restart_autosave_timer(); }
