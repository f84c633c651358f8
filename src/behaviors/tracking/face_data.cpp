/*
 * Copies the first person's numbers from a recognition result table into the flat lists a face
 * tracker takes. ReadFirstFace goes from kind to person to number through FirstPerson and At,
 * which answer null or nothing where a level is missing, so an absent number is stored as 0. The
 * cvFace list alone decides whether there is a face; the advanced, iris and tongue lists only add
 * to it.
 */
#include "behaviors/tracking/face_data.h"

#include <optional>

#include "core/logging.h"
#include "value/table.h"

namespace glimmora::behaviors::tracking {
namespace {

using vision::RecognitionComponent;

constexpr std::size_t kFaceNumbers = 212, kAllNumbers = 480, kVisibilities = 106;

// The first person's number list of a result kind, or null.
const value::Table* FirstPerson(const value::Table& result, std::int64_t kind) {
  const value::Table* persons = result.rawget(value::Int(kind)).tablePointer();
  return persons ? persons->at(1).tablePointer() : nullptr;
}

// Position p (from 0) of a number list, or nothing.
std::optional<float> At(const value::Table* list, std::size_t p) {
  // List keys start at 1: position 212 is read at key 213.
  const auto n = list ? list->at(static_cast<std::int64_t>(p) + 1).asNumber() : std::nullopt;
  return n ? std::optional<float>(static_cast<float>(*n)) : std::nullopt;
}

float At0(const value::Table* list, std::size_t p) {
  return At(list, p).value_or(0.0f);
}

}  // namespace

bool ReadFirstFace(const RecognitionComponent* recognition, FaceData& data) {
  if (!recognition) {
    core::LOG("[Bilinear]: NO REC");
    return false;
  }
  const value::Value results = recognition->GetResult();
  const value::Table* result = results.tablePointer();
  if (!result || result->rawget(value::Int(RecognitionComponent::cvFace)).isAbsent()) {
    core::LOG("[Bilinear]: NO RESULT");
    return false;
  }
  const value::Table* face = FirstPerson(*result, RecognitionComponent::cvFace);
  if (!face) return false;
  // The failing returns lie above, so a false answer leaves the caller's data untouched.
  data.landmarks.assign(kAllNumbers, -1.0f);
  for (std::size_t p = 0; p < kFaceNumbers; ++p) data.landmarks[p] = At0(face, p);
  data.useAdv = false;
  const value::Table* advanced = FirstPerson(*result, RecognitionComponent::cvAdvancedLandmark);
  // Asked with At, not At0: a missing number 212 read as 0 would pass the test and replace the -1
  // marks with zeros.
  if (const auto first = At(advanced, kFaceNumbers); first && *first >= 0.0f) {
    for (std::size_t p = kFaceNumbers; p < kAllNumbers; ++p) data.landmarks[p] = At0(advanced, p);
    data.useAdv = true;
  }
  data.visibility.resize(kVisibilities);
  // Steps of two: k = 0 reads 222, k = 105 reads 432.
  for (std::size_t k = 0; k < kVisibilities; ++k) data.visibility[k] = At0(face, 222 + 2 * k);
  data.euler = {At0(face, 216), At0(face, 218), At0(face, 220)};
  data.tongue = At0(FirstPerson(*result, RecognitionComponent::cvTongueDetection), 0);
  // Reset because the caller reuses `data`: without an iris list the eyes of an earlier frame
  // would otherwise stay and block the fallback below.
  data.leftEye = data.rightEye = maths::vector2(0.0f);
  if (const value::Table* iris = FirstPerson(*result, RecognitionComponent::cvIrisDetection)) {
    data.leftEye = {At0(iris, 38), At0(iris, 39)};
    data.rightEye = {At0(iris, 78), At0(iris, 79)};
  }
  if (data.leftEye == maths::vector2(0.0f)) data.leftEye = {At0(face, 208), At0(face, 209)};
  if (data.rightEye == maths::vector2(0.0f)) data.rightEye = {At0(face, 210), At0(face, 211)};
  return true;
}

}  // namespace glimmora::behaviors::tracking
