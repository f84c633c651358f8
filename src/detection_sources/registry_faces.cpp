/*
 * Runs the registry's Face detector and copies its results into face records and action lists.
 * ReadRegistryFaces drives the work: it checks the mark, runs the detector, then builds one record
 * and one person list for each face. Data is the single way to the detector's numbers, so a kind
 * the detector does not have arrives as an empty list.
 */
#include "detection_sources/registry_faces.h"

#include "detection/segment/faceseg.h"
#include "detection_defined/defined.h"
#include "detection_sources/detection_names.h"
#include "detection_sources/host_arrays.h"

namespace glimmora::detection_sources {
namespace {

std::vector<double> Data(faceseg& registry, std::int64_t index, std::int64_t kind) {
  return registry.GetData(detection_defined::detectType::Face, index, kind).value_or(std::vector<double>{});
}

template <class Push>
void PushPairs(const std::vector<double>& numbers, Push push) {
  // Stopping at k + 1 leaves out an odd last number: five numbers give two pairs.
  for (std::size_t k = 0; k + 1 < numbers.size(); k += 2)
    push(static_cast<float>(numbers[k]), static_cast<float>(numbers[k + 1]));
}

std::shared_ptr<faceinfo> FaceRecord(faceseg& registry, std::int64_t index, const FrameSize& size,
                                     FaceFrameSize& shared, RegistryFaceOptions options) {
  using namespace detection_defined::MLDataType;
  auto face = std::make_shared<faceinfo>(size, shared);
  PushPairs(Data(registry, index, FACE_LANDMARK), [&](float x, float y) { face->PushKeypoint(x, y); });
  const std::vector<double> angles = Data(registry, index, FACE_ANGULAR);
  // With fewer than three angles no rotation is pushed and the record keeps the one it was made
  // with.
  if (angles.size() >= 3)
    face->PushRotation(static_cast<float>(angles[0]), static_cast<float>(angles[1]),
                       static_cast<float>(angles[2]));
  if (options.extraPoints) {
    PushPairs(Data(registry, index, FACE_FOREHEAD),
              [&](float x, float y) { face->PushForeheadLandmark(x, y); });
    PushPairs(Data(registry, index, FACE_ADVLANDMARK),
              [&](float x, float y) { face->PushExtraKeypoint(x, y); });
  }
  return face;
}

ActionList FaceActions(faceseg& registry, std::int64_t index, const FrameSize& size) {
  using namespace detection_defined::MLDataType;
  ActionList person;
  // Read once, since all actions of the face share the same rectangle.
  const std::vector<double> rect = Data(registry, index, FACE_RECT);
  for (double code : Data(registry, index, FACE_ACTION)) {
    auto action = ActionRecord(code, size);
    if (!action) continue;
    // Without a full rectangle the action is still added, but with neither centre nor rectangle.
    if (rect.size() >= 4) {
      const float l = static_cast<float>(rect[0]), t = static_cast<float>(rect[1]);
      const float r = static_cast<float>(rect[2]), b = static_cast<float>(rect[3]);
      // The centre is the middle of the rectangle: 100, 50, 300, 250 gives (200, 150).
      action->PushCenter((l + r) / 2, (t + b) / 2);
      action->PushRect(l, t, r, b);
    }
    person.push_back(std::move(action));
  }
  return person;
}

}  // namespace

void ReadRegistryFaces(faceseg& registry, const FrameSize& size, FaceFrameSize& shared,
                       RegistryFaceOptions options, FaceList& faces, PersonActions& persons) {
  // The mark is tested first, so an unmarked detector is not run and both lists stay as they were.
  if (!registry.GetSegmentMark(detection_defined::detectType::Face)) return;
  // The detector has to run before the count is taken, or the loop would read results from before
  // this run.
  registry.GetSegKeypointArray(detection_defined::detectType::Face);
  const std::int64_t count =
      registry.GetCount(detection_defined::detectType::Face, detection_defined::MLDataType::FACE_LANDMARK);
  for (std::int64_t i = 1; i <= count; ++i) {
    // Both lists grow together, even for a face without actions. A face and its actions share an
    // index only if the two lists were equally long on entry.
    faces.push_back(FaceRecord(registry, i, size, shared, options));
    persons.push_back(FaceActions(registry, i, size));
  }
}

}  // namespace glimmora::detection_sources
