// The texels that queued draws read (tile_queue.h): a texture whose texels are about to change or
// go has every queue that reads them finish first.
#pragma once

namespace plat::d3d {

class Texture;
void finish_draws_reading(const Texture* t);

}  // namespace plat::d3d
