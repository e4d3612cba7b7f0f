// CAnimItem::Parse: the picture and 3D object blocks ("PicPerm:", "Pic:", "3DO:").
#include <strings.h>
#include <cctype>

#include <cstring>

#include "base/error_report.h"
#include "data/ghlib.h"
#include "data/lib_sprite.h"
#include "display/dxdriver.h"
#include "gfx3d/anim_item.h"
#include "gfx3d/anim_parse.h"
#include "gfx3d/anim_parse_ops.h"
#include "gfx3d/mesh.h"
#include "gfx3d/models.h"
#include "gfx3d/texture.h"
#include "gfx3d/texture_load.h"
#include "platform/sys/paths.h"

namespace {

// "Move:" x0, y0, x1, y1 of pictures and videos; false (nothing set) without all three commas.
bool read_move(const char* ops, AnimVec3* from, AnimVec3* to) {
  // Finding the third comma proves that the earlier ones exist, so the lookups below cannot give
  // null and no position is left half set.
  const char* last = anim_after_comma(ops, 3);
  if (!last) return false;
  from->x = anim_int(ops);
  from->y = anim_int(anim_after_comma(ops, 1));
  to->x = anim_int(anim_after_comma(ops, 2));
  to->y = anim_int(last);
  return true;
}

// "Blend:" b0, b1.
void read_blend(const char* ops, float* from, float* cur, float* to) {
  if (const char* b1 = anim_after_comma(ops, 1)) {
    *from = *cur = anim_float(ops);
    *to = anim_float(b1);
  }
}

// "Rotation:" or "Rot:" of a 3D block.
const char* rotation_operands(const char* line) {
  const char* ops = anim_keyword(line, "Rotation:");
  return ops ? ops : anim_keyword(line, "Rot:");
}

// A model index: a first name that begins with a digit, 0..499, whose table entry holds a mesh.
int model_index(const char* name) {
  // A name that begins with a digit but has no mesh in the table also gives -1, and parse_3do then
  // looks for it as a file.
  if (!std::isdigit(static_cast<unsigned char>(*name))) return -1;
  const int32_t index = anim_int(name);
  return index >= 0 && index < kModelCount && models[index] ? index : -1;
}

}  // namespace

dxsys::DirectDraw* anim_direct_draw() { return dxDispDev ? dxDispDev->GetDirectDraw() : nullptr; }
plat::d3d::Device* anim_device() { return dxDispDev ? dxDispDev->getD3DDevice() : nullptr; }

// Handles at most one keyword per line. Each start value is also stored as the current one, so the
// item stands at its start before any interpolation. A line with too few operands changes nothing,
// and a rotation sets only the x angle.
void CAnimItem::parse_quad_line(const char* line) {
  if (const char* ops = anim_keyword(line, "Scale:")) {
    const char* last = anim_after_comma(ops, 3);
    if (!last) return;
    scaleFrom.x = scaleCur.x = anim_float(ops);
    scaleFrom.y = scaleCur.y = anim_float(anim_after_comma(ops, 1));
    scaleTo.x = anim_float(anim_after_comma(ops, 2));
    scaleTo.y = anim_float(last);
  } else if (const char* move = anim_keyword(line, "Move:")) {
    if (read_move(move, &fromPos, &toPos)) curPos = fromPos;
  } else if (const char* rot = anim_keyword(line, "Rotation:")) {
    if (const char* r1 = anim_after_comma(rot, 1)) {
      rotFrom.x = rotCur.x = anim_float(rot);
      rotTo.x = anim_float(r1);
    }
  } else if (const char* blend = anim_keyword(line, "Blend:")) {
    read_blend(blend, &blendFrom, &blendCur, &blendTo);
  }
}

bool CAnimItem::parse_picperm(char* operands, char* line, CScriptStream& stream) {
  const int32_t entry = anim_int(operands);
  graphicIndex = static_cast<int16_t>(entry);
  // The entry must survive the narrowing to 16 bits, because the map mark is later made from
  // graphicIndex: 70000 would turn into 4464 and name another picture, so it is refused.
  graphic = entry == graphicIndex ? lib_sprite(menuLib, entry) : nullptr;
  if (!graphic) return false;
  const bool ended = read_anim_block(line, stream, "PicEnd:", [&](const char* l) {
    if (const char* move = anim_keyword(l, "Move:")) {
      if (read_move(move, &fromPos, &toPos)) curPos = fromPos;
    } else {
      anim_time_line(l, &startMs, &durationMs);
    }
  });
  if (!ended) return false;
  // Set only after "PicEnd:" was found: add_map_marks leaves a mark for every item of this type,
  // so a block cut off by the end of the script leaves none.
  type = AI_PICPERM;
  shared = 0;
  return true;
}

// Makes the texture in one of three ways: borrowed from an earlier picture with the same operand,
// loaded from a file, or copied from one frame of a shared video. The block is read to its end
// before any of them, so its lines are used up even if the video operand then proves unusable.
bool CAnimItem::parse_pic(char* operands, char* line, CScriptStream& stream) {
  char file[kAnimPathSize];
  if (!anim_file_operand(operands, file)) return false;
  // "bink," slot, frame: a frame of a video opened by "GlobalBink:".
  const char* binkOperand = match_keyword(file, "bink,", ',');
  // A "bink," operand names a slot and a frame, not a file, so it is not searched for on disk.
  if (!binkOperand && !anim_locate(file)) {
    report_error(0, ERROR_KIND_OWN, "Pic nicht gefunden", plat::host_path(file).string().c_str());
    return false;
  }
  const bool ended = read_anim_block(line, stream, "PicEnd:", [&](const char* l) {
    parse_quad_line(l);
    anim_time_line(l, &startMs, &durationMs);
  });
  if (!ended) return false;
  // For a video frame this is the operand text itself, so two items with "bink,0,12" share one
  // texture just as two items with the same file do.
  std::strcpy(fileName, file);
  for (int i = 0; i < animItemCount; ++i) {
    const CAnimItem* earlier = animItems[i];
    // Only finished pictures of the running script are compared; the type test passes over a video
    // that has the same name.
    if (earlier && earlier != this && earlier->type == AI_PIC && strcasecmp(earlier->fileName, fileName) == 0) {
      type = AI_PIC;
      texture = earlier->texture;
      // Tells Reset that the texture belongs to the earlier item; without it both items would
      // release and delete the same texture.
      shared = 1;
      return true;
    }
  }
  if (!binkOperand) {
    type = AI_PIC;
    texture = new CTexture();
    load_texture(*texture, file, kTexturePlain);
    return true;
  }
  const char* frameText = anim_after_comma(binkOperand, 1);
  if (!frameText) return false;
  const int32_t slot = anim_int(binkOperand);
  // The slot must have been opened by a "GlobalBink:" line further up in the script.
  if (slot < 0 || slot >= kAnimBinkSlots || !animBinks[slot]) return false;
  plat::HVIDEO video = animBinks[slot];
  const plat::VideoSummary& summary = animBinkSummaries[slot];
  type = AI_PIC;
  texture = new CTexture();
  // The video has to be moved to the frame and decoded before its pixels can be copied. The copy
  // is a still picture, so another item may move the same video on afterwards.
  plat::BinkGoto(video, static_cast<uint32_t>(anim_int(frameText)), 0);
  plat::BinkDoFrame(video);
  // The texture is requested in the same 4444 layout that the copy below writes; change both
  // together.
  texture->Create(anim_direct_draw(), anim_device(), static_cast<int32_t>(summary.width),
                  static_cast<int32_t>(summary.height), kTextureRequest4444, -1, 0);
  plat::d3d::TextureLock lock;
  // Without a surface or a lock the copy is skipped, but the item is still made and keeps its
  // timing.
  if (texture->surface && texture->surface->Lock(&lock) == plat::d3d::D3D_OK) {
    plat::BinkCopyToBuffer(video, lock.pixels, lock.pitch, summary.height, 0, 0, plat::kVideoSurface4444);
    texture->surface->Unlock();
  }
  return true;
}

// Takes the object from the model table or from mesh files. "Texture:", the mesh flags and the
// names after the first comma have an effect only for a mesh loaded from files.
bool CAnimItem::parse_3do(char* operands, char* line, CScriptStream& stream) {
  // Points into `operands`, which stays intact while the block is read into `line`; the loop at
  // the end still needs it to find the further names.
  const char* comma = std::strchr(operands, ',');
  char first[kAnimPathSize];
  if (!anim_file_operand(operands, comma ? static_cast<int>(comma - operands) : static_cast<int>(std::strlen(operands)),
                         first))
    return false;
  const int model = model_index(first);
  if (model < 0 && !anim_locate(first)) {
    report_error(0, ERROR_KIND_OWN, "3D nicht gefunden", plat::host_path(first).string().c_str());
    return false;
  }
  static constexpr struct {
    const char* keyword;
    uint32_t flag;
  } kFlags[] = {{"F_Light", F_Light}, {"F_Alpha", F_Alpha}, {"F_CW", F_CW},       {"F_CCW", F_CCW},
                {"F_Zbuff", F_Zbuff}, {"F_Orto", F_Orto},   {"F_Persp", F_Persp}, {"F_Schadow", F_Schadow}};
  uint32_t flags = 0;
  char textureName[kAnimPathSize] = {};
  const bool ended = read_anim_block(line, stream, "3DO_ENDE", [&](const char* l) {
    if (const char* tex = anim_keyword(l, "Texture:")) {
      if (!anim_file_operand(tex, textureName)) textureName[0] = 0;
    } else if (const char* scale = anim_keyword(l, "Scale:")) {
      // One factor at the start and one at the end, kept in x; the y factors stay as they were.
      if (const char* s1 = anim_after_comma(scale, 1)) {
        scaleFrom.x = scaleCur.x = anim_float(scale);
        scaleTo.x = anim_float(s1);
      }
    } else if (const char* move = anim_keyword(l, "Move:")) {
      // Six values, x, y, z of the start and then of the end, so the fifth comma must exist. They
      // are written with fractions and converted because AnimVec3 holds integers.
      if (const char* z1 = anim_after_comma(move, 5)) {
        fromPos = {anim_thousandths(anim_float(move)), anim_thousandths(anim_float(anim_after_comma(move, 1))),
                   anim_thousandths(anim_float(anim_after_comma(move, 2)))};
        toPos = {anim_thousandths(anim_float(anim_after_comma(move, 3))),
                 anim_thousandths(anim_float(anim_after_comma(move, 4))), anim_thousandths(anim_float(z1))};
        curPos = fromPos;
      }
    } else if (const char* rot = rotation_operands(l)) {
      if (const char* rz1 = anim_after_comma(rot, 5)) {
        rotFrom =
            rotCur = {anim_float(rot), anim_float(anim_after_comma(rot, 1)), anim_float(anim_after_comma(rot, 2))};
        rotTo = {anim_float(anim_after_comma(rot, 3)), anim_float(anim_after_comma(rot, 4)), anim_float(rz1)};
      }
    } else if (const char* blend = anim_keyword(l, "Blend:")) {
      read_blend(blend, &blendFrom, &blendCur, &blendTo);
    } else if (!anim_time_line(l, &startMs, &durationMs)) {
      // A line adds at most one flag, the one it begins with; flags from several lines add up.
      for (const auto& f : kFlags)
        if (match_keyword(l, f.keyword, 0)) flags |= f.flag;
    }
  });
  if (!ended) return false;
  type = AI_3DO;
  if (model >= 0) {
    // The mesh stays the property of the model table, and meshOwned 0 keeps Reset from deleting
    // it.
    mesh = models[model];
    meshOwned = 0;
    return true;
  }
  if (textureName[0]) anim_locate(textureName);
  mesh = new CMesh3D(first, textureName[0] ? textureName : nullptr, 0.0f);
  meshOwned = 1;
  mesh->Prepare(dxDispDev ? dxDispDev->getD3D() : nullptr, anim_device(), flags);
  // `next` stands on the comma before a name, which runs to the following comma or to the end of
  // the text. For "a.3do,b.3do" the comma is at 5 and the name is the 5 characters after it. A
  // name that cannot be read is skipped and the rest are still loaded into the same mesh.
  for (const char* next = comma; next; next = std::strchr(next + 1, ',')) {
    const char* end = std::strchr(next + 1, ',');
    char name[kMeshPathSize];
    if (!anim_file_operand(next + 1, end ? static_cast<int>(end - next - 1) : static_cast<int>(std::strlen(next + 1)),
                           name))
      continue;
    anim_locate(name);
    mesh->Load(name, nullptr, 0.0f);
  }
  return true;
}
