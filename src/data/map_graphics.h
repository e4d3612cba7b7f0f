// The map graphics of a level: the tile elements named by the level's tile id list (definitions in
// "patch.dat") and the level objects named by its object id list (definitions in "obj.dat"), both
// with their sprites from the art archive; the occlusion masks of the level objects, the terrain
// transition lookups, the start phases of animations and the set-up of the level's map objects.
// Every table lives on levelHeap.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/sys/addrwin.h"

struct RleSprite;

constexpr int kPatchDefinitionBytes = 656;
constexpr int kObjDefinitionBytes = 448;
constexpr int kLevelObjectFrames = 15;
constexpr uint16_t kPhaseSynchronous = 0xFFFF;  // tile element animated in step with the clock
constexpr uint8_t kContinuationFlag = 0x02;

struct TileElement {
  uint8_t frameCount;  // +0
  uint8_t subValue;    // +1 the definition's +412, or a continuation's part number
  uint8_t flags;       // +2 bit 1 continuation entry
  Addr32 sprites;      // +3 the sprite (one frame) or a heap array of frame sprite pointers
  les16 patchId;       // +7 negative for continuation entries
  le16 startPhase;     // +9
};
static_assert(sizeof(TileElement) == 11 && alignof(TileElement) == 1);
static_assert(offsetof(TileElement, sprites) == 3 && offsetof(TileElement, patchId) == 7);

struct LevelObject {
  uint8_t frameCount;                 // +0
  uint8_t secondValue;                // +1 bits 16..23 of the definition's +412
  uint8_t kind;                       // +2 low byte of +412; 3 and 4 get no mask
  uint8_t startPhase;                 // +3 bit 7: frame follows the map object's first parameter
  Addr32 frames[kLevelObjectFrames];  // +4
  les16 objId;                        // +64 obj.dat id
  les16 destructibleRow;              // +66 -1 none
};
static_assert(sizeof(LevelObject) == 68 && alignof(LevelObject) == 1);
static_assert(offsetof(LevelObject, frames) == 4 && offsetof(LevelObject, objId) == 64);

// Occlusion mask: sizes and offsets in 8 x 8 blocks, then width x height coverage bytes.
struct BlockMask {
  les16 width;
  les16 height;
  les16 x;
  les16 y;
  uint8_t blocks[1];
};

// A row of the destructible object table (18 bytes); the table ends with a row of negative id.
struct DestructibleObject {
  les16 objId;      // +0
  les16 remainsId;  // +2 0 none
  les16 kind;       // +4 118 or 122
  les16 zero;       // +6
  les16 hitPoints;  // +8 5..100
  les16 more[3];    // +10
  les16 end;        // +16 255
};
static_assert(sizeof(DestructibleObject) == 18);

extern TileElement* tileElements;  // tileElementCount entries
extern LevelObject* levelObjects;  // levelObjectCount entries
extern Addr32* levelObjectMasks;   // levelObjectCount mask pointers, 0 none
// The destructible object table in use (the built-in rows; tests may install their own).
extern const DestructibleObject* destructibleObjects;

// The tile element of that index (a cell's map graphic), null outside the table.
TileElement* tile_element(int index);
// The sprite of frame `frame` of an element: its one sprite for frame 0 of a still element, else
// the frame's entry of its sprite array; null outside its frames or when the sprite is missing.
const RleSprite* tile_element_frame(const TileElement& element, int frame);

void build_tile_elements(const int16_t* ids);
int find_tile_element(int patchId);
// Fills the troops library's transitionBaseTiles and transitionTiles.
void build_transition_lookups();
void build_level_objects(const int16_t* ids);
void bind_map_objects(int n);
int tile_start_phase(int element, int patchId);
int object_start_phase(int object, int objId);
// A new occlusion mask on levelHeap for the pixels (colour key 0) of the box x0..x1, y0..y1, or null.
BlockMask* build_block_mask(uint16_t* pixels, int pitch, int unused, int x0, int y0, int x1, int y1);
// The occlusion mask of a sprite: drawn with a 12-pixel border into a scratch frame of the colour
// key (1000 x 700 at most), null when it does not fit.
BlockMask* sprite_block_mask(const RleSprite* sprite);

// The row of destructibleObjects for an obj.dat id, -1 when there is none.
int destructible_row(int objId);

void reset_level_graphics();
