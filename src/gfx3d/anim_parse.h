// Internals of CAnimItem::Parse shared by its files: reading the lines of a block.
//
// The script language (operands in the order written after the ':'):
//   "GlobalBink:" slot, file      opens shared video slot 0..4; never an item
//   "Sound:" / "BGSound:" file, volume, start
//   "PicPerm:" entry .. "PicEnd:"  menu archive picture that stays on the map as a mark
//   "Pic:" file | bink,slot,frame .. "PicEnd:"
//   "3DO:" file, file.. | model .. "3DO_ENDE:"
//   "Avi:" file .. "AviEnd:"       "Bink:" file .. "BinkEnd:" (also a line holding a ".BIK" name)
//   "Setmap:" x, y, start          "Scrollmap:" x, y, start, duration
//   "Dots:" .. "DotList:" x,y; x,y; .. "DotsEnd:"
// Block lines: "Move:", "Scale:", "Time:", "Rotation:" ("Rot:" in 3D blocks), "Blend:",
// "Texture:" and the mesh flags "F_Light" .. "F_Schadow" in 3D blocks.
#pragma once

#include "data/match_keyword.h"
#include "data/script_stream.h"
#include "gfx3d/anim_item.h"

// Reads the lines after a block's first line into `line` and hands each to `onLine` until one
// begins with `endKeyword`. False when the script ends first.
template <typename OnLine>
bool read_anim_block(char* line, CScriptStream& stream, const char* endKeyword, OnLine onLine) {
  while (stream.ReadLine(line, kAnimLineLength)) {
    if (match_keyword(line, endKeyword, 0)) return true;
    onLine(static_cast<const char*>(line));
  }
  return false;
}

// The text after a block keyword's ':' when the line begins with it, else null.
inline const char* anim_keyword(const char* line, const char* keyword) { return match_keyword(line, keyword, ':'); }

namespace dxsys {
class DirectDraw;
}
namespace plat::d3d {
class Device;
}
// The display driver's objects that new textures are made with (null without a driver).
dxsys::DirectDraw* anim_direct_draw();
plat::d3d::Device* anim_device();

// "Time:" start, duration of the blocks that need both; false when the line is another one.
bool anim_time_line(const char* line, int32_t* start, int32_t* duration);
