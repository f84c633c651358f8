#pragma once
// RecognitionBase ("recognition_base_index"): the template of the event nodes that follow one face
// of a recognition component. A derived node names one detection-type bit (_GetType) and its output 1
// "result"; the template registers the node's entry on the event bus for (the component's content
// path, that bit) and turns each pushed per-face result list into "OnTrigger" (exec output 1: the
// followed face has a result; with isEdge only when it appears) and "OnRelease" (exec output 2, once,
// when it stops having one).
//
// Pins given to a derived class: data input 1 "component" (default the self marker), 2 "index" (the
// face, counted from 1; 1), 3 "isEdge" (false); exec outputs "OnTrigger" and "OnRelease". Stored
// member: `component`, a reference to the listened component set without a link (none by default).
#include <cstdint>

#include "blueprint/templates/component_event_node.h"

namespace glimmora::blueprint {

class BlueMarkers;

class RecognitionBase : public ComponentEventNode {
 public:
  static constexpr std::int64_t RELEASE = 2;

  // Input 1 defaults to the self marker of `markers`.
  static void DeclareTemplate(BlueNodeClass& cls, const BlueMarkers& markers);
  // The stored member `component` alone (for the recognition nodes that take no face index).
  static void DeclareComponentMember(BlueNodeClass& cls);

  virtual std::int64_t _GetType() const = 0;
  bool _HasType(const value::Value& component) const override;

  RecognitionBase() { _OnReset(); }
  bool RegisterTriggerFunc(const value::FunctionPtr& entry, BluePrint& owner) override;
  value::Values _OnUpdate(const value::Values& args) override;
  void _OnReset() override;
  bool _OnCompile() override;
  bool LiteralMismatchOnCompile(const value::Table& pin, const PinInfo& info) override;

  // Stored.
  value::Value component;
  // Run-time (besides nextExecIdx).
  value::Value _formatOutputArray;
  bool lastDetect = false;
  std::int64_t faceID = 1;
  bool isEdge = false;

  bool GetBound(std::string_view name, value::Value& out) const override;
  bool SetBound(std::string_view name, const value::Value& value) override;

 protected:
  // The event type the node registers under (the detection type by default).
  virtual value::Value _GetEventType() const;
  // The presence rule for one event: picks nextExecIdx from whether the followed face is present.
  void ApplyPresence(bool present);
  // The component check of a compile. A component without the node's detection type leaves the hint
  // NOT_ENABLE and fails only when `typeRequired`.
  bool CheckComponent(bool typeRequired = true);
};

}  // namespace glimmora::blueprint
