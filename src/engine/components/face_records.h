#pragma once
// The records the face recognition wrapper builds from the recognition component's number lists.
// A face's number list is read by pairs (pair n is numbers 2n-1 and 2n, from 1); a normalised point
// is the pair divided by the detector's input size (x by the width, y by the height).
//   face record (cvFace, 217 pairs): position (pair 107), size (pair 108), landmark (pairs 1..106),
//     euler (first numbers of pairs 109..111: pitch, yaw, roll, unscaled), visibility (pairs
//     112..217: first number above 0)
//   iris record (cvIrisDetection, 40 pairs): leftEyeCenter (pair 20), rightEyeCenter (pair 40),
//     leftEyeLankmark (pairs 1..20), rightEyeLankmark (pairs 21..40)
//   advanced landmark record (cvAdvancedLandmark): landmark (pairs 1..134)
//   face attribute record (cvFaceAttribution, single numbers, unscaled): man 1, yellow 3, black 5,
//     white 7, India 9, age 11, beauty 13
#include <cstdint>

#include "maths/maths.h"
#include "value/value.h"

namespace glimmora::engine::components {

// One face's records from its number list.
value::Value FaceRecord(const value::Value& numbers, maths::vector2 size);
value::Value EmptyFaceRecord();
value::Value IrisRecord(const value::Value& numbers, maths::vector2 size);
value::Value AdvanceRecord(const value::Value& numbers, maths::vector2 size);
value::Value FaceAttributeRecord(const value::Value& numbers);

// The conversions of one result type's data (the list over faces): the list of records, or absent
// when the data is absent or holds no face.
value::Value _StructFaceData(const value::Value& data, maths::vector2 size);
value::Value _StructIrisData(const value::Value& data, maths::vector2 size);
value::Value _StructAdvanceData(const value::Value& data, maths::vector2 size);
value::Value _StructFaceAttributeData(const value::Value& data);
// The face id list 1, 2, ..., n for n faces; absent without a face.
value::Value _StructFaceIdData(const value::Value& data);

// Number k (from 1) of a number list; 0 when it is missing.
double NumberAt(const value::Value& numbers, std::int64_t k);
// A point in pixels divided by the detector's input size (a size of 0 leaves that axis unscaled).
maths::vector2 Normalise(double x, double y, maths::vector2 size);
// Pair n (from 1), normalised.
maths::vector2 PairAt(const value::Value& numbers, std::int64_t n, maths::vector2 size);

}  // namespace glimmora::engine::components
