#pragma once
// The steps the entries of `main` and the features serving them share: the render queue and its
// layers, the effect scene, full garbage collections, and reading arguments and answers.
#include <memory>
#include <optional>
#include <string_view>

#include "feature/host_entries.h"
#include "platform/tamrixcore/scene.h"
#include "value/value.h"

namespace glimmora::render {
class CameraNode;
class RenderQueue;
}  // namespace glimmora::render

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
double NumberArg(const value::Values& args, std::size_t index);
std::int64_t IntegerArg(const value::Values& args, std::size_t index);

// Clears a flag on every way out of the scope.
struct FlagReset {
  bool& flag;
  ~FlagReset() { flag = false; }
};

}  // namespace glimmora::feature
