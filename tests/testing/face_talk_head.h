#pragma once
// What the expression heads' pixel tests share: a package rendered by the desktop host over the
// face-talk recording, the jaw weight its landmarks give through the face tracker's documented
// measure, the sideways gaze its landmarks and irises give through the same tracker, the frames the animated
// tongue holds the jaw in, and the colour boxes the tests find.
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/gpu/image.h"

namespace glimmora::testing::facetalk {

// How far the tracker's jaw weight may stand from the documented measure.
inline constexpr float kTrackerTolerance = 0.05f;

// Per frame of a point file: jawOpen = 2 x the inner lip gap 98-102 over the face height 43-16,
// clamped to 0..1, times the packages' correction 1.5, capped at 1.
inline std::vector<float> PredictedJaw(const std::string& pointFile) {
  std::vector<float> out;
  std::ifstream in(pointFile);
  for (std::string line; std::getline(in, line);) {
    std::istringstream numbers(line);
    float lead = 0;
    numbers >> lead;
    std::vector<float> v(212);
    for (float& n : v) numbers >> n;
    auto d = [&](int a, int b) { return std::hypot(v[2 * a] - v[2 * b], v[2 * a + 1] - v[2 * b + 1]); };
    const float jaw = std::clamp(2.0f * d(98, 102) / d(43, 16), 0.0f, 1.0f);
    out.push_back(std::min(1.0f, jaw * 1.5f));
  }
  return out;
}

// Per frame of a point file and its iris file: the gaze's sideways part as the face tracker measures
// it, x of normalize(g.x, -g.y, 1), g the mean over both eyes of the iris centre's offset from the
// middle of the eye's corners (52-55, 58-61), along the corner line and across it, in half corner
// distances. Positive: toward the image's right.
inline std::vector<float> PredictedGlance(const std::string& pointFile, const std::string& irisFile) {
  std::ifstream points(pointFile), irises(irisFile);
  std::vector<float> out;
  for (std::string line, irisLine; std::getline(points, line) && std::getline(irises, irisLine);) {
    std::istringstream numbers(line), irisNumbers(irisLine);
    float lead = 0, width = 0, height = 0;
    numbers >> lead;
    irisNumbers >> width >> height;
    std::vector<float> v(212), iris(120);
    for (float& n : v) numbers >> n;
    for (float& n : iris) irisNumbers >> n;  // x y seen, 40 points
    const auto offset = [&](int a, int b, int centre) {
      const float ax = v[2 * a], ay = v[2 * a + 1], bx = v[2 * b], by = v[2 * b + 1];
      const float half = std::hypot(bx - ax, by - ay) / 2.0f;
      const float alongX = (bx - ax) / (2.0f * half), alongY = (by - ay) / (2.0f * half);
      const float ox = iris[3 * centre] - (ax + bx) / 2.0f, oy = iris[3 * centre + 1] - (ay + by) / 2.0f;
      return std::pair{(ox * alongX + oy * alongY) / half, (-ox * alongY + oy * alongX) / half};
    };
    const auto [firstAlong, firstAcross] = offset(52, 55, 19);
    const auto [secondAlong, secondAcross] = offset(58, 61, 39);
    const float gx = (firstAlong + secondAlong) / 2.0f, gy = (firstAcross + secondAcross) / 2.0f;
    out.push_back(gx / std::sqrt(gx * gx + gy * gy + 1.0f));
  }
  return out;
}

inline std::vector<float> TongueValues(const std::string& tongueFile) {
  std::vector<float> out;
  std::ifstream in(tongueFile);
  for (float value = 0; in >> value;) out.push_back(value);
  return out;
}

// The frames the tongue may hold the jaw in, [first, last): from the first frame whose tongue passes
// 0.5 until its tongue-in clip (5 frames) and the jaw's steps back (0.2 a frame) have passed after
// the first frame below 0.3.
inline std::pair<std::size_t, std::size_t> TongueHold(const std::vector<float>& tongue) {
  constexpr float kOut = 0.5f, kIn = 0.3f, kLimit = 0.5f, kStep = 0.2f;
  constexpr std::size_t kHalfClip = 5;
  std::size_t first = tongue.size(), in = tongue.size();
  for (std::size_t f = 0; f < tongue.size() && first == tongue.size(); ++f)
    if (tongue[f] > kOut) first = f;
  for (std::size_t f = first; f < tongue.size() && in == tongue.size(); ++f)
    if (tongue[f] < kIn) in = f;
  const auto steps = static_cast<std::size_t>(std::ceil(kLimit / kStep));
  return {first, std::min(tongue.size(), in + kHalfClip + steps + 1)};
}

// The frames the host `glimmora` renders of `package` with its host file over the recording at
// 360 x 640, in order; `ok` tells whether the host ended well.
inline std::vector<gpu::Image> RenderOverFaceTalk(const std::string& host, const std::string& examples,
                                                  const std::string& package, const std::string& hostFile,
                                                  const std::string& out, bool& ok) {
  const std::string recording = examples + "/recordings/face-talk";
  const std::string command = "'" + host + "' render --package '" + package + "' --frames '" + recording +
                              "/frames' --points '" + recording + "/point.txt' --iris '" + recording +
                              "/iris.txt' --tongue '" + recording + "/tongue.txt' --host '" + hostFile +
                              "' --size 360x640 --out '" + out + "' --quiet >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  std::vector<std::filesystem::path> files;
  if (std::filesystem::is_directory(out))
    for (const auto& entry : std::filesystem::directory_iterator(out))
      if (entry.path().extension() == ".png") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  std::vector<gpu::Image> images;
  for (const auto& file : files)
    if (std::optional<gpu::Image> image = gpu::LoadImageFile(file.string()))
      images.push_back(std::move(*image));
  return images;
}

inline bool Skin(const std::uint8_t* p) {
  return p[0] > 170 && p[1] > 130 && p[2] > 90 && p[0] > p[1] && p[1] > p[2] && p[0] - p[2] > 40;
}
inline bool Red(const std::uint8_t* p) {
  return p[0] > 150 && p[1] < 80 && p[2] < 90;
}
inline bool Dark(const std::uint8_t* p) {
  return p[0] < 90 && p[1] < 60 && p[2] < 70;
}

struct Box {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  void Add(int x, int y) {
    left = std::min(left, x), right = std::max(right, x), top = std::min(top, y),
    bottom = std::max(bottom, y);
  }
  bool Empty() const { return right < 0; }
};

// The box of the pixels within `within` that pass `test`.
template <class Test>
Box Find(const gpu::Image& image, const Box& within, Test test) {
  Box box;
  for (int y = std::max(within.top, 0); y <= std::min(within.bottom, image.height - 1); ++y)
    for (int x = std::max(within.left, 0); x <= std::min(within.right, image.width - 1); ++x)
      if (test(image.at(x, y))) box.Add(x, y);
  return box;
}

}  // namespace glimmora::testing::facetalk
