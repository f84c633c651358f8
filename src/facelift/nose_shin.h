#pragma once
// NoseShin: narrows or widens the nose. Four push lenses sit on the two pairs of nose-side landmarks
// of the tables' NoseIndices, each pulling its landmark towards the other landmark of its pair along
// the face direction only; the tables' nose followers take a share of the displacement of the lens
// point they follow.
//
// Configuration key `noseparam`: two entries {x, R}, one per nose pair: the push strength and the
// radius factor of both lenses of the pair. Without two such entries the module logs an error,
// builds no lens and stays off (sends strength 0, moves nothing) until a configuration has them.
//
// Slots: UNIFORM_NOSECOEF (strength x rate), NOSEPOINTS (per lens (x, y, partner x, partner y)),
// NOSEPARAMS ((x, R) of entry 1 twice, then of entry 2 twice).
#include <span>
#include <string_view>

#include "facelift/warp_module.h"
#include "maths/vector_arrays.h"

namespace glimmora::facelift {

class NoseShin : public LenModule {
 public:
  explicit NoseShin(runtime::Runtime& runtime);
  std::string_view Name() const override { return "NoseShin"; }

  void SetParams(const value::Value& config, ShaderParams& shaderParams) override;
  void _InitLens(const value::Value& config) override;
  void _DrawQuad(render::QuadNode& quadnode, const FaceArgs& face) override;
  // Editor keys nose_start (pair 1) and the next (pair 2); attribute "X" or "R". Logs the change.
  void UpdateParaValue(render::QuadNode& quadnode, const value::Value& config, const ParamEdit& edit,
                       const FaceArgs& face) override;
  // One list: a deep copy of `noseparam` (nothing when the configuration has none).
  value::Values GetParams(const value::Value& config) const override;

  // NOSEPARAMS of the latest SetParams (empty when the configuration lacked the key).
  const maths::vector2array& ParamArray() const { return params_; }

 protected:
  std::string_view CoefLog() const override { return "Nose Shin coef set to: "; }
  bool IsOff() const override { return coef == 0.0 || lens.empty(); }
  void AddDisplacements(const FaceArgs& face, DisplacementList& keypointsDisplacement) override;
  void SendStrength(render::QuadNode& quadnode, const Rates& rates) override;

 private:
  maths::vector2array params_;
};

}  // namespace glimmora::facelift
