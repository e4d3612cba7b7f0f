// Writing a save file safely, and the particle buffer sizes of its effect section.

#include "battle/troops/effect_slot.h"
#include "data/save_game.h"
#include "data/save_game_format.h"
#include "platform/sys/file_replace.h"

bool write_save_file(const char* path, const std::vector<uint8_t>& bytes) {
  return plat::replace_file(path, bytes.data(), bytes.size());
}

int particle_buffer_bytes(int kind, int count) {
  if (effect_keeps_particles(kind)) return count < 0 ? -1 : count * kParticleBytes;
  switch (kind) {
    case 15: return count < 0 ? -1 : count * 12;
    case 49:  // count 16-bit values in whole particle blocks
      return count < 0 ? -1 : (2 * count / kParticleBytes + 1) * kParticleBytes;
    case 50:
    case 57: return count < 0 ? -1 : 2 * count;
    case 58: return 312;
    default: return 0;
  }
}

bool particle_kind(int kind) { return particle_buffer_bytes(kind, 1) > 0; }
