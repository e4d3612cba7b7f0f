// Language text tables: texts looked up by key in a ".lng" file read through a script stream, with a
// short and a long cache of the texts found last.
#pragma once

#include <cstdint>

#include "data/script_stream.h"
#include "platform/sys/addrwin.h"

constexpr int kTextKeySize = 30;
constexpr int kShortTextSize = 100;
constexpr int kLongTextSize = 1000;
constexpr int kShortCacheEntries = 49;
constexpr int kLongCacheEntries = 4;
constexpr int kTextResultSize = 4096;  // the shared result buffer; longer texts are cut

struct ShortTextEntry {
  char key[kTextKeySize];
  char text[kShortTextSize];
  int32_t stamp;
};

struct LongTextEntry {
  char key[kTextKeySize];
  char text[kLongTextSize];
  int32_t stamp;
};

class CTextTable {
 public:
  CTextTable();
  ~CTextTable();
  CTextTable(const CTextTable&) = delete;
  CTextTable& operator=(const CTextTable&) = delete;

  // Opens the table's file (script folders, else the built-in copy); the stream's result.
  int Open(const char* name);
  // The key's text, or "Blindtext"; never null. Valid until this thread's next lookup in any table;
  // safe to call from several threads.
  const char* LookupText(const char* key);
  // A copy of the key's text on the table's heap, valid while the table lives.
  const char* GetText(const char* key);
  void CacheShort(const char* key, const char* text);
  void CacheLong(const char* key, const char* text);

  plat::Heap* heap = nullptr;
  int32_t noCache = 0;
  ShortTextEntry shortCache[kShortCacheEntries];
  int32_t shortCount = 0;
  LongTextEntry longCache[kLongCacheEntries];
  int32_t longCount = 0;
  CScriptStream stream;

 private:
  // Both under the tables' lock.
  const char* lookup(const char* key, bool cache);
  const char* gather_text(const char* first);
};

extern CTextTable lngTable;   // "deu.lng": book files, terrain, realm and item names
extern CTextTable lngTable1;  // "deu1.lng": command bar, unit values, items, spells
extern CTextTable lngTable2;  // "deu2.lng": mission information, help, questions, messages
