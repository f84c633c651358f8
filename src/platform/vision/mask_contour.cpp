/*
 * Turns a byte mask into closed outlines and then into evenly spaced points. OutlineBuilder looks
 * at each square of four neighbouring pixel centres, links the lattice edges that the
 * half-coverage line crosses, and follows the links round into loops. TraceMaskContour tells outer
 * loops from holes by how many others enclose them, then walks the kept loops by arc length to
 * place points. The helpers hold views and references, not copies, so the coverage bytes and the
 * loops must outlive them.
 */
#include "platform/vision/mask_contour.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <unordered_map>

namespace glimmora::vision {
namespace {

constexpr int kHalfCoverage = 128;

// The mask on a lattice one vertex wider on every side, the border empty, so outlines close.
class PaddedMask {
 public:
  PaddedMask(std::span<const std::uint8_t> coverage, int width, int height)
      : coverage_(coverage), width_(width), height_(height) {}
  int Columns() const { return width_ + 2; }
  int Rows() const { return height_ + 2; }
  // Lattice vertex (column, row) is pixel (column - 1, row - 1): in a mask 3 wide, columns 0 and 4
  // are the added border and read 0.
  int At(int column, int row) const {
    const int x = column - 1, y = row - 1;
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return coverage_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                     static_cast<std::size_t>(x)];
  }
  bool Inside(int column, int row) const { return At(column, row) >= kHalfCoverage; }

 private:
  std::span<const std::uint8_t> coverage_;
  int width_, height_;
};

// An edge of the lattice: the horizontal one from a vertex to its right, or the vertical one down.
using EdgeKey = std::int64_t;

// The neighbours of one crossed edge along its outline, -1 while unset. Two slots are enough,
// since an edge borders at most two cells and a cell links it at most once.
struct Links {
  std::array<EdgeKey, 2> to{-1, -1};
  bool visited = false;
};

class OutlineBuilder {
 public:
  explicit OutlineBuilder(const PaddedMask& mask) : mask_(mask) {}

  std::vector<std::vector<maths::vector2>> Loops() {
    const int columns = mask_.Columns(), rows = mask_.Rows();
    inside_.assign(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), 0);
    // Border vertices stay 0, as At reads them, so no outline crosses an outermost edge.
    for (int row = 1; row + 1 < rows; ++row)
      for (int column = 1; column + 1 < columns; ++column)
        inside_[Index(column, row)] = mask_.Inside(column, row) ? 1 : 0;
    for (int row = 0; row + 1 < rows; ++row)
      for (int column = 0; column + 1 < columns; ++column) AddCell(column, row);
    std::vector<std::vector<maths::vector2>> loops;
    // Starts follow the order in which edges were first linked, because an unordered_map has no
    // dependable order; the same mask gives the same loops in the same sequence.
    for (EdgeKey start : order_) {
      if (links_[start].visited) continue;
      std::vector<maths::vector2> loop;
      EdgeKey previous = -1, current = start;
      for (Links* links = &links_[current]; !links->visited; links = &links_[current]) {
        links->visited = true;
        loop.push_back(Position(current));
        // Goes on to the neighbour it did not come from. At the start previous is -1, which
        // differs from the filled first slot, so the walk sets out along to[0].
        const EdgeKey next = links->to[0] != previous ? links->to[0] : links->to[1];
        if (next < 0) break;
        previous = current;
        current = next;
      }
      if (loop.size() > 2) loops.push_back(std::move(loop));
    }
    return loops;
  }

 private:
  // Packs vertex and direction into one number, even for horizontal and odd for vertical: with 5
  // columns, vertex (3, 2) is 13 and its edges are 26 and 27. Position undoes this, so the two
  // must change together.
  EdgeKey Horizontal(int column, int row) const {
    return 2 * (static_cast<EdgeKey>(row) * mask_.Columns() + column);
  }
  EdgeKey Vertical(int column, int row) const { return Horizontal(column, row) + 1; }

  void Link(EdgeKey a, EdgeKey b) {
    for (auto [from, to] : {std::pair{a, b}, std::pair{b, a}}) {
      auto [it, added] = links_.try_emplace(from);
      if (added) order_.push_back(from);
      it->second.to[it->second.to[0] < 0 ? 0 : 1] = to;
    }
  }

  std::size_t Index(int column, int row) const {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(mask_.Columns()) +
           static_cast<std::size_t>(column);
  }

  void AddCell(int column, int row) {
    const std::size_t at = Index(column, row), below = at + static_cast<std::size_t>(mask_.Columns());
    const int tl = inside_[at], tr = inside_[at + 1], br = inside_[below + 1], bl = inside_[below];
    // One bit per corner, clockwise from the top left. Complementary codes share a case below,
    // since swapping inside and outside leaves the line where it is.
    const int code = tl * 8 + tr * 4 + br * 2 + bl;
    if (code == 0 || code == 15) return;
    const EdgeKey top = Horizontal(column, row), bottom = Horizontal(column, row + 1);
    const EdgeKey left = Vertical(column, row), right = Vertical(column + 1, row);
    // Settles codes 5 and 10, where only diagonal corners agree: a mean of at least 128 joins the
    // inside corners through the middle, otherwise they are cut apart. Corners 255, 0, 255, 0 sum
    // to 510, below 512, and stay apart.
    const bool centreInside = mask_.At(column, row) + mask_.At(column + 1, row) +
                                  mask_.At(column + 1, row + 1) + mask_.At(column, row + 1) >=
                              4 * kHalfCoverage;
    switch (code) {
      case 1:
      case 14:
        Link(left, bottom);
        break;
      case 2:
      case 13:
        Link(bottom, right);
        break;
      case 3:
      case 12:
        Link(left, right);
        break;
      case 4:
      case 11:
        Link(top, right);
        break;
      case 6:
      case 9:
        Link(top, bottom);
        break;
      case 7:
      case 8:
        Link(left, top);
        break;
      case 5:  // top right and bottom left inside
        if (centreInside) {
          Link(left, top);
          Link(bottom, right);
        } else {
          Link(left, bottom);
          Link(top, right);
        }
        break;
      case 10:  // top left and bottom right inside
        if (centreInside) {
          Link(left, bottom);
          Link(top, right);
        } else {
          Link(left, top);
          Link(bottom, right);
        }
        break;
      default:
        break;
    }
  }

  // Where the outline crosses the edge, between the pixel centres at its ends.
  maths::vector2 Position(EdgeKey key) const {
    const EdgeKey vertex = key / 2;
    const int column = static_cast<int>(vertex % mask_.Columns()),
              row = static_cast<int>(vertex / mask_.Columns());
    const bool vertical = (key & 1) != 0;
    const int column2 = vertical ? column : column + 1, row2 = vertical ? row + 1 : row;
    const double a = mask_.At(column, row), b = mask_.At(column2, row2);
    // Interpolates to level 128: from 0 to 255, t is 128 / 255, about 0.502. The 0.5 taken off
    // below puts lattice column 1, which is pixel 0, at that pixel's centre, x = 0.5.
    const double t = a == b ? 0.5 : std::clamp((kHalfCoverage - a) / (b - a), 0.0, 1.0);
    const double x = column - 0.5 + t * (column2 - column), y = row - 0.5 + t * (row2 - row);
    return {static_cast<float>(x), static_cast<float>(y)};
  }

  const PaddedMask& mask_;
  std::vector<std::uint8_t> inside_;  // the padded lattice's vertices at or above half coverage
  std::unordered_map<EdgeKey, Links> links_;
  std::vector<EdgeKey> order_;
};

// Shoelace sum, positive when the loop turns from x towards y; with y down that looks clockwise on
// screen.
double SignedArea(const std::vector<maths::vector2>& loop) {
  double area = 0.0;
  for (std::size_t i = 0; i < loop.size(); ++i) {
    const maths::vector2& a = loop[i];
    const maths::vector2& b = loop[(i + 1) % loop.size()];
    area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
  }
  return area / 2.0;
}

// Even-odd test along a ray to the right. An edge counts only when its ends lie on different sides
// of p.y, which also keeps level edges out of the division.
bool Encloses(const std::vector<maths::vector2>& loop, maths::vector2 p) {
  bool inside = false;
  for (std::size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++) {
    const maths::vector2& a = loop[i];
    const maths::vector2& b = loop[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

double Length(const std::vector<maths::vector2>& loop) {
  double length = 0.0;
  for (std::size_t i = 0; i < loop.size(); ++i) length += glm::distance(loop[i], loop[(i + 1) % loop.size()]);
  return length;
}

// Walks a closed loop by arc length.
class LoopWalk {
 public:
  // at_[i] is the distance walked from the first point to point i; the extra last entry includes
  // the closing side and is the full length.
  explicit LoopWalk(const std::vector<maths::vector2>& loop) : loop_(loop), at_(loop.size() + 1, 0.0) {
    for (std::size_t i = 0; i < loop.size(); ++i)
      at_[i + 1] = at_[i] + glm::distance(loop[i], loop[(i + 1) % loop.size()]);
  }
  double Length() const { return at_.back(); }
  maths::vector2 Point(double s) const {
    // Any s wraps round the loop: on a square of side 10, -5 becomes 35, the middle of the closing
    // side. The length must not be zero, which TraceMaskContour ensures by skipping loops that get
    // no points.
    s = std::fmod(s, Length());
    if (s < 0.0) s += Length();
    const auto upper = std::upper_bound(at_.begin(), at_.end(), s);
    const std::size_t i =
        std::min<std::size_t>(static_cast<std::size_t>(upper - at_.begin()) - 1, loop_.size() - 1);
    const double span = at_[i + 1] - at_[i];
    const float t = span > 0.0 ? static_cast<float>((s - at_[i]) / span) : 0.0f;
    return glm::mix(loop_[i], loop_[(i + 1) % loop_.size()], t);
  }

 private:
  const std::vector<maths::vector2>& loop_;
  std::vector<double> at_;
};

int TextureIndex(std::size_t point, const ContourSettings& settings) {
  const auto colours = static_cast<std::uint64_t>(std::max(1, settings.colorNum));
  if (!settings.randomColor) return static_cast<int>(point % colours);
  std::uint64_t z = point + 0x9E3779B97F4A7C15ull;  // a fixed scatter: the same outline, the same colours
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return static_cast<int>((z ^ (z >> 31)) % colours);
}

struct Outline {
  std::vector<maths::vector2> loop;
  double length = 0.0;
  bool hole = false;
};

}  // namespace

std::vector<std::vector<maths::vector2>> MaskOutlines(std::span<const std::uint8_t> coverage, int width,
                                                      int height) {
  if (width < 1 || height < 1 ||
      coverage.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
    return {};
  const PaddedMask mask(coverage, width, height);
  return OutlineBuilder(mask).Loops();
}

std::vector<ContourPoint> TraceMaskContour(std::span<const std::uint8_t> coverage, int width, int height,
                                           const ContourSettings& settings) {
  std::vector<std::vector<maths::vector2>> loops = MaskOutlines(coverage, width, height);
  std::vector<Outline> outlines(loops.size());
  for (std::size_t i = 0; i < loops.size(); ++i) {
    int enclosing = 0;
    for (std::size_t j = 0; j < loops.size(); ++j)
      if (j != i && Encloses(loops[j], loops[i].front())) ++enclosing;
    // An odd count is a hole; an island within a hole has two loops round it and counts as outer
    // again. One point per loop is tested, since outlines do not cross.
    outlines[i].hole = enclosing % 2 == 1;
    outlines[i].length = Length(loops[i]);
  }
  for (std::size_t i = 0; i < loops.size(); ++i) outlines[i].loop = std::move(loops[i]);
  std::stable_sort(outlines.begin(), outlines.end(), [](const Outline& a, const Outline& b) {
    return a.hole != b.hole ? !a.hole : a.length > b.length;
  });
  const double spacing = std::max(1.0, settings.density);
  std::vector<ContourPoint> points;
  for (const Outline& outline : outlines) {
    if (outline.hole && !settings.inContour) continue;
    // Rounds down, then stretches the step to close evenly: length 110 at spacing 25 gives 4
    // points, 27.5 apart.
    const auto count = static_cast<std::size_t>(outline.length / spacing);
    if (count == 0) continue;
    const LoopWalk walk(outline.loop);
    const double step = walk.Length() / static_cast<double>(count);
    const bool counterClockwise = SignedArea(outline.loop) > 0.0;
    // The normal (tangent.y, -tangent.x) leaves a loop of positive area. For a hole the sign
    // flips, because out of the mask there means into the loop.
    const float outward = (counterClockwise != outline.hole) ? 1.0f : -1.0f;
    for (std::size_t k = 0; k < count; ++k) {
      const double s = step * static_cast<double>(k);
      // Direction from half a step behind to half a step ahead, which smooths the lattice's small
      // corners. Where both ends coincide, as with a single point on the loop, it falls back to
      // (1, 0).
      maths::vector2 tangent = walk.Point(s + step / 2.0) - walk.Point(s - step / 2.0);
      const float norm = glm::length(tangent);
      tangent = norm > 0.0f ? tangent / norm : maths::vector2(1.0f, 0.0f);
      const maths::vector2 normal = outward * maths::vector2(tangent.y, -tangent.x);
      ContourPoint point;
      point.centre = walk.Point(s) + normal * static_cast<float>(settings.dilate);
      point.direction = tangent;
      // The number runs on across outlines, so the turn of textures does not restart at each one.
      point.textureIndex = TextureIndex(points.size(), settings);
      points.push_back(point);
    }
  }
  return points;
}

}  // namespace glimmora::vision
