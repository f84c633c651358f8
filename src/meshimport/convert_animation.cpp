/*
 * Samples a glTF animation at a fixed rate into key frames, one track for each animated node.
 * ConvertAnimation first gathers a Curve for each node and path through ReadCurve, then walks the
 * frames and evaluates the curves with Vec3At or QuatAt, which both ask Around for the two keys to
 * blend. Curves are checked while they are gathered, so the evaluators index key values without
 * checking again.
 */
#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "meshimport/accessors.h"
#include "meshimport/convert.h"

namespace glimmora::meshimport {
namespace {

// Once ReadCurve returns one, times is not empty and values holds exactly `components` floats a
// key, key k starting at k * components.
struct Curve {
  std::vector<float> times;
  std::vector<float> values;  // components a key (the middle value of a cubic key)
  int components = 3;
  bool step = false;
};

Curve ReadCurve(const tinygltf::Model& model, const tinygltf::AnimationSampler& sampler, int components) {
  Curve c;
  c.components = components;
  c.times = ReadFloats(model, sampler.input, 1);
  std::vector<float> values = ReadFloats(model, sampler.output, components);
  c.step = sampler.interpolation == "STEP";
  const std::size_t keys = c.times.size(), n = static_cast<std::size_t>(components);
  // A cubic key is stored as in-tangent, value, out-tangent. The tangents are dropped, so the
  // curve is later blended straight from value to value. With 3 components, key 2 copies floats 21
  // to 23.
  if (sampler.interpolation == "CUBICSPLINE") {
    if (values.size() != keys * 3 * n) throw ImportError("a cubic animation curve has the wrong value count");
    for (std::size_t k = 0; k < keys; ++k)
      c.values.insert(c.values.end(), values.begin() + static_cast<std::ptrdiff_t>((3 * k + 1) * n),
                      values.begin() + static_cast<std::ptrdiff_t>((3 * k + 2) * n));
  } else {
    c.values = std::move(values);
  }
  if (keys == 0 || c.values.size() != keys * n)
    throw ImportError("an animation curve has no keys or the wrong value count");
  // The binary search in Around needs sorted times. Equal neighbours pass; the negated test also
  // refuses a NaN, for which >= is false.
  for (std::size_t k = 1; k < keys; ++k)
    if (!(c.times[k] >= c.times[k - 1])) throw ImportError("an animation curve's times are not in order");
  return c;
}

// The two keys around time t and the share of the second.
std::pair<std::size_t, float> Around(const Curve& c, float t, std::size_t& next) {
  // Finds the first key later than t, so the one before it is the last key at or before t. With
  // times 0, 0.5 and 1 and t = 0.75, a is 1, next is 2 and the share is 0.5.
  const auto it = std::upper_bound(c.times.begin(), c.times.end(), t);
  if (it == c.times.begin()) return next = 0, std::pair<std::size_t, float>{0, 0.0f};
  const std::size_t a = static_cast<std::size_t>(it - c.times.begin()) - 1;
  // From the last key on, next equals a and the span is 0, so the last value is held and nothing
  // is divided by zero.
  next = std::min(a + 1, c.times.size() - 1);
  const float span = c.times[next] - c.times[a];
  return {a, c.step || span <= 0.0f ? 0.0f : std::clamp((t - c.times[a]) / span, 0.0f, 1.0f)};
}

maths::vector3 Vec3At(const Curve& c, float t) {
  std::size_t b;
  auto [a, k] = Around(c, t, b);
  const maths::vector3 x(c.values[3 * a], c.values[3 * a + 1], c.values[3 * a + 2]);
  const maths::vector3 y(c.values[3 * b], c.values[3 * b + 1], c.values[3 * b + 2]);
  return glm::mix(x, y, k);
}

maths::Quaternion QuatAt(const Curve& c, float t) {
  std::size_t b;
  auto [a, k] = Around(c, t, b);
  auto q = [&](std::size_t i) {
    // glTF stores x, y, z, w but the constructor takes w first. slerp expects unit quaternions,
    // hence the normalising.
    return glm::normalize(
        maths::Quaternion(c.values[4 * i + 3], c.values[4 * i], c.values[4 * i + 1], c.values[4 * i + 2]));
  };
  return glm::slerp(q(a), q(b), k);
}

}  // namespace

meshfile::KeyFrames ConvertAnimation(const tinygltf::Model& model, int index,
                                     const std::vector<std::string>& names, float sampleRate) {
  const tinygltf::Animation& animation = model.animations.at(static_cast<std::size_t>(index));
  std::map<int, std::map<std::string, Curve>> curves;  // node -> path -> curve
  float duration = 0.0f;
  for (const tinygltf::AnimationChannel& channel : animation.channels) {
    if (channel.target_path == "weights") continue;  // morph weights have no key-frame form
    const int components = channel.target_path == "rotation" ? 4 : 3;
    if (channel.target_node < 0 || static_cast<std::size_t>(channel.target_node) >= model.nodes.size() ||
        channel.sampler < 0 || static_cast<std::size_t>(channel.sampler) >= animation.samplers.size())
      throw ImportError("an animation channel names no node or sampler");
    Curve c = ReadCurve(model, animation.samplers[static_cast<std::size_t>(channel.sampler)], components);
    duration = std::max(duration, c.times.back());
    curves[channel.target_node][channel.target_path] = std::move(c);
  }
  if (!std::isfinite(duration) || duration > 3600.0f)
    throw ImportError("an animation is longer than an hour");
  constexpr std::size_t kMostSamples = 1u << 24;  // frames times animated joints
  // The + 2 bounds the rounded frameCount below. Testing in floating point comes before the cast
  // to 32 bits and before any track grows.
  if ((std::floor(duration * sampleRate) + 2) * static_cast<double>(curves.size()) > kMostSamples)
    throw ImportError("animation " + std::to_string(index) + " has too many key frames to sample");
  meshfile::KeyFrames out;
  out.name = animation.name;
  out.frameRate = sampleRate;
  // Rounds to the nearest frame and adds the one at time 0: 1 second at 30 a second gives 31
  // frames, the last at t = 1.
  out.frameCount = static_cast<std::uint32_t>(std::floor(duration * sampleRate + 0.5f)) + 1;
  for (const auto& [node, paths] : curves) {
    meshfile::Track track;
    track.joint = names.at(static_cast<std::size_t>(node));
    for (std::uint32_t f = 0; f < out.frameCount; ++f) {
      const float t = static_cast<float>(f) / sampleRate;
      if (auto it = paths.find("translation"); it != paths.end())
        track.translations.push_back(Vec3At(it->second, t));
      if (auto it = paths.find("rotation"); it != paths.end())
        track.rotations.push_back(QuatAt(it->second, t));
      if (auto it = paths.find("scale"); it != paths.end()) {
        track.scales.push_back(Vec3At(it->second, t));
        if (glm::length(track.scales.back() - maths::vector3(1.0f)) > 1e-3f) out.hasScale = true;
      }
    }
    out.tracks.push_back(std::move(track));
  }
  return out;
}

}  // namespace glimmora::meshimport
