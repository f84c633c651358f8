#pragma once
// The post-effect stage drawing through a recording device: a frame's draws with an effect's own
// materials (the watched uniforms in force at each), the target a sampled texture shows and the
// letters of a pass sequence's targets.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "effect_fixture.h"
#include "testing/gpu_device.h"
#include "testing/recording_device.h"

namespace glimmora::posteffect::testing {

class RecordedEffectTest : public EffectTest {
 protected:
  gpu::IDevice& DrawingDevice() override { return recorder_; }

  // Draws one frame and answers the draws made with the effect's own materials, in order.
  std::vector<glimmora::testing::RecordedEvent> RecordFrame(const tamrixcore::PostEffectPtr& effect,
                                                            std::vector<std::string> watched) {
    recorder_.Watch(std::move(watched));
    recorder_.Start();
    Frame();
    recorder_.Stop();
    std::set<std::uint32_t> own;
    for (std::size_t i = 0; i < effect->GetMaterials().size(); ++i) own.insert(GpuMaterial(effect, i).id);
    std::vector<glimmora::testing::RecordedEvent> draws = recorder_.Draws();
    std::erase_if(draws,
                  [&](const glimmora::testing::RecordedEvent& draw) { return !own.count(draw.material.id); });
    return draws;
  }

  // The target whose colour a draw sampled through `name` (null when it sampled no target).
  gpu::RenderTargetHandle Sampled(const glimmora::testing::RecordedEvent& draw,
                                  const std::string& name) const {
    auto found = draw.uniforms.find(name);
    if (found != draw.uniforms.end())
      if (const auto* texture = std::get_if<gpu::TextureHandle>(&found->second))
        return recorder_.TargetOfColour(*texture);
    return {};
  }
  gpu::TextureHandle Texture(const glimmora::testing::RecordedEvent& draw, const std::string& name) const {
    auto found = draw.uniforms.find(name);
    if (found != draw.uniforms.end())
      if (const auto* texture = std::get_if<gpu::TextureHandle>(&found->second)) return *texture;
    return {};
  }
  template <class T>
  T UniformAt(const glimmora::testing::RecordedEvent& draw, const std::string& name, T otherwise) const {
    auto found = draw.uniforms.find(name);
    if (found != draw.uniforms.end())
      if (const T* value = std::get_if<T>(&found->second)) return *value;
    return otherwise;
  }

  // The draws' targets as letters by first appearance ("A", "B", ...), the last one "Out" when no
  // draw before it wrote there: A B A C Out.
  static std::string Letters(const std::vector<glimmora::testing::RecordedEvent>& draws) {
    std::vector<std::uint32_t> seen;
    std::string letters;
    for (std::size_t i = 0; i < draws.size(); ++i) {
      if (!letters.empty()) letters += ' ';
      auto at = std::find(seen.begin(), seen.end(), draws[i].target.id);
      if (i + 1 == draws.size() && at == seen.end()) {
        letters += "Out";
        break;
      }
      if (at == seen.end()) at = seen.insert(seen.end(), draws[i].target.id);
      letters += static_cast<char>('A' + (at - seen.begin()));
    }
    return letters;
  }

  glimmora::testing::RecordingDevice recorder_{glimmora::testing::SharedDevice()};
};

}  // namespace glimmora::posteffect::testing
