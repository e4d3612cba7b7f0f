/*
 * Lends join_path_into one static buffer and passes its size as the limit.
 */
#include "data/join_path.h"

#include "base/text_search.h"

namespace {
char joinedPath[JOIN_PATH_SIZE];
}  // namespace

const char* join_path(const char* folder, const char* name) {
  join_path_into(joinedPath, sizeof joinedPath, folder, name);
  return joinedPath;
}
