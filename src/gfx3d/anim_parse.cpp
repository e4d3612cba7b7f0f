// CAnimItem::Parse: the map view, the top-level keywords and the one-line items.
#include <cstring>

#include "core/sound_system.h"
#include "data/script_stream.h"
#include "gfx3d/anim_item.h"
#include "gfx3d/anim_parse.h"
#include "gfx3d/anim_parse_ops.h"
#include "gfx3d/hooks.h"
#include "platform/sys/byte_order.h"

namespace {

// The first map cut-out element of the current menu, visiting at most the menu's element count and
// only elements that lie wholly inside its element block; null when there is none.
MenuElement* find_map_view() {
  int32_t bytes = 0, count = 0;
  uint8_t* block = gfx3dHooks.menuElementBlock(&bytes, &count);
  if (!block) return nullptr;
  int64_t offset = 0;
  // Both header fields, size and type, must lie inside the block before they are read; the 64-bit
  // offset keeps these sums from overflowing.
  for (int32_t i = 0; i < count && offset + 8 <= bytes; ++i) {
    const int32_t size = read_le32s(block + offset);
    const int32_t type = read_le32s(block + offset + 4);
    // A size under 8 could not even hold the header and might keep the walk in place or send it
    // backwards, so a damaged block ends the search.
    if (size < 8 || offset + size > bytes) return nullptr;
    if (type == kMenuCutElement) return reinterpret_cast<MenuElement*>(block + offset);
    offset += size;
  }
  return nullptr;
}

// "GlobalBink:" slot, file: opens the slot's shared video unless it holds one.
void open_global_bink(const char* operands) {
  const char* comma = std::strchr(operands, ',');
  if (!comma) return;
  const int32_t slot = anim_int(operands);
  if (slot < 0 || slot >= kAnimBinkSlots) return;
  char file[kAnimPathSize];
  // A slot that already holds a video keeps it, even when the line names another file.
  if (!anim_file_operand(comma + 1, file) || !anim_locate(file) || animBinks[slot]) return;
  animBinks[slot] = plat::BinkOpen(file, plat::kVideoPreload | plat::kVideoAlpha);
  if (animBinks[slot]) plat::BinkGetSummary(animBinks[slot], &animBinkSummaries[slot]);
}

}  // namespace

// Tries the keywords in turn. A parser that fails does not end the search: control goes on to the
// tests below it, and the final false leaves animItemCount as it is, so load_anim_script resets
// this same slot for the next line.
bool CAnimItem::Parse(char* line, CScriptStream& stream) {
  // animItemCount is still the index of the item being parsed, so the entry before it is the last
  // finished item; its view is passed on and the menu need not be searched again.
  if (animItemCount > 0 && animItems[animItemCount - 1]) {
    mapView = animItems[animItemCount - 1]->mapView;
  } else if (MenuElement* found = find_map_view()) {
    mapView = found;
  }

  if (const char* ops = anim_keyword(line, "GlobalBink:")) {
    open_global_bink(ops);
    return false;
  }
  char operands[kAnimLineLength + 1];
  auto take = [&](const char* keyword) {
    const char* ops = anim_keyword(line, keyword);
    if (!ops) return false;
    std::strcpy(operands, ops);  // the block's lines are read into `line`
    return true;
  };
  if (take("Sound:") && parse_sound(operands, AI_SOUND)) return true;
  if (take("BGSound:") && parse_sound(operands, AI_BGSOUND)) return true;
  if (take("PicPerm:") && parse_picperm(operands, line, stream)) return true;
  if (take("Pic:") && parse_pic(operands, line, stream)) return true;
  if (take("3DO:") && parse_3do(operands, line, stream)) return true;
  if (take("Avi:") && parse_avi(operands, line, stream)) return true;
  // The test for ".BIK" applies only to lines that do not begin with "Bink:"; there the whole line
  // serves as the file operand.
  if (take("Bink:")) {
    if (parse_bink(operands, line, stream)) return true;
  } else if (std::strstr(line, ".BIK")) {
    std::strcpy(operands, line);
    if (parse_bink(operands, line, stream)) return true;
  }
  if (take("Setmap:") && parse_setmap(operands)) return true;
  if (take("Scrollmap:") && parse_scrollmap(operands)) return true;
  if (match_keyword(line, "Dots:", 0) && parse_dots(line, stream)) return true;
  return false;
}

// Needs both commas: when the second is found the first exists too, so testing `start` also covers
// `volume`. The type is set only once the file is located.
bool CAnimItem::parse_sound(char* operands, int32_t soundType) {
  const char* volume = anim_after_comma(operands, 1);
  const char* start = anim_after_comma(operands, 2);
  if (!start) return false;
  char file[kAnimPathSize];
  // `volume - 1` is the first comma, so the difference is the length of the name: for "a.wav,90,0"
  // it is 5.
  if (!anim_file_operand(operands, static_cast<int>(volume - 1 - operands), file) || !anim_locate(file)) return false;
  type = soundType;
  curPos.x = anim_int(volume);
  startMs = anim_int(start);
  soundStream = plat::AIL_open_stream(digitalDriver, file, 0);
  return true;
}

bool CAnimItem::parse_setmap(char* operands) {
  const char* y = anim_after_comma(operands, 1);
  const char* start = anim_after_comma(operands, 2);
  if (!start) return false;
  fromPos.x = anim_int(operands);
  fromPos.y = anim_int(y);
  startMs = anim_int(start);
  type = AI_SETMAP;
  return true;
}

// Reads the target of the scroll only and leaves fromPos alone. The last operand is looked up
// first, so a line that is too short changes nothing.
bool CAnimItem::parse_scrollmap(char* operands) {
  const char* duration = anim_after_comma(operands, 3);
  if (!duration) return false;
  toPos.x = anim_int(operands);
  toPos.y = anim_int(anim_after_comma(operands, 1));
  startMs = anim_int(anim_after_comma(operands, 2));
  durationMs = anim_int(duration);
  type = AI_SCROLLMAP;
  return true;
}

// A "Time:" line without a comma still returns true, since the result says whose line it is and
// not whether values were read; both outputs then keep what they held.
bool anim_time_line(const char* line, int32_t* start, int32_t* duration) {
  const char* ops = anim_keyword(line, "Time:");
  if (!ops) return false;
  if (const char* d = anim_after_comma(ops, 1)) {
    *start = anim_int(ops);
    *duration = anim_int(d);
  }
  return true;
}
