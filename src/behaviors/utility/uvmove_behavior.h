#pragma once
// UvMoveBehavior ("scrs:behavior/uvmove_behavior"): feeds its node's render the running time as the
// uniform "_ElapsedTime" (a vector1), which a material's shader uses to scroll its texture
// (comm:documents/material/uvscroll.material). At awake it finds the render and sets 0; each frame it
// adds the frame time. Without a render: "[UvMoveBehavior]: Can not find render component." at
// awake and nothing afterwards; a render gone later logs that line in its frame.
#include <memory>

#include "core/behavior/described_behavior.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/render_component.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::behaviors::utility {

inline constexpr const char* kUvMoveBehaviorPath = "scrs:behavior/uvmove_behavior";
inline constexpr const char* kElapsedTime = "_ElapsedTime";

class UvMoveBehavior : public core::DescribedBehavior<UvMoveBehavior> {
 public:
  explicit UvMoveBehavior(runtime::Runtime& runtime) : runtime_(runtime) {}  // its class's runtime

  double ElapsedTime() const { return elapsed_; }

 protected:
  void _OnAwake() override;
  void _OnUpdate(double frameTime) override;

 private:
  runtime::Runtime& runtime_;
  std::shared_ptr<tamrixcore::RenderComponent> render_;
  int slot_ = -1;  // "_ElapsedTime"'s parameter slot
  double elapsed_ = 0;
  bool counting_ = false;
};

// Describes the classes in the runtime's class table (at install) and registers their behaviour files.
void RegisterUvMoveBehavior(runtime::Runtime& runtime, value::ClassTable& classes);

}  // namespace glimmora::behaviors::utility
