// Built-in resources: files compiled into a program by the CMake function gh2_embed_resources and
// found by type and name without regard to case ("MY" scripts and texts, numbered "BITMAP"s by their
// number as a name, e.g. "101").
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace plat {

struct ResourceEntry {
  const char* type;
  const char* name;
  const unsigned char* data;
  size_t size;
};

struct Resource {
  const uint8_t* data = nullptr;
  size_t size = 0;
};

// Called by the generated tables at start-up; returns true so it can initialise a static.
bool register_resources(const ResourceEntry* table, size_t count);
bool find_resource(std::string_view type, std::string_view name, Resource& out);

}  // namespace plat
