#pragma once
// BlueFunctionNode ("bluecore.functioncore.blue_func_node"): the base of the nodes whose data pins
// follow a list of parameter declarations (the input and output nodes of a function graph, call
// nodes). Each node holds its own data pin infos (BluePinInfo under their argId), numbered 1 to n
// without gaps in each direction, and the k-th record of `inputs` (or `outputs`) has argId k; exec
// pins stay the class's. The body answers a ready list of outputs, taken whole (only the first list it
// returns counts), and the node always continues with its first exec output.
//
// The change notices of a parameter list reach the hooks _OnEditorPinAdd, _OnEditorPinDelete and
// _OnInfoChange, which do nothing here.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "blueprint/graph/blue_node.h"
#include "blueprint/graph/dynamic_node.h"
#include "blueprint/graph/pin_info.h"
#include "blueprint/members/function_pin_info.h"

namespace glimmora::blueprint {

inline constexpr std::string_view kFuncNodePath = "bluecore.functioncore.blue_func_node";

// What a pin is made from: a parameter declaration's type, texts and default.
struct ParamPin {
  value::Value rtti;
  std::string name, tips;
  value::Value defaultValue;

  template <class Declaration>
  static ParamPin Of(const Declaration& declaration) {
    return {declaration.GetRtti(), declaration.GetName(), declaration.GetTips(), declaration.GetDefault()};
  }
};

class BlueFunctionNode : public BlueNode, public ParamListener {
 public:
  const PinInfoMap& PinInfos(std::int64_t pinType) const override;
  Branch Update(std::optional<std::int64_t> execIdx = std::nullopt) override;
  // Takes what `_OnUpdate` answered as the node's outputs: the answer's first value is the list of
  // outputs (entry k is output k; holes count).
  virtual void _TakeOutputs(const value::Values& answered);

  // A data input after the last one: its default (and literal) is a new empty list for an array type,
  // else the literal made from the type and the declaration's default. Answers the new pin record; the
  // graph's pin lookup is the caller's to update.
  value::TablePtr AddInput(const ParamPin& param);
  // A data output after the last one (no default).
  value::TablePtr AddOutput(const ParamPin& param);
  // Removes a data pin info and its record; the later pins move up, keeping their uids and links.
  // The caller removes the pin's links and its entry in the graph's lookup beforehand.
  void RemoveInput(std::int64_t argId);
  void RemoveOutput(std::int64_t argId);

  // Pin infos under argId (replacing one there). Absent texts: "[id]" and "[id]" for an input, the id
  // and "out:id" for an output.
  PinInfoPtr DynamicRegisterInput(std::int64_t argId, const value::Value& rtti,
                                  std::optional<std::string> name = {}, std::optional<std::string> tips = {},
                                  const value::Value& defaultValue = {}, std::optional<bool> delAble = {},
                                  std::optional<std::string> groupName = {});
  PinInfoPtr DynamicRegisterOutput(std::int64_t argId, const value::Value& rtti,
                                   std::optional<std::string> name = {}, std::optional<std::string> tips = {},
                                   const value::Value& defaultValue = {}, std::optional<bool> delAble = {},
                                   std::optional<std::string> groupName = {});
  // Removes a pin info of a direction and numbers the rest 1, 2, ... in their order: the map from new
  // to old argIds. An id that names no pin info changes nothing (an empty map).
  std::map<std::int64_t, std::int64_t> _DynamicDeregisterInfo(std::int64_t argId, std::int64_t pinType);
  // The target input of a call node: a self marker as its info's default, its literal made from it.
  value::TablePtr _AddDefaultInputEd(const value::Value& rtti, std::optional<std::string> name,
                                     std::optional<std::string> tips);

  // Parameter-list notices, passed on to the hooks.
  void EditorPinAdd(bool input, const std::shared_ptr<BlueFunctionPinInfo>& info) override {
    _OnEditorPinAdd(input, info);
  }
  void EditorPinDelete(bool input, std::int64_t position) override { _OnEditorPinDelete(input, position); }
  void InfoChange(std::int64_t position, std::int64_t property, const value::Value& value,
                  bool input) override {
    _OnInfoChange(position, property, value, input);
  }

 protected:
  virtual void _OnEditorPinAdd(bool /*input*/, const std::shared_ptr<BlueFunctionPinInfo>& /*info*/) {}
  virtual void _OnEditorPinDelete(bool /*input*/, std::int64_t /*position*/) {}
  virtual void _OnInfoChange(std::int64_t /*position*/, std::int64_t /*property*/,
                             const value::Value& /*value*/, bool /*input*/) {}
  // Drops every own data pin info (the pin records stay).
  void ClearOwnInfos() { own_.Clear(); }
  std::int64_t OwnInfoCount(std::int64_t pinType) const {
    return static_cast<std::int64_t>(own_.Of(pinType).size());
  }

 private:
  PinInfoPtr Register(std::int64_t pinType, std::int64_t argId, const value::Value& rtti, std::string name,
                      std::string tips, const value::Value& defaultValue, std::optional<bool> delAble,
                      std::optional<std::string> groupName);
  value::TablePtr AppendRecord(const PinInfo& info, const value::Value& literal);
  void RemovePin(std::int64_t pinType, std::int64_t argId);

  OwnPinInfos own_;
};

}  // namespace glimmora::blueprint
