// The sound library: one digital device, a pool of up to 16 sample voices played from memory
// (IMA ADPCM mono 16-bit, or a complete MP3 file), and music streams played from files.
// Real back end: SDL2_mixer. Headless back end: a silent mixer that keeps the same time on the
// injectable clock and fires the same end handlers (platform/sound/mixer.h picks one). An observer
// sees what the layer is asked to play; tests install a recorder as one
// (platform/testing/sound_recorder.h).
//
// End-of-sample handlers run on a dispatcher thread of this layer, never inside the mixer's own
// lock, so a handler may set up and restart its own voice (or any other) with new data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace plat {

struct DigitalDriver;
struct Sample;
struct Stream;
using HDIGDRIVER = DigitalDriver*;
using HSAMPLE = Sample*;
using HSTREAM = Stream*;
using EndOfSampleHandler = void (*)(HSAMPLE sample);

constexpr int kMaxSampleVoices = 16;
constexpr int kMaxStreams = 8;

// Status of a sample or a stream.
enum : int {
  kSoundDone = 2,  // ended, or never started
  kSoundPlaying = 4,
  kSoundStopped = 8,  // paused; resume goes on where it stopped
};

// Sample data types.
enum : int { kSampleAdpcmMono16 = 1 };

// Preferences are kept and returned; the one that selects the wave-out path is honoured by the
// device description only.
enum : uint32_t { kPrefUseWaveOut = 15, kPrefServiceRate = 42, kPrefCount = 64 };

int AIL_startup();
// Closes everything still open (streams, samples, the device) and stops the handler thread.
void AIL_shutdown();
// Returns the preference's old value.
int32_t AIL_set_preference(uint32_t number, int32_t value);
int32_t AIL_get_preference(uint32_t number);

// Opens the digital device with a PCM format (rate in Hz, 8 or 16 bits, 1 or 2 channels).
// 0 on success, else an error number; only one device is open at a time.
int AIL_waveOutOpen(HDIGDRIVER* driver, int rate, int bits, int channels);
void AIL_waveOutClose(HDIGDRIVER driver);
// A text that describes the device (what it runs on and its format).
std::string AIL_digital_configuration(HDIGDRIVER driver);
void AIL_set_digital_master_volume(HDIGDRIVER driver, int volume);  // 0..127
int AIL_digital_master_volume(HDIGDRIVER driver);
// The format the mixer runs at (may differ from the one asked for).
struct DeviceFormat {
  int rate = 0;
  int bits = 0;
  int channels = 0;
};
DeviceFormat AIL_device_format(HDIGDRIVER driver);

// Sample voices. Allocation fails (null) without a device or when all 16 are taken.
HSAMPLE AIL_allocate_sample_handle(HDIGDRIVER driver);
void AIL_release_sample_handle(HSAMPLE s);
// The voice's number 0..15 (-1 for null).
int AIL_sample_index(HSAMPLE s);
// Ends any playback and resets the voice: no data, volume 127, pan 64, one pass, ADPCM type.
// The end handler stays registered.
void AIL_init_sample(HSAMPLE s);
// The data must stay valid while the voice may play it (it is read when the voice starts).
void AIL_set_sample_address(HSAMPLE s, const void* data, uint32_t size);
void AIL_set_sample_type(HSAMPLE s, int type);
void AIL_set_sample_playback_rate(HSAMPLE s, int rate);
void AIL_set_sample_adpcm_block_size(HSAMPLE s, uint32_t blockSize);
// Hands over a whole sound file held in memory; its format comes from the name's extension
// (".mp3" or ".wav"). 1 when the data could be read, else 0 (the voice then has no data).
int AIL_set_named_sample_file(HSAMPLE s, const char* name, const void* data, uint32_t size);
// 0 plays endlessly; n plays n passes.
void AIL_set_sample_loop_count(HSAMPLE s, int count);
int AIL_sample_loop_count(HSAMPLE s);
void AIL_set_sample_volume(HSAMPLE s, int volume);  // 0..127
int AIL_sample_volume(HSAMPLE s);
void AIL_set_sample_pan(HSAMPLE s, int pan);  // 0 left, 64 centre, 127 right
int AIL_sample_pan(HSAMPLE s);
// Plays the voice's data from the start. A voice without usable data goes to done at once,
// without calling its handler.
void AIL_start_sample(HSAMPLE s);
void AIL_stop_sample(HSAMPLE s);    // pauses a playing voice
void AIL_resume_sample(HSAMPLE s);  // goes on with a paused voice
void AIL_end_sample(HSAMPLE s);     // ends playback at once (done), without calling the handler
int AIL_sample_status(HSAMPLE s);
// How far the voice has played into its data, in bytes of the data it was given (its place in the
// current pass on the injectable clock, paused time not counted); 0 for a voice that is done.
uint32_t AIL_sample_position(HSAMPLE s);
// Registers the handler called when the voice plays to its end (null removes it); returns the
// handler registered before.
EndOfSampleHandler AIL_register_EOS_callback(HSAMPLE s, EndOfSampleHandler handler);
// Every allocated voice of the device at once.
void AIL_stop_all_samples(HDIGDRIVER driver);
void AIL_resume_all_samples(HDIGDRIVER driver);
void AIL_end_all_samples(HDIGDRIVER driver);

// Music streams from a file (MP3 or WAV; a game path or a host path). Null when the file cannot
// be read or all streams are open.
HSTREAM AIL_open_stream(HDIGDRIVER driver, const char* fileName, int flags);
void AIL_close_stream(HSTREAM s);
void AIL_set_stream_volume(HSTREAM s, int volume);  // 0..127
int AIL_stream_volume(HSTREAM s);
void AIL_set_stream_loop_count(HSTREAM s, int count);  // 0 endless
// Plays from the start.
void AIL_start_stream(HSTREAM s);
// 1 pauses, 0 goes on where it paused.
void AIL_pause_stream(HSTREAM s, int onOff);
int AIL_stream_status(HSTREAM s);

// The library's service call: lets the silent mixer catch up with the clock; the real mixer feeds
// itself.
void AIL_serve();

// The sound track of a video, played on a voice of its own. `pcm` is in the device format
// (AIL_device_format) and must stay valid until video_sound_stop.
int video_sound_start(HDIGDRIVER driver, const uint8_t* pcm, size_t bytes, int volume);
void video_sound_stop(HDIGDRIVER driver);
bool video_sound_playing(HDIGDRIVER driver);

// What the layer is asked to play, as its observer sees it.
struct SoundEvent {
  enum Kind {
    kSampleStart,
    kSampleStop,
    kSampleResume,
    kSampleEnd,   // ended by a call
    kSampleDone,  // played to its end
    kStreamOpen,
    kStreamStart,
    kStreamPause,
    kStreamResume,
    kStreamClose,
    kVideoSoundStart,
    kVideoSoundStop,
  };
  Kind kind = kSampleStart;
  int voice = -1;      // sample voice or stream number
  int rate = 0;        // samples: the data's playback rate
  uint32_t bytes = 0;  // samples: the data's size
  int volume = 0;
  int pan = 0;
  int loops = 0;
  std::string name;  // streams: the file; named sample files: the name
};
// Called with every event, on the calling thread, inside the library's lock. Null: none (the start
// value).
using SoundObserver = void (*)(const SoundEvent& event);
void set_sound_observer(SoundObserver observer);
// Waits until every end notification that has come in so far has been handled (tests).
void sound_wait_idle();

}  // namespace plat
