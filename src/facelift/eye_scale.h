#pragma once
// EyeScale: enlarges both eyes with one oblique elliptic lens per eye (EllipseLen) round the tables'
// LeftEyeCornerIndices and RightEyeCornerIndices (top, bottom, left, right).
//
// Configuration keys: `EyescaleRadius` {outer, inner} (editor "RR", "rr") and `EyescaleParam`
// {intensity, vertical scale} (editor "Inten", "YScale"); the lenses keep these lists themselves. A
// `dovra_version` of any value but false or null (0 and "" count) builds no lens: the picture is
// still warped, the landmarks are not moved.
//
// Slots: EYESCALE_PARAM ((RR, rr), (Inten, YScale)), UNIFORM_EYECOEF (strength x eye rate),
// EYECORNERPOINTS (the four corners of each eye).
#include <span>
#include <string_view>

#include "facelift/ellipse_len.h"
#include "facelift/warp_module.h"

namespace glimmora::facelift {

class EyeScale : public LensModule<EllipseLen> {
 public:
  explicit EyeScale(runtime::Runtime& runtime);
  std::string_view Name() const override { return "EyeScale"; }

  void SetParams(const value::Value& config, ShaderParams& shaderParams) override;
  void _InitLens(const value::Value& config) override;
  void _DrawQuad(render::QuadNode& quadnode, const FaceArgs& face) override;
  // "Inten", "YScale", "RR", "rr" (the key number is not read); re-sends EYESCALE_PARAM.
  void UpdateParaValue(render::QuadNode& quadnode, const value::Value& config, const ParamEdit& edit,
                       const FaceArgs& face) override;
  // One list {RR, rr, Inten, YScale}.
  value::Values GetParams(const value::Value& config) const override;
  // The eye region (eye_region.h): 55 ids, 99 with the extra points.
  std::vector<std::size_t> _getIndexRange(std::size_t num) const override;

 protected:
  std::string_view CoefLog() const override { return "Eye Scale coef set to: "; }
  void AddDisplacements(const FaceArgs& face, DisplacementList& keypointsDisplacement) override;
  std::size_t StrengthSlot() const override { return 1; }
};

}  // namespace glimmora::facelift
