/*
 * Declares the nodes that pause, play and stop an audio component and set its volume. They share
 * one builder for the target and exec pins, and their bodies run on the component that
 * OnTargetComponent finds on input 1.
 */
#include "blueprint_nodes/tamrixengine/audio/audio_component_nodes.h"

#include <functional>

#include "blueprint/core/markers.h"
#include "blueprint/core/type_queries.h"
#include "blueprint_nodes/component_pins.h"
#include "blueprint_nodes/mathfunction/maths_values.h"
#include "core/types/script_types.h"
#include "platform/tamrixcore/particle_component.h"

namespace glimmora::blueprint {
namespace {

using tamrixcore::AudioComponent;

// The generic lambdas below take the unused inputs as auto&, which this signature binds to the
// const Values.
NodeBody On(std::function<void(AudioComponent&, const value::Values&)> call) {
  return OnTargetComponent<AudioComponent>(tamrixcore::CT_AUDIO, "AudioComponent", std::move(call));
}

}  // namespace

NodeFolder AudioComponentNodes(runtime::Runtime& rt) {
  // One type value and one default marker serve all four nodes.
  const value::Value audio = NativeTypeValue(AudioComponent::Type());
  const value::Value self(rt.Get<BlueMarkers>().BlueSelf());
  // `tips` becomes the tooltip of the target pin, not of the node.
  auto node = [&](std::string file, std::string name, std::string tips) {
    return NodeDeclaration(std::move(file), std::move(name))
        .In("target", audio, std::move(tips), self)
        .ExecIn("exec", "Execute")
        .ExecOut("exec", "Execute");
  };
  return {"tamrixengine.componet.audio",
          {node("pause", "AudioPause", "pause playback").Run(On([](AudioComponent& a, auto&) { a.Pause(); })),
           node("play", "AudioPlay", "audio playback").Run(On([](AudioComponent& a, auto&) { a.Play(); })),
           node("setvolume", "AudioVolumeSet", "volume adjustment in dB")
               .In("Volume Gain", value::Value(core::types::ScriptTypes().IntType), "gain range -20 to 20",
                   value::Int(0))
               .Run(On([](AudioComponent& a, const value::Values& args) {
                 // The gain is input 2, as the builder has already given position 1 to the target.
                 const double gain = maths_values::Number(InputAt(args, 2));
                 // A gain that VolumeGainApplies turns down leaves the present volume unchanged;
                 // it is not clamped to a limit.
                 if (VolumeGainApplies(gain)) a.Volume = gain;
               })),
           node("stop", "AudioStop", "audio stop").Run(On([](AudioComponent& a, auto&) { a.Stop(); }))}};
}

}  // namespace glimmora::blueprint
