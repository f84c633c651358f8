/*
 * Turns the host's flat number arrays into face records and per-person action lists. Each reader
 * compares counts with the array's length before it indexes, then walks fixed-size groups. Motion
 * groups and hand gestures both pass through MakeAction, which leaves the check of the code to
 * ActionRecord, and land in the list that PersonList finds or makes. Both append to the lists they
 * are given, so one person's list can hold motion actions and gestures in the order the readers
 * were called.
 */
#include "detection_sources/host_arrays.h"

#include <cmath>

#include "core/logging.h"
#include "detection_sources/detection_names.h"
#include "value/text_form.h"

namespace glimmora::detection_sources {
namespace {

using value::NumberText;

// Needs 212 numbers from `base` on, which the caller's face count guarantees. Landmark k sits at
// base + 2k and base + 2k + 1, so landmark 0 of the second face is read from 215 and 216.
void PushFaceLandmarks(faceinfo& face, const NumberList& raw, std::size_t base, PixelPoints* keypoints) {
  for (std::size_t k = 0; k < kLandmarkCount; ++k) {
    const float x = static_cast<float>(raw[base + 2 * k]), y = static_cast<float>(raw[base + 2 * k + 1]);
    face.PushKeypoint(x, y);
    if (keypoints) keypoints->push_back({x, y});
  }
}

void PushExtraPoints(faceinfo& face, const NumberList& extra, std::size_t base, PixelPoints* extraPoints) {
  for (std::size_t k = 0; k < kExtraPointCount; ++k) {
    const float x = static_cast<float>(extra[base + 2 * k]), y = static_cast<float>(extra[base + 2 * k + 1]);
    face.PushExtraKeypoint(x, y);
    if (extraPoints) extraPoints->push_back({x, y});
  }
}

// An action record of a code, centre and rectangle in pixels; nothing for a code that is not whole.
std::shared_ptr<actioninfo> MakeAction(double code, const FrameSize& size, maths::vector2 centre,
                                       maths::vector4 rect) {
  auto action = ActionRecord(code, size);
  if (!action) return nullptr;
  action->PushCenter(centre.x, centre.y);
  action->PushRect(rect.x, rect.y, rect.z, rect.w);
  return action;
}

// The count at `at` of the motion result, or nothing (logged) when it is no count.
std::optional<std::size_t> MotionCount(const NumberList& motion, std::size_t at, std::size_t person) {
  const std::optional<std::int64_t> n = WholeNumber(motion[at]);
  if (!n || *n < 0) {
    core::ERROR("videodecet: motion result count " + NumberText(motion[at]) + " of person " +
                std::to_string(person) + " is refused; the rest of the result is dropped");
    return std::nullopt;
  }
  // The product is taken in double, so a huge count cannot wrap round and pass. The subtraction
  // cannot go below zero because the caller keeps `at` inside the array. With 15 numbers and `at`
  // 0, a count of 2 needs 14 and passes, while 3 needs 21 and is refused.
  if (static_cast<double>(*n) * kMotionGroupSize > static_cast<double>(motion.size() - at - 1)) {
    core::ERROR("videodecet: motion result of person " + std::to_string(person) + " holds fewer than " +
                std::to_string(*n) + " actions; the rest of the result is dropped");
    return std::nullopt;
  }
  return static_cast<std::size_t>(*n);
}

float F(double value) {
  return static_cast<float>(value);
}

}  // namespace

std::optional<std::int64_t> WholeNumber(double value) {
  // The bound lies just under 2^53, where a double still holds each whole number exactly, and it
  // keeps the cast below in range. 3.5 gives nothing but -2 passes, so callers that need a count
  // test the sign themselves.
  if (!std::isfinite(value) || value != std::floor(value) || std::fabs(value) > 9.0e15) return std::nullopt;
  return static_cast<std::int64_t>(value);
}

FaceList ReadRawFaces(const NumberList& raw, const std::optional<NumberList>& extra, const FrameSize& size,
                      FaceFrameSize& shared, PixelPoints* keypoints, PixelPoints* extraPoints) {
  FaceList faces;
  // Integer division drops an incomplete last face: 500 numbers give 2 faces and the remaining 70
  // are ignored.
  const std::size_t count = raw.size() / kRawFaceStride;
  for (std::size_t f = 0; f < count; ++f) {
    auto face = std::make_shared<faceinfo>(size, shared);
    const std::size_t base = kRawFaceStride * f;
    PushFaceLandmarks(*face, raw, base, keypoints);
    // A face whose extra points are not all in the array gets none.
    if (extra && extra->size() >= kExtraFaceStride * (f + 1))
      PushExtraPoints(*face, *extra, kExtraFaceStride * f, extraPoints);
    // The three angles follow the 212 landmark coordinates, at offsets 212 to 214 of the face's
    // block.
    face->PushRotation(F(raw[base + 212]), F(raw[base + 213]), F(raw[base + 214]));
    faces.push_back(std::move(face));
  }
  return faces;
}

std::shared_ptr<actioninfo> ActionRecord(double code, const FrameSize& size) {
  const std::optional<std::int64_t> id = WholeNumber(code);
  if (!id) {
    core::ERROR("videodecet: action code " + NumberText(code) +
                " is not a trigger code; the action is dropped");
    return nullptr;
  }
  auto action = std::make_shared<actioninfo>(size);
  action->PushActionID(*id);
  return action;
}

// Asking for index 4 when three lists exist appends two empty ones, so gaps become persons without
// actions.
ActionList& PersonList(PersonActions& persons, std::size_t index) {
  while (persons.size() <= index) persons.emplace_back();
  return persons[index];
}

void ReadMotionResult(const NumberList& motion, const FrameSize& size, PersonActions& persons) {
  std::size_t at = 0;
  for (std::size_t person = 0; at < motion.size(); ++person) {
    const std::optional<std::size_t> n = MotionCount(motion, at, person + 1);
    // The next count can only be found by way of this one, so a bad count ends the reading.
    // Persons read before it keep their actions.
    if (!n) return;
    ActionList& list = PersonList(persons, person);
    for (std::size_t i = 0; i < *n; ++i) {
      const double* g = &motion[at + 1 + kMotionGroupSize * i];
      if (auto action = MakeAction(g[0], size, {F(g[1]), F(g[2])}, {F(g[3]), F(g[4]), F(g[5]), F(g[6])}))
        list.push_back(std::move(action));
    }
    // Steps over the count and its groups: a person with one action moves `at` from 0 to 8. A
    // count of 0 moves it by one and still leaves that person a list.
    at += 1 + kMotionGroupSize * *n;
  }
}

void ReadHandGestures(const PixelPoints& hands, const FrameSize& size, PersonActions& persons) {
  // An empty array or a header alone means no hands and is not logged.
  if (hands.size() <= 1) return;
  const std::optional<std::int64_t> n = WholeNumber(hands[0].x);
  if (!n || *n < 0) {
    core::ERROR("videodecet: hand count " + NumberText(hands[0].x) +
                " is refused; the frame has no gestures");
    return;
  }
  // The length must match exactly, not just suffice: 2 hands need 1 + 2 * 5 = 11 elements.
  if (static_cast<double>(hands.size() - 1) != static_cast<double>(*n) * kHandElements) {
    core::ERROR("Size Not Match handNums=" + NumberText(hands[0].x) +
                " handData=" + std::to_string(hands.size()));
    return;
  }
  for (std::size_t k = 0; k < static_cast<std::size_t>(*n); ++k) {
    const maths::vector2* e = &hands[1 + kHandElements * k];
    // The second element is the left top corner and the third the width and height, so (10, 20)
    // and (30, 40) become the rectangle 10, 20, 40, 60.
    auto action = MakeAction(e[0].y, size, e[3], {e[1].x, e[1].y, e[1].x + e[2].x, e[1].y + e[2].y});
    // A refused code skips only its own hand; later hands keep their index and so their person
    // list.
    if (!action) continue;
    action->PushHandFingerUp(value::Value::number(e[4].y));
    PersonList(persons, k).push_back(std::move(action));
  }
}

}  // namespace glimmora::detection_sources
