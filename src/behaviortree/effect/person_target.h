#pragma once
// What the effect node library asks of its owner and of each person it serves.
//
// The tick's target is a TargetOwner: it makes and keeps one PersonTarget per person (index 1 to 3).
// A person target keeps the resources that the scope decorators load for that person under their
// node ids, places the person's head, and holds the person's stage value. Resources travel as
// values (engine handles); the scope decorators lend them on the owner's board.
#include <memory>
#include <string>
#include <vector>

#include "core/value/native_object.h"
#include "core/value/native_type_record.h"
#include "core/value/value.h"
#include "platform/maths/maths.h"

namespace glimmora::behaviortree::effect {

class PersonTarget : public core::NativeObject {
 public:
  // `file` is a path inside the package folder; the target prefixes it.
  virtual core::Value LoadModel(const std::string& file, const core::Value& nodeId) = 0;
  virtual core::Value GetModel(const core::Value& nodeId) = 0;
  virtual core::Value LoadPhysx(const std::string& file, const core::Value& nodeId) = 0;
  virtual core::Value GetPhysics(const core::Value& nodeId) = 0;
  virtual core::Value LoadParticles(const std::vector<std::string>& files, const core::Value& nodeId) = 0;
  virtual core::Value GetParticles(const core::Value& nodeId) = 0;
  virtual core::Value LoadSound(const std::string& file, const core::Value& nodeId) = 0;
  virtual core::Value GetSound(const core::Value& nodeId) = 0;
  virtual void SetPosture(const maths::vector3& position, const maths::Quaternion& rotation) = 0;
  virtual void UpdateIndex(int personIndex, int faceCount) = 0;
  // Absent until set; setting absent clears it.
  virtual void SetStage(core::Value stage) = 0;
  virtual core::Value GetStage() const = 0;

 public:
  static const core::NativeTypeRecord& Type();

 protected:
  const core::NativeTypeRecord* BoundType() const override { return &Type(); }
};

class TargetOwner : public core::NativeObject {
 public:
  virtual std::shared_ptr<PersonTarget> CreateTarget(int personIndex) = 0;
  virtual std::shared_ptr<PersonTarget> GetTarget(int personIndex) = 0;

 public:
  static const core::NativeTypeRecord& Type();

 protected:
  const core::NativeTypeRecord* BoundType() const override { return &Type(); }
};

}  // namespace glimmora::behaviortree::effect
