/*
 * Owns the two cell-sized pixel maps behind the battle's minimap. Terrain colours collect in one,
 * and a troop pass copies that one over the other and then paints the troops on top, which also
 * wipes the troops of the previous pass. Painting goes through pixel pointers kept from a short
 * lock at creation, so they must be dropped together with the surfaces.
 */
#include "display/map_surfaces.h"

#include <cstring>

#include "battle/troops/map_tables.h"
#include "display/dxdriver.h"
#include "display/dxdriver_platform.h"
#include "display/work_surface.h"

plat::dd::Surface* mapSurface = nullptr;
plat::dd::Surface* cellColourSurface = nullptr;
uint8_t* mapSurfacePixels = nullptr;
int32_t mapSurfacePitch = 0;
uint8_t* cellColourMap = nullptr;

namespace {

constexpr uint32_t kMapSurfaceFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;

// Takes the pointer by reference so that the global itself becomes null and a second release does
// nothing.
void release(plat::dd::Surface*& surface) {
  if (surface) dxsys::dx_system().ReleaseSurface(surface);
  surface = nullptr;
}

// The pixel of a cell of a map surface, null off the surface.
uint8_t* cell_pixel(plat::dd::Surface* surface, uint8_t* pixels, int col, int row) {
  if (!surface || !pixels || col < 0 || row < 0 || col >= surface->width() || row >= surface->height()) return nullptr;
  // Rows are pitch bytes apart and a pixel takes two bytes: with a pitch of 512, column 3 of row 2
  // lies at 2 * 512 + 3 * 2 = 1030.
  return pixels + static_cast<size_t>(row) * static_cast<size_t>(surface->pitch()) + static_cast<size_t>(col) * 2;
}

}  // namespace

int create_map_work_surfaces() {
  release_map_work_surfaces();
  if (!dxDispDev || !dxDispDev->GetDirectDraw()) return plat::dd::DDERR_INVALIDOBJECT;
  create_surface(mapWidth, mapHeight, plat::dd::DDSCAPS_SYSTEMMEMORY, kMapSurfaceFlags, &mapSurface, nullptr);
  create_surface(mapWidth, mapHeight, plat::dd::DDSCAPS_SYSTEMMEMORY, kMapSurfaceFlags, &cellColourSurface, nullptr);
  plat::dd::LockInfo lock;
  // Failure here is not reported: the pixel pointer stays null, and painting or copying into this
  // map then does nothing.
  if (mapSurface && dxDispDev->lockSurface(mapSurface, &lock) == 0) {
    mapSurfacePixels = lock.pixels;
    mapSurfacePitch = lock.pitch;
    dxDispDev->unlockSurface(mapSurface);
  }
  const plat::dd::HRESULT second = dxDispDev->lockSurface(cellColourSurface, &lock);
  if (second != 0) return second;
  cellColourMap = lock.pixels;
  dxDispDev->unlockSurface(cellColourSurface);
  return 0;
}

void release_map_work_surfaces() {
  release(mapSurface);
  release(cellColourSurface);
  mapSurfacePixels = nullptr;
  cellColourMap = nullptr;
  mapSurfacePitch = 0;
}

void paint_cell_colour(int col, int row, uint16_t colour) {
  // The two bytes are copied with memcpy, which needs no aligned 16-bit pointer into the byte
  // buffer.
  if (uint8_t* p = cell_pixel(cellColourSurface, cellColourMap, col, row)) std::memcpy(p, &colour, 2);
}

void copy_troop_minimap() {
  if (!mapSurface || !cellColourSurface || !mapSurfacePixels || !cellColourMap) return;
  // One memcpy moves whole rows including their padding, so both surfaces must agree in pitch and
  // height or the rows would shift or run past the end.
  if (mapSurface->pitch() != cellColourSurface->pitch() || mapSurface->height() != cellColourSurface->height()) return;
  std::memcpy(mapSurfacePixels, cellColourMap,
              static_cast<size_t>(mapSurface->pitch()) * static_cast<size_t>(mapSurface->height()));
}

void paint_troop_minimap(int col, int row, uint16_t colour) {
  if (uint8_t* p = cell_pixel(mapSurface, mapSurfacePixels, col, row)) std::memcpy(p, &colour, 2);
}

void reset_map_surfaces() { release_map_work_surfaces(); }
