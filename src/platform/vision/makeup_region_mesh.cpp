/*
 * Builds flat triangle meshes over makeup regions of a face, in the coordinates of its 106
 * landmarks. MakeupRegionMesh chooses the region by its code and drives a Builder, which collects
 * points and index triples until Take hands the mesh over. A region is made of fans, closed rings
 * around a centre, or of a band between two closed lines. Points are added before the triangles
 * that name them.
 */
#include "platform/vision/makeup_region_mesh.h"

#include <cmath>

#include "platform/vision/recognition_component.h"

namespace glimmora::vision {
namespace {

using Loop = std::vector<int>;

// The loops list neighbours in order round the region, since Fan joins each entry to the next and
// the last to the first.
const Loop kEyeFirst = {52, 53, 72, 54, 55, 56, 73, 57};
const Loop kEyeSecond = {58, 59, 75, 60, 61, 62, 76, 63};
constexpr int kPupilFirst = 104, kPupilSecond = 105;
const Loop kBrowFirst = {33, 34, 35, 36, 37, 67, 66, 65, 64};
const Loop kBrowSecond = {38, 39, 40, 41, 42, 71, 70, 69, 68};
const Loop kCheekFirst = {2, 3, 4, 5, 6, 7, 8, 9, 84, 82, 56, 57, 52};
const Loop kCheekSecond = {30, 29, 28, 27, 26, 25, 24, 23, 90, 83, 63, 62, 61};
constexpr int kIrisSides = 16;

Loop Range(int first, int last) {
  Loop loop;
  for (int i = first; i <= last; ++i) loop.push_back(i);
  return loop;
}

Loop FullFaceOutline() {
  Loop loop = Range(0, 32);
  for (int i = 42; i >= 33; --i) loop.push_back(i);
  return loop;
}

// Keeps a reference to the landmarks, so the list must outlive the builder.
class Builder {
 public:
  explicit Builder(const std::vector<maths::vector2>& landmarks) : landmarks_(landmarks) {}

  std::uint32_t Add(const maths::vector2& p) {
    mesh_.points.push_back(p);
    return static_cast<std::uint32_t>(mesh_.points.size() - 1);
  }
  std::vector<std::uint32_t> AddLoop(const Loop& loop) {
    std::vector<std::uint32_t> added;
    for (int n : loop) added.push_back(Add(landmarks_[n]));
    return added;
  }
  // At factor 1.8 a point 10 away from the centre lands 18 away; factor 1 leaves it in place.
  std::vector<std::uint32_t> AddPushedLoop(const Loop& loop, const maths::vector2& centre, float factor) {
    std::vector<std::uint32_t> added;
    for (int n : loop) added.push_back(Add(centre + (landmarks_[n] - centre) * factor));
    return added;
  }
  void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    mesh_.triangles.insert(mesh_.triangles.end(), {a, b, c});
  }
  // The remainder closes the ring, so n points give n triangles.
  void Fan(std::uint32_t centre, const std::vector<std::uint32_t>& ring) {
    for (std::size_t i = 0; i < ring.size(); ++i) Triangle(centre, ring[i], ring[(i + 1) % ring.size()]);
  }
  // A fan over the loop from its mean point.
  void FanFromMean(const Loop& loop) {
    maths::vector2 mean(0.0f);
    for (int n : loop) mean += landmarks_[n];
    mean /= static_cast<float>(loop.size());
    const std::uint32_t centre = Add(mean);
    Fan(centre, AddLoop(loop));
  }
  // Joins two closed lines that start at matching places.
  void Band(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    // Each step uses up one edge of either line, n + m triangles in all. Comparing (i + 1) * m
    // with (j + 1) * n avoids fractions: for the mouth's 12 and 8 points, 8 <= 12 advances a, 16 >
    // 12 advances b, then 16 <= 24 and 24 <= 24 advance a twice. A finished line's index wraps to
    // its start while the other line catches up.
    const std::size_t n = a.size(), m = b.size();
    std::size_t i = 0, j = 0;
    while (i < n || j < m) {
      // Advance along the line whose next point lies earlier by the share walked.
      const bool advanceA = j == m || (i < n && (i + 1) * m <= (j + 1) * n);
      if (advanceA) {
        Triangle(a[i % n], a[(i + 1) % n], b[j % m]);
        ++i;
      } else {
        Triangle(a[i % n], b[(j + 1) % m], b[j % m]);
        ++j;
      }
    }
  }
  const maths::vector2& At(int n) const { return landmarks_[n]; }
  RegionMesh Take() { return std::move(mesh_); }

 private:
  const std::vector<maths::vector2>& landmarks_;
  RegionMesh mesh_;
};

void Eye(Builder& b, const Loop& contour, int pupil) {
  const std::uint32_t centre = b.Add(b.At(pupil));
  b.Fan(centre, b.AddPushedLoop(contour, b.At(pupil), 1.8f));
}

void Lashes(Builder& b, const Loop& contour, int pupil) {
  const std::vector<std::uint32_t> inner = b.AddLoop(contour);
  // The outer line is passed first, as for the mouth. With 8 points on each line the band
  // alternates between them and has 16 triangles.
  b.Band(b.AddPushedLoop(contour, b.At(pupil), 1.3f), inner);
}

void Iris(Builder& b, int pupil, int top, int bottom) {
  const maths::vector2 c = b.At(pupil);
  // Half the distance between the two given landmarks is the radius, so the iris shrinks as they
  // draw together.
  const float radius = 0.5f * glm::length(b.At(top) - b.At(bottom));
  const std::uint32_t centre = b.Add(c);
  std::vector<std::uint32_t> ring;
  for (int k = 0; k < kIrisSides; ++k) {
    const float angle = 2.0f * 3.14159265358979f * static_cast<float>(k) / kIrisSides;
    ring.push_back(b.Add(c + maths::vector2(std::cos(angle), std::sin(angle)) * radius));
  }
  b.Fan(centre, ring);
}

}  // namespace

std::optional<RegionMesh> MakeupRegionMesh(std::int64_t faceMeshType,
                                           const std::vector<maths::vector2>& landmarks) {
  // The loops name landmarks up to 105 without a check of their own, so the count is settled here.
  if (landmarks.size() < 106) return std::nullopt;
  using R = RecognitionComponent;
  Builder b(landmarks);
  switch (faceMeshType) {
    case R::cvFaceMesh_CheekAllFace + 1:
      b.FanFromMean(kCheekFirst);
      b.FanFromMean(kCheekSecond);
      break;
    case R::cvFaceMesh_CheekAllFace + 2: {
      // The fan is centred on landmark 46 instead of the mean point and has 43 triangles.
      const std::uint32_t centre = b.Add(b.At(46));
      b.Fan(centre, b.AddLoop(FullFaceOutline()));
      break;
    }
    case R::cvFaceMesh_EyeBrowLash + 1:
      Eye(b, kEyeFirst, kPupilFirst);
      break;
    case R::cvFaceMesh_EyeBrowLash + 2:
      Eye(b, kEyeSecond, kPupilSecond);
      break;
    case R::cvFaceMesh_EyeBrowLash + 3:
      b.FanFromMean(kBrowFirst);
      break;
    case R::cvFaceMesh_EyeBrowLash + 4:
      b.FanFromMean(kBrowSecond);
      break;
    case R::cvFaceMesh_EyeBrowLash + 5:
      Lashes(b, kEyeFirst, kPupilFirst);
      break;
    case R::cvFaceMesh_EyeBrowLash + 6:
      Lashes(b, kEyeSecond, kPupilSecond);
      break;
    case R::cvFaceMesh_Mouth: {
      const std::vector<std::uint32_t> outer = b.AddLoop(Range(84, 95));
      b.Band(outer, b.AddLoop(Range(96, 103)));
      break;
    }
    case R::cvFaceMesh_Iris + 1:
      Iris(b, kPupilFirst, 72, 73);
      break;
    case R::cvFaceMesh_Iris + 2:
      Iris(b, kPupilSecond, 75, 76);
      break;
    default:
      return std::nullopt;
  }
  return b.Take();
}

}  // namespace glimmora::vision
