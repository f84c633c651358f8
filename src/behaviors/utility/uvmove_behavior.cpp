#include "behaviors/utility/uvmove_behavior.h"

#include "behaviors/recognition/camera_pixels.h"
#include "core/behavior/behavior_loader.h"
#include "core/logging.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/material_system.h"
#include "platform/tamrixcore/node.h"
#include "runtime/runtime.h"
#include "value/class_table.h"

namespace glimmora::behaviors::utility {
namespace {

constexpr const char* kNoRender = "[UvMoveBehavior]: Can not find render component.";

}  // namespace

void RegisterUvMoveBehavior(runtime::Runtime& runtime, value::ClassTable& classes) {
  classes.DescribeScriptClass<UvMoveBehavior>([&runtime](value::ClassTable& table) {
    return core::DefineRuntimeBehavior<UvMoveBehavior>(runtime, table, "UvMoveBehavior");
  });
  core::RegisterBehaviorClassFile<UvMoveBehavior>(kUvMoveBehaviorPath, classes);
}

void UvMoveBehavior::_OnAwake() {
  const auto node = recognition::LiveAs<tamrixcore::Node>(rawget("Node"));
  render_ = node ? node->GetComponentAs<tamrixcore::RenderComponent>(tamrixcore::CT_RENDER) : nullptr;
  if (!render_) {
    core::LOG(kNoRender);
    counting_ = false;
    return;
  }
  slot_ = runtime_.Get<tamrixcore::Engine>().GetMaterialSystem().NewParameterSlot(tamrixcore::UNIFORM,
                                                                                  kElapsedTime);
  elapsed_ = 0;
  render_->SetParameter(slot_, value::Value(maths::vector1{0.0f}));
  counting_ = true;
}

void UvMoveBehavior::_OnUpdate(double frameTime) {
  if (!counting_) return;
  // A render taken off its node (or the node released) is released with it.
  if (render_->isReleased()) {
    core::LOG(kNoRender);
    return;
  }
  elapsed_ += frameTime;
  render_->SetParameter(slot_, value::Value(maths::vector1{static_cast<float>(elapsed_)}));
}

}  // namespace glimmora::behaviors::utility
