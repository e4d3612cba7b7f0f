// The reader of every text script: a loose file from the script folders or, when none exists, the
// program's built-in "MY" resource of that name. ReadLine hands out one preprocessed line at a time
// (jumps to labels, two kinds of counted loops with counter substitution, number ranges, clean-up).
#pragma once

#include <cstdint>
#include <cstdio>

// Bounds of a loop: a header whose counter, end or step passes kScriptNumberMax opens no loop, and
// a loop ends after kMaxLoopPasses passes, its own and those of the other loop while both are open;
// both are reported to the debugger output.
constexpr int64_t kScriptNumberMax = 999999999;
constexpr int32_t kMaxLoopPasses = 10000;

// The registers of one kind of loop ("LOOP:" or "LOOP2:"), shared by all streams.
struct ScriptLoop {
  int32_t start = -1;  // stream position after the loop header; -1: no loop open
  int32_t counter = 0;
  int32_t end = 0;
  int32_t step = 0;
  int32_t width = 0;
  char format[16] = {};  // the zero-padded number format built from the width
  uint8_t lastPass = 0;
  int32_t passes = 0;  // passes ended since the loop opened
};

extern ScriptLoop scriptLoop;   // "LOOP:" .. "LOOP_END", substitutes '*'
extern ScriptLoop scriptLoop2;  // "LOOP2:" .. "LOOP2END", substitutes '#'
// Closes both loops.
void reset_script_loops();

enum : int32_t { SCRIPT_CLOSED = -1, SCRIPT_RESOURCE = 0, SCRIPT_FILE = 1 };

class CScriptStream {
 public:
  CScriptStream() = default;
  ~CScriptStream();
  CScriptStream(const CScriptStream&) = delete;
  CScriptStream& operator=(const CScriptStream&) = delete;

  // Opens the first of "resource\name", "Scripts\name", the same two under the program folder and
  // the name as given that exists; else the built-in resource. False when neither can be opened.
  bool Open(const char* name);
  bool OpenResource(const char* name);
  // The text of a resource stream of at least one byte; else null and 0.
  const uint8_t* GetResourceData(int32_t* size) const;
  bool Close();
  int32_t Tell() const;
  // A resource stream clamps to 0 .. size - 1. Returns the new position (0 when closed).
  int32_t Seek(int32_t position);
  // Bytes copied (0 at the end or when closed).
  int32_t Read(void* buffer, int32_t n);
  // One raw line with its control bytes, at most n bytes (the buffer holds n + 1); its length, 0 at
  // the end.
  int32_t ReadRawLine(char* buffer, int32_t n);
  // One preprocessed line (the buffer holds n + 1); false at the end of the script.
  bool ReadLine(char* buffer, int32_t n);
  // Trims, cuts comments, expands "($SAVE)" and upper-cases outside quoted and "##" stretches, in
  // place; the result stays within bufferSize bytes with its NUL. Returns the new length.
  static int32_t CleanLine(char* buffer, int32_t bufferSize);

  std::FILE* file = nullptr;              // kind 1
  const uint8_t* resourceData = nullptr;  // kind 0: the resource's text
  int32_t kind = SCRIPT_CLOSED;
  int32_t size = 0;
  int32_t position = 0;

 private:
  int next_byte();
  void put_back();
  void clear();
};

// Forgets the program folder worked out by the first Open (tests).
void reset_script_folder();
