#pragma once
// A stylish chain over the test's runtime: the "Stylish" layer active, a package folder of the
// test's own, the chain module with a fixed clock, and the effects it made on the layer's camera.
#include <memory>
#include <string>

#include "../loader_fixture.h"
#include "filter/stylish/stylish_filters.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/post_effect.h"
#include "render/queue/render_queue.h"

namespace glimmora::filter::testing {

class StylishTest : public LoaderTest {
 protected:
  static constexpr LocalDateTime kNow{2026, 3, 9, 14, 7, 45};

  void SetUp() override {
    main = std::make_shared<render::CameraNode>();
    Queue().Initialize(main);
    ASSERT_TRUE(Queue().Activate(render::LayerId("Output")));
    ASSERT_TRUE(Queue().Activate(render::LayerId("Stylish")));
    chain = std::make_unique<StylishFilters>(Runtime(), [] { return kNow; });
    chain->Initialize(Layer("Stylish"));
  }
  void TearDown() override {
    if (chain) chain->ReleaseResource();
    LoaderTest::TearDown();
  }

  render::RenderQueue& Queue() { return Runtime().Get<render::RenderQueue>(); }
  std::shared_ptr<render::CameraNode> Camera() { return Queue().GetCamera(render::LayerId("Stylish")); }

  // Loads a package whose config.json holds `StylishFilters` with the given members.
  bool Load(const std::string& members) {
    return chain->LoadConfig(Config(R"({"StylishFilters": {)" + members + "}}"));
  }

  // The chain's post effect at position i (from 1).
  render::PostEffect& Effect(std::size_t i) { return *chain->Sequence()->Render()->PostEffects().at(i - 1); }
  bool On(std::size_t i) { return Effect(i).post && Effect(i).post->isEnabled(); }
  value::Value Field(std::size_t i, const std::string& name) { return Effect(i).post->GetParameter(name); }
  std::optional<double> Number(std::size_t i, const std::string& name) {
    const value::Value v = Field(i, name);
    return v.isNumeric() ? v.asNumber() : std::nullopt;
  }

  // Updates until the chain has applied frame `frame` (from where the counter stands).
  void RunTo(std::int64_t frame) {
    while (chain->FrameIndex() != frame) chain->Update(1.0 / 30);
    chain->Update(1.0 / 30);
  }

  int Logged(const std::string& text) const {
    int n = 0;
    for (const auto& line : log.Lines())
      if (line.text == text) ++n;
    return n;
  }

  std::shared_ptr<render::CameraNode> main;
  std::unique_ptr<StylishFilters> chain;
};

// A material of the library's blend layer with parameters of the given {Name, Type} pairs.
inline std::string BlendMaterial(const std::string& parameters) {
  return R"({"Path": "comm:script/tamrixutility/posteffect/blendlayer", "Parameters": [)" + parameters + "]}";
}

}  // namespace glimmora::filter::testing
