/*
 * Drives a demo head from blend shape weights and gaze points, which come either from the host or
 * from the demo's own steps. Initialize prepares the clock, the cameras and the head, shows the
 * test expression and registers a timer. Each step then picks the next gaze point and applies the
 * expression again through the same Receive methods that the host can call. The head is drawn by a
 * main camera, and an output camera repeats the view into an off-screen target for the host to
 * read.
 */
#include "avatar/entries/blendshapetransfer_main.h"

#include <cmath>
#include <numbers>
#include <optional>
#include <string>

#include "core/json/orvel_json.h"
#include "core/logging.h"
#include "maths/rotations.h"
#include "maths/yaw_pitch_roll.h"
#include "pages/shell/host_target.h"
#include "platform/corelib/application.h"
#include "platform/corelib/timer_system.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/metadata.h"
#include "runtime/runtime.h"
#include "value/function.h"
#include "value/table.h"

namespace glimmora::avatar::entries {
namespace {

// Used both to register the timer and to remove it in Abort, so the two calls name the same one.
constexpr const char* kOntime = "Ontime";
constexpr double kTimerPeriod = 1;  // seconds

// A 3-vector from a vector value or a list of three numbers.
std::optional<maths::vector3> Vector3Of(const value::Value& v) {
  if (const auto* vector = v.as<maths::vector3>()) return *vector;
  const value::TablePtr list = v.asTable();
  if (!list) return std::nullopt;
  maths::vector3 out;
  for (int i = 0; i < 3; ++i) {
    // List keys count from 1 and vector components from 0. One missing number refuses the whole
    // list, so no half-filled vector gets out.
    const std::optional<double> n = list->rawget(std::int64_t{i + 1}).asNumber();
    if (!n) return std::nullopt;
    out[i] = static_cast<float>(*n);
  }
  return out;
}

// A 4x4 matrix from a matrix value or a list of sixteen numbers (column by column).
std::optional<maths::Matrix44> MatrixOf(const value::Value& v) {
  if (const auto* matrix = v.as<maths::Matrix44>()) return *matrix;
  const value::TablePtr list = v.asTable();
  if (!list) return std::nullopt;
  maths::Matrix44 out(1.0f);
  for (int i = 0; i < 16; ++i) {
    const std::optional<double> n = list->rawget(std::int64_t{i + 1}).asNumber();
    if (!n) return std::nullopt;
    // The fifth number (i = 4) goes to out[1][0], the top of the second column.
    out[i / 4][i % 4] = static_cast<float>(*n);
  }
  return out;
}

}  // namespace

blendshapetransfer_main::blendshapetransfer_main(runtime::Runtime& runtime)
    : PageEntry(kBlendshapeTransferMain),
      FrameClock(runtime.Get<corelib::ITimerSystem>(), pages::shell::ClockPolicy::Demo),
      head(runtime),
      runtime_(runtime) {
  using Op = feature::BlendshapeTransferMainEntry;
  Bind(Op::Initialize, [this] { return Initialize(); });
  Bind(Op::Update, [this] { Update(); });
  Bind(Op::Ontime, [this] { Ontime(); });
  Bind(Op::Abort, [this] { Abort(); });
  Bind(Op::ReceiveBlendShapeDatas, [this](const value::Value& weights) { ReceiveBlendShapeDatas(weights); });
  Bind(Op::ReceiveLookAtPoints, [this](const value::Value& given) {
    if (const std::optional<maths::vector3> point = Vector3Of(given))
      ReceiveLookAtPoints(*point);
    else
      core::ERROR("main:ReceiveLookAtPoints needs a point of three numbers");
  });
  Bind(Op::ReceiveTransMatrix, [this](const value::Value& given) {
    if (const std::optional<maths::Matrix44> matrix = MatrixOf(given))
      ReceiveTransMatrix(*matrix);
    else
      core::ERROR("main:ReceiveTransMatrix needs a 4x4 matrix (sixteen numbers)");
  });
  Bind(Op::AttachRenderTarget, [this](std::optional<std::int64_t> fbo, std::optional<std::int64_t> texture) {
    // The optionals are tested for presence, not for value, so an id of 0 is passed on. A missing
    // id answers false without touching the current target.
    return fbo && texture && AttachRenderTarget(*fbo, *texture);
  });
  Bind(Op::Timespan, [this] { return Timespan(); });
  Bind(Op::CreateCameras, [this](std::optional<float> nearPlane, std::optional<float> farPlane,
                                 const value::Value& eye, const value::Value& target,
                                 const value::Value& up) {
    // Arguments left out or unreadable fall back to the values that Initialize uses, so a call
    // without arguments rebuilds the start-up view.
    CreateCameras(
        nearPlane.value_or(1), farPlane.value_or(1000), Vector3Of(eye).value_or(maths::vector3(0, 0, 1)),
        Vector3Of(target).value_or(maths::vector3(0.0f)), Vector3Of(up).value_or(maths::vector3(0, 1, 0)));
  });
}

blendshapetransfer_main::~blendshapetransfer_main() {
  if (outputcamera) outputcamera->Destroy();
  if (maincamera) maincamera->Destroy();
}

// Steps start at -5, so -5 reads entry 0 and 3 reads entry 8. A step outside the table gives a
// point on the z axis instead of reading past the end.
maths::vector3 blendshapetransfer_main::GazePoint(int step) {
  const int index = step + 5;
  if (index < 0 || index >= static_cast<int>(kGaze.size())) return {0.0f, 0.0f, kGazeDepth};
  return {kGaze[static_cast<std::size_t>(index)][0], kGaze[static_cast<std::size_t>(index)][1],
          static_cast<float>(kGazeDepth)};
}

bool blendshapetransfer_main::Initialize() {
  // Qualified because this class has an Initialize of its own; without the qualifier the method
  // would call itself.
  FrameClock::Initialize();
  CreateCameras(1, 1000, {0, 0, 1}, {0, 0, 0}, {0, 1, 0});
  // A head that fails to build is logged but does not stop the start, and Initialize still answers
  // true. The methods that use the head therefore test for it or for its nodes.
  if (!head.Initialize(kShapeModelHead))
    core::ERROR("main: the demo runs without a head: " + std::string(kShapeModelHead) + " did not build");
  count1 = 0;
  ApplyTestExpression();
  // Registered after the head and the first expression are in place, so that a tick finds them
  // ready.
  runtime_.Get<corelib::ITimerSystem>().RegisterTimer(Agent(), kTimerPeriod, kOntime);
  core::LOG("initialize done");
  return true;
}

// Loads the expression on every call. When it cannot be read, the method returns before the
// weights are touched and the head keeps its last expression.
void blendshapetransfer_main::ApplyTestExpression() {
  const value::Value weights = runtime_.Get<core::OrvelJson>().LaodJsonFile(kTestExpression);
  if (!weights.asTable()) {
    core::ERROR("main: the test expression " + std::string(kTestExpression) + " could not be read");
    return;
  }
  ReceiveBlendShapeDatas(weights);
}

// Shares its step with Ontime, so a host that calls Update while the timer runs moves the gaze on
// faster.
void blendshapetransfer_main::Update() {
  _Running();
}

void blendshapetransfer_main::Ontime() {
  _Running();
}

void blendshapetransfer_main::_Running() {
  // Counts from -5 to 3 and wraps, nine steps in all. As Initialize sets 0, the first step shows
  // 1, then 2, 3 and -5.
  count1 = count1 == 3 ? -5 : count1 + 1;
  ReceiveLookAtPoints(GazePoint(count1));
  ApplyTestExpression();
}

void blendshapetransfer_main::Abort() {
  // The timer is removed before the application is asked to abort, so no further step is requested
  // for this agent.
  runtime_.Get<corelib::ITimerSystem>().UnregisterTimer(Agent(), kOntime);
  runtime_.Get<corelib::IApplication>().Abort();
}

// Takes a table of weights by target name, hands them to the blend shapes, then turns and shifts
// the tongue and lower teeth to follow the jaw. The flush comes last, after both the weights and
// the nodes are set.
void blendshapetransfer_main::ReceiveBlendShapeDatas(const value::Value& weights) {
  core::LOG("main:ReceiveBlendShapeDatas");
  if (!head.HasHead()) return;
  const value::TablePtr map = weights.asTable();
  // Starts from zeros each time, so a target that the new table does not name returns to 0 instead
  // of keeping its earlier weight. A value that is not a table sets all named targets to 0.
  head.weights.assign(head.model.size(), 0.0);
  for (const auto& [name, index] : head.bsmodel) {
    const std::optional<double> w = map ? map->rawget(std::string_view(name)).asNumber() : std::nullopt;
    // The indices in bsmodel count from 1 and the weights from 0, hence the subtraction here and
    // in weightOf.
    head.weights[static_cast<std::size_t>(index - 1)] = w.value_or(0.0);
  }
  head.bs->ReceiveWeights(head.weights);

  const auto weightOf = [this](std::string_view name) {
    const auto found = head.bsmodel.find(name);
    return found == head.bsmodel.end() ? 0.0 : head.weights[static_cast<std::size_t>(found->second - 1)];
  };
  // A head without a target "jawOpen" reads 0 and stays unrotated.
  const double degrees = head.tongue_rot * weightOf("jawOpen");
  // A tongue_rot of 20 with jawOpen at 0.5 gives 10 degrees, about 0.175 radians, which is what
  // the rotation is built from.
  const maths::Quaternion jaw =
      maths::YawPitchRoll(0.0f, static_cast<float>(degrees * std::numbers::pi / 180.0), 0.0f);
  render::MeshNode* tongue = head.Named("tongue");
  render::MeshNode* teeth = head.Named("lower_teeth");
  if (tongue) tongue->SetLocalRotation(jaw);
  if (teeth) teeth->SetLocalRotation(jaw);
  // The shift needs all three targets; when one is missing, both nodes keep their positions and
  // only the rotation applies.
  if (head.bsmodel.contains("jawLeft") && head.bsmodel.contains("jawRight") &&
      head.bsmodel.contains("jawForward")) {
    // Left counts negative and right positive along x: with tongue_trans_left 2, jawLeft 0.5 and
    // jawRight 0, x is -1.
    const maths::vector3 offset(static_cast<float>(-head.tongue_trans_left * weightOf("jawLeft") +
                                                   head.tongue_trans_right * weightOf("jawRight")),
                                0.0f, static_cast<float>(head.tongue_trans_forward * weightOf("jawForward")));
    // Added to the stored rest positions, not to the current ones, so repeated calls do not make
    // the parts drift.
    if (teeth) teeth->SetLocalPosition(head.trans_lowteeth + offset);
    if (tongue) tongue->SetLocalPosition(head.trans_tongue + offset);
  }
  head.FlushBlendShape();
}

void blendshapetransfer_main::ReceiveLookAtPoints(const maths::vector3& point) {
  core::LOG("main:ReceiveLookAtPoints");
  // The rotation takes the +z axis to the direction of the point as seen from the origin. Both
  // eyes get the same one, so they look in parallel and do not converge on a near point.
  const maths::Quaternion gaze = maths::AxisToAxis({0, 0, 1}, point);
  if (render::MeshNode* left = head.Named("left_eye")) left->SetLocalRotation(gaze);
  if (render::MeshNode* right = head.Named("right_eye")) right->SetLocalRotation(gaze);
}

void blendshapetransfer_main::ReceiveTransMatrix(const maths::Matrix44& matrix) {
  core::LOG("main:ReceiveTransMatrix");
  if (head.bs) head.bs->ReceiveTransMatrix(matrix);
}

double blendshapetransfer_main::Timespan() {
  return Step();
}

// May come before or after CreateCameras: the target is kept in screen_, attached at once to an
// existing main camera and attached again to each one made later.
bool blendshapetransfer_main::AttachRenderTarget(std::int64_t fbo, std::int64_t texture) {
  const maths::vector2 size = runtime_.Get<tamrixcore::Engine>().GetFramework().GetResolution();
  screen_ = pages::shell::MakeHostTarget(size, fbo, texture);
  if (!screen_->isReady()) {
    core::ERROR("main: the host's render target could not be taken");
    // Dropped so that a later CreateCameras does not attach a target that is not ready.
    screen_.reset();
    return false;
  }
  if (maincamera) maincamera->AttachRenderTarget(screen_);
  return true;
}

void blendshapetransfer_main::CreateCameras(float nearPlane, float farPlane, const maths::vector3& eye,
                                            const maths::vector3& target, const maths::vector3& up) {
  tamrixcore::Framework& framework = runtime_.Get<tamrixcore::Engine>().GetFramework();
  // Both cameras are replaced together, since the output camera copies the projection and view of
  // the main one and takes its sequence from it.
  if (outputcamera) outputcamera->Destroy();
  if (maincamera) maincamera->Destroy();
  maincamera = std::make_shared<render::CameraNode>();
  maincamera->CreatePerspectiveProjection(nearPlane, farPlane);
  maincamera->LookAt(eye, target, up);
  maincamera->SetClearColor({0.5f, 0.5f, 0.5f, 1.0f});
  if (screen_) maincamera->AttachRenderTarget(screen_);
  maincamera->Activate();

  const maths::vector2 size = framework.GetResolution();
  // A target of its own that keeps its content, for the host to read after the frame (a lettered swap
  // target is scratch storage that every target of its letter and size shares within a pass).
  rendertarget = std::make_shared<tamrixcore::RenderTargetEntity>();
  // The colour and depth descriptions have to be in place before CreateResource builds the target
  // from them.
  rendertarget->PushMetadata(std::make_shared<tamrixcore::RenderTargetMetadata>(
      tamrixcore::RT_RENDER_TARGET_2D, tamrixcore::ST_SWAP_UNIQUE, framework.GetViewport(), size));
  rendertarget->MakeTextureAttachment(tamrixcore::TA_COLOR_0);
  // A depth buffer as well, so that the copy hides what the head hides on the screen.
  rendertarget->PushMetadata(std::make_shared<tamrixcore::DepthRenderBufferMetadata>(size));
  rendertarget->SetJobType(tamrixcore::JT_SYNCHRONOUS);
  // A failure is only logged; the output camera is still made, and the main camera is already
  // active by then.
  if (!rendertarget->CreateResource()) core::ERROR("main: the off-screen target could not be made");
  outputtexture = rendertarget->GetAttachment(tamrixcore::TA_COLOR_0);

  outputcamera = std::make_shared<render::CameraNode>();
  outputcamera->CreatePerspectiveProjection(nearPlane, farPlane);
  // The same eye, target, planes and clear colour as the main camera, so that the copy shows the
  // same picture.
  outputcamera->LookAt(eye, target, up);
  outputcamera->AttachRenderTarget(rendertarget);
  outputcamera->SetSequence(maincamera->GetSequence() + 1);
  // Its sequence orders it after the main camera; it draws the main camera's renders.
  outputcamera->SetSequenceCulling(false);
  outputcamera->SetClearColor({0.5f, 0.5f, 0.5f, 1.0f});
  outputcamera->Activate();
}

}  // namespace glimmora::avatar::entries
