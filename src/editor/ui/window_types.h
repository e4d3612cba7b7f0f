// The names the editor's windows share with the parts that fill their hooks.
#pragma once

// How a selection grows: by cells of equal height, terrain type, tile or tile set.
enum class GrowSelection { height, terrainType, tile, tileSet };
// The three palettes whose current view the keys step through.
enum class Palette { tiles, objects, units };
// The tool windows made at start-up.
enum class ToolWindow { minimap, objects, adjacentObjects, units, tiles, adjacentTiles };
