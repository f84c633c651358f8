#pragma once
// paradef: the mouth crop's parameters (the game's vocabulary `defined`). Landmark indices count from
// 0 in the 106-point face layout. Each crop builds its own copy from the game configuration's
// `bigmouth` object: a key present there and not false replaces the table's value, keys the table
// lacks are ignored, and a value of the wrong shape is logged and keeps the table's value.
//
// The mesh sizes rest on an even `faceMouthIndex` count and an even `interPtCount`.
#include <array>
#include <string>
#include <vector>

#include "value/value.h"

namespace glimmora::minigame::bigmouth {

inline constexpr double kPi = 3.1415926;

struct paradef {
  std::array<double, 2> mouthAngleRatio{1.8 * 0.9 / 45, 1.8 * 0.9 / 45};
  std::vector<int> faceMouthIndex{84, 85, 86, 87, 88, 89, 90, 91, 92, 93, 94, 95};
  int interPtCount = 8;
  std::array<int, 3> mouthAngleRefIndex{97, 98, 102};
  std::array<int, 3> mouthAngleRefIndexAdd{99, 98, 102};
  std::array<double, 2> mouthExtendScale{1.25, 1.25};
  double mouthJudgeEdge = 1 / 1.25;
  std::array<double, 3> mouthEdgeAlpha{0.1, 0, 1};
  double DegToArc = kPi / 180;
  double ArcToDeg = 180 / kPi;
  double zeroJudge = 0.0000001;
  double jerkLenCenter = 0.02;
  double jerkMouthAngle = 5;
  double jerkWeight = 0.7;
  std::string faceMouthMaterial = "/res/material/facecrop.material";
  std::vector<std::string> materialPath{"docs:glimmora/material/facecrop.material"};
  std::string filePrefix;  // the main script's folder, set by the game at every start

  // Outline vertices: half `interPtCount` samples per outline segment.
  int SamplesPerSegment() const { return interPtCount / 2; }
  int OutlineVertexCount() const { return static_cast<int>(faceMouthIndex.size()) * SamplesPerSegment(); }
};

// The copy of `table` with the values of `bigmouth` (an object, or absent for none).
paradef CopyWith(const paradef& table, const value::Value& bigmouth);

}  // namespace glimmora::minigame::bigmouth
