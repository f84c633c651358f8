/*
 * Runs a page that shows a slowly turning doll under two lights and a bloom. The constructor binds
 * the methods as named operations. Initialize then builds the camera, lights, scene settings and
 * packages, and last registers Update and OnTouch with the framework. From then on each Update
 * takes the elapsed time from Timespan, adds it to the accumulated rotation and hands that to the
 * avatar's parent node. The camera has to exist before the rest of Initialize, because the
 * pipeline, the avatar facade and the render queue are all given it.
 */
#include "avatar/entries/halveye.h"

#include <string>

#include "avatar/entries/camera_operation.h"
#include "avatar/halvine3d/halvine3d.h"
#include "avatar/halvine3d/node_manager.h"
#include "core/logging.h"
#include "feature/debug_bracket.h"
#include "pages/shell/entry_abort.h"
#include "pages/shell/frame_callbacks.h"
#include "pages/shell/touch_handler.h"
#include "platform/corelib/timer_system.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/touch_info.h"
#include "render/nodes/default_scene.h"
#include "render/queue/render_queue.h"
#include "render/textures/emptyimage.h"
#include "render/textures/textureloader.h"
#include "runtime/runtime.h"

namespace glimmora::avatar::entries {
namespace {

constexpr float kNear = 1.0f;
constexpr float kFar = 5.0f;
constexpr maths::vector3 kEye{0.0f, 0.0f, 1.0f};
constexpr maths::vector3 kLookAt{0.0f, 0.0f, 0.0f};
constexpr maths::vector3 kUp{0.0f, 1.0f, 0.0f};

}  // namespace

// The clock is read here as well as in Initialize, so a Timespan call made before Initialize
// measures from construction and not from zero.
halveye::halveye(runtime::Runtime& runtime) : PageEntry(kHalveye), runtime_(runtime) {
  using feature::HalveyeEntry;
  last_ = runtime_.Get<corelib::ITimerSystem>().GetTimevalue();
  Bind(HalveyeEntry::Initialize, [this] { return Initialize(); });
  Bind(HalveyeEntry::Update, [this] { Update(); });
  Bind(HalveyeEntry::OnTouch,
       pages::shell::TouchHandler(Name() + ": ",
                                  [this](const tamrixcore::TouchInfo& touch) { OnTouch(touch); }));
  Bind(HalveyeEntry::Abort, [this] { Abort(); });
  Bind(HalveyeEntry::Timespan, [this] { return Timespan(); });
  Bind(
      HalveyeEntry::CreateCameras,
      CreateCamerasOperation(Name() + ": ", [this](float nearPlane, float farPlane, const maths::vector3& pos,
                                                   const maths::vector3& lookat, const maths::vector3& up) {
        CreateCameras(nearPlane, farPlane, pos, lookat, up);
      }));
}

// The null checks cover an entry that is destroyed without Initialize having run.
halveye::~halveye() {
  if (directional) directional->Destroy();
  if (ambient) ambient->Destroy();
  if (maincamera) maincamera->Destroy();
}

// Can be called again: the previous camera is destroyed first, and bloom is fetched anew because a
// post effect belongs to the camera that created it.
void halveye::CreateCameras(float nearPlane, float farPlane, const maths::vector3& pos,
                            const maths::vector3& lookat, const maths::vector3& up) {
  if (maincamera) maincamera->Destroy();
  maincamera =
      std::make_shared<render::CameraNode>(runtime_.Get<tamrixcore::Engine>().GetFramework().GetResolution());
  maincamera->CreatePerspectiveProjection(nearPlane, farPlane);
  maincamera->LookAt(pos, lookat, up);
  maincamera->Activate();
  bloom = maincamera->CreatePostEffect();
  // The null test comes first, so a camera that yields no post effect also ends up as "not
  // loaded". Either failure is logged and the camera stays active without the bloom.
  bloomLoaded = bloom && bloom->CreateResource(kBloomScript);
  if (!bloomLoaded) core::ERROR(Name() + ": the bloom " + kBloomScript + " did not load");
}

bool halveye::Initialize() {
  CreateCameras(kNear, kFar, kEye, kLookAt, kUp);
  if (ambient) ambient->Destroy();
  ambient = std::make_shared<render::LightNode>(tamrixcore::LT_AMBIENT);
  ambient->SetColor(kAmbientColour);
  SetUpPipeline();
  if (directional) directional->Destroy();
  directional = std::make_shared<render::LightNode>(tamrixcore::LT_DIRECTIONAL);
  directional->SetColor(kLightColour);
  // The constant is close to unit length but not exactly: 0.0729 + 0.2043 + 0.7225 = 0.9997, so
  // normalising changes it very slightly. It matters more if the constant is edited.
  directional->SetLocalDirection(glm::normalize(kLightDirection));
  directional->EnableShadowCaster(tamrixcore::OPAQUE_SHADOW);

  runtime_.Get<halvine3d::halvine3D>().Initialize(value::Value(maincamera->GetNode()));
  render::textureloader::Initialize();
  render::emptyimage::Initialize(runtime_);
  runtime_.Get<render::RenderQueue>().Initialize(maincamera);
  rotation = maths::Quaternion(1.0f, 0.0f, 0.0f, 0.0f);
  LoadPackages();

  // Read again after the packages have loaded, so the loading time does not enter the first step
  // and the doll does not start with a jump.
  last_ = runtime_.Get<corelib::ITimerSystem>().GetTimevalue();
  tamrixcore::Framework& framework = runtime_.Get<tamrixcore::Engine>().GetFramework();
  // Registered after the setup, so the callbacks find the camera, facade and clock ready.
  framework.AddSynchronizeUpdateCallback(Agent(), pages::shell::kUpdate);
  framework.AddTouchCallback(Agent(), pages::shell::kOnTouch);
  core::LOG("initialize done");
  return true;
}

// The scene the main camera draws: its pipeline follows the camera and shadows are on.
void halveye::SetUpPipeline() {
  // The camera node's own scene is preferred, with the default scene as the fallback. If neither
  // exists, the setup is logged and skipped, and Initialize carries on.
  tamrixcore::ScenePtr scene = maincamera->node ? maincamera->node->GetHostScene() : nullptr;
  if (!scene) scene = render::GetDefaultScene();
  if (!scene) {
    core::ERROR(Name() + ": no scene for the shadow pipeline");
    return;
  }
  scene->GetPipelineSystem().SetMainCamera(maincamera->node);
  scene->SetMaxShadowDistance(kMaxShadowDistance);
  scene->SetShadowQuality(tamrixcore::SQ_HIGH);
  scene->EnableShadow(true);
}

void halveye::LoadPackages() {
  halvine3d::halvine3D& facade = runtime_.Get<halvine3d::halvine3D>();
  facade.LoadBackground(kBackground);
  for (std::string_view path : kPackages) facade.LoadResource(path);
}

// Reading the step also consumes it: with timer readings 10.0, 10.5 and 10.6, successive calls
// return 0.5 and then 0.1. A second caller within a frame would therefore shorten the turn made by
// Update.
double halveye::Timespan() {
  const double now = runtime_.Get<corelib::ITimerSystem>().GetTimevalue();
  const double step = now - last_;
  last_ = now;
  return step;
}

void halveye::Update() {
  const double dt = Timespan();
  // The turn is accumulated from time steps, so it does not depend on the frame rate: 0.5 s adds
  // pi/16, or 11.25 degrees, and a full circle takes 16 s.
  rotation = rotation * maths::RotateAxis(kUp, kTurnRate * static_cast<float>(dt));
  const std::shared_ptr<halvine3d::NodeManager> manager =
      halvine3d::NodeManagerOf(runtime_.Get<halvine3d::halvine3D>().GetNodeMgr());
  // Without a manager or parent node the rotation still accumulates, so a node that appears later
  // takes up the current angle.
  if (manager && manager->parentNode()) manager->parentNode()->SetLocalRotation(rotation);
}

void halveye::OnTouch(const tamrixcore::TouchInfo& touch) {
  const std::optional<maths::vector2> point = touch.GetTouchPoint(1);
  const std::optional<tamrixcore::TouchInfo::TouchType> type = touch.GetTouchType(1);
  if (!point || !type) return;
  // A move counts once a press has been stored. No branch clears the point, so it outlives the
  // release.
  if (*type == tamrixcore::TouchInfo::TT_PRESS)
    touchPoint = *point;
  else if (*type == tamrixcore::TouchInfo::TT_MOVE && touchPoint)
    touchPoint = *point;
}

void halveye::Abort() {
  pages::shell::AbortEntry(runtime_, Agent(), pages::shell::kUpdate);
}

}  // namespace glimmora::avatar::entries
