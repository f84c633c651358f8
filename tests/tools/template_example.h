#pragma once
// What the template examples' render tests share: running `glimmora render`, reading a keypoint file's
// line, the bilinear parametrisation of a rectangle's quad and its inverse, and pixels of an image.
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "platform/gpu/image.h"

namespace glimmora::host::template_example {

namespace fs = std::filesystem;

inline std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

inline int RenderWith(const std::string& args, const fs::path& err) {
  const std::string command =
      "'" + std::string(GLIMMORA_HOST) + "' render " + args + " --quiet 2>'" + err.string() + "' >/dev/null";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Point {
  double x = 0, y = 0;
};
using Quad = std::array<Point, 4>;  // top-left, top-right, bottom-left, bottom-right

// Line `frame` (from 0) of a keypoint file.
inline Quad QuadOf(const fs::path& file, int frame) {
  std::istringstream lines(Read(file));
  std::string line;
  for (int i = 0; i <= frame; ++i) std::getline(lines, line);
  std::istringstream numbers(line);
  Quad quad;
  for (Point& p : quad) numbers >> p.x >> p.y;
  return quad;
}

// (s, t) of the point in the quad's bilinear parametrisation, by Newton's method.
inline Point Inverse(const Quad& q, Point p) {
  double s = 0.5, t = 0.5;
  for (int i = 0; i < 20; ++i) {
    const auto at = [&](double a, double b, double Point::*c) {
      return (1 - a) * (1 - b) * q[0].*c + a * (1 - b) * q[1].*c + (1 - a) * b * q[2].*c + a * b * q[3].*c;
    };
    const double fx = at(s, t, &Point::x) - p.x, fy = at(s, t, &Point::y) - p.y;
    const double dxs = (1 - t) * (q[1].x - q[0].x) + t * (q[3].x - q[2].x);
    const double dys = (1 - t) * (q[1].y - q[0].y) + t * (q[3].y - q[2].y);
    const double dxt = (1 - s) * (q[2].x - q[0].x) + s * (q[3].x - q[1].x);
    const double dyt = (1 - s) * (q[2].y - q[0].y) + s * (q[3].y - q[1].y);
    const double det = dxs * dyt - dxt * dys;
    s -= (fx * dyt - fy * dxt) / det;
    t -= (dxs * fy - dys * fx) / det;
  }
  return {s, t};
}

using Rgb = std::array<int, 3>;

inline Rgb At(const gpu::Image& image, double x, double y) {
  const int px = std::clamp(static_cast<int>(x), 0, image.width - 1);
  const int py = std::clamp(static_cast<int>(y), 0, image.height - 1);
  const std::uint8_t* p = image.at(px, py);
  return {p[0], p[1], p[2]};
}

}  // namespace glimmora::host::template_example
