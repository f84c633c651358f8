#pragma once
// The host's raw detection arrays turned into face and action records: the raw faces (215 numbers
// per face), the extra points (268 per face), the motion result (per person a count, then groups of
// 7) and the hand classifier's gesture array (a header, then 5 elements per hand).
//
// Malformed input never reads past an array: a partial trailing face is ignored, a face whose extra
// points are not all there gets none, and counts that are not whole non-negative numbers (NaN,
// negative, fractional) are refused with a logged error.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "detection_sources/base_video_detect.h"
#include "detection_sources/detection_names.h"

namespace glimmora::detection_sources {

inline constexpr std::size_t kLandmarkCount = 106;
inline constexpr std::size_t kRawFaceStride = 2 * kLandmarkCount + 3;  // 215: the pairs, pitch, roll, yaw
inline constexpr std::size_t kExtraPointCount = 134;
inline constexpr std::size_t kExtraFaceStride = 2 * kExtraPointCount;  // 268
inline constexpr std::size_t kMotionGroupSize = 7;  // code, centre x, y, left, top, right, bottom
inline constexpr std::size_t kHandElements = 5;
// Person lists every frame starts with: one per head target of the sticker system.
inline constexpr std::size_t kPersonListCount = 3;

// A number that is whole, finite and representable as an integer; nothing otherwise.
std::optional<std::int64_t> WholeNumber(double value);

// Whole faces of the raw array as face records of `size`; their landmarks and extra points are
// appended in pixels to the two point arrays when given.
FaceList ReadRawFaces(const NumberList& raw, const std::optional<NumberList>& extra, const FrameSize& size,
                      FaceFrameSize& shared, PixelPoints* keypoints = nullptr,
                      PixelPoints* extraPoints = nullptr);

// The motion result's actions appended to the person lists, person 1 in the first list; persons
// beyond the lists get lists of their own.
void ReadMotionResult(const NumberList& motion, const FrameSize& size, PersonActions& persons);

// The gestures of the hand classifier's array, hand k into person list k. A count that does not
// match the elements logs "Size Not Match handNums=<n> handData=<elements>" and adds none.
void ReadHandGestures(const PixelPoints& hands, const FrameSize& size, PersonActions& persons);

// An action record of the code; nothing, logged, for a code that is not a whole number.
std::shared_ptr<actioninfo> ActionRecord(double code, const FrameSize& size);

// Person list `index` (from 0), appended (with any before it) when missing.
ActionList& PersonList(PersonActions& persons, std::size_t index);

}  // namespace glimmora::detection_sources
