#include "core/text_table.h"

#include <strings.h>

#include <cstring>
#include <mutex>

#include "core/game_clock.h"

CTextTable lngTable;
CTextTable lngTable1;
CTextTable lngTable2;

namespace {

constexpr const char* kMissingText = "Blindtext";
constexpr int kLineLimit = 255;
constexpr int kShortTextLimit = 98;  // texts shorter than this go to the short cache
constexpr int kLongTextLimit = 998;  // ... shorter than this to the long cache

// The render, control and network threads all look texts up: one lock guards the three tables'
// streams and caches, and each thread gets its own result buffer, so a text stays valid until that
// thread's next lookup.
std::mutex textLock;
thread_local char lookupResult[kTextResultSize];

void copy_cut(char* dst, size_t size, const char* src) {
  std::strncpy(dst, src, size - 1);
  dst[size - 1] = 0;
}

// Appends to the result buffer, cut at its end.
void append_result(const char* text, size_t length) {
  const size_t used = std::strlen(lookupResult);
  const size_t room = sizeof lookupResult - 1 - used;
  if (length > room) length = room;
  std::memcpy(lookupResult + used, text, length);
  lookupResult[used + length] = 0;
}

template <class Entry>
const char* find_cached(Entry* entries, int32_t count, const char* key) {
  for (int32_t i = 0; i < count; ++i) {
    Entry& e = entries[i];
    if (e.key[0] == key[0] && (key[0] == 0 || e.key[1] == key[1]) && std::strcmp(e.key, key) == 0) {
      e.stamp = gameClock.GetTicks();
      return e.text;
    }
  }
  return nullptr;
}

// Stores key and text in a free entry, else over the one used longest ago (lowest index on a tie).
template <class Entry, int Capacity>
void cache_text(Entry (&entries)[Capacity], int32_t& count, const char* key, const char* text) {
  Entry* slot = nullptr;
  if (count < Capacity) {
    slot = &entries[count++];
  } else {
    slot = &entries[0];
    for (Entry& e : entries)
      if (e.stamp < slot->stamp) slot = &e;
  }
  copy_cut(slot->key, sizeof slot->key, key);
  copy_cut(slot->text, sizeof slot->text, text);
  slot->stamp = gameClock.GetTicks();
}

}  // namespace

CTextTable::CTextTable() : heap(plat::heap_create()) {}

CTextTable::~CTextTable() {
  if (heap) plat::heap_destroy(heap);
  heap = nullptr;
}

int CTextTable::Open(const char* name) { return stream.Open(name) ? 1 : 0; }

void CTextTable::CacheShort(const char* key, const char* text) {
  std::lock_guard<std::mutex> hold(textLock);
  if (!noCache) cache_text(shortCache, shortCount, key, text);
}

void CTextTable::CacheLong(const char* key, const char* text) {
  std::lock_guard<std::mutex> hold(textLock);
  if (!noCache) cache_text(longCache, longCount, key, text);
}

// A text without its closing "##" on the first line: it goes on over the following lines up to the
// first that holds "##".
const char* CTextTable::gather_text(const char* first) {
  append_result(first, std::strlen(first));
  char line[kLineLimit + 1];
  while (stream.ReadLine(line, kLineLimit)) {
    const char* close = std::strstr(line, "##");
    if (close) {
      append_result(line, static_cast<size_t>(close - line));
      break;
    }
    append_result(line, std::strlen(line));
  }
  return lookupResult;
}

const char* CTextTable::LookupText(const char* key) {
  if (!key) return kMissingText;
  std::lock_guard<std::mutex> hold(textLock);
  return lookup(key, noCache == 0);
}

const char* CTextTable::lookup(const char* key, bool cache) {
  const char* hit = find_cached(shortCache, shortCount, key);
  if (!hit) hit = find_cached(longCache, longCount, key);
  if (hit) {
    // Copied out: another thread's lookup may reuse the cache entry.
    copy_cut(lookupResult, sizeof lookupResult, hit);
    return lookupResult;
  }

  lookupResult[0] = 0;
  const size_t keyLength = std::strlen(key);
  int32_t start = stream.Tell();
  int32_t stop = -1;
  char line[kLineLimit + 1];
  for (;;) {
    if (!stream.ReadLine(line, kLineLimit)) {
      // End of the file: scan once more from the beginning up to where this scan began.
      if (start == 0) return kMissingText;
      stream.Seek(0);
      stop = start;
      start = 0;
      continue;
    }
    const bool candidate = strncasecmp(line, key, keyLength) == 0 && (line[keyLength] == ':' || line[keyLength] == ' ');
    if (candidate) {
      char* colon = std::strchr(line, ':');
      char* open = colon ? std::strstr(colon + 1, "##") : nullptr;
      if (open) {
        char* text = open + 2;
        char* close = std::strstr(text, "##");
        if (!close) return gather_text(text);
        *close = 0;
        copy_cut(lookupResult, sizeof lookupResult, text);
        const size_t length = std::strlen(text);
        if (!cache) return lookupResult;
        if (length < kShortTextLimit)
          cache_text(shortCache, shortCount, key, text);
        else if (length < kLongTextLimit)
          cache_text(longCache, longCount, key, text);
        return lookupResult;
      }
    }
    // The second pass ends where the first began.
    if (stop >= 0 && stream.Tell() >= stop) return kMissingText;
  }
}

const char* CTextTable::GetText(const char* key) {
  if (!key) return kMissingText;
  std::lock_guard<std::mutex> hold(textLock);
  const char* text = lookup(key, false);
  const size_t length = std::strlen(text);
  auto* copy = static_cast<char*>(plat::heap_alloc(heap, length + 1));
  if (!copy) return kMissingText;
  std::memcpy(copy, text, length + 1);
  return copy;
}
