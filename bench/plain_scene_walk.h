#pragma once
// The tree the scene-frame benchmarks turn each frame, as engine nodes and as a plain C++ walk over
// the same tree doing the same arithmetic: node i lies under node (i - 1) / 4 (the first under the
// root), each with a transform and a quad render; each frame turns every node a little (so every
// world matrix is new). The plain walk keeps the nodes in one array in tree order and does the
// turning, the composition and the view test itself.
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/transform_component.h"

namespace glimmora::tamrixcore::bench_scene {

constexpr int kFanOut = 4;  // node i lies under node (i - 1) / 4; the first lies under the root
constexpr double kFrameTime = 1.0 / 60.0;

inline maths::vector3 PlaceOf(int i) {
  return {0.01f * static_cast<float>(i % 7) - 0.03f, 0.01f * static_cast<float>(i % 5) - 0.02f, -0.001f};
}

inline maths::Quaternion TurnOf(int i, int frame) {
  return glm::angleAxis(0.001f * static_cast<float>(frame + i), maths::vector3(0, 0, 1));
}

struct BenchScene {
  ScenePtr scene;
  std::vector<std::shared_ptr<TransformComponent>> transforms;
};

inline BenchScene MakeScene(Engine& engine, int count) {
  BenchScene out;
  out.scene = engine.GetSceneManager().CreateScene("bench");
  NodePtr eye = out.scene->CreateNode(CT_NODE);
  eye->CreateComponent(CT_TRANSFORM);
  auto camera = std::static_pointer_cast<CameraComponent>(eye->CreateComponent(CT_CAMERA));
  camera->CreatePerspectiveProjection(0.1f, 100.0f);
  camera->SetPosition({0, 0, 5});
  camera->Activate();
  std::vector<NodePtr> nodes;
  for (int i = 0; i < count; ++i) {
    NodePtr node = out.scene->CreateNode(CT_NODE);
    if (i > 0) nodes[(i - 1) / kFanOut]->AttachNode(node);
    auto transform = std::static_pointer_cast<TransformComponent>(node->CreateComponent(CT_TRANSFORM));
    transform->SetLocalPosition(PlaceOf(i));
    transform->SetLocalScale({0.9f, 0.9f, 0.9f});
    auto render = std::static_pointer_cast<RenderComponent>(node->CreateComponent(CT_RENDER));
    render->PushMetadata(
        std::make_shared<PathMetadata>("comm:documents/material/imageblit_forward.material"));
    render->PushMetadata(RenderObjectMeshMetadata::Quad());
    render->CreateResource();
    nodes.push_back(node);
    out.transforms.push_back(transform);
  }
  return out;
}

struct PlainNode {
  int parent = -1;
  bool active = true, shown = true;
  std::uint64_t layer = 1;
  maths::vector3 position{0.0f}, scale{1.0f};
  maths::Quaternion rotation{1, 0, 0, 0};
  maths::Matrix44 world{1.0f};
};

inline bool PlainVisible(const BoundingBox& box, const maths::Matrix44& vp) {
  maths::vector4 corners[8];
  for (int i = 0; i < 8; ++i) {
    const maths::vector3 c{(i & 1) ? box.max.x : box.min.x, (i & 2) ? box.max.y : box.min.y,
                           (i & 4) ? box.max.z : box.min.z};
    corners[i] = vp * maths::vector4(c, 1.0f);
  }
  for (int axis = 0; axis < 3; ++axis)
    for (float side : {-1.0f, 1.0f}) {
      bool allOutside = true;
      for (const auto& c : corners)
        if (side * c[axis] <= c.w) {
          allOutside = false;
          break;
        }
      if (allOutside) return false;
    }
  return true;
}

inline maths::Matrix44 PlainViewProj() {
  const maths::Matrix44 eye = glm::translate(maths::Matrix44(1.0f), maths::vector3(0, 0, 5));
  return glm::perspective(glm::radians(60.0f), 1280.0f / 720.0f, 0.1f, 100.0f) * glm::inverse(eye);
}

// The plain walk's state, and one frame of it.
class PlainWalk {
 public:
  explicit PlainWalk(int count) : nodes_(count) {
    for (int i = 0; i < count; ++i) {
      nodes_[i].parent = i > 0 ? (i - 1) / kFanOut : -1;
      nodes_[i].position = PlaceOf(i);
      nodes_[i].scale = {0.9f, 0.9f, 0.9f};
    }
    quad_.Add({-1, -1, 0});
    quad_.Add({1, 1, 0});
  }
  float Frame(int frame) {
    for (std::size_t i = 0; i < nodes_.size(); ++i)
      nodes_[i].rotation = glm::normalize(TurnOf(static_cast<int>(i), frame));
    const maths::Matrix44 vp = PlainViewProj();
    for (PlainNode& n : nodes_) {
      maths::Matrix44 local = glm::translate(maths::Matrix44(1.0f), n.position);
      local *= glm::mat4_cast(n.rotation);
      local = glm::scale(local, n.scale);
      n.world = (n.parent >= 0 ? nodes_[n.parent].world : maths::Matrix44(1.0f)) * local;
    }
    for (const PlainNode& n : nodes_) {
      if (!n.active || !n.shown || (n.layer & 1) == 0) continue;
      if (PlainVisible(quad_.Transformed(n.world), vp)) drawn_ += n.world[3][0];
    }
    return drawn_;
  }

 private:
  std::vector<PlainNode> nodes_;
  BoundingBox quad_;
  float drawn_ = 0.0f;
};

}  // namespace glimmora::tamrixcore::bench_scene
