/*
 * Gathers sprites into fixed per-layer arrays; the counts alone decide which entries are valid, so
 * clearing leaves old entries in place behind them.
 */
#include "editor/object_layers.h"

ObjectLayerEntry objectLayers[kObjectLayers][kObjectLayerSlots];
int32_t objectLayerCounts[kObjectLayers];

void clear_object_layers() {
  for (int32_t& count : objectLayerCounts) count = 0;
}

void add_object_layer_entry(int32_t layer, const ObjectLayerEntry& entry) {
  if (layer < 0 || layer >= kObjectLayers) return;
  int32_t& count = objectLayerCounts[layer];
  if (count >= kObjectLayerLimit) return;
  objectLayers[layer][count++] = entry;
}
