#pragma once
// MemoryKeyFrames: a key-frame set built at run time rather than read from a file: one curve per
// recorded property of a transform ("POSTION.X", "POSTION.Y", "POSTION.Z": the position under the
// animation system's property names), each a list of (time in seconds, value) keys in the order they
// were added, and a work time: the span of video time, in seconds, over which the set plays. Played
// at a video time inside that span, the set poses the transform with each curve's value at the time
// since the span's start (linear between keys, held before the first and after the last).
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace glimmora::tamrixcore {

class TransformComponent;

// The position properties under the animation system's names.
inline constexpr const char* kPositionX = "POSTION.X";
inline constexpr const char* kPositionY = "POSTION.Y";
inline constexpr const char* kPositionZ = "POSTION.Z";

struct KeyFrameCurve {
  TransformComponent* transform = nullptr;  // bound at creation; not owned
  std::vector<std::pair<double, double>> keys;
  // The value at the time, or nothing for a curve without keys.
  std::optional<double> ValueAt(double time) const;
};

struct MemoryKeyFrames {
  std::vector<std::string> properties;  // in creation order
  std::map<std::string, KeyFrameCurve> curves;
  double workStart = 0.0, workEnd = 0.0;
  bool playing = false;
  double position = 0.0;  // seconds from the span's start
};

// The transform's value of the property; nothing for a property the animation system has not.
std::optional<double> TransformProperty(const TransformComponent& transform, const std::string& property);
// Sets the property (false for one the animation system has not).
bool SetTransformProperty(TransformComponent& transform, const std::string& property, double value);

}  // namespace glimmora::tamrixcore
