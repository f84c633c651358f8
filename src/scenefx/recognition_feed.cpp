/*
 * Turns the faces and irises of the detection services into the number lists that recognition
 * components take. FeedSceneRecognition gathers the components that need feeding, builds one
 * result table for all of them and hands each the part its type bits select. The lists have no
 * field names: a number's meaning is its position, so the order of the pushes is the format.
 * RecognitionResults and IrisResults work from their arguments alone and keep no state.
 */
#include "scenefx/recognition_feed.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "detection/segment/faceseg.h"
#include "detection_defined/defined.h"
#include "detection_sources/videodecet.h"
#include "platform/mlservice/service_feed.h"
#include "platform/tamrixcore/node.h"
#include "platform/vision/recognition_component.h"
#include "runtime/runtime.h"
#include "value/table.h"

namespace glimmora::scenefx {
namespace {

using vision::RecognitionComponent;

// Serves as the least number of landmarks a face needs, the number of landmark pairs written and
// the number of visibility pairs.
constexpr std::size_t kLandmarks = 106;
constexpr std::size_t kExtraPoints = 134;
constexpr std::size_t kIrisPoints = 40;

// Pair n takes list positions 2n-1 and 2n, so pair 107 is at 213 and 214. Values with one number
// are pushed with a 0 beside them to keep this rule.
void PushPair(value::Table& list, double x, double y) {
  list.push(value::Num(x));
  list.push(value::Num(y));
}

// Reads count points without a bounds check; RecognitionResults compares the array sizes before
// its lists get here.
void PushPoints(value::Table& list, const std::vector<maths::vector2>& relative, std::size_t count,
                const detection::FrameSize& size) {
  for (std::size_t i = 0; i < count; ++i) {
    const maths::vector2 p = detection::ToPixels(relative[i], size);
    PushPair(list, p.x, p.y);
  }
}

// The box's top-left corner and size in pixels; zeros without a box.
void PushBox(value::Table& list, const std::optional<maths::vector4>& rect,
             const detection::FrameSize& size) {
  // Four zeros are pushed rather than nothing, so that the angles and visibility after them keep
  // their positions.
  if (!rect) {
    PushPair(list, 0.0, 0.0);
    PushPair(list, 0.0, 0.0);
    return;
  }
  // The rect holds two opposite corners in either order. Pixel corners (300, 200) and (100, 80)
  // give the corner (100, 80) and the size (200, 120).
  const maths::vector2 a = detection::ToPixels({rect->x, rect->y}, size);
  const maths::vector2 b = detection::ToPixels({rect->z, rect->w}, size);
  PushPair(list, std::min(a.x, b.x), std::min(a.y, b.y));
  PushPair(list, std::fabs(b.x - a.x), std::fabs(b.y - a.y));
}

// Writes 106 + 2 + 3 + 106 = 217 pairs, so a list has 434 numbers whatever the record lacks.
value::Value FaceNumbers(detection::faceinfo& face, const detection::FrameSize& size) {
  auto list = value::Table::Make();
  PushPoints(*list, face.GetKeypointArray(), kLandmarks, size);
  PushBox(*list, face.GetRect(), size);
  const maths::vector3 angles = face.GetRotation().value_or(maths::vector3(0.0f));  // pitch, roll, yaw
  // Takes x, z, y because the record keeps roll before yaw, while the list wants pitch, yaw, roll.
  for (float angle : {angles.x, angles.z, angles.y}) PushPair(*list, angle, 0.0);
  // May be shorter than the landmarks: an occlusion of 0.25 becomes a visibility of 0.75, and
  // landmarks past its end get 1.
  const std::vector<float>& occlusion = face.GetBlockingArray();
  for (std::size_t i = 0; i < kLandmarks; ++i)
    PushPair(*list, i < occlusion.size() ? 1.0 - occlusion[i] : 1.0, 0.0);
  return value::Value(list);
}

// The results of the types a component detects (its Type bits); absent when none is left.
value::Value DetectedTypes(const value::Value& results, std::int64_t types) {
  const value::Table* all = results.tablePointer();
  if (!all) return value::Value();
  // A new table, because the same results are filtered again for the next component. Types of 5
  // keep the keys 1 and 4 and drop 2; a key that is no integer counts as 0 and is dropped.
  auto kept = value::Table::Make();
  bool any = false;
  for (const auto& [type, faces] : *all)
    if ((type.asInteger().value_or(0) & types) != 0) {
      kept->rawset(type, faces);
      any = true;
    }
  return any ? value::Value(kept) : value::Value();
}

// The iris detector's answer moved to the source's frame: its points are in pixels of the detection
// frame `faceseg` sizes (the source's own when it has none).
value::Value SourceIrises(runtime::Runtime& runtime, const detection::FrameSize& size) {
  auto* feed = runtime.Find<mlservice::ServiceFeed>();
  if (!feed) return value::Value();
  const std::int64_t type = detection_defined::MLServiceType(detection_defined::detectType::IrisDetection);
  const std::optional<mlservice::Points>& points = feed->For(type).run.array;
  if (!points || points->empty()) return value::Value();
  // Each axis falls back to 1 on its own. With a source 1280 wide and a detection frame 320 wide
  // the x scale is 4, so x = 100 becomes 400.
  const auto [w, h] = runtime.Get<detection::faceseg>().GetTexSize();
  const maths::vector2 scale(w && *w > 0 ? size.x / static_cast<float>(*w) : 1.0f,
                             h && *h > 0 ? size.y / static_cast<float>(*h) : 1.0f);
  return IrisResults(*points, scale);
}

}  // namespace

value::Value IrisResults(const std::vector<maths::vector2>& points, const maths::vector2& scale) {
  auto persons = value::Table::Make();
  // The test is on the end of the block: 100 points give persons at 0 and 40, and the last 20
  // points are dropped.
  for (std::size_t first = 0; first + kIrisPoints <= points.size(); first += kIrisPoints) {
    auto list = value::Table::Make();
    for (std::size_t i = first; i < first + kIrisPoints; ++i)
      PushPair(*list, points[i].x * scale.x, points[i].y * scale.y);
    persons->push(value::Value(list));
  }
  if (persons->length() == 0) return value::Value();
  return value::Value(persons);
}

value::Value RecognitionResults(const detection::FaceList& faces, const detection::FrameSize& size) {
  auto face106 = value::Table::Make(), advanced = value::Table::Make();
  std::int64_t index = 0;
  bool anyExtra = false;
  for (const auto& face : faces) {
    // Skipped faces do not advance index: if the second of three faces is left out, the third gets
    // index 2.
    if (!face || face->GetKeypointArray().size() < kLandmarks) continue;
    face106->rawset(++index, FaceNumbers(*face, size));
    if (face->GetExtraKeypointArray().size() >= kExtraPoints) {
      auto extra = value::Table::Make();
      PushPoints(*extra, face->GetExtraKeypointArray(), kExtraPoints, size);
      // Uses the face's index in face106, so the two tables match by key; faces without extra
      // points leave gaps here.
      advanced->rawset(index, value::Value(extra));
      anyExtra = true;
    }
  }
  if (index == 0) return value::Value();
  auto result = value::Table::Make();
  result->rawset(value::Int(RecognitionComponent::cvFace), value::Value(face106));
  if (anyExtra) result->rawset(value::Int(RecognitionComponent::cvAdvancedLandmark), value::Value(advanced));
  return value::Value(result);
}

void FeedSceneRecognition(runtime::Runtime& runtime, const tamrixcore::Scene& scene) {
  std::vector<std::shared_ptr<RecognitionComponent>> fed;
  for (const tamrixcore::NodePtr& node : scene.AllNodes())
    for (const tamrixcore::ComponentPtr& component : node->GetComponents())
      if (auto recognition = std::dynamic_pointer_cast<RecognitionComponent>(component))
        if (!recognition->HostFed() && !recognition->HasDetector()) fed.push_back(std::move(recognition));
  // With nothing to feed, the detection source is not asked at all.
  if (fed.empty()) return;
  detection_sources::basevideodetect& source = runtime.Get<detection_sources::videodecet>().Source();
  const std::optional<detection::FrameSize> size = source.GetVideoSize();
  value::Value results;
  if (size && detection::IsValidFrameSize(*size)) results = RecognitionResults(source.GetFaces(), *size);
  // Irises are added only to an existing face result. That also guards *size, since results can be
  // present only when the size was valid.
  if (value::TablePtr all = results.asTable())
    if (value::Value irises = SourceIrises(runtime, *size); !irises.isAbsent())
      all->rawset(value::Int(RecognitionComponent::cvIrisDetection), irises);
  // Each gathered component is called even when there is nothing for it; it then gets an absent
  // value, along with the size as the source gave it, possibly none.
  for (const auto& recognition : fed)
    recognition->Detected(
        recognition->Enable ? DetectedTypes(results, recognition->GetDetectTypes()) : value::Value(), size,
        maths::vector3(0.0f));
}

}  // namespace glimmora::scenefx
