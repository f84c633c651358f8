#pragma once
// The maths nodes on numbers, booleans and objects, under "mathfunction.": casts, comparisons of reals,
// whole numbers, vectors and objects, the sigmoid curve and the boolean, real and whole-number
// operators. All are pure (STATIC_FUNCTION_NODE) and log nothing.
#include "blueprint_nodes/node_declaration.h"
#include "runtime/runtime.h"

namespace glimmora::blueprint {

NodeFolder MathCastNodes();
NodeFolder MathEquationFloatNodes();
NodeFolder MathEquationIntNodes();
NodeFolder MathEquationVectorNodes();
// Its inputs are of the engine's root object type, found in the runtime's type registry.
NodeFolder MathEquationObjectNodes(runtime::Runtime& rt);
NodeFolder MathExpressionNodes();
NodeFolder MathOperationBoolNodes();
NodeFolder MathOperationFloatNodes();
NodeFolder MathOperationIntNodes();

// The operations behind the nodes, on doubles.
namespace scalar_ops {

bool Equal(double a, double b);  // |a - b| < 0.00001
double FlooredRemainder(double a, double b);
double TruncatedQuotient(double a, double b);
double Max(double a, double b);
double Min(double a, double b);
double Sigmoid(double x, bool limit);

}  // namespace scalar_ops
}  // namespace glimmora::blueprint
