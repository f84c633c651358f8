#pragma once
// "HandIndex": follows one hand of a classifier component (every hand gesture at once) and gives its
// box, a point above its index finger and a scale in screen units (hand_tracking.h). Only pin 1 names
// its component; "eventType" is shown, pruned and logged but not listened for. The ratio comes from
// the render resolution: the editor's preview scene's target in the editor, else the framework's.
#include "blueprint_nodes/event/classifycomponent/classify_event_node.h"
#include "blueprint_nodes/event/classifycomponent/hand_tracking.h"

namespace glimmora::blueprint {

class HandIndex : public ClassifyEventNode {
 public:
  bool RegisterTriggerFunc(const value::FunctionPtr& entry, BluePrint& owner) override;
  void _OnUpdateInto(const value::Values& args, value::Values& outputs) override;
  Branch _OnNextBranch() override;
  bool _OnCompile() override;
  void _OnDeserialize() override;
  void _OnCreateWithEditor(const value::Values& args) override;

  const HandTracker& Tracker() const { return tracker_; }

 protected:
  std::string Label() const override { return "[HandIndex]"; }
  void _Reset() override;

 private:
  HandTracker tracker_;
};

// The width / height of the runtime's render resolution HandIndex places in (1 for an empty
// resolution).
double RenderAspectRatio(runtime::Runtime& rt);

}  // namespace glimmora::blueprint
