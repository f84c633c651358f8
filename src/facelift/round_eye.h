#pragma once
// RoundEye: enlarges both eyes with a radial scale warp round each eye centre (landmarks 74 and
// 77), whose radius grows with the strength. The landmark tables given to _InitParams are kept but
// not read: its landmark ids are fixed.
//
// Configuration keys: `RoundeyeRadius` (the radius factor of both warps, editor attribute "R") and
// `RoundeyeScale` (their strength factor, "S"), numbers; a configuration without them leaves the
// module without effect (logged at SetParams).
//
// Slots: UNIFORM_LEFT_EYE and UNIFORM_RIGHT_EYE (the eye centres), UNIFORM_ROUNDEYE_RADIUS
// ((r1, r2) x (c + 1) x RoundeyeRadius, with r1 = |P(74) - P(54)|, r2 = |P(77) - P(59)| of the face
// drawn last and c = strength x the eye rate) and UNIFORM_ROUNDEYE_EYECOEF (RoundeyeScale x c).
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "facelift/warp_module.h"

namespace glimmora::facelift {

class RoundEye : public WarpModule {
 public:
  explicit RoundEye(runtime::Runtime& runtime);
  std::string_view Name() const override { return "RoundEye"; }

  // Writes `lefteyes`, `righteyes` and `radiuses`, each (0, 0); checks the keys.
  void SetParams(const value::Value& config, ShaderParams& shaderParams) override;
  void _InitLens(const value::Value&) override {}
  // Keeps r1 and r2 of the face for its landmark step and the editor's refreshes, sends the centres,
  // the radii and the strength.
  void _DrawQuad(render::QuadNode& quadnode, const FaceArgs& face) override;
  // "R" stores RoundeyeRadius, "S" RoundeyeScale, any other attribute nothing (the key number is not
  // read); then the radii and the strength are sent again with the face's rate, once a face has been
  // drawn (before that there are no radii to send).
  void UpdateParaValue(render::QuadNode& quadnode, const value::Value& config, const ParamEdit& edit,
                       const FaceArgs& face) override;
  // Strength 1 for exactly 1, else 0, logged; then sent as UpdateParaValue sends.
  void UpdateCoeff(render::QuadNode& quadnode, const CoeffEdit& edit, const FaceArgs& face) override;
  // {RoundeyeRadius, RoundeyeScale}.
  value::Values GetParams(const value::Value& config) const override;
  // 0, 1, 2, 104, 105, 30..79; with the extra points (240 and longer) also 106..149.
  std::vector<std::size_t> _getIndexRange(std::size_t num) const override;

  // The eye radii of the face drawn last (nothing before the first).
  std::optional<float> r1, r2;

 protected:
  void AddDisplacements(const FaceArgs& face, DisplacementList& keypointsDisplacement) override;

 private:
  void SendRadiiAndStrength(render::QuadNode& quadnode, const value::Value& config, float rate);
};

}  // namespace glimmora::facelift
