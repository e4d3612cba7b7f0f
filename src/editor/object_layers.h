// The map view's draw layers: the object pass first collects every visible object into the layer of
// its class and then draws layer after layer, so that a higher layer covers a lower one whatever
// the cells' order. Each of the 10 layers takes at most 999 entries per picture; later entries of a
// full layer are dropped.
#pragma once

#include <cstdint>

#include "render/blit/rle_sprite.h"

constexpr int kObjectLayers = 10;
constexpr int kObjectLayerSlots = 1000;
constexpr int kObjectLayerLimit = 999;

struct ObjectLayerEntry {
  const RleSprite* sprite;
  int32_t x;
  int32_t y;
  uint8_t selected;
  int32_t typeLib;  // library number of the object type that gives the magnet points
};

extern ObjectLayerEntry objectLayers[kObjectLayers][kObjectLayerSlots];
extern int32_t objectLayerCounts[kObjectLayers];

void clear_object_layers();
// Adds an entry to a layer 0..9; a layer outside them or a full layer takes nothing.
void add_object_layer_entry(int32_t layer, const ObjectLayerEntry& entry);
