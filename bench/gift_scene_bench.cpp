// The gift player's frames beside their share of work done directly, in one run.
//
// One gift: a gift of kNodes nodes (the configuration and controller behaviours on "gift", its output
// and capture cameras, the play and preview roots, and the preview's parts in groups) read from its
// bundle by GiftScene; the gift frame (the display pass, the scene override, the scene's update)
// beside the same scene's update called directly.
//
// The player: main_gift with kGifts such gifts loaded by its AddGift, one host frame as the framework
// calls the page's synchronous update (the gift clock, the rotation and gesture dispatch, the
// manager's update of every gift) beside the kGifts gift frames called directly.
//
// Run with --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true and compare the
// medians of each pair.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/bundle/bundle_system.h"
#include "core/global_flags.h"
#include "core/object_model.h"
#include "engine/scene/scene_extension.h"
#include "pages/behaviors/custom_gift_config.h"
#include "pages/behaviors/custom_gift_controller.h"
#include "pages/behaviors/install.h"
#include "pages/gift/gift_manager.h"
#include "pages/gift/gift_scene.h"
#include "pages/gift/install.h"
#include "pages/gift/main_gift.h"
#include "platform/corelib/timer_system.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/script_component.h"
#include "runtime/runtime.h"
#include "value/class_table.h"

namespace glimmora::pages::gift {
namespace {

namespace fs = std::filesystem;

constexpr int kNodes = 200;
constexpr int kGroupSize = 15;
constexpr int kGifts = 3;
constexpr double kFrame = 1.0 / 30.0;
constexpr const char* kConfig =
    R"({"Attributes": [], "Size": {"PlaySize": {"Width": 720, "Height": 1280},
        "PreviewSize": {"Width": 720, "Height": 1280}}})";

// A runtime of the gift player's libraries on a phone, its clock the bench's, and a gift package in a
// folder of its own.
struct Stage {
  runtime::OwnedRuntime rt;
  double now = 1000;
  fs::path folder;
  std::string description;
  bool ready = false;

  Stage() {
    rt->Install(behaviors::kLibrary);
    rt->Install(kLibrary);
    core::HostFlags flags = core::Flags();
    flags.platform = core::Platform::Android;
    core::SetFlags(flags);
    rt->Get<corelib::ITimerSystem>().SetClock([this] { return now; });
    folder = fs::temp_directory_path() / ("glimmora_gift_bench_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    ready = Write("scene.bundle", Bundle()) && Write("custom_gift_config.json", kConfig) &&
            Write("gift.json", R"({"scene": "scene.bundle"})");
    description = (folder / "gift.json").string();
  }
  ~Stage() {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }

  bool Write(const std::string& name, const std::string& bytes) const {
    std::ofstream out(folder / name, std::ios::binary);
    out << bytes;
    return static_cast<bool>(out);
  }
  tamrixcore::NodePtr Node(const tamrixcore::ScenePtr& scene, const tamrixcore::NodePtr& parent,
                           const std::string& name) {
    tamrixcore::NodePtr node = scene->CreateNode(tamrixcore::CT_NODE);
    node->SetName(name);
    node->CreateComponent(tamrixcore::CT_TRANSFORM);
    parent->AttachNode(node);
    return node;
  }
  std::string Bundle() {
    tamrixcore::ScenePtr scene = rt->Get<tamrixcore::Engine>().GetSceneManager().CreateScene("authored");
    value::ClassTable& classes = rt->Get<value::ClassTable>();
    tamrixcore::NodePtr gift = Node(scene, scene->GetRootNode(), "gift");
    auto scripts =
        std::static_pointer_cast<tamrixcore::ScriptComponent>(gift->CreateComponent(tamrixcore::CT_SCRIPT));
    auto config = core::ConstructAs<behaviors::CustomGiftConfigBehavior>(
        classes.ScriptClass<behaviors::CustomGiftConfigBehavior>());
    core::SetStaticID(*config, value::Value("bench-config"));
    scripts->AddInstance(behaviors::kCustomGiftConfigPath, value::Value(config));
    tamrixcore::NodePtr output = Node(scene, gift, "output camera");
    output->CreateComponent(tamrixcore::CT_CAMERA);
    tamrixcore::NodePtr capture = Node(scene, gift, "capture camera");
    capture->CreateComponent(tamrixcore::CT_CAMERA);
    tamrixcore::NodePtr play = Node(scene, gift, "play");
    tamrixcore::NodePtr preview = Node(scene, gift, "preview");
    auto controller = core::ConstructAs<behaviors::CustomGiftControllerBehavior>(
        classes.ScriptClass<behaviors::CustomGiftControllerBehavior>());
    controller->rawset("captureCamera", value::Value(capture));
    controller->rawset("playRoot", value::Value(play));
    controller->rawset("previewRoot", value::Value(preview));
    core::SetStaticID(*controller, value::Value("bench-controller"));
    scripts->AddInstance(behaviors::kCustomGiftControllerPath, value::Value(controller));
    int made = 5;  // gift, its two cameras and two roots
    tamrixcore::NodePtr group;
    for (int i = 0; made < kNodes; ++i, ++made) {
      if (i % kGroupSize == 0)
        group = Node(scene, preview, "group " + std::to_string(i / kGroupSize));
      else
        Node(scene, group, "part " + std::to_string(i));
    }
    const value::Value bytes = rt->Get<core::bundle::BundleSystem>().Serialize(value::Value(scene));
    rt->Get<tamrixcore::Engine>().GetSceneManager().DeleteScene(scene);
    return bytes.isString() ? *bytes.asString() : std::string();
  }
  std::shared_ptr<GiftScene> LoadedGift(std::int64_t sequence) {
    auto gift = core::ConstructAs<GiftScene>(rt->Get<value::ClassTable>().ScriptClass<GiftScene>(),
                                             {value::Int(sequence)});
    if (!gift->LoadConfig((folder / "scene.bundle").string()) ||
        !gift->LoadAttributeConfig((folder / "custom_gift_config.json").string()))
      return nullptr;
    gift->HideAvatar();
    gift->PreviewGift();
    return gift;
  }
};

void BM_GiftFrame(benchmark::State& state) {
  Stage stage;
  const std::shared_ptr<GiftScene> gift = stage.ready ? stage.LoadedGift(1001) : nullptr;
  if (!gift) {
    state.SkipWithError("the gift did not load");
    return;
  }
  runtime::RuntimeScope scope(*stage.rt);
  for (auto _ : state) gift->Update(kFrame);
  gift->Release();
}
BENCHMARK(BM_GiftFrame)->Unit(benchmark::kMicrosecond);

void BM_GiftSceneUpdateDirect(benchmark::State& state) {
  Stage stage;
  const std::shared_ptr<GiftScene> gift = stage.ready ? stage.LoadedGift(1001) : nullptr;
  if (!gift) {
    state.SkipWithError("the gift did not load");
    return;
  }
  runtime::RuntimeScope scope(*stage.rt);
  const tamrixcore::ScenePtr scene = gift->NativeScene();
  for (auto _ : state) engine::Update(scene, kFrame);
  gift->Release();
}
BENCHMARK(BM_GiftSceneUpdateDirect)->Unit(benchmark::kMicrosecond);

void BM_GiftPlayerFrameThreeGifts(benchmark::State& state) {
  Stage stage;
  runtime::RuntimeScope scope(*stage.rt);
  main_gift page(*stage.rt);
  page.SetAgent(value::Value(page.Object()));
  bool ready = stage.ready && page.Initialize();
  for (int i = 0; i < kGifts && ready; ++i) ready = page.AddGift(stage.description) == 1001 + i;
  ready = ready && page.PreviewGift();
  if (!ready) {
    state.SkipWithError("the gifts did not load");
    return;
  }
  tamrixcore::Framework& framework = stage.rt->Get<tamrixcore::Engine>().GetFramework();
  for (auto _ : state) {
    stage.now += kFrame;
    framework.Dispatch(tamrixcore::Framework::CallbackKind::SyncUpdate, {});
  }
  page.Exit();
}
BENCHMARK(BM_GiftPlayerFrameThreeGifts)->Unit(benchmark::kMicrosecond);

void BM_ThreeGiftFramesDirect(benchmark::State& state) {
  Stage stage;
  runtime::RuntimeScope scope(*stage.rt);
  std::vector<std::shared_ptr<GiftScene>> gifts;
  for (int i = 0; i < kGifts && stage.ready; ++i)
    if (auto gift = stage.LoadedGift(1001 + i)) gifts.push_back(gift);
  if (gifts.size() != static_cast<std::size_t>(kGifts)) {
    state.SkipWithError("the gifts did not load");
    return;
  }
  for (auto _ : state) {
    stage.now += kFrame;
    for (const auto& gift : gifts) gift->Update(kFrame);
  }
  for (const auto& gift : gifts) gift->Release();
}
BENCHMARK(BM_ThreeGiftFramesDirect)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace glimmora::pages::gift
