#pragma once
// The maths nodes on vectors and rotations, under "mathfunction.": taking vectors apart and making
// them, vector arithmetic (two of it with exec pins), quaternions, the point-in-rectangle test, the
// linear move of a 2D point over time ("x1y1->x2y2"), random draws and trigonometry. The conventions
// of the rotations are the maths module's (maths/maths.h).
#include <cstdint>
#include <optional>

#include "blueprint/graph/blue_node.h"
#include "blueprint_nodes/node_declaration.h"
#include "core/helpers/shared_random.h"

namespace glimmora::blueprint {

NodeFolder MathBreakNodes();
NodeFolder MathMakeNodes();
NodeFolder MathOperationVectorNodes();
NodeFolder MathQuaternionNodes();
NodeFolder MathGeometryNodes();
// The draws come from the runtime's one shared generator.
NodeFolder MathRandomNodes(core::SharedRandom& random);
NodeFolder MathTrigonometricNodes();

// "x1y1->x2y2": inputs "start", "end", "seconds", "isReset?"; outputs "output", "isEnd?". Each run adds
// its graph's frame time to `time`; the point moves from start to end over "seconds" and starts over
// once there. A blueprint reset restarts it when "isReset?" was true at the last run.
class FromPoint2Point : public BlueNode {
 public:
  value::Values _OnUpdate(const value::Values& args) override;
  void _OnReset() override;

  double time = 0.0;
  bool resetFlag = false;
};

}  // namespace glimmora::blueprint
