// A position of the campaign: its 288-byte header (saved raw) and its compiled code, which lives in
// one code pool of 80,000 bytes shared by all positions and emptied as a whole.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int kCodePoolBytes = 80000;
constexpr int kCodeSpaceStep = 256;
constexpr int kPositionTitleSize = 128;

struct CampaignPositionHeader {
  char title[kPositionTitleSize];  // +0
  int8_t chapter;                  // +128 0 = not yet set
  uint8_t reserved129[127];        // +129
  int32_t id;                      // +256
  int32_t codeSize;                // +260 a multiple of 256, 0 without code
  int32_t codeOffset;              // +264 the next command
  int32_t battleResult;            // +268 1 won, 0 lost
  int32_t decision;                // +272
  int32_t commandCount;            // +276
  int32_t lastCommandOffset;       // +280
  int32_t lastCommandCount;        // +284
};
static_assert(sizeof(CampaignPositionHeader) == 288);
static_assert(offsetof(CampaignPositionHeader, chapter) == 128 && offsetof(CampaignPositionHeader, id) == 256);
static_assert(offsetof(CampaignPositionHeader, codeSize) == 260);
static_assert(offsetof(CampaignPositionHeader, lastCommandCount) == 284);

class CampaignPosition : public CampaignPositionHeader {
 public:
  CampaignPosition();
  // Title at most 127 characters; none, or one longer, becomes "KampPos_<id>".
  void Init(int32_t positionId, const char* positionTitle);
  // Takes code space from the pool (the length rounded up to the next multiple of 256, zero-filled,
  // so an end mark follows) and copies the code; false when the pool cannot hold it.
  bool SetCode(int32_t length, const uint8_t* bytes);
  const char* GetTitle() const { return title; }
  int32_t GetId() const { return id; }
  bool IsDefined() const { return defined != 0; }
  void Rewind() { codeOffset = 0; }
  // Plays the "Spiele_Sequenz:" command that starts at the offset again, whatever the fast mode;
  // records nothing. Any other offset plays nothing.
  void PlaySequence(int32_t offset);
  // Back to a fresh record: zeros, no code, not defined.
  void Clear();

  uint8_t* code = nullptr;  // in the code pool
  uint8_t defined = 0;
};

// Code space of `bytes` bytes at the pool's end (zero-filled); null when the pool is full.
uint8_t* take_code_space(int32_t bytes);
// Bytes of the pool not yet handed out.
int32_t code_pool_left();
void empty_code_pool();
