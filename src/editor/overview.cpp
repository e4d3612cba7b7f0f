/*
 * Holds the overview's picture and scale; the visibility limit is computed before rendering
 * because the marking of cells depends on it, and a failed rendering leaves no picture.
 */
#include "editor/overview.h"

#include "editor/editor_options.h"
#include "editor/hooks.h"
#include "editor/scaled_map_images.h"
#include "editor/visibility_limit.h"

int32_t overviewScale = kStartOverviewScale;
EditorPicturePtr overviewPicture;

void update_overview_image() {
  editorHooks.setWaitCursor(true);
  overviewPicture.reset();
  if (overviewVisibility != 0) compute_visibility_limit();
  overviewPicture = render_overview_image(overviewScale);
  editorHooks.setWaitCursor(false);
}

void reset_overview() {
  overviewPicture.reset();
  overviewScale = kStartOverviewScale;
}
