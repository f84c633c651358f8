#pragma once
// Render-queue tests: a fresh engine and default scene (NodeTest), the camera entry's main camera
// (real-camera projection, near 0.01, far 20, at the origin looking down -z) and a fresh queue.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../nodes/node_fixture.h"
#include "core/global_flags.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/quad_node.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime.h"

namespace glimmora::render {

// A quad with a render order, as the sticker system's objects are.
class OrderedQuad : public QuadNode, public QueueObject {
 public:
  explicit OrderedQuad(double order) : order_(order) {}
  std::optional<double> GetRenderOrder() const override { return order_; }
  double order_;
};

// The product flag APP_QAM_ORVEL for the life of the guard.
struct ProductFlag {
  ProductFlag() { core::SetFlag("APP_QAM_ORVEL", value::Value::boolean(true)); }
  ~ProductFlag() { core::SetFlag("APP_QAM_ORVEL", value::Value()); }
};

class QueueTest : public NodeTest {
 protected:
  void SetUp() override {
    NodeTest::SetUp();
    main = std::make_shared<CameraNode>();
    main->SetName("MainCamera");
    main->CreateRealCameraProjection(0.01f, 20.0f);
    main->LookAt(maths::vector3(0.0f), maths::vector3(0.0f, 0.0f, -1.0f), maths::vector3(0.0f, 1.0f, 0.0f));
    main->Recalculate();
    queue = std::make_unique<RenderQueue>(runtime::Current());
  }
  void TearDown() override {
    queue.reset();
    main.reset();
    NodeTest::TearDown();
  }

  // Initialize, then Output, as the camera entry does.
  void StartLikeTheEntry() {
    queue->Initialize(main);
    ASSERT_TRUE(queue->Activate("Output"));
  }

  const LayerRecord& L(RenderLayer layer) const { return queue->GetLayer(layer); }
  int Seq(int blitter) const { return queue->GetBlitter(blitter).sequence; }
  std::shared_ptr<CameraNode> PoolCamera(int n) const;  // "Queue Camera n" (found by name)
  std::shared_ptr<QuadNode> Quad(std::optional<double> order = std::nullopt) const;
  tamrixcore::RenderTargetPtr HostTarget(tamrixcore::TexturePtr* texture = nullptr) const;
  // The texture a quad samples through TEXTURE_DIFFUSE.
  tamrixcore::TexturePtr Sampled(const QuadNode& quad) const;

  std::shared_ptr<CameraNode> main;
  std::unique_ptr<RenderQueue> queue;
  corelib::LogCapture log;
};

// The chain as the camera entry runs it, drawing into a host target of its own. A subclass installs
// its render device, calls StartChainIntoHost, then files its picture with Prev.
class ChainTest : public QueueTest {
 protected:
  // Initialize and Output, then the host's target as Output's destination.
  void StartChainIntoHost() {
    StartLikeTheEntry();
    host = HostTarget(&hostTexture);
    queue->SetOutputRenderTarget(host, hostTexture);
  }

  tamrixcore::RenderTargetPtr host;
  tamrixcore::TexturePtr hostTexture;
  std::shared_ptr<QuadNode> picture;
};

// Layers switched on over Input and Output, by name.
struct LayerChain {
  const char* name;
  std::vector<const char*> layers;
};
// Chains of one, two and three active layers.
inline const std::vector<LayerChain> kOneToThreeLayers = {
    {"one layer", {}}, {"two layers", {"SkinSmooth"}}, {"three layers", {"SkinSmooth", "Stylish"}}};

}  // namespace glimmora::render
