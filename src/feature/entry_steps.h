#pragma once
// The steps the entries of `main` and the features serving them share: the render queue and its
// layers, the effect scene, full garbage collections, and reading arguments and answers.
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "feature/host_entries.h"
#include "platform/tamrixcore/scene.h"
#include "render/render_fwd.h"
#include "value/bound_value.h"
#include "value/value.h"

namespace glimmora::feature {

render::RenderQueue& Queue(HostEntries& entry);
// Switches the layer on and answers its camera (null when the queue refused).
std::shared_ptr<render::CameraNode> ActivateLayer(HostEntries& entry, std::string_view layer);
// The layer camera's sequence (0 without a camera).
int LayerSequence(HostEntries& entry, std::string_view layer);
// The effect scene of `main` ("glimmoraScene").
tamrixcore::ScenePtr EffectScene(HostEntries& entry);
// A full collection of the script state (ScriptGarbage of the runtime).
void CollectGarbage(HostEntries& entry);
// One answer.
inline value::Values Answer(bool answer) {
  return {value::Bool(answer)};
}
// Whether an entry's answer is true.
bool AnsweredTrue(const std::optional<value::Values>& answer);

// A host's integer argument (value::Unpack, value::Unpacked): an integer, or a number cut towards
// zero; anything else, and a number beyond the integers, leaves it 0.
struct HostInteger {
  std::int64_t value = 0;
};

// Clears a flag on every way out of the scope.
struct FlagReset {
  bool& flag;
  ~FlagReset() { flag = false; }
};

}  // namespace glimmora::feature

namespace glimmora::value {
template <>
struct Bound<feature::HostInteger> {
  static constexpr NativeType kKind = NativeType::DT_INT;
  static std::optional<feature::HostInteger> From(const Value& v) {
    if (const std::optional<std::int64_t> whole = v.asInteger()) return feature::HostInteger{*whole};
    const std::optional<double> number = v.asNumber();
    constexpr double kLimit = 9223372036854775808.0;  // 2^63
    if (!number || !std::isfinite(*number) || std::trunc(*number) >= kLimit || std::trunc(*number) < -kLimit)
      return std::nullopt;
    return feature::HostInteger{static_cast<std::int64_t>(*number)};
  }
  static Value To(feature::HostInteger x) { return Int(x.value); }
  static std::string Expected() { return "a number"; }
};
}  // namespace glimmora::value
