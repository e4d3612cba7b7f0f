// The loading steps that the menus and the campaign share.
#include "core/sound_system.h"
#include "data/script_stream.h"
#include "gfx3d/anim_item.h"

void load_anim_script(const char* name) {
  CScriptStream stream;
  if (!stream.Open(name)) return;
  animItemCount = 0;
  char line[kAnimLineLength + 1];
  while (stream.ReadLine(line, kAnimLineLength)) {
    // Lines past the last slot are read without effect.
    if (animItemCount >= kAnimItemSlots) continue;
    CAnimItem*& slot = animItems[animItemCount];
    if (slot)
      slot->Reset();
    else
      slot = new CAnimItem();
    if (line[0] && slot->Parse(line, stream)) ++animItemCount;
  }
  if (animItemCount > 0 && !(soundFlags & SOUND_MUSIC_PAUSED)) plat::AIL_pause_stream(musicStream, 1);
  stream.Close();
}
