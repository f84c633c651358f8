/*
 * Joins the folders built by the scalar and vector node builders into one list and builds no node
 * itself. The random folder also takes the runtime's shared generator, which its nodes keep by
 * address, so the generator must outlive them.
 */
#include "blueprint_nodes/mathfunction/maths_nodes.h"

#include "blueprint_nodes/mathfunction/scalar_nodes.h"
#include "blueprint_nodes/mathfunction/vector_nodes.h"

namespace glimmora::blueprint {

std::vector<NodeFolder> MathFunctionFolders(runtime::Runtime& rt) {
  return {MathCastNodes(),
          MathEquationFloatNodes(),
          MathEquationIntNodes(),
          MathEquationVectorNodes(),
          MathEquationObjectNodes(rt),
          MathExpressionNodes(),
          MathOperationBoolNodes(),
          MathOperationFloatNodes(),
          MathOperationIntNodes(),
          MathBreakNodes(),
          MathMakeNodes(),
          MathOperationVectorNodes(),
          MathQuaternionNodes(),
          MathGeometryNodes(),
          MathRandomNodes(rt.Get<core::SharedRandom>()),
          MathTrigonometricNodes()};
}

}  // namespace glimmora::blueprint
