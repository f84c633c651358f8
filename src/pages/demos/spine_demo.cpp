/*
 * Plays two animated skeletons and lets a press drop or remake them. Whether spineboy1 is held is
 * the state that matters: OnTouch reads it to choose between dropping the first skeleton and
 * making both anew, and Update passes over a skeleton that is absent. Initialize sets up the
 * cameras and callbacks before the skeletons, and the main camera must exist before the output
 * camera, which copies its view and builds on its sequence.
 */
#include "pages/demos/spine_demo.h"

#include "core/logging.h"
#include "feature/script_garbage.h"
#include "pages/shell/debug_bracket.h"
#include "pages/shell/entry_abort.h"
#include "pages/shell/frame_callbacks.h"
#include "pages/shell/touch_handler.h"
#include "platform/corelib/timer_system.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/touch_info.h"
#include "runtime/runtime.h"

namespace glimmora::pages::demos {
namespace {

using shell::DebugBracket;
// Both cameras use these values, so a change here moves the on-screen and the off-screen view
// together.
constexpr float kNear = 1, kFar = 1000;
const maths::vector3 kEye{0, 0, 1}, kTarget{0, 0, 0}, kUp{0, 1, 0};

std::shared_ptr<render::SpineNode> MakeSkeleton(const maths::vector3& at, const char* animation) {
  auto skeleton = std::make_shared<render::SpineNode>();
  // The resource comes first, because the animation named below belongs to the skeleton it loads.
  skeleton->CreateResource(SpineDemo::kAtlas, SpineDemo::kSkeleton, SpineDemo::kMaterial);
  skeleton->SetLocalPosition(at);
  skeleton->SetLocalScale(0.5f, 0.5f, 0.0f);
  skeleton->PushAnimation(animation, true, 0.0f);
  return skeleton;
}

}  // namespace

// The clock takes the parameter because it is declared, and therefore built, before runtime_.
SpineDemo::SpineDemo(runtime::Runtime& runtime)
    : PageEntry(kSpine),
      clock(runtime.Get<corelib::ITimerSystem>(), shell::ClockPolicy::Demo),
      runtime_(runtime) {
  Bind("Initialize", [this]() { return Initialize(); });
  Bind(shell::kUpdate, [this]() { Update(); });
  Bind(shell::kOnTouch,
       shell::TouchHandler("spine: ", [this](const tamrixcore::TouchInfo& touch) { OnTouch(touch); }));
  Bind("Abort", [this]() { Abort(); });
  Bind("AttachRenderTarget", screen.AttachOperation("spine", runtime_, maincamera));
}

SpineDemo::~SpineDemo() {
  if (outputcamera) outputcamera->Destroy();
  if (maincamera) maincamera->Destroy();
}

bool SpineDemo::Initialize() {
  DebugBracket hooks;
  CreateCameras();
  tamrixcore::Framework& framework = runtime_.Get<tamrixcore::Engine>().GetFramework();
  // Registered before the skeletons exist; Update and OnTouch allow for that by testing the
  // pointers.
  framework.AddSynchronizeUpdateCallback(Agent(), shell::kUpdate);
  framework.AddTouchCallback(Agent(), shell::kOnTouch);
  CreateSkeletons();
  clock.Initialize();
  core::LOG("initialize done");
  return true;
}

void SpineDemo::CreateCameras() {
  tamrixcore::Framework& framework = runtime_.Get<tamrixcore::Engine>().GetFramework();
  maincamera = std::make_shared<render::CameraNode>();
  maincamera->CreatePerspectiveProjection(kNear, kFar);
  maincamera->LookAt(kEye, kTarget, kUp);
  screen.DrawInto(*maincamera);
  maincamera->Activate();

  // One size serves both the target's metadata and its colour attachment, so the two cannot
  // disagree.
  const maths::vector2 size = framework.GetResolution();
  rendertarget = std::make_shared<tamrixcore::RenderTargetEntity>();
  rendertarget->PushMetadata(std::make_shared<tamrixcore::RenderTargetMetadata>(
      tamrixcore::RT_RENDER_TARGET_2D, tamrixcore::ST_SWAP_A, framework.GetViewport(), size));
  rendertarget->MakeTextureAttachment(tamrixcore::TA_COLOR_0,
                                      tamrixcore::TextureAttachmentDescription{.size = size});
  // A failure is only logged: the output camera is still made and Initialize still answers true.
  if (!rendertarget->CreateResource()) core::ERROR("spine: the off-screen target could not be made");
  outputtexture = rendertarget->GetAttachment(tamrixcore::TA_COLOR_0);

  outputcamera = std::make_shared<render::CameraNode>();
  outputcamera->CreatePerspectiveProjection(kNear, kFar);
  outputcamera->LookAt(kEye, kTarget, kUp);
  outputcamera->AttachRenderTarget(rendertarget);
  // Relative to the main camera, so the order holds whatever its sequence is: 0 there gives 1
  // here.
  outputcamera->SetSequence(maincamera->GetSequence() + 1);
}

// Also used to remake the pair, so gun is looked up again each time and refers to a bone of the
// current first skeleton.
void SpineDemo::CreateSkeletons() {
  spineboy1 = MakeSkeleton({150, -480, 0}, "run");
  gun = spineboy1->FindBone("gun");
  spineboy2 = MakeSkeleton({-150, -480, 0}, "idle");
}

void SpineDemo::Update() {
  // Stepped once and shared, so both skeletons advance by the same time.
  const double step = clock.Step();
  if (spineboy1) spineboy1->UpdateAnimation(step);
  if (spineboy2) spineboy2->UpdateAnimation(step);
}

void SpineDemo::OnTouch(const tamrixcore::TouchInfo& touch) {
  DebugBracket hooks;
  // Points count from 1. Two presses in one record act in turn: with a first skeleton held, the
  // first press drops it and the second makes both again.
  for (std::int64_t i = 1; i <= touch.GetPointCount(); ++i) {
    if (touch.GetTouchType(i) != tamrixcore::TouchInfo::TT_PRESS) continue;
    if (spineboy1) {
      spineboy1.reset();
      // The bone belongs to the dropped skeleton, so its reference is let go too before the
      // collection runs.
      gun.reset();
      runtime_.Get<feature::ScriptGarbage>().Collect();
    } else {
      // Let go first, so the old second skeleton is not held while the new pair is being made.
      spineboy2.reset();
      CreateSkeletons();
    }
  }
}

void SpineDemo::Abort() {
  shell::AbortEntry(runtime_, Agent(), shell::kUpdate);
}

}  // namespace glimmora::pages::demos
