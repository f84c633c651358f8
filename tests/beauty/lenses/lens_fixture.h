/*
 * Stands in for detection and scene content so that a test decides what the lens sees. A test
 * registers a FedDetector, sets the platform flags and makes a patch node, in the order its
 * behaviour needs, and then changes the detector's answer between updates. The detector counts how
 * it was asked and keeps the marks and judges it was given, so the test can check the lens's side
 * of the exchange. The flags and the default scene are shared by the whole process, so SetPlatform
 * clears the flags it knows before setting new ones.
 */
#pragma once
// What the lens behaviour tests share: a detector that answers what the test feeds it, the host's
// platform flags set for a test, and a node of the default scene with a render component that holds a
// 19-vertex lens patch (vertex v at (v, -v), texture coordinate (v / 18, 1 - v / 18)).
#include <initializer_list>
#include <memory>
#include <optional>
#include <string_view>

#include "core/global_flags.h"
#include "detection/segment/seg_detector.h"
#include "detection/segment/seg_judges.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/render_component.h"
#include "render/nodes/default_scene.h"

namespace glimmora::beauty::testing {

class FedDetector : public detection::SegDetector {
 public:
  explicit FedDetector(std::int64_t type) : type_(type) {}
  void SetType(std::int64_t key) override { type_ = key; }
  std::int64_t GetType() const override { return type_; }
  // The judge is really kept, so a test can run it through AnyWantsRun and see what the lens would
  // decide.
  void RegisterCnnSegJudgeFunc(const value::Value& obj, const value::FunctionPtr& func) override {
    judges.Add(obj, func);
  }
  void Initialize(int, int) override {}
  bool IsInitialize() const override { return true; }
  void SetCnnSegMark(bool on) override { mark = on; }
  bool GetSegmentMark() const override { return mark; }
  void Update(const tamrixcore::PixelStreamPtr&, double) override {}
  void OnResizeView(int, int) override {}
  void RunSeg() override {}
  // The two askers return the same answer and differ only in the counter they raise, which tells a
  // fresh request from a read of the last run.
  std::optional<detection::KeypointAnswer> GetSegKeypointArray() override {
    ++freshAsks;
    return answer;
  }
  std::optional<detection::KeypointAnswer> GetCachedSegKeypointArray() const override {
    ++cachedAsks;
    return answer;
  }

  std::optional<detection::KeypointAnswer> answer;
  // Mutable because the cached asker is const and still has to count.
  mutable int freshAsks = 0, cachedAsks = 0;
  bool mark = false;
  detection::SegJudges judges;

 private:
  std::int64_t type_;
};

// Exactly the named platform flags set (the editor flag among them).
inline void SetPlatform(std::initializer_list<std::string_view> flags) {
  // Every listed flag is emptied first, so one left by an earlier test cannot mix with those set
  // now.
  for (std::string_view name :
       {"_SELVOREDITOR", "_PLATFORM_WINDOWS", "_PLATFORM_MACOS", "_PLATFORM_ANDROID", "_PLATFORM_IOS"})
    core::SetFlag(name, value::Value());
  for (std::string_view name : flags) core::SetFlag(name, value::Bool(true));
}

struct PatchNode {
  tamrixcore::NodePtr node;
  tamrixcore::RenderPtr render;
};

inline PatchNode MakePatchNode(bool withRender = true, int vertices = 19) {
  PatchNode patch;
  patch.node = render::GetDefaultScene()->CreateNode(tamrixcore::CT_NODE);
  // The render pointer stays null in this case, so PositionOf must not be used on the result.
  if (!withRender) return patch;
  patch.render = std::dynamic_pointer_cast<tamrixcore::RenderComponent>(
      patch.node->CreateComponent(tamrixcore::CT_RENDER));
  auto stream = std::make_shared<tamrixcore::VertexStream>();
  stream->SetVertexType(tamrixcore::ATTRIBUTE_POSITION, tamrixcore::DT_FLOAT, tamrixcore::DT_FLOAT, 4);
  stream->SetVertexType(tamrixcore::ATTRIBUTE_COORDNATE0, tamrixcore::DT_FLOAT, tamrixcore::DT_FLOAT, 2);
  for (int v = 0; v < vertices; ++v) {
    // Each vertex gets a position of its own and depth 0, whereas the lens writes depth 1, so an
    // untouched vertex is easy to tell from a moved one.
    stream->PushVertexData(tamrixcore::ATTRIBUTE_POSITION, std::vector<float>{float(v), -float(v), 0, 1});
    stream->PushVertexData(tamrixcore::ATTRIBUTE_COORDNATE0, std::vector<float>{v / 18.0f, 1 - v / 18.0f});
  }
  // Filling the stream marks it changed. Taking the range here leaves later changes as the only
  // ones a test sees.
  stream->TakeDirtyRange();
  patch.render->ChangeVertexBuffer(stream);
  return patch;
}

inline maths::vector4 PositionOf(const tamrixcore::RenderComponent& render, int vertex) {
  const auto* positions = render.GetVertexStream()->Find(tamrixcore::ATTRIBUTE_POSITION);
  // Positions are four floats each, so vertex 5 starts at float 20. The index is not checked
  // against the stream's length.
  const float* p = positions->data.data() + 4 * vertex;
  return {p[0], p[1], p[2], p[3]};
}

}  // namespace glimmora::beauty::testing
