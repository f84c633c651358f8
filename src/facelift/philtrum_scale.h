#pragma once
// PhiltrumScale: lengthens or shortens the philtrum. Two push lenses per row of the tables'
// PhiltrumKey (A, then B), each across the face direction towards its crossed PhiltrumDir landmark,
// with the row's `philtrumparam` pair {y, r} (push across, radius factor; editor "Y", "R") for the
// picture and the landmarks alike. The landmark midway between row 2's ids (their mean id) takes
// the mean of their moves; the tables' AdvPhiltrumWarpMap followers (extra points, lists of 240 and
// more) take shares.
//
// Slots: UNIFORM_PHILTRUMCOEF (strength x rate), PHILTRUMPOINTS (per lens (point, direction point)),
// PHILTRUMPARAMS (the row's pair per lens).
#include <span>
#include <string_view>

#include "facelift/warp_module.h"

namespace glimmora::facelift {

class PhiltrumScale : public LenModule {
 public:
  explicit PhiltrumScale(runtime::Runtime& runtime);
  std::string_view Name() const override { return "PhiltrumScale"; }

  void SetParams(const value::Value& config, ShaderParams& shaderParams) override;
  void _InitLens(const value::Value& config) override;
  void _DrawQuad(render::QuadNode& quadnode, const FaceArgs& face) override;
  // Keys Philtrum_start.. : "Y" sets philtrumparam[j][1], "R" [j][2]; any other attribute ("X" too)
  // nothing; then the lenses are rebuilt and PHILTRUMPARAMS sent again.
  void UpdateParaValue(render::QuadNode& quadnode, const value::Value& config, const ParamEdit& edit,
                       const FaceArgs& face) override;
  // A deep copy of philtrumparam.
  value::Values GetParams(const value::Value& config) const override;

 protected:
  std::string_view CoefLog() const override { return "Philtrum Scale coef set to: "; }
  void AddDisplacements(const FaceArgs& face, DisplacementList& keypointsDisplacement) override;
};

}  // namespace glimmora::facelift
