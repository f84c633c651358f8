/*
 * Gives the avatar test entries their shared camera, touch, loading and start-up code. The
 * constructor binds the operations to the page's methods; touches then turn the main camera, and
 * package paths go to the avatar facade. A derived entry must call CreateCameras before
 * StartAvatarScene, because the render queue is initialised with the main camera.
 */
#include "avatar/entries/avatar_test_page.h"

#include <string>
#include <utility>

#include "avatar/entries/camera_operation.h"
#include "avatar/halvine3d/halvine3d.h"
#include "core/logging.h"
#include "pages/shell/entry_abort.h"
#include "pages/shell/frame_callbacks.h"
#include "pages/shell/touch_handler.h"
#include "platform/corelib/timer_system.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/touch_info.h"
#include "render/queue/render_queue.h"
#include "render/textures/emptyimage.h"
#include "render/textures/textureloader.h"
#include "runtime/runtime.h"

namespace glimmora::avatar::entries {
namespace {

pages::shell::PageSetup TestEntrySetup() {
  pages::shell::PageSetup setup;
  setup.globals.needPause = pages::shell::SetIn::Never;
  setup.globals.main = pages::shell::SetIn::Never;
  setup.emptyIndex = pages::shell::PageCallbacks::EmptyIndex::NothingBracketed;
  setup.load.jitLine = false;
  return setup;
}

}  // namespace

AvatarTestPage::AvatarTestPage(runtime::Runtime& runtime, std::string name)
    : Page(runtime, std::move(name), TestEntrySetup()),
      clock(runtime.Get<corelib::ITimerSystem>(), pages::shell::ClockPolicy::Demo) {
  using Op = feature::AvatarTestEntry;
  Bind(Op::OnTouch, pages::shell::TouchHandler(
                        Name() + ": ", [this](const tamrixcore::TouchInfo& touch) { OnTouch(touch); }));
  // A call without a path is logged and answered with false, and the facade is not reached.
  Bind(Op::GlimmoraLoadResource, [this](const std::optional<std::string>& path) {
    if (!path) {
      core::ERROR(Name() + ": GlimmoraLoadResource needs the path of a package");
      return false;
    }
    return GlimmoraLoadResource(*path);
  });
  Bind(Op::Abort, [this] { Abort(); });
  Bind(Op::Timespan, [this] { return Timespan(); });
  BindCreateCameras(
      [this](float nearPlane, float farPlane, const maths::vector3& pos, const maths::vector3& lookat,
             const maths::vector3& up) { CreateCameras(nearPlane, farPlane, pos, lookat, up); });
}

// Takes the maker as a parameter, so a derived entry can bind a function of its own; the
// constructor passes the page's CreateCameras.
void AvatarTestPage::BindCreateCameras(CameraMaker create) {
  using Op = feature::AvatarTestEntry;
  Bind(Op::CreateCameras, CreateCamerasOperation(Name() + ": ", std::move(create)));
}

AvatarTestPage::~AvatarTestPage() {
  // Destroyed explicitly, since dropping this shared pointer would not end a camera that another
  // holder still keeps.
  if (maincamera) maincamera->Destroy();
}

void AvatarTestPage::CreateCameras(float nearPlane, float farPlane, const maths::vector3& pos,
                                   const maths::vector3& lookat, const maths::vector3& up) {
  // The earlier camera is destroyed first, so a repeated call does not leave two main cameras
  // active.
  if (maincamera) maincamera->Destroy();
  maincamera = std::make_shared<render::CameraNode>(
      Runtime().Get<tamrixcore::Engine>().GetFramework().GetResolution());
  maincamera->CreatePerspectiveProjection(nearPlane, farPlane);
  maincamera->LookAt(pos, lookat, up);
  maincamera->Activate();
}

void AvatarTestPage::OnTouch(const tamrixcore::TouchInfo& touch) {
  const std::optional<maths::vector2> point = touch.GetTouchPoint(1);
  const std::optional<tamrixcore::TouchInfo::TouchType> type = touch.GetTouchType(1);
  if (!point || !type) return;
  if (*type == tamrixcore::TouchInfo::TT_PRESS) {
    touchPoint = *point;
  } else if (*type == tamrixcore::TouchInfo::TT_MOVE && touchPoint) {
    const float change = point->x - touchPoint->x;
    // Remembering each point makes the next move count only its own part: a press at x 100 and
    // moves to 100.5 and 100.75 turn by -0.5 and then -0.25.
    touchPoint = *point;
    Orbit(-change);
  }
}

// One rotation is applied to both position and forward, so the camera keeps its height and its
// distance from the vertical axis, and a view aimed at that axis stays aimed at it.
void AvatarTestPage::Orbit(float angle) {
  if (!maincamera) return;
  const maths::Quaternion turn = maths::RotateAxis({0, 1, 0}, angle);
  // Worked out before the position is set, so the new direction does not depend on what that call
  // does.
  const maths::vector3 forward = maths::Rotated(maincamera->GetForward(), turn);
  maincamera->SetPosition(maths::Rotated(maincamera->GetPosition(), turn));
  maincamera->SetForward(forward);
}

bool AvatarTestPage::GlimmoraLoadResource(std::string_view path) {
  return Runtime().Get<halvine3d::halvine3D>().LoadResource(path);
}

void AvatarTestPage::Abort() {
  pages::shell::AbortEntry(Runtime(), Agent(), pages::shell::kSyncUpdate);
}

void AvatarTestPage::StartAvatarScene() {
  runtime::Runtime& rt = Runtime();
  rt.Get<halvine3d::halvine3D>().Initialize(value::Value());
  render::textureloader::Initialize();
  render::emptyimage::Initialize(rt);
  render::RenderQueue& queue = rt.Get<render::RenderQueue>();
  // A queue that is already initialised is left alone and keeps the camera it was given then.
  if (!queue.Initialized()) queue.Initialize(maincamera);
}

void AvatarTestPage::RegisterFrameCallbacks() {
  tamrixcore::Framework& framework = Runtime().Get<tamrixcore::Engine>().GetFramework();
  // Registered under the same agent and name that Abort hands to AbortEntry; the two must stay the
  // same for the removal to find it.
  framework.AddSynchronizeUpdateCallback(Agent(), pages::shell::kSyncUpdate);
  framework.AddTouchCallback(Agent(), pages::shell::kOnTouch);
}

}  // namespace glimmora::avatar::entries
