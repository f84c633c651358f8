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

#include "maths/maths.h"
#include "value/native_object.h"
#include "value/native_type_record.h"
#include "value/value.h"

namespace glimmora::behaviortree::effect {

class PersonTarget : public value::NativeObject {
 public:
  // `file` is a path inside the package folder; the target prefixes it.
  virtual value::Value LoadModel(const std::string& file, const value::Value& nodeId) = 0;
  virtual value::Value GetModel(const value::Value& nodeId) = 0;
  virtual value::Value LoadPhysx(const std::string& file, const value::Value& nodeId) = 0;
  virtual value::Value GetPhysics(const value::Value& nodeId) = 0;
  virtual value::Value LoadParticles(const std::vector<std::string>& files, const value::Value& nodeId) = 0;
  virtual value::Value GetParticles(const value::Value& nodeId) = 0;
  virtual value::Value LoadSound(const std::string& file, const value::Value& nodeId) = 0;
  virtual value::Value GetSound(const value::Value& nodeId) = 0;
  virtual void SetPosture(const maths::vector3& position, const maths::Quaternion& rotation) = 0;
  virtual void UpdateIndex(int personIndex, int faceCount) = 0;
  // Absent until set; setting absent clears it.
  virtual void SetStage(value::Value stage) = 0;
  virtual value::Value GetStage() const = 0;

 public:
  static const value::NativeTypeRecord& Type();

 protected:
  const value::NativeTypeRecord* BoundType() const override { return &Type(); }
};

class TargetOwner : public value::NativeObject {
 public:
  virtual std::shared_ptr<PersonTarget> CreateTarget(int personIndex) = 0;
  virtual std::shared_ptr<PersonTarget> GetTarget(int personIndex) = 0;

 public:
  static const value::NativeTypeRecord& Type();

 protected:
  const value::NativeTypeRecord* BoundType() const override { return &Type(); }
};

}  // namespace glimmora::behaviortree::effect
