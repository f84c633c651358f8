#pragma once
// MaterialSwitchBehavior ("scrs:behavior/material_switch_behavior"): at start replaces the material in
// slot 1 of its node's render (and of every descendant's, depth first, with needRecursive) by the
// material of `matpath`. Stored members, in order: matpath (a file path, filter "mat"; empty changes
// nothing), needRecursive (off).
//
// The material is made once, at its first use, from a material description of matpath tied to the
// scene of the first node reached, and shared by every node switched. A node without a render logs
// "WE HAVE NO render COMPOENENT!"; each switched node logs the warning "SWITCH NODE MAT " + its name.
// A matpath that makes no material is logged with its path and leaves every material as it was.
#include <memory>
#include <span>
#include <string>

#include "behaviors/bound_fields.h"
#include "core/behavior/described_behavior.h"
#include "platform/tamrixcore/material_entity.h"
#include "platform/tamrixcore/node.h"

namespace glimmora::behaviors::utility {

inline constexpr const char* kMaterialSwitchBehaviorPath = "scrs:behavior/material_switch_behavior";

class MaterialSwitchBehavior : public BoundBehavior<MaterialSwitchBehavior> {
 public:
  const std::string& GetMatpath() const { return matpath_; }
  void SetMatpath(const value::Value& path);
  void SwitchMat(const tamrixcore::NodePtr& node, bool recursive);
  // The shared material, once made.
  const tamrixcore::MaterialPtr& Material() const { return material_; }

  static std::span<const BoundField<MaterialSwitchBehavior>> BoundFields();

 protected:
  void _OnStart() override;

 private:
  const tamrixcore::MaterialPtr& MaterialFor(const tamrixcore::Node& first);

  std::string matpath_;
  bool needRecursive_ = false;
  tamrixcore::MaterialPtr material_;
  bool failed_ = false;  // the material could not be made; logged once
};

// Describes the classes in the runtime's class table (at install) and registers their behaviour files.
void RegisterMaterialSwitchBehavior(value::ClassTable& classes);

}  // namespace glimmora::behaviors::utility
