#pragma once
// MouthScale: makes the mouth larger or smaller with one oblique elliptic lens laid over the four
// outer mouth landmarks (the tables' MouthIndices: top, bottom, left, right).
//
// Configuration keys: `MouthRadius` {outer, inner} and `MouthScale` {intensity, vertical scale},
// both required (without them the module logs an error, builds no lens and stays off);
// `MouthScale_minus`, the pair the material uses for a shrinking mouth (the negated MouthScale pair
// when absent); `LipParam`, whose element 2 widens the mouth height the lens takes (a lone number v
// counts as the list {0, v, v, 1, 1}).
//
// Slots: UNIFORM_MOUTHCOEF (strength x rate), MOUTHPOINTS (the four landmarks), MOUTHPARAMS and
// MOUTHPARAMSMINUS ((outer, inner), then the pair for a growing or a shrinking mouth).
#include <span>
#include <string_view>
#include <vector>

#include "facelift/ellipse_len.h"
#include "facelift/warp_module.h"

namespace glimmora::facelift {

class MouthScale : public LensModule<EllipseLen> {
 public:
  static constexpr double kGrowGain = 0.6;
  static constexpr double kShrinkGain = 0.7;

  explicit MouthScale(runtime::Runtime& runtime);
  std::string_view Name() const override { return "MouthScale"; }

  void SetParams(const value::Value& config, ShaderParams& shaderParams) override;
  void _InitLens(const value::Value& config) override;
  void _DrawQuad(render::QuadNode& quadnode, const FaceArgs& face) override;
  // A negative level is stored times 0.7, any other times 0.6; a missing one as 0.
  void SetCoef(std::optional<double> coef) override;
  // Attribute "Inten", "YScale", "RR" or "rr"; the key number is not read. Re-sends MOUTHPARAMS only.
  void UpdateParaValue(render::QuadNode& quadnode, const value::Value& config, const ParamEdit& edit,
                       const FaceArgs& face) override;
  // One list: outer and inner radius, intensity and vertical scale.
  value::Values GetParams(const value::Value& config) const override;
  // 84..103, and for a list with the extra points also their mouth points (indices 176..239).
  std::vector<std::size_t> _getIndexRange(std::size_t num) const override;

 protected:
  bool IsOff() const override { return coef == 0.0 || lens.empty(); }
  void AddDisplacements(const FaceArgs& face, DisplacementList& keypointsDisplacement) override;
};

// The upper-lip growth factor of a configuration's `LipParam` (its element 2, or the lone number),
// or nothing when the file has none.
std::optional<double> LipGrowth(const value::Value& config);

}  // namespace glimmora::facelift
