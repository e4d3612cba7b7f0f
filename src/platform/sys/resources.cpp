#include "platform/sys/resources.h"

#include <mutex>
#include <vector>

namespace plat {
namespace {

struct Table {
  const ResourceEntry* entries;
  size_t count;
};

// The generated tables register themselves while statics are initialised, in an order that is
// not known, so the list is built on first use.
struct Registry {
  std::mutex mutex;
  std::vector<Table> tables;
};

Registry& registry() {
  static Registry r;
  return r;
}

bool equal_nocase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
    if (x != y) return false;
  }
  return true;
}

}  // namespace

bool register_resources(const ResourceEntry* table, size_t count) {
  Registry& r = registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  r.tables.push_back({table, count});
  return true;
}

bool find_resource(std::string_view type, std::string_view name, Resource& out) {
  Registry& r = registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  for (const Table& t : r.tables) {
    for (size_t i = 0; i < t.count; ++i) {
      const ResourceEntry& e = t.entries[i];
      if (equal_nocase(e.type, type) && equal_nocase(e.name, name)) {
        out.data = e.data;
        out.size = e.size;
        return true;
      }
    }
  }
  return false;
}

}  // namespace plat
