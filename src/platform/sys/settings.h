// The settings store that stands where the registry stood: typed values under key paths, kept in
// $GH2_HOME/registry.ini and shared by the game and the editor. Key paths use backslashes
// ("SOFTWARE\\Velmora Software GmbH\\Grimhold 2") and are compared without regard to case, as are
// value names. Every write rewrites the file through a temporary file renamed over the old one, so an
// interrupted write leaves either the old or the new file (a leftover "registry.ini.tmp.*" is never
// read). The cached copy is reread when the file changes, so the game and the editor see each other's
// writes. Safe to call from any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plat::settings {

// The registry's own type numbers.
enum class ValueType : uint32_t { String = 1, Binary = 3, Dword = 4 };

// RegQueryValueEx: copies the stored bytes whatever their type into buf. A string's bytes include
// its terminating zero. *size holds the capacity on entry and the stored length on return.
// Missing value: false, buf untouched. Stored value longer than the capacity: false, buf untouched,
// *size set to the length needed.
bool read_value(std::string_view key, std::string_view name, void* buf, uint32_t* size, ValueType* type = nullptr);

bool read_dword(std::string_view key, std::string_view name, uint32_t& value);
bool read_string(std::string_view key, std::string_view name, std::string& value);
bool read_binary(std::string_view key, std::string_view name, std::vector<uint8_t>& value);

bool write_value(std::string_view key, std::string_view name, ValueType type, const void* data, uint32_t size);
bool write_dword(std::string_view key, std::string_view name, uint32_t value);
bool write_string(std::string_view key, std::string_view name, std::string_view value);
bool write_binary(std::string_view key, std::string_view name, const void* data, uint32_t size);

bool delete_value(std::string_view key, std::string_view name);

// Drops any cached copy so the next access rereads the file (tests change GH2_HOME between cases).
void reset_cache();

}  // namespace plat::settings
