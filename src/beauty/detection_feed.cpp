/*
 * Turns the face records of the selected detection source into the tables a recognition component
 * hands out. DetectionFeed returns a function that reads the source at each call, and FaceResults
 * converts every usable record to pixels, deriving the forehead from the landmarks.
 * CheekSkinColour samples the camera frame for the first usable face. The results go to the
 * component through Detected, which is also called when there is nothing to report.
 * MakeFaceRecognition sets up a component with such a detector and a capture texture.
 */
#include "beauty/detection_feed.h"

#include <cmath>
#include <numbers>

#include "detection/records/frame_size.h"
#include "detection_sources/videodecet.h"
#include "engine/resources/device_resource.h"
#include "platform/tamrixcore/metadata.h"
#include "runtime/runtime.h"
#include "value/table.h"

namespace glimmora::beauty {
namespace {

constexpr std::size_t kLandmarks = 106;
constexpr std::size_t kExtraPoints = 134;

// Lists count from 1, so point n has its x at element 2n - 1 and its y at 2n.
value::Value FlatList(const std::vector<maths::vector2>& points) {
  auto list = value::Table::Make();
  std::int64_t i = 0;
  for (const maths::vector2& p : points) {
    list->rawset(++i, value::Num(p.x));
    list->rawset(++i, value::Num(p.y));
  }
  return value::Value(list);
}

}  // namespace

std::vector<maths::vector2> ForeheadPoints(const std::vector<maths::vector2>& landmarks) {
  std::vector<maths::vector2> points;
  // The brow points reach index 42, so 43 landmarks are needed; fewer give an empty list.
  if (landmarks.size() < 43) return points;
  const maths::vector2 left = landmarks[0], right = landmarks[32];
  const double cx = (left.x + right.x) / 2.0, cy = (left.y + right.y) / 2.0;
  double bx = 0, by = 0;
  for (std::size_t i = 33; i < 43; ++i) {
    bx += landmarks[i].x / 10.0;
    by += landmarks[i].y / 10.0;
  }
  const double ux = right.x - cx, uy = right.y - cy;
  // Zero when both contour points coincide. The second axis then falls back to (0, -1) instead of
  // dividing by zero.
  const double length = std::hypot(ux, uy);
  const double height = 1.8 * std::hypot(bx - cx, by - cy);
  // At right angles to the first axis, on the brows' side.
  double vx = length > 0 ? uy / length : 0.0, vy = length > 0 ? -ux / length : -1.0;
  // A negative dot product means the axis points away from the brows, so it is turned round.
  if (vx * (bx - cx) + vy * (by - cy) < 0) {
    vx = -vx;
    vy = -vy;
  }
  for (int k = 0; k < 23; ++k) {
    // Steps k = 0 to 22 run from landmark 32 over the top to landmark 0. With those at (300, 200)
    // and (100, 200) and the brows' mean at (200, 150), the height is 1.8 * 50 = 90 and k = 11
    // gives about (200, 110).
    const double a = std::numbers::pi * k / 22.0;
    points.emplace_back(static_cast<float>(cx + ux * std::cos(a) + vx * height * std::sin(a)),
                        static_cast<float>(cy + uy * std::cos(a) + vy * height * std::sin(a)));
  }
  return points;
}

maths::vector3 CheekSkinColour(const tamrixcore::PixelStream* frame,
                               const std::vector<maths::vector2>& landmarks) {
  const maths::vector3 none(0.0f);
  // Landmark index 46 is read below, so 47 are needed.
  if (!frame || landmarks.size() < 47) return none;
  const int bytes = tamrixcore::BytesPerPixel(frame->format);
  const int width = static_cast<int>(frame->size.x), height = static_cast<int>(frame->size.y);
  // At least three channels are read per pixel, and the buffer must hold the full frame with rows
  // packed without padding. A fourth byte is stepped over and not summed.
  if (bytes < 3 || frame->pixels.size() < static_cast<std::size_t>(width) * height * bytes) return none;
  double sum[3] = {0, 0, 0};
  int count = 0;
  for (std::size_t contour : {5u, 27u}) {
    const double mx = (landmarks[contour].x + landmarks[46].x) / 2.0,
                 my = (landmarks[contour].y + landmarks[46].y) / 2.0;
    // A landmark off the frame (or not a number) samples nothing, before it is made a pixel index.
    if (!(mx > -3.0 && mx < width + 3.0 && my > -3.0 && my < height + 3.0)) continue;
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx) {
        const int x = static_cast<int>(mx) + dx, y = static_cast<int>(my) + dy;
        // A square over the edge counts just its pixels inside: a middle at x = 1 reaches from -1
        // to 3 and loses one column, leaving 20 of 25 if its rows all fit.
        if (x < 0 || y < 0 || x >= width || y >= height) continue;
        const std::uint8_t* p = frame->pixels.data() + (static_cast<std::size_t>(y) * width + x) * bytes;
        for (int c = 0; c < 3; ++c) sum[c] += p[c];
        ++count;
      }
  }
  // Neither cheek was on the frame; this also avoids dividing by zero.
  if (count == 0) return none;
  return maths::vector3(static_cast<float>(sum[0] / count), static_cast<float>(sum[1] / count),
                        static_cast<float>(sum[2] / count));
}

value::Value FaceResults(const detection::FaceList& records, const detection::FrameSize& size,
                         const tamrixcore::PixelStream* frame, maths::vector3* meanSkin) {
  auto faces = value::Table::Make(), foreheads = value::Table::Make(), advanced = value::Table::Make();
  std::int64_t index = 0;
  for (const auto& record : records) {
    // A skipped record does not advance `index`, so faces are numbered without gaps and the number
    // may differ from the record's position.
    if (!record || record->GetKeypointArray().size() < kLandmarks) continue;
    // The frame's pixels, from the record's relative points.
    std::vector<maths::vector2> landmarks;
    for (std::size_t i = 0; i < kLandmarks; ++i)
      landmarks.push_back(detection::ToPixels(record->GetKeypointArray()[i], size));
    value::Value face = FlatList(landmarks);
    // The head's angles in degrees as the first numbers of points 109, 110 and 111.
    if (const std::optional<maths::vector3>& angles = record->GetRotation()) {
      // Point 109 starts at element 2 * 109 - 1 = 217, beyond the 212 numbers of the landmarks, so
      // no landmark is overwritten.
      face.asTable()->rawset(217, value::Num(angles->x));  // pitch
      face.asTable()->rawset(219, value::Num(angles->z));  // yaw
      face.asTable()->rawset(221, value::Num(angles->y));  // roll
    }
    faces->rawset(++index, face);
    foreheads->rawset(index, FlatList(ForeheadPoints(landmarks)));
    // The landmarks, then the 134 extra points (points 107 to 240), when the record has them.
    if (record->GetExtraKeypointArray().size() >= kExtraPoints) {
      // Starts again from the plain landmarks, so the head's angles are not in this list: elements
      // 213 to 480 hold the extra points.
      std::vector<maths::vector2> points = landmarks;
      for (std::size_t i = 0; i < kExtraPoints; ++i)
        points.push_back(detection::ToPixels(record->GetExtraKeypointArray()[i], size));
      advanced->rawset(index, FlatList(points));
    }
    // The first face that was kept, which need not be the first record.
    if (index == 1 && meanSkin) *meanSkin = CheekSkinColour(frame, landmarks);
  }
  auto result = value::Table::Make();
  // Faces and foreheads are set even when every record was skipped, as empty lists.
  result->rawset(value::Value::integer(vision::RecognitionComponent::cvFace), value::Value(faces));
  result->rawset(value::Value::integer(vision::RecognitionComponent::cvForeheadDetection),
                 value::Value(foreheads));
  if (advanced->length() > 0)
    result->rawset(value::Value::integer(vision::RecognitionComponent::cvAdvancedLandmark),
                   value::Value(advanced));
  return value::Value(result);
}

vision::RecognitionComponent::Detector DetectionFeed(runtime::Runtime& runtime) {
  // The runtime is captured by reference and must outlive the detector. The source is looked up at
  // each call, so nothing of it is held between updates.
  return [&runtime](vision::RecognitionComponent& recognition) {
    detection_sources::basevideodetect& source = runtime.Get<detection_sources::videodecet>().Source();
    const std::optional<detection::FrameSize> size = source.GetVideoSize();
    const detection::FaceList& records = source.GetFaces();
    // Also keeps `*size` below from being read when there is no size. Detected still gets an empty
    // result, so the component is told that no face is there.
    if (!size || !detection::IsValidFrameSize(*size) || records.empty()) {
      recognition.Detected(value::Value(), size, maths::vector3(0.0f));
      return;
    }
    maths::vector3 meanSkin(0.0f);
    // Held in a local so that the raw pointer given to FaceResults stays valid during the call.
    const tamrixcore::PixelStreamPtr frame = source.GetVideoFrameRGB();
    value::Value result = FaceResults(records, *size, frame.get(), &meanSkin);
    recognition.Detected(std::move(result), *size, meanSkin);
  };
}

tamrixcore::TexturePtr CaptureTexture() {
  auto capture = std::make_shared<tamrixcore::TextureEntity>();
  // Pushed before CreateResource, so the reference is in place when the resource is made.
  capture->PushMetadata(std::make_shared<tamrixcore::TextureReferenceMetadata>(
      std::string(engine::DeviceResource::DEVICE_CAPTURE)));
  capture->CreateResource();
  return capture;
}

std::shared_ptr<vision::RecognitionComponent> MakeFaceRecognition(
    render::VirtualNode& node, const tamrixcore::TexturePtr& capture,
    const vision::RecognitionComponent::Detector& detector) {
  auto recognition = std::dynamic_pointer_cast<vision::RecognitionComponent>(
      node.CreateComponent(vision::CT_CV_RECOGNITION));
  // The cast gives null both when no component was made and when it is of another type.
  if (!recognition) return nullptr;
  recognition->Enable = true;
  recognition->Mode = vision::IVisionComponent::VIDEO;
  // Two kinds are requested by combining their bits; FaceResults can add cvAdvancedLandmark of its
  // own accord.
  recognition->SetDetectTypes(vision::RecognitionComponent::cvFace |
                              vision::RecognitionComponent::cvForeheadDetection);
  recognition->ShareCV = true;
  recognition->SetTexture(capture);
  recognition->SetDetector(detector);
  return recognition;
}

}  // namespace glimmora::beauty
