/*
 * Turns touch and gesture records from the event bus into moves, scalings and turns of the host
 * node's transform. _OnAwake claims the sensors, registers the handlers and puts back the cached
 * pose; _OnDestroy undoes the registrations and caches the pose again. In between, each event runs
 * one handler that writes the transform straight away, so nothing is done per frame. A drag
 * depends on the points kept by the previous press or move, a twist on the three flags cleared at
 * gesture end and on rotateSum_, which outlives the gesture.
 */
#include "behaviors/tressel3/screen_touch_behavior.h"

#include <cmath>

#include "behaviors/members.h"
#include "behaviors/recognition/camera_pixels.h"
#include "behaviors/tressel3/transaction_ids.h"
#include "blueprint_defined/bluedefined.h"
#include "blueprint_events/event_dispatcher.h"
#include "core/behavior/behavior_loader.h"
#include "core/global_flags.h"
#include "core/helpers/shared_random.h"
#include "maths/rotations.h"
#include "platform/corelib/file_system.h"
#include "platform/tamrixcore/action_system.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/orvel_cache.h"
#include "platform/tamrixcore/script_component.h"
#include "platform/tamrixcore/transform_component.h"
#include "runtime/runtime.h"
#include "value/class_builder.h"
#include "value/class_table.h"

namespace glimmora::behaviors::tressel3 {
namespace {

using T = ScreenTouchBehavior;
namespace Event = blueprint_defined::Event;
using Sensors = tamrixcore::SensorsTrackingComponent;

constexpr double kPi = 3.14159265358979323846;
// Turns within this of a window's edge count as on the edge, so that a sum of whole degrees that
// lands on 10 or 80 is neither inside the window nor out of the upright start.
constexpr double kEdge = 1e-9;
constexpr const char* kCamera = "camera";

void Defaults(T& self, const value::Values&) {
  for (const char* name : {"position", "scale", "rotate"}) self.rawset(name, value::Bool(true));
  self.rawset("reversePosX", value::Bool(false));
}

template <class C>
value::Value Handle(const std::shared_ptr<C>& c) {
  return c ? value::Value(c) : value::Value();
}

value::ClassPtr MakeClass(runtime::Runtime& runtime, value::ClassTable& classes) {
  value::ClassPtr cls = core::DefineRuntimeClass<T>(runtime, core::OrvelBehavior::Class(classes),
                                                    "ScreenTouchBehavior", &Defaults);
  for (const char* name : {"position", "scale", "rotate", "reversePosX"}) PlainMember(cls, name);
  value::ClassBuilder<T>(classes, cls)
      .Method("GetCamera", [](const T& self) { return Handle(self.GetCamera()); })
      .Method("SetCamera", [](T& self, std::shared_ptr<tamrixcore::CameraComponent> c) { self.SetCamera(c); })
      .Method("SetOriginPosition", [](T& self, const value::Value& p) { self.SetOriginPosition(p); })
      .Method("SetNodePosition", [](T& self, const value::Value& p) { self.SetNodePosition(p); })
      .Method("SetNodeScale", [](T& self, const value::Value& p) { self.SetNodeScale(p); })
      .Method("SetNodeRotate", [](T& self, const value::Value& p) { self.SetNodeRotate(p); })
      .Method("SetRotateStart", [](T& self) { self.SetRotateStart(); })
      .Method("SetRotateEnd", [](T& self) { self.SetRotateEnd(); })
      .Method(
          "_PositionFromScreenToWorld",
          [](const T& self, const maths::vector2& point) { return self._PositionFromScreenToWorld(point); })
      .Method("_CreateTransactionId", [](const T& self) { return self._CreateTransactionId(); })
      .Method("_IsTimeOut", [](T& self, double ms) { return self._IsTimeOut(ms); })
      .Method("_TimeOut", [](T& self) { self._TimeOut(); })
      .Method("_Ready", [](T& self, const std::string& json) { return self._Ready(json); });
  ReferenceMember(cls, kCamera, NativeTypeNamed(classes, "CameraComponent"),
                  Setter<T>([](T& self, const value::Value& v) {
                    self.SetCamera(v.asHandleOf<tamrixcore::CameraComponent>());
                  }));
  return cls;
}

// The floored remainder of a turn by a quarter: [0, Q) also for negative turns.
double QuarterRemainder(double turn) {
  // std::floor rounds towards minus infinity, which std::fmod does not: -30 degrees gives -30 + 90
  // = 60, outside the snapping window, where fmod would leave -30 and a negative turn would pass
  // the lower window test.
  return turn - T::kQuarter * std::floor(turn / T::kQuarter);
}

std::optional<maths::vector2> PointOf(const value::Value& params) {
  const value::Table* record = params.tablePointer();
  const value::Value given = record ? record->rawget("point") : value::Value();
  const maths::vector2* point = given.as<maths::vector2>();
  return point ? std::optional<maths::vector2>(*point) : std::nullopt;
}

// A record without a numeric index counts as pointer 0, so such records share one last point.
std::int64_t PointerOf(const value::Value& params) {
  const value::Table* record = params.tablePointer();
  return record ? static_cast<std::int64_t>(NumberOr(record->rawget("index"), 0)) : 0;
}

std::optional<double> ZOf(const value::Value& params) {
  const value::Table* record = params.tablePointer();
  return record ? record->rawget("z").asNumber() : std::nullopt;
}

std::shared_ptr<tamrixcore::TransformComponent> TransformOf(const tamrixcore::NodePtr& node) {
  return node ? node->GetComponentAs<tamrixcore::TransformComponent>(tamrixcore::CT_TRANSFORM) : nullptr;
}

maths::Quaternion AboutZ(double angle) {
  return maths::RotateAxis(maths::vector3(0.0f, 0.0f, 1.0f), static_cast<float>(angle));
}

}  // namespace

ScreenTouchBehavior::ScreenTouchBehavior(runtime::Runtime& runtime) : runtime_(runtime) {}

// A released camera counts as none while camera_ still holds it, so a drag then falls back to the
// half-difference move.
std::shared_ptr<tamrixcore::CameraComponent> ScreenTouchBehavior::GetCamera() const {
  return camera_ && !camera_->isReleased() ? camera_ : nullptr;
}

tamrixcore::NodePtr ScreenTouchBehavior::HostNode() const {
  return recognition::LiveAs<tamrixcore::Node>(rawget("Node"));
}

// The cached pointer is weak so that the behaviour does not keep a removed component alive; a
// lookup that finds nothing is not final, since the next call tries again.
std::shared_ptr<tamrixcore::TransformComponent> ScreenTouchBehavior::Transform() const {
  auto transform = transform_.lock();
  if (transform && !transform->isReleased()) return transform;
  transform = TransformOf(HostNode());
  transform_ = transform;
  return transform;
}

bool ScreenTouchBehavior::Member(const char* name) const {
  return rawget(name).truthy();
}

// ---------------------------------------------------------------- drag

void ScreenTouchBehavior::SetOriginPosition(const value::Value& params) {
  const std::optional<maths::vector2> point = PointOf(params);
  if (!point) return;
  originXY_ = *point;
  // The point goes to both places: the map serves this pointer's next move, originXY_ a pointer
  // that moves without an entry of its own.
  origins_[PointerOf(params)] = *point;
}

void ScreenTouchBehavior::SetNodePosition(const value::Value& params) {
  const std::optional<maths::vector2> point = PointOf(params);
  const auto transform = Transform();
  if (!point || !transform) return;
  const std::int64_t pointer = PointerOf(params);
  const auto known = origins_.find(pointer);
  const maths::vector2 origin = known != origins_.end() ? known->second : originXY_;
  maths::vector3 position = transform->GetWorldPosition();
  if (GetCamera()) {
    // Both points are unprojected at the node's depth before the move, so their difference is a
    // pure shift and the node does not jump to the finger.
    position += _PositionFromScreenToWorld(*point) - _PositionFromScreenToWorld(origin);
  } else {
    maths::vector2 d = *point - origin;
    if (Member("reversePosX")) d.x = -d.x;
    // A finger going from (0.2, 0.1) to (0.6, 0.3) differs by (0.4, 0.2), so the node moves by
    // (0.2, 0.1), or (-0.2, 0.1) when x is mirrored.
    position += maths::vector3(d.x / 2.0f, d.y / 2.0f, 0.0f);
  }
  transform->SetWorldPosition(position);
  // The point just used becomes the next origin; with the press point kept instead, each further
  // move would add the whole distance since the press again.
  originXY_ = *point;
  origins_[pointer] = *point;
}

maths::vector3 ScreenTouchBehavior::_PositionFromScreenToWorld(const maths::vector2& point) const {
  const auto camera = GetCamera();
  const auto transform = Transform();
  if (!camera || !transform) return maths::vector3(point, 0.0f);
  const maths::Matrix44 viewProj = camera->GetViewProj();
  // c.z / c.w is the node's depth after projection; pairing it with the touch point's x and y and
  // applying the inverse matrix gives the world point under the finger at that depth.
  const maths::vector4 c = viewProj * maths::vector4(transform->GetWorldPosition(), 1.0f);
  maths::vector4 q = glm::inverse(viewProj) * maths::vector4(point.x, point.y, c.z / c.w, 1.0f);
  // An orthographic matrix keeps w at 1, so only the other projections need the divide.
  if (camera->GetProjectionType() != tamrixcore::PJ_ORTHOGRAPHIC) q /= q.w;
  return maths::vector3(q);
}

// ---------------------------------------------------------------- pinch and twist

void ScreenTouchBehavior::SetNodeScale(const value::Value& params) {
  const std::optional<double> z = ZOf(params);
  const auto transform = Transform();
  if (!z || !transform) return;
  maths::vector3 scale = transform->GetLocalScale();
  // The factor applies to the scale as it stands, so successive records compound: two of 1.1 make
  // 1.21. The scale's z keeps its value.
  scale.x *= static_cast<float>(*z);
  scale.y *= static_cast<float>(*z);
  transform->SetLocalScale(scale);
}

// Expects a remainder already inside the window, so one comparison tells which multiple is nearer:
// with the 10 degree threshold, 84 gives +6 and 7 gives -7. The correction goes into rotateSum_
// here, and the caller must turn the node by it too, or the two drift apart.
double ScreenTouchBehavior::Snap(double remainder) {
  const double correction = remainder > kQuarter - thresholdAngle_ ? kQuarter - remainder : -remainder;
  rotateSum_ += correction;
  // An id of -1 means no request can be made: awake has not drawn one, as in the editor or with
  // rotate off, or no free one was found.
  if (transactionId_ != -1 && isAllowVibrate_) {
    auto self = std::dynamic_pointer_cast<blueprint_events::TransactionWaiter>(shared_from_this());
    runtime_.Get<blueprint_events::TransactionCenter>().Request(
        self, transactionId_, blueprint_defined::RequestType::VIBRATE, 0, "{}");
    // Disarmed until a turn lands outside the window again, so a twist resting on a multiple
    // vibrates once.
    isAllowVibrate_ = false;
  }
  return correction;
}

// Take a twist that starts upright with the sum at 0 and turns in steps of 4 degrees. At 4 and 8
// the node turns freely; 12 sets isOverStraight_, and 16 arms the vibration. Turning back gives
// 12, then 8, which is inside the window: Snap answers -8, the sum returns to 0, and that call
// turns the node by -4 - 8 = -12.
void ScreenTouchBehavior::SetNodeRotate(const value::Value& params) {
  const std::optional<double> z = ZOf(params);
  const auto transform = Transform();
  if (!z || !transform) return;
  const double step = -*z * kPi / 180.0;
  rotateSum_ += step;
  const double r = QuarterRemainder(rotateSum_);
  // A remainder on the edge, 10 or 80 degrees, satisfies neither test: it does not snap, and it
  // does not end the upright start.
  const bool inWindow = r < thresholdAngle_ - kEdge || r > kQuarter - thresholdAngle_ + kEdge;
  const bool outOfStart = r > thresholdAngle_ + kEdge && r < kQuarter - thresholdAngle_ - kEdge;
  double correction = 0.0;
  if (isStartRotateLean_ || isOverStraight_) {
    if (inWindow)
      correction = Snap(r);
    else
      isAllowVibrate_ = true;
  } else if (outOfStart) {
    isOverStraight_ = true;
  }
  // Step and correction are applied as one turn, multiplied on the right so that it runs about the
  // node's own z axis.
  transform->SetWorldRotation(transform->GetWorldRotation() * AboutZ(step + correction));
}

void ScreenTouchBehavior::SetRotateStart() {
  const auto transform = Transform();
  if (!transform) return;
  // The lean is read from the node's world rotation, while SetNodeRotate measures its window on
  // rotateSum_.
  const double r = QuarterRemainder(maths::ToEulerAngle(transform->GetWorldRotation()).z);
  isStartRotateLean_ = r > thresholdAngle_ + kEdge && r < kQuarter - thresholdAngle_ - kEdge;
}

void ScreenTouchBehavior::SetRotateEnd() {
  // rotateSum_ is left alone: the next twist carries on from it and _OnDestroy caches it.
  isStartRotateLean_ = isOverStraight_ = isAllowVibrate_ = false;
}

std::int64_t ScreenTouchBehavior::_CreateTransactionId() const {
  return FreeTransactionId(runtime_.Get<blueprint_events::TransactionCenter>(),
                           runtime_.Get<core::SharedRandom>());
}

// ---------------------------------------------------------------- lifecycle

void ScreenTouchBehavior::Listen(std::string_view source, std::string_view type,
                                 std::function<void(const value::Value&)> handler) {
  value::FunctionPtr func = value::MakeDirectFunction(
      std::string(type),
      [handler = std::move(handler)](value::Args args, value::Results&) { handler(value::Arg(args, 1)); });
  // The behaviour itself is registered as the owner, which lets _OnDestroy drop its callbacks with
  // one call.
  runtime_.Get<blueprint_events::EventDispatcher>().RegisterCallback(value::Value(std::string(source)),
                                                                     value::Value(std::string(type)), func,
                                                                     value::Value(shared_from_this()));
  handlers_.push_back(std::move(func));
}

// The host's script component is the client, and removal must name the same kinds as the add;
// _OnAwake and _OnDestroy keep their lists in step.
void ScreenTouchBehavior::SetSensorClients(bool add, std::initializer_list<int> kinds) {
  const auto node = HostNode();
  const tamrixcore::IComponent* script = node ? node->GetComponent(tamrixcore::CT_SCRIPT).get() : nullptr;
  tamrixcore::IActionSystem& actions = runtime_.Get<tamrixcore::Engine>().GetActionSystem();
  for (int kind : kinds) {
    if (add)
      actions.AddClient(kind, script, 0);
    else
      actions.RemoveClient(kind, script);
  }
}

void ScreenTouchBehavior::_OnAwake() {
  runtime::Runtime& rt = runtime_;
  stickerPath_ = rt.Get<corelib::IFileSystem>().PathAssembly("proj:").value_or(std::string());
  // The editor still claims the sensors but gets no handlers, no restored pose and no transaction
  // id.
  const bool editor = core::Flags().editor;
  auto& cache = rt.Get<tamrixcore::OrvelCache>();
  const auto transform = Transform();
  if (Member("position")) {
    SetSensorClients(true, {Sensors::ORVEL_SENSOR_TOUCH});
    if (!editor) {
      Listen(Event::TouchGlobalPath, Event::TouchGlobalEvent::TOUCH_PRESS,
             [this](const value::Value& p) { SetOriginPosition(p); });
      Listen(Event::TouchGlobalPath, Event::TouchGlobalEvent::TOUCH_MOVE,
             [this](const value::Value& p) { SetNodePosition(p); });
      if (std::optional<maths::vector3> position = cache.GetStickerPositionCache(stickerPath_)) {
        if (transform) transform->SetLocalPosition(*position);
        cache.ClearStickerPositionCachee(stickerPath_);
      }
    }
  }
  if (Member("scale")) {
    SetSensorClients(true, {Sensors::ORVEL_SENSOR_GESTURE_SCALE});
    if (!editor) {
      Listen(Event::GestureScalePath, Event::GestureGlobalEvent::GESTURE_KEEP,
             [this](const value::Value& p) { SetNodeScale(p); });
      if (std::optional<maths::vector3> scale = cache.GetStickerScaleCache(stickerPath_)) {
        if (transform) transform->SetLocalScale(*scale);
        cache.ClearStickerScaleCache(stickerPath_);
      }
    }
  }
  if (Member("rotate")) {
    SetSensorClients(true, {Sensors::ORVEL_SENSOR_GESTURE_ROTATE, Sensors::VALUE_GESTURE_BEGIN,
                            Sensors::VALUE_GESTURE_END});
    if (!editor) {
      Listen(Event::GestureRotatePath, Event::GestureGlobalEvent::GESTURE_KEEP,
             [this](const value::Value& p) { SetNodeRotate(p); });
      Listen(Event::GestureRotatePath, Event::GestureGlobalEvent::GESTURE_BEGIN,
             [this](const value::Value&) { SetRotateStart(); });
      Listen(Event::GestureRotatePath, Event::GestureGlobalEvent::GESTURE_END,
             [this](const value::Value&) { SetRotateEnd(); });
      if (std::optional<maths::Quaternion> rotation = cache.GetStickerRotationache(stickerPath_)) {
        // The sum takes up the cached turn, so that snapping stays measured from the same zero as
        // before.
        rotateSum_ = maths::ToEulerAngle(*rotation).z;
        // Unlike position and scale, which replace the local values, the turn is multiplied onto
        // the rotation the node already has.
        if (transform) transform->SetWorldRotation(transform->GetWorldRotation() * *rotation);
        cache.ClearStickerRotationache(stickerPath_);
      }
      transactionId_ = _CreateTransactionId();
    }
  }
}

void ScreenTouchBehavior::_OnDestroy() {
  runtime::Runtime& rt = runtime_;
  if (!core::Flags().editor) {
    rt.Get<blueprint_events::EventDispatcher>().DeregisterCallback(value::Value(shared_from_this()));
    handlers_.clear();
    if (transactionId_ != -1) rt.Get<blueprint_events::TransactionCenter>().Clear(transactionId_);
  }
  auto& cache = rt.Get<tamrixcore::OrvelCache>();
  const auto transform = Transform();
  if (Member("position")) {
    SetSensorClients(false, {Sensors::ORVEL_SENSOR_TOUCH});
    if (transform) cache.PushStickerPositionCache(stickerPath_, transform->GetLocalPosition());
  }
  if (Member("scale")) {
    SetSensorClients(false, {Sensors::ORVEL_SENSOR_GESTURE_SCALE});
    if (transform) cache.PushStickerScaleCache(stickerPath_, transform->GetLocalScale());
  }
  if (Member("rotate")) {
    SetSensorClients(false, {Sensors::ORVEL_SENSOR_GESTURE_ROTATE, Sensors::VALUE_GESTURE_BEGIN,
                             Sensors::VALUE_GESTURE_END});
    // The gathered turn is cached, not the node's rotation, because awake multiplies it onto the
    // node; a cached full rotation would count the node's own starting rotation twice. It needs no
    // transform.
    cache.PushStickerRotationache(stickerPath_, AboutZ(rotateSum_));
  }
}

std::span<const BoundField<T>> ScreenTouchBehavior::BoundFields() {
  static constexpr BoundField<T> kFields[] = {bound::Field<&T::camera_>(kCamera)};
  return kFields;
}

void RegisterScreenTouchBehavior(runtime::Runtime& runtime, value::ClassTable& classes) {
  classes.DescribeScriptClass<ScreenTouchBehavior>(
      [&runtime, &classes] { return MakeClass(runtime, classes); });
  core::RegisterBehaviorClassFile<ScreenTouchBehavior>(kScreenTouchPath, classes);
}

}  // namespace glimmora::behaviors::tressel3
