#pragma once
// What "Classify" and "HandIndex" share: the classifier component on data input 1 (checked at compile:
// a linked component reference node holding a live classifier) and the choice of data input 2
// ("eventType"). Each node owns its choice type (a subclass of ClassifyType whose choices are the
// types its component detects: the expressions when FaceExpression is on, then the hand gestures when
// HandClassify is on) in a pin-info table of its own, rebuilt when the node is read or created in the
// editor. A chosen code the component no longer offers becomes 0 at the next compile.
#include <cstdint>
#include <string>
#include <vector>

#include "blueprint/graph/blue_node.h"
#include "blueprint/graph/dynamic_node.h"
#include "platform/vision/classify_component.h"

namespace glimmora::blueprint {

class ClassifyEventNode : public BlueNode {
 public:
  const PinInfoMap& PinInfos(std::int64_t pinType) const override;

  // The node's own pin-info table: the class's, but data input 2 typed with the node's choice type.
  // A fresh choice type when `freshType` or when the node has none yet.
  void _SetupInstanceInfoTable(bool freshType);
  // The codes and names the component offers now; empty for anything but a live classifier.
  static std::vector<vision::ClassifyCode> _GetCompCurrentDetectType(const value::Value& component);
  static bool _IsCompPin(const value::TablePtr& pin);
  // The codes the choice type offers (empty before set-up).
  const std::vector<std::int64_t>& OfferedCodes() const { return offered_; }
  // The literal of data input 2, and setting it (stored with the node).
  value::Value ChosenType() const;
  void SetChosenType(std::int64_t code);

  void _OnDeserialize() override;
  void _OnCreateWithEditor(const value::Values& args) override;
  void _OnLink(const value::TablePtr& pin, const BlueNodePtr& other,
               const value::TablePtr& otherPin) override;
  void _OnUnLink(const value::TablePtr& pin) override;
  void _OnUpdateByEditor() override;

  value::ClassPtr myUnFixComboType;
  value::Value output;     // the record the last event chose
  bool isCfgEdge = false;  // input 3, copied at Run

 protected:
  // The choices of the component (none for anything else).
  void FillChoices(const value::Value& component);
  void ClearChoices();
  // With a link on pin 1: the linked component, or a failed compile with its hint (absent answer).
  value::Value CheckLinkedComponent();
  // The pruning of the chosen code to what `component` offers, and the choices filled from it.
  void PruneChoice(const value::Value& component);
  // The prefix of the editor's extra error line: "[Classify]" or "[HandIndex]".
  virtual std::string Label() const = 0;
  // Empties the choices and the chosen code when the node names no live component.
  virtual void _Reset() = 0;

 private:
  RetypedInputs ownInputs_;
  std::vector<std::int64_t> offered_;
};

// "Classify": one classification type of one component; "OnTrigger" while (or, with "edge", when) a
// person shows it, "OnRelease" when the person stops.
class Classify : public ClassifyEventNode {
 public:
  bool RegisterTriggerFunc(const value::FunctionPtr& entry, BluePrint& owner) override;
  void _OnUpdateInto(const value::Values& args, value::Values& outputs) override;
  Branch _OnNextBranch() override;
  bool _OnCompile() override;
  void _OnDeserializePost() override;
  bool LiteralMismatchOnCompile(const value::Table& pin, const PinInfo& info) override;
  void _SetComp(const value::Value& comp);
  const value::Value& _GetComp() const { return component; }
  static bool ReflectFilterFtnOnPrefab(const value::Value& object, std::string_view member,
                                       const value::Value& value);

  bool GetBound(std::string_view name, value::Value& out) const override;
  bool SetBound(std::string_view name, const value::Value& value) override;

  value::Value component;  // stored: the panel's component, used before pin 1

 protected:
  std::string Label() const override { return "[Classify]"; }
  void _Reset() override;
};

}  // namespace glimmora::blueprint
