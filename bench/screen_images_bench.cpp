// One frame of three screen backgrounds (ScreenImageBG) beside a plain C++ loop doing the same work
// (compare the pair's times):
//
//   BM_ScreenBackgrounds_Behaviours   the three behaviours' updates: each finds its render and screen
//                                     transform, reads the camera's resolution and the size of the
//                                     picture bound to "_BlendTex", and writes "_WindowRatio",
//                                     WindowAspect, "_XRepeat", "_YRepeat" and "_GaussianStep";
//   BM_ScreenBackgrounds_Direct       the same lookups, arithmetic and writes by parameter slot.
//
// and one frame of the same three backgrounds with a sticker being twisted (ScreenTouchBehavior):
//
//   BM_ScreenFrame_Behaviours         the three updates, then one rotate gesture record pushed on the
//                                     event bus as the camera entry pushes it: the behaviour's twist
//                                     (the turn accumulated, reduced to a quarter turn, tested against
//                                     the snap window) turns its node's world rotation;
//   BM_ScreenFrame_Direct             the same background work as above and the same twist arithmetic
//                                     and rotation write on the node's transform.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "behaviors/tressel3/screen_image_behaviors.h"
#include "behaviors/tressel3/screen_touch_behavior.h"
#include "bench_runtime.h"
#include "blueprint_events/event_dispatcher.h"
#include "platform/corelib/file_system.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/material_entity.h"
#include "platform/tamrixcore/material_system.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/orvel_cache.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/screen_transform_component.h"
#include "platform/tamrixcore/transform_component.h"
#include "runtime/runtime.h"
#include "value/class_table.h"

namespace glimmora::behaviors::tressel3 {
namespace {

constexpr int kBackgrounds = 3;
constexpr const char* kMaterial = "comm:documents/editor_shaders/2d/screen_image_bg.material";

int Slot(const char* name) {
  return runtime::Current().Get<tamrixcore::Engine>().GetMaterialSystem().NewParameterSlot(
      tamrixcore::UNIFORM, name);
}

struct Backgrounds {
  runtime::OwnedRuntime rt;
  runtime::Runtime& installed = bench::Composed(rt);

  Backgrounds() {
    auto& engine = runtime::Current().Get<tamrixcore::Engine>();
    scene = engine.GetSceneManager().CreateScene("bench");
    tamrixcore::NodePtr cameraNode = scene->CreateNode(tamrixcore::CT_NODE);
    camera = std::static_pointer_cast<tamrixcore::CameraComponent>(
        cameraNode->CreateComponent(tamrixcore::CT_CAMERA));
    camera->FixedResolution(maths::vector2(1080, 1920));
    auto picture = std::make_shared<tamrixcore::TextureEntity>();
    picture->PushMetadata(std::make_shared<tamrixcore::TextureBufferMetadata>(
        maths::vector2(54, 96), std::vector<std::uint8_t>(54 * 96 * 4, 128)));
    picture->SetJobType(tamrixcore::JT_SYNCHRONOUS);
    picture->CreateResource();
    for (int i = 0; i < kBackgrounds; ++i) {
      tamrixcore::NodePtr node = scene->CreateNode(tamrixcore::CT_NODE);
      scene->GetRootNode()->AttachNode(node);
      node->CreateComponent(tamrixcore::CT_TRANSFORM);
      auto render =
          std::static_pointer_cast<tamrixcore::RenderComponent>(node->CreateComponent(tamrixcore::CT_RENDER));
      render->PushMetadata(std::make_shared<tamrixcore::PathMetadata>(kMaterial));
      render->PushMetadata(tamrixcore::RenderObjectMeshMetadata::Quad());
      render->CreateResource();
      render->GetMaterial(1)->SetTexture(Slot("_BlendTex"), picture);
      node->CreateComponent(tamrixcore::CT_SCREENTRANSFORM);
      nodes.push_back(node);
    }
  }
  ~Backgrounds() { runtime::Current().Get<tamrixcore::Engine>().GetSceneManager().DeleteScene(scene); }

  tamrixcore::ScenePtr scene;
  std::shared_ptr<tamrixcore::CameraComponent> camera;
  std::vector<tamrixcore::NodePtr> nodes;
};

void BM_ScreenBackgrounds_Behaviours(benchmark::State& state) {
  Backgrounds b;
  std::vector<std::shared_ptr<ScreenImageBG>> backgrounds;
  for (const tamrixcore::NodePtr& node : b.nodes) {
    auto bg = ScreenImageBG::Make(glimmora::runtime::Current().Get<glimmora::value::ClassTable>());
    bg->rawset("Node", value::Value(node));
    bg->Awake();
    bg->SetCamera(b.camera);
    backgrounds.push_back(bg);
  }
  for (auto _ : state)
    for (auto& bg : backgrounds) bg->Update(1.0 / 30);
}
BENCHMARK(BM_ScreenBackgrounds_Behaviours);

struct DirectSlots {
  int blend = Slot("_BlendTex"), window = Slot("_WindowRatio"), texture = Slot("_TextureRatio"),
      xRepeat = Slot("_XRepeat"), yRepeat = Slot("_YRepeat"), step = Slot("_GaussianStep");
};

// The backgrounds' work written out: the same lookups, arithmetic and writes by parameter slot.
void DirectBackgrounds(const Backgrounds& b, const DirectSlots& slots) {
  const auto [blend, window, texture, xRepeat, yRepeat, step] = slots;
  for (const tamrixcore::NodePtr& node : b.nodes) {
    auto render = node->GetComponentAs<tamrixcore::RenderComponent>(tamrixcore::CT_RENDER);
    auto screen = node->GetComponentAs<tamrixcore::ScreenTransformComponent>(tamrixcore::CT_SCREENTRANSFORM);
    if (!render || !screen) continue;
    const maths::vector2 r = b.camera->GetCameraResolution();
    const double ratio = static_cast<double>(r.x) / r.y;
    render->SetParameter(window, value::Value(maths::vector1{static_cast<float>(ratio)}));
    screen->WindowAspect = ratio;
    const maths::vector2 s = render->GetMaterial(1)->GetTexture(blend)->GetSize();
    const double aspect = static_cast<double>(s.x) / s.y;
    if (aspect != screen->TexAspect) {
      screen->TexAspect = aspect;
      render->SetParameter(texture, value::Value(maths::vector1{static_cast<float>(aspect)}));
    }
    render->SetParameter(xRepeat, value::Value(maths::vector1{r.x / s.x}));
    render->SetParameter(yRepeat, value::Value(maths::vector1{r.y / s.y}));
    render->SetParameter(step, value::Value(maths::vector2(1.0f / r.x, 1.0f / r.y)));
  }
}

void BM_ScreenBackgrounds_Direct(benchmark::State& state) {
  Backgrounds b;
  const DirectSlots slots;
  for (auto _ : state) DirectBackgrounds(b, slots);
}
BENCHMARK(BM_ScreenBackgrounds_Direct);

constexpr double kPi = 3.14159265358979323846;
constexpr double kQuarter = kPi / 2, kThreshold = 10 * kPi / 180;
const maths::Quaternion kLeaning = maths::RotateAxis(maths::vector3(0, 0, 1), static_cast<float>(kPi / 4));

// A sticker node of that turn; at 45 degrees a twist of small steps about it never snaps.
tamrixcore::NodePtr Sticker(Backgrounds& b, const maths::Quaternion& turn) {
  tamrixcore::NodePtr node = b.scene->CreateNode(tamrixcore::CT_NODE);
  b.scene->GetRootNode()->AttachNode(node);
  node->CreateComponent(tamrixcore::CT_TRANSFORM);
  node->CreateComponent(tamrixcore::CT_SCRIPT);
  node->GetComponentAs<tamrixcore::TransformComponent>(tamrixcore::CT_TRANSFORM)->SetWorldRotation(turn);
  return node;
}

void BM_ScreenFrame_Behaviours(benchmark::State& state) {
  Backgrounds b;
  std::vector<std::shared_ptr<ScreenImageBG>> backgrounds;
  for (const tamrixcore::NodePtr& node : b.nodes) {
    auto bg = ScreenImageBG::Make(glimmora::runtime::Current().Get<glimmora::value::ClassTable>());
    bg->rawset("Node", value::Value(node));
    bg->Awake();
    bg->SetCamera(b.camera);
    backgrounds.push_back(bg);
  }
  // The turn of 45 degrees restored from the per-sticker cache, as after a reload.
  runtime::Current().Get<corelib::IFileSystem>().SetRoot("proj:", "/bench");
  runtime::Current().Get<tamrixcore::OrvelCache>().PushStickerRotationache("/bench/", kLeaning);
  auto touch = ScreenTouchBehavior::Make(glimmora::runtime::Current().Get<glimmora::value::ClassTable>());
  touch->rawset("Node", value::Value(Sticker(b, maths::Quaternion(1, 0, 0, 0))));
  touch->Awake();
  auto& bus = runtime::Current().Get<blueprint_events::EventDispatcher>();
  const value::Value source("Event.GestureRotate");
  bus.PushEvent({source, value::Value("GestureBegin"), value::Value(value::Table::Make())});
  const value::Value keep("GestureKeep");
  // The sensor records of the twist, made once: three degrees one way, then back.
  value::Value records[2];
  for (int i = 0; i < 2; ++i) {
    value::TablePtr record = value::Table::Make();
    const double z = i == 0 ? 3.0 : -3.0;
    record->rawset("value", value::Num(1));
    record->rawset("code", value::Num(z));
    record->rawset("z", value::Num(z));
    record->rawset("x", value::Num(0));
    record->rawset("y", value::Num(0));
    records[i] = value::Value(record);
  }
  int turn = 0;
  for (auto _ : state) {
    for (auto& bg : backgrounds) bg->Update(1.0 / 30);
    bus.PushEvent({source, keep, records[turn]});
    turn = 1 - turn;
  }
}
BENCHMARK(BM_ScreenFrame_Behaviours);

void BM_ScreenFrame_Direct(benchmark::State& state) {
  Backgrounds b;
  const DirectSlots slots;
  auto transform =
      Sticker(b, kLeaning)->GetComponentAs<tamrixcore::TransformComponent>(tamrixcore::CT_TRANSFORM);
  double rotateSum = kPi / 4, z = 3.0;
  bool allowVibrate = false;
  for (auto _ : state) {
    DirectBackgrounds(b, slots);
    const double s = -z * kPi / 180;
    rotateSum += s;
    const double r = rotateSum - kQuarter * std::floor(rotateSum / kQuarter);
    double c = 0;
    if (r < kThreshold || r > kQuarter - kThreshold) {
      c = r > kQuarter - kThreshold ? kQuarter - r : -r;
      rotateSum += c;
    } else {
      allowVibrate = true;
    }
    transform->SetWorldRotation(transform->GetWorldRotation() *
                                maths::RotateAxis(maths::vector3(0, 0, 1), static_cast<float>(s + c)));
    benchmark::DoNotOptimize(allowVibrate);
    z = -z;
  }
}
BENCHMARK(BM_ScreenFrame_Direct);

}  // namespace
}  // namespace glimmora::behaviors::tressel3
