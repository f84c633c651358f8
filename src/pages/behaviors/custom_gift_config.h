#pragma once
// CustomGiftConfigBehavior ("assets/script/behavior/CustomGiftConfigBehavior"): the author's
// declaration of a gift's customisable parts, carried by one node of an editor-made gift scene.
//
// Up to 50 attribute groups (attributeGroupList: names; attributeTypeList: VT_TEXTURE2D or VT_COLOR,
// an absent entry meaning texture); group i owns the node indices (i-1)*100+1 to i*100 of nodeList,
// node j the slot indices (j-1)*20+1 to j*20 of textureSlotList and colorSlotList. A slot is the pair
// {material parameter name, valid flag}. Every list is indexed by these global indices and may have
// gaps; the scene bundle keeps each entry under its index.
//
// Members, in stored order: fps (30), width, height, playWidth, playHeight (0.0), version (1), nodeList
// (references to Node), attributeGroupList, attributeTypeList, textureSlotList, renderMatNameList,
// colorSlotList. Each getter answers the stored list itself, each setter stores what it is given.
//
// Package (its _OnPackage) writes "custom_gift_config.json" into the gift folder ("gift:") and
// answers the list {"gift:custom_gift_config.json"} (the file's format: docs/formats.md). A save that
// fails logs an error with the path and the reason; the answer stays the same.
#include <map>
#include <string>

#include "core/behavior/orvel_behavior.h"
#include "runtime/runtime_fwd.h"
#include "value/table.h"

namespace glimmora::pages::behaviors {

inline constexpr const char* kCustomGiftConfigPath = "assets/script/behavior/CustomGiftConfigBehavior";
inline constexpr const char* kCustomGiftConfigFile = "custom_gift_config.json";

class CustomGiftConfigBehavior final : public core::OrvelBehavior {
 public:
  static constexpr int maxConfigGroup = 50;
  static constexpr int kNodeBlock = 100;
  static constexpr int kSlotBlock = 20;
  static constexpr const char* configSavePath = "gift:";

  explicit CustomGiftConfigBehavior(runtime::Runtime& runtime) : runtime_(runtime) {}

  value::TablePtr GetNodeList() { return List("nodeList"); }
  value::TablePtr GetAttributeList() { return List("attributeGroupList"); }
  value::TablePtr GetAttributeTypeList() { return List("attributeTypeList"); }
  value::TablePtr GetTextureSlotList() { return List("textureSlotList"); }
  value::TablePtr GetRenderMatList() { return List("renderMatNameList"); }
  value::TablePtr GetColorSlotList() { return List("colorSlotList"); }
  void SetNodeList(const value::Value& list) { rawset("nodeList", list); }
  void SetAttributeList(const value::Value& list) { rawset("attributeGroupList", list); }
  void SetAttributeTypeList(const value::Value& list) { rawset("attributeTypeList", list); }
  void SetTextureSlotList(const value::Value& list) { rawset("textureSlotList", list); }
  void SetRenderMatList(const value::Value& list) { rawset("renderMatNameList", list); }
  void SetColorSlotList(const value::Value& list) { rawset("colorSlotList", list); }

  // The group's type: in editor mode found anew in attributeGroupList, otherwise from the map built at
  // wake-up; nothing, with "attrName not found:" + name logged, for a name no group has.
  value::Value GetAttributeTypeByName(const std::string& name);

  // The file's object, as _OnPackage writes it.
  value::TablePtr ConfigObject();

 protected:
  void _OnAwake() override;
  void _OnStart() override {}
  void _OnUpdate(double /*frameTime*/) override {}
  value::Value _OnPackage() override;

 private:
  value::TablePtr List(const char* field);
  // The type of group `index` (texture when absent).
  value::Value TypeAt(const value::Value& index);
  value::TablePtr GroupObject(std::int64_t group, const value::Value& name);
  value::TablePtr NodeObject(std::int64_t node, const std::string& name, const value::Value& type);

  runtime::Runtime& runtime_;
  std::map<std::string, value::Value> attributeNameToType;
};

// Describes the class in the runtime's class table (at install).
void DescribeCustomGiftConfigClass(runtime::Runtime& runtime, value::ClassTable& classes);

}  // namespace glimmora::pages::behaviors
