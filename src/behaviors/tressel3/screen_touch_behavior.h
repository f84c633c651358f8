#pragma once
// ScreenTouchBehavior ("comm:script/tressel3/ScreenTouchBehavior"): the user moves a sticker node with
// one finger, scales it with a pinch and turns it with a twist. It listens to the touches and
// gestures the camera entry pushes on the event bus and changes its host node's transform.
//
//   drag   (TOUCH_PRESS / TOUCH_MOVE): each pointer's move is taken from that pointer's last point
//          (a pointer never pressed from the last origin set), so that two fingers of a pinch or a
//          twist do not throw the sticker by their spacing. Without a camera the node moves by half
//          the screen difference (the sticker material moves its quad by twice its position; x
//          mirrored when reversePosX); with one by W(point) - W(last point), W the point under the
//          finger at the node's depth (_PositionFromScreenToWorld).
//   pinch  (GESTURE_KEEP of the scale gesture): the local scale's x and y times the record's z.
//   twist  (GESTURE_BEGIN / KEEP / END of the rotate gesture): the node turns by -z degrees about
//          its z axis; the accumulated turn rotateSum snaps to the nearest multiple of 90 degrees
//          within 10 degrees of one once the twist began leaning or has left its upright start, and
//          a snap that follows a turn outside the window asks the host for one VIBRATE.
//
// Members, in stored order: position, scale, rotate (true), reversePosX (false), then camera (a
// camera component; GetCamera, SetCamera). At destroy the local position, local scale and the turn
// are pushed into the per-sticker cache under the package folder; the next awake of a behaviour in
// a package of the same folder puts them back and clears them (outside the editor).
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "behaviors/bound_fields.h"
#include "blueprint_events/transaction_center.h"
#include "core/behavior/described_behavior.h"
#include "maths/maths.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/transform_component.h"
#include "runtime/runtime_fwd.h"
#include "value/function.h"

namespace glimmora::behaviors::tressel3 {

inline constexpr const char* kScreenTouchPath = "comm:script/tressel3/ScreenTouchBehavior";

class ScreenTouchBehavior final : public BoundBehavior<ScreenTouchBehavior>,
                                  public blueprint_events::TransactionWaiter {
 public:
  static constexpr double kQuarter = 1.5707963267948966;  // π / 2

  explicit ScreenTouchBehavior(runtime::Runtime& runtime);  // the runtime its class is described in

  std::shared_ptr<tamrixcore::CameraComponent> GetCamera() const;
  void SetCamera(std::shared_ptr<tamrixcore::CameraComponent> camera) { camera_ = std::move(camera); }

  // The event handlers, given the event's parameter record.
  void SetOriginPosition(const value::Value& params);
  void SetNodePosition(const value::Value& params);
  void SetNodeScale(const value::Value& params);
  void SetNodeRotate(const value::Value& params);
  void SetRotateStart();
  void SetRotateEnd();

  // The world point under a touch point (relative screen coordinates) at the depth of the node.
  maths::vector3 _PositionFromScreenToWorld(const maths::vector2& point) const;
  // Up to 10 draws of ceil(random x 1000000) until one is not pending in the centre; -1 after that.
  std::int64_t _CreateTransactionId() const;

  // Vibrations need no answer: the centre drops them at its next update.
  bool _IsTimeOut(double /*elapsedMs*/) override { return true; }
  void _TimeOut() override {}
  bool _Ready(const std::string& /*json*/) override { return false; }

  static std::span<const BoundField<ScreenTouchBehavior>> BoundFields();

  double RotateSum() const { return rotateSum_; }
  std::int64_t TransactionId() const { return transactionId_; }
  const std::string& StickerPath() const { return stickerPath_; }

 protected:
  void _OnAwake() override;
  void _OnStart() override {}
  void _OnUpdate(double /*frameTime*/) override {}
  void _OnDestroy() override;

 private:
  tamrixcore::NodePtr HostNode() const;
  // The host node's transform, found at awake and again whenever the one found is gone.
  std::shared_ptr<tamrixcore::TransformComponent> Transform() const;
  bool Member(const char* name) const;
  void Listen(std::string_view source, std::string_view type,
              std::function<void(const value::Value&)> handler);
  // Snaps the turn onto the multiple of a quarter next to it; answers the correction.
  double Snap(double remainder);
  void SetSensorClients(bool add, std::initializer_list<int> kinds);

  std::shared_ptr<tamrixcore::CameraComponent> camera_;
  mutable std::weak_ptr<tamrixcore::TransformComponent> transform_;
  maths::vector2 originXY_{0.0f};                   // the last origin set, by any pointer
  std::map<std::int64_t, maths::vector2> origins_;  // each pointer's last point
  std::int64_t transactionId_ = -1;
  std::string stickerPath_;
  double thresholdAngle_ = 10.0 * 3.14159265358979323846 / 180.0;
  bool isStartRotateLean_ = false;
  bool isOverStraight_ = false;
  bool isAllowVibrate_ = false;
  double rotateSum_ = 0.0;
  std::vector<value::FunctionPtr> handlers_;  // the bus holds them weakly
  runtime::Runtime& runtime_;
};

// Describes the class in the runtime's class table and files its behaviour file.
void RegisterScreenTouchBehavior(runtime::Runtime& runtime, value::ClassTable& classes);

}  // namespace glimmora::behaviors::tressel3
