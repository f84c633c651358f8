/*
 * Advances one item node by presentation time. initBehaviorData comes first, as it supplies the
 * node and the object table; ConfigRenderTarget then hands that table and a target to the output
 * cameras, and updateFrameInfo turns the time it receives into a step for the node's tree.
 */
#include "scenefx/touch_node_behavior.h"

#include "core/behavior/behavior_loader.h"
#include "core/logging.h"
#include "runtime/runtime.h"
#include "scenefx/editor_objects.h"
#include "value/class_table.h"

namespace glimmora::scenefx {

namespace {

value::ClassPtr MakeTouchNodeBehaviorRecord(value::ClassTable& classes) {
  return core::DefineBehavior<TouchNodeBehavior>(classes, "TouchNodeBehavior");
}

}  // namespace

void DescribeTouchNodeBehaviorClass(value::ClassTable& classes) {
  classes.DescribeScriptClass<TouchNodeBehavior>(&MakeTouchNodeBehaviorRecord);
}

const value::ClassPtr& TouchNodeBehavior::Class(const value::ClassTable& classes) {
  return classes.ScriptClass<TouchNodeBehavior>();
}

void RegisterTouchNodeBehaviorFile(value::ClassTable& classes) {
  DescribeTouchNodeBehaviorClass(classes);
  core::RegisterBehaviorClassFile<TouchNodeBehavior>(kTouchNodeBehaviorPath, classes);
}

void TouchNodeBehavior::initBehaviorData(const tamrixcore::NodePtr& node, const value::TablePtr& baseobject) {
  node_ = node;
  baseobject_ = baseobject ? baseobject : value::Table::Make();
}

void TouchNodeBehavior::ConfigRenderTarget(const tamrixcore::RenderTargetPtr& target) {
  core::LOG("TouchNodeBehavior:ConfigRenderTarget");
  maincam_.Configure(baseobject_, target);
}

void TouchNodeBehavior::updateFrameInfo(std::int64_t, double pts, bool ptsIsStep) {
  // Returning before the timing fields are touched leaves a pending first step pending.
  if (IsGone(node_)) return;
  node_->SetActive(true);
  double step = pts;
  if (!ptsIsStep) {
    // After a reset, times 5000 and 5040 give steps of 0.033 and 0.04.
    step = lastptsInited_ ? (pts - lastpts_) * 0.001 : kTouchFirstStep;
    lastptsInited_ = true;
    lastpts_ = pts;
  }
  UpdateNodeTree(node_, step);
}

}  // namespace glimmora::scenefx
