#pragma once
// Behaviours that scene bundles may name but that serve testing:
// - SmartEnhanceBehavior ("scrs:behavior/smart_enhance_behavior"): a placeholder that only logs its
//   life: "[SmartEnhanceBehavior#new]", "#_OnStart", "#_OnDestroy" and, every update,
//   "[SmartEnhanceBehavior#_OnUpdate] timespan = " + the frame time.
// - TestFriction ("scrs:behavior/test_friction"): slides its node at one unit a second along x
//   (horizontalMove) and y (verticalMove), turning in the first frame in which the time travelled since
//   the last turn passes n x 0.3, n the axes moving in that frame.
// - TestBehavior ("scrs:behavior/testbehavior"): a member of every kind the inspector edits, in stored
//   order offset, isactive, path, rotation, float, uv, pos, enum, Component, ArrayTest, filePath,
//   horizontal, vertical; it does nothing at awake or per frame.
#include <memory>
#include <span>

#include "behaviors/bound_fields.h"
#include "core/behavior/described_behavior.h"

namespace glimmora::behaviors::placeholders {

inline constexpr const char* kSmartEnhanceBehaviorPath = "scrs:behavior/smart_enhance_behavior";
inline constexpr const char* kTestFrictionPath = "scrs:behavior/test_friction";
inline constexpr const char* kTestBehaviorPath = "scrs:behavior/testbehavior";

class SmartEnhanceBehavior : public core::DescribedBehavior<SmartEnhanceBehavior> {
 public:
  SmartEnhanceBehavior();

 protected:
  void _OnStart() override;
  void _OnUpdate(double frameTime) override;
  void _OnDestroy() override;
};

class TestFriction : public BoundBehavior<TestFriction> {
 public:
  static std::span<const BoundField<TestFriction>> BoundFields();

 protected:
  void _OnUpdate(double frameTime) override;

 private:
  bool horizontalMove_ = false, verticalMove_ = false;
  double direction_ = 1, travelled_ = 0;
};

// Its members are fields of the object, set to their defaults when it is made (ArrayTest stays
// absent until set); it also holds two fields that are not stored, `size` (1.0) and `record`
// ({rotation, path "docs:tt.jpg"}).
class TestBehavior : public core::DescribedBehavior<TestBehavior> {};

// Describes the classes in the runtime's class table (at install) and registers their behaviour files.
void RegisterTestBehaviors(value::ClassTable& classes);

}  // namespace glimmora::behaviors::placeholders
