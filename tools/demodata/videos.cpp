#include "demodata/videos.h"

#include <unistd.h>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace demodata {

namespace {

using testdata::Rgba;

uint8_t mix(uint8_t a, uint8_t b, float t) {
  return static_cast<uint8_t>(static_cast<float>(a) * (1 - t) + static_cast<float>(b) * t);
}

// `frames` frames that fade from black up to `colour` and back down.
std::vector<Rgba> fade(Rgba colour, int frames) {
  std::vector<Rgba> out;
  for (int f = 0; f < frames; ++f) {
    const float t = 1 - std::abs(2 * static_cast<float>(f) / static_cast<float>(frames - 1) - 1);
    out.push_back({mix(0, colour.r, t), mix(0, colour.g, t), mix(0, colour.b, t), 255});
  }
  return out;
}

testdata::TestVideo video(int width, int height, std::vector<Rgba> frames) {
  testdata::TestVideo v;
  v.width = width;
  v.height = height;
  v.frames = std::move(frames);
  return v;
}

// The intro: dawn over a field, the sky from night blue through red to day, the lower third green.
testdata::TestVideo intro() {
  std::vector<Rgba> frames;
  constexpr Rgba kSky[] = {{10, 10, 40, 255}, {180, 60, 30, 255}, {120, 170, 230, 255}};
  for (int f = 0; f < 40; ++f) {
    const float t = static_cast<float>(f) / 39 * 2;
    const Rgba& a = kSky[t < 1 ? 0 : 1];
    const Rgba& b = kSky[t < 1 ? 1 : 2];
    const float u = t < 1 ? t : t - 1;
    frames.push_back({mix(a.r, b.r, u), mix(a.g, b.g, u), mix(a.b, b.b, u), 255});
  }
  testdata::TestVideo v = video(160, 120, std::move(frames));
  v.colouredRows = 80;
  return v;
}

// The explosion: a flash that turns from yellow to red to smoke while it fades to nothing.
testdata::TestVideo explosion() {
  std::vector<Rgba> frames;
  for (int f = 0; f < 16; ++f) {
    const float t = static_cast<float>(f) / 15;
    const uint8_t alpha = static_cast<uint8_t>(255 * (1 - t));
    frames.push_back({mix(255, 90, t), mix(230, 70, t), mix(120, 60, t), alpha});
  }
  testdata::TestVideo v = video(64, 64, std::move(frames));
  v.alpha = true;
  return v;
}

bool read_file(const std::filesystem::path& path, std::vector<uint8_t>* out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !out->empty();
}

}  // namespace

std::vector<DemoVideo> demo_videos() {
  return {
      {"GH2 Logo1.bik", video(160, 120, fade({200, 160, 40, 255}, 20))},
      {"GH2 Logo2.bik", video(160, 120, fade({60, 90, 200, 255}, 20))},
      {"gh2.bik", intro()},
      {"expl.bik", explosion()},
  };
}

void add_demo_videos(testdata::DatasetFiles& files) {
  // The encoder writes files: each video passes through one in the temporary folder.
  const std::filesystem::path temp =
      std::filesystem::temp_directory_path() / ("gh2_demodata_video_" + std::to_string(getpid()) + ".avi");
  for (const DemoVideo& v : demo_videos()) {
    std::vector<uint8_t> bytes;
    if (testdata::write_test_video(temp.string(), v.video) && read_file(temp, &bytes))
      files["gh2level/" + v.name] = std::move(bytes);
  }
  std::error_code ec;
  std::filesystem::remove(temp, ec);
}

}  // namespace demodata
