/*
 * Answers data requests by archive name: each call looks the name up among four library globals,
 * then serves that library's mapped view or a read from its file. Nothing is kept between calls,
 * so a changed global takes effect at the next request.
 */
#include "render/display/archive_data_access.h"

#include <cstring>

#include "data/ghlib.h"
#include "render/display/palette_banks.h"

namespace {

GHLibClass* holder(const char* archive) {
  if (std::strcmp(archive, kBattleArchive) == 0) return artLib;
  if (std::strcmp(archive, kEffectsArchive) == 0) return sfxLib;
  if (std::strcmp(archive, kMainGraphicsArchive) == 0) return grfmap;
  if (std::strcmp(archive, kMenuArchive) == 0) return menuLib;
  return nullptr;
}

const uint8_t* mapped_data(const char* archive, uint64_t* size) {
  const GHLibClass* lib = holder(archive);
  // *size stays unwritten on this return, so callers must test the pointer before using it.
  if (!lib || !lib->dataView || lib->dataSize <= 0) return nullptr;
  *size = static_cast<uint64_t>(lib->dataSize);
  return lib->dataView;
}

int64_t read_data(const char* archive, uint64_t offset, void* dst, uint64_t length) {
  GHLibClass* lib = holder(archive);
  return lib ? lib->read_data(offset, dst, length) : -1;
}

}  // namespace

void install_ghlib_archive_access() { set_archive_data_access(ArchiveDataAccess{mapped_data, read_data}); }
