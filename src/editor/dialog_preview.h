// The small scenes of two dialogs, drawn with the sprite drawers into one shared 5-5-5 picture,
// `dialogPreview` (top row first), which the dialog copies to its client area. Every preview call
// frees the previous picture and starts a new black one; when it cannot be allocated, dialogPreview
// stays null and nothing is drawn.
//
// The fill preview (928 x 928) shows a patch of ground and objects as a fill with the current fill
// type would place them; the object type preview (566 x 450) shows the edited object type, part by
// part, on a checkered 13 x 13 patch of ground with test units around it. Library numbers that are
// not loaded are drawn as nothing (a part's number without an object graphic counts as graphic 0).
#pragma once

#include <cstdint>
#include <memory>

struct ObjectType;

constexpr int32_t kFillPreviewSize = 928;
constexpr int32_t kObjectPreviewWidth = 566;
constexpr int32_t kObjectPreviewHeight = 450;
constexpr int kFootprintGridSide = 13;

extern std::unique_ptr<uint16_t[]> dialogPreview;
extern int32_t dialogPreviewWidth;
extern int32_t dialogPreviewHeight;

// The object type that the object type editor edits; null: no object is drawn.
extern const ObjectType* editedObjectType;

// density: the percentage of the dialog's slider (0..100); draws trunc(density x 896 / 100)
// objects at places from plat::rand. Returns the number of objects drawn.
int32_t render_fill_preview(int32_t density);

// footprintUnits: 13 x 13 unit type indices (column + 13 x row, -1 empty). phase: the part row
// (0..4 the object phases, 5 "Extra"); part: the highlighted part (0..3), drawn faded. showChildren
// draws every part (only parts 0 and 1 of row 5), layer by layer; otherwise only part 0. showParent
// draws phase 0 underneath another phase.
void render_object_type_preview(const int32_t* footprintUnits, int32_t phase, int32_t part, int32_t showChildren,
                                int32_t showParent);

// Frees the picture (at shutdown and in tests).
void free_dialog_preview();
