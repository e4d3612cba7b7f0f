// CAnimItem: one item of a running animation script (a sound, a picture, a video, a 3D object or an
// action on the campaign map), with start and end values that the player interpolates over its
// time. A slot of `animItems` is created on first use and never freed while the program runs: the
// next script resets the item and parses into it again.
//
// Ownership: an item owns its sound stream, texture, AVI stream, Bink video and (when `meshOwned`)
// its mesh, unless `shared` says they belong to an earlier item of the same script; Reset releases
// what it owns. The marks of "PicPerm:" pictures and of routes go to the campaign's map marks when
// their item is reset, so they stay on the map after the script, however it ended.
#pragma once

#include <cstdint>
#include <vector>

#include "gfx3d/anim_item_types.h"
#include "platform/sound/sound.h"
#include "platform/video/video.h"

class CMesh3D;
class CScriptStream;
class CTexture;
struct RleSprite;

struct AnimVec3 {
  int32_t x = 0, y = 0, z = 0;
};
struct AnimScale {
  float x = 1.0f, y = 1.0f;
};
struct AnimRot {
  float x = 0.0f, y = 0.0f, z = 0.0f;
};

// A located file operand: at most 194 characters and the NUL.
constexpr int kAnimFileNameSize = 195;
// A script line: at most 255 characters and the NUL.
constexpr int kAnimLineLength = 255;

class CAnimItem {
 public:
  CAnimItem();
  ~CAnimItem();
  CAnimItem(const CAnimItem&) = delete;
  CAnimItem& operator=(const CAnimItem&) = delete;

  // Makes the item from the script line (kAnimLineLength + 1 bytes, already cleaned by
  // CScriptStream::ReadLine); a block keyword reads the block's further lines from the stream into
  // the same buffer. True when an item was made; on false the item may hold what it opened, which
  // the next Reset releases.
  bool Parse(char* line, CScriptStream& stream);
  // Releases what the item owns, hands its map marks to the campaign and empties it; positions,
  // times, the map view, the entry and the file name stay for the next script's item.
  void Reset();
  MenuElement* GetMapView() const { return mapView; }
  // One frame of the item, ms (at least 1) after the previous one: 0 before its start, 1 while it
  // runs, 2 when it has nothing more to do (anim_run.cpp).
  int Run(int32_t ms);

  AnimVec3 fromPos, toPos, curPos;  // for sounds curPos.x is the volume (0..127)
  int32_t startMs = 0;
  int32_t durationMs = 0;
  int32_t elapsedMs = 0;
  int32_t runLengthMs = 0;  // AI_BINK: durationMs, or the video's length when that is 0
  AnimScale scaleFrom, scaleTo, scaleCur;
  float blendFrom = 1.0f, blendTo = 1.0f, blendCur = 1.0f;
  AnimRot rotFrom, rotTo, rotCur;
  plat::HSTREAM soundStream = nullptr;
  CTexture* texture = nullptr;
  uint8_t firstRun = 1;
  MenuElement* mapView = nullptr;
  const RleSprite* graphic = nullptr;  // AI_PICPERM: not owned
  int16_t graphicIndex = 0;
  RouteDot* dots = nullptr;  // AI_DOTS: owned, dotCount entries
  int16_t dotCount = 0;
  plat::PAVISTREAM aviStream = nullptr;
  plat::PGETFRAME aviFrames = nullptr;
  plat::AviStreamInfo aviInfo;
  uint32_t aviFrame = 0;
  int32_t meshOwned = 0;
  CMesh3D* mesh = nullptr;
  plat::HVIDEO bink = nullptr;
  plat::VideoSummary binkSummary;
  uint8_t shared = 0;
  char fileName[kAnimFileNameSize] = {};
  int32_t type = AI_NONE;

 private:
  void set_empty_state();
  void add_map_marks();
  bool parse_sound(char* operands, int32_t soundType);
  bool parse_picperm(char* operands, char* line, CScriptStream& stream);
  bool parse_pic(char* operands, char* line, CScriptStream& stream);
  bool parse_3do(char* operands, char* line, CScriptStream& stream);
  bool parse_avi(char* operands, char* line, CScriptStream& stream);
  bool parse_bink(char* file, char* line, CScriptStream& stream);
  bool parse_setmap(char* operands);
  bool parse_scrollmap(char* operands);
  bool parse_dots(char* line, CScriptStream& stream);
  bool parse_dot_list(char* operands);
  // The shared block keywords of pictures and videos ("Scale:", "Move:", "Rotation:", "Blend:").
  void parse_quad_line(const char* line);
  void parse_video_time(const char* line);
  bool open_avi(const char* file);
  bool open_bink(const char* file);
  // The player's steps by type; t is the time since the item's start.
  void interpolate_quad(int32_t t, int32_t d);
  void draw_quad();
  int run_sound(int32_t loops);
  int run_picperm(int32_t t);
  int run_setmap();
  int run_scrollmap(int32_t t);
  int run_dots(int32_t t);
  int run_pic(int32_t t);
  int run_avi(int32_t t);
  int run_3do(int32_t t);
  int run_bink(int32_t t);
};

constexpr int kAnimItemSlots = 500;
constexpr int kAnimBinkSlots = 5;

// The running script: items 0 .. animItemCount - 1 of animItems (used by the menu thread only).
extern CAnimItem* animItems[kAnimItemSlots];
extern int32_t animItemCount;
// Videos opened by "GlobalBink:", shared by "Pic:" items with a "bink," operand.
extern plat::HVIDEO animBinks[kAnimBinkSlots];
extern plat::VideoSummary animBinkSummaries[kAnimBinkSlots];
// The points of the "DotList:" lines of the last "Dots:" block (the first point twice).
extern std::vector<AnimDot> animDots;

// Loads a script (a file of the script folders or a built-in "MY" resource) into animItems, the
// steps that the menus and the campaign share: a script that cannot be opened changes nothing;
// otherwise every line is parsed into the next slot (items past kAnimItemSlots are not made), and
// when the script made an item the music pauses unless the player switched it off.
void load_anim_script(const char* name);

// Deletes every item, closes the shared videos and empties animDots (tests and shutdown of the
// library's state).
void reset_anim_items();
