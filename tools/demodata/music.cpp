#include "demodata/music.h"

#include <cmath>

#include "testdata/media.h"

namespace demodata {

namespace {

using testdata::Tone;
using testdata::ToneVoice;

// A tune's character: its key, its scale, its pace and whether drums drive it.
struct TuneStyle {
  float rootHz;
  bool minor;
  float beat;  // seconds a note
  bool drums;
  uint32_t seed;
};

// Semitones of the scale's degrees.
float degree_hz(const TuneStyle& s, int degree) {
  static constexpr int kMajor[] = {0, 2, 4, 5, 7, 9, 11};
  static constexpr int kMinor[] = {0, 2, 3, 5, 7, 8, 10};
  const int octave = degree >= 0 ? degree / 7 : (degree - 6) / 7;
  const int step = degree - octave * 7;
  const int semitones = (s.minor ? kMinor : kMajor)[step] + 12 * octave;
  return s.rootHz * std::pow(2.0f, static_cast<float>(semitones) / 12);
}

ToneVoice note(ToneVoice::Wave wave, float hz, float at, float seconds, float decay, float loudness) {
  ToneVoice v;
  v.wave = wave;
  v.startHz = v.endHz = hz;
  v.delay = at;
  v.seconds = seconds;
  v.decay = decay;
  v.loudness = loudness;
  v.attack = 0.01f;
  return v;
}

// Sixteen beats: a melody walking the scale from the seed, a bass on every second beat on the
// chord's root (I, VI, IV, V), and on the drum tracks a kick on the bar and a snare between.
Tone tune(const TuneStyle& s) {
  Tone t{{}, s.seed};
  uint32_t state = s.seed * 2654435761u + 1;
  int degree = 7;
  constexpr int kChords[] = {0, 5, 3, 4};
  for (int beat = 0; beat < 16; ++beat) {
    const float at = static_cast<float>(beat) * s.beat;
    state = state * 1103515245u + 12345u;
    degree += static_cast<int>((state >> 16) % 5) - 2;
    if (degree < 4 || degree > 11) degree = 7;
    if (beat == 15) degree = 7;  // the phrase comes home, so that the loop joins
    t.voices.push_back(note(ToneVoice::kTriangle, degree_hz(s, degree), at, s.beat * 0.95f, 3, 0.25f));
    const int chord = kChords[(beat / 4) % 4];
    if (beat % 2 == 0)
      t.voices.push_back(note(ToneVoice::kSine, degree_hz(s, chord - 7), at, s.beat * 1.9f, 1.5f, 0.25f));
    if (s.drums && beat % 4 == 0) {
      ToneVoice kick = note(ToneVoice::kSine, 110, at, 0.2f, 20, 0.35f);
      kick.endHz = 45;
      t.voices.push_back(kick);
    }
    if (s.drums && beat % 4 == 2) t.voices.push_back(note(ToneVoice::kNoise, 3000, at, 0.12f, 30, 0.2f));
  }
  return t;
}

TuneStyle style(int track) {
  if (track < 0) return {293.66f, false, 0.3f, false, 1};  // the menus: calm, in a major key
  // The battle tracks: faster, minor, with drums; each its own key and melody.
  return {196.0f * std::pow(2.0f, static_cast<float>(track % 5) / 12), true,
          0.2f + 0.01f * static_cast<float>(track % 3), true, 100 + static_cast<uint32_t>(track)};
}

}  // namespace

std::vector<std::string> battle_track_names() {
  return {"imperium01_ok.mp3", "imperium02_ok.mp3", "imperium03_ok.mp3", "imperium04_ok.mp3",
          "ork01_ok.mp3",      "ork02_ok.mp3",      "ork03_ok.mp3",      "ork04_ok.mp3",
          "Zwerge01_ok.mp3",   "Zwerge02_ok.mp3",   "Zwerge03_ok.mp3"};
}

std::vector<int16_t> tune_samples(int track) { return testdata::tone_samples(tune(style(track)), kMusicRate); }

void add_demo_music(testdata::DatasetFiles& files) {
  files[std::string("gh2level/") + kMenuTune] = testdata::wav_bytes(kMusicRate, tune_samples(-1));
  const std::vector<std::string> tracks = battle_track_names();
  for (size_t i = 0; i < tracks.size(); ++i)
    files["gh2level/" + tracks[i]] = testdata::wav_bytes(kMusicRate, tune_samples(static_cast<int>(i)));
}

}  // namespace demodata
