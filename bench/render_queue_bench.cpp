// Render-queue costs: a whole-chain rebuild with all eleven layers active (each with a filed quad,
// Sticker with two sub-layers and an inserted camera queue), and the per-frame queries the features
// make. The summary lines every rebuild logs go to a sink that drops them.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench_runtime.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/engine.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/quad_node.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime.h"

namespace glimmora::render {
namespace {

class OrderedBenchQuad : public QuadNode, public QueueObject {
 public:
  explicit OrderedBenchQuad(double order) : order_(order) {}
  std::optional<double> GetRenderOrder() const override { return order_; }
  double order_;
};

struct FullChain {
  FullChain() {
    previousSink = rt->Get<corelib::ILogSystem>().SetSink([](corelib::LogLevel, std::string_view) {});
    rt->Get<tamrixcore::Engine>().Reset();
    main = std::make_shared<CameraNode>();
    main->CreateRealCameraProjection(0.01f, 20.0f);
    queue.Initialize(main);
    queue.Activate("Output");
    for (std::string_view id : kRenderLayerNames) {
      auto quad = std::make_shared<QuadNode>();
      quad->CreateResource(std::string(RenderQueue::blitterMaterial));
      quads.push_back(quad);
      queue.Queue(id, quad);
    }
    for (double order : {1.0, 2.0}) {
      auto quad = std::make_shared<OrderedBenchQuad>(order);
      quads.push_back(quad);
      queue.AddObjs(quad);
    }
    queue.CommitSubLayerObjects("Sticker");
    for (int i = 0; i < 4; ++i) stage.push_back(std::make_shared<CameraNode>());
    handle = queue.InsertCameras(
        "Sticker", {stage.begin(), stage.end()}, [](const tamrixcore::TexturePtr&) {},
        [] { return tamrixcore::TexturePtr(); }, [] {});
  }
  ~FullChain() {
    rt->Get<tamrixcore::Engine>().Reset();
    rt->Get<corelib::ILogSystem>().SetSink(previousSink);
  }
  runtime::OwnedRuntime rt;  // first: made before and torn down after everything below
  corelib::LogSink previousSink;
  std::shared_ptr<CameraNode> main;
  RenderQueue queue{bench::Composed(rt)};  // composes the runtime before the queue takes its engine
  std::vector<std::shared_ptr<QuadNode>> quads;
  std::vector<std::shared_ptr<CameraNode>> stage;
  InsertedCameraQueuePtr handle;
};

void BM_RenderQueueRebuildAllElevenLayers(benchmark::State& state) {
  FullChain chain;
  tamrixcore::RenderTargetPtr target;
  for (auto _ : state) {
    chain.queue.SetOutputRenderTarget(target, nullptr);  // one whole-chain rebuild
  }
}
BENCHMARK(BM_RenderQueueRebuildAllElevenLayers);

// What a frame asks of the queue: the camera and input texture of the layers that draw themselves
// (skin smoothing, face beauty), the sub-layer links of the stickers, the last camera.
void BM_RenderQueuePerFrameQueries(benchmark::State& state) {
  FullChain chain;
  RenderQueue& queue = chain.queue;
  const int rebuilds = queue.RebuildCount();
  for (auto _ : state) {
    benchmark::DoNotOptimize(queue.IsActive("SkinSmooth"));
    benchmark::DoNotOptimize(queue.GetCamera("SkinSmooth"));
    benchmark::DoNotOptimize(queue.GetLinkedTexture("SkinSmooth"));
    benchmark::DoNotOptimize(queue.GetCamera("FaceBeautify"));
    benchmark::DoNotOptimize(queue.GetLinkedTexture("FaceBeautify"));
    benchmark::DoNotOptimize(queue.GetLinkedTexture("Sticker-2"));
    benchmark::DoNotOptimize(queue.GetLink("Sticker-1"));
    benchmark::DoNotOptimize(queue.GetTexture("Stylish"));
    benchmark::DoNotOptimize(queue.GetLastCamera());
  }
  if (queue.RebuildCount() != rebuilds) state.SkipWithError("a query rebuilt the chain");
}
BENCHMARK(BM_RenderQueuePerFrameQueries);

}  // namespace
}  // namespace glimmora::render
