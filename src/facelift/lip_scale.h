#pragma once
// LipScale: makes the lips fuller by a triangle warp round the mouth. Per face it builds two point
// lists, rest (source) and moved (target): the mouth corners and the inner contour, fixed; for each
// of the five upper-lip and five lower-lip points of the tables a control point pushed outward from
// the mouth centre by `OuterParam` of its distance, moved along the lip's thickness (and the lip's
// ends sideways), and a fixed ring point beyond it. The material maps the tables' MouthTriangles
// from target to source. The landmarks move by their control points' moves (the outward push is the
// picture's only); with extra points (240 and more) the lip's 15 extra points follow by expanded
// weights.
//
// Configuration keys: `LipParam` {sideways, upper growth, lower growth, upper end weight, lower end
// weight} (editor "X", "YUP", "YDOWN", "RUP", "RDOWN"; a lone number n counts as {0, n, n, 1, 1})
// and `OuterParam` (a number).
//
// Slots: MOUTHTRIANGLEPOINTSOUECE (so spelt), MOUTHTRIANGLEPOINTTARGET, MOUTHTRIANGLES,
// UNIFORM_LIPCOEF (strength x rate).
#include <array>
#include <span>
#include <string_view>

#include "facelift/warp_module.h"
#include "maths/vector_arrays.h"

namespace glimmora::facelift {

class LipScale : public TriangleWarpModule {
 public:
  explicit LipScale(runtime::Runtime& runtime);
  std::string_view Name() const override { return "LipScale"; }

  // The lists of the latest draw.
  maths::vector2array mouthTriangleSource, mouthTriangleTarget;

  void _UpdateTriPoint(render::QuadNode& quadnode, const FaceArgs& face) override;
  // Sets one element of LipParam and logs it; sends nothing (the next draw does).
  void UpdateParaValue(render::QuadNode& quadnode, const value::Value& config, const ParamEdit& edit,
                       const FaceArgs& face) override;
  // The configuration's LipParam itself.
  value::Values GetParams(const value::Value& config) const override;

  // The fifteen weights of a lip's extra points from its five.
  static std::array<float, 15> ExpandedWeights(const std::array<float, 5>& w);

 protected:
  std::string_view CoefLog() const override { return "Lip Scale coef set to: "; }
  void AddDisplacements(const FaceArgs& face, DisplacementList& keypointsDisplacement) override;
};

}  // namespace glimmora::facelift
