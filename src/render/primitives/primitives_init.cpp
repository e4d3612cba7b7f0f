/*
 * Hands the display's format to the span fills, the line drawer and the code patching in turn.
 */
#include "render/primitives/primitives_init.h"

#include "render/primitives/alpha_primitives.h"
#include "render/primitives/fog_span.h"
#include "render/primitives/lines.h"

void init_alpha_primitives(int format, int /*reserved*/) {
  init_span_fills(format);
  select_line_format(format);
  enable_code_patching(format);
}
