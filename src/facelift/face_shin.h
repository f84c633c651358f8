#pragma once
// FaceShin: narrows the face. Its two halves use different lens sets:
// - the material side sends 30 lens entries (a key point pulled towards a direction point, with a
//   strength pair, a radius pair and a mask choosing which of the two strengths applies), built from
//   the tables' FaceKey, FaceDir and FaceKeyMask rows and two pairs of points extrapolated beyond the
//   upper ends of the contour; strengths and radii come from the parameter file;
// - the landmark side moves the contour landmarks 0 to 32 with 19 push lenses whose constants are
//   the tables' FaceKeyScript rows, fills the contour between them and hands shares of the movement on
//   to the tables' followers (landmarks, extra points, forehead points).
// The fade is a pair (one per face fall-off): the material gets both strengths, the landmarks move
// with the first.
//
// Configuration keys: `FaceParam` and `FaceParamRadius` (one {x, y} pair per FaceKey row; the first
// number of a radius pair is the radius factor), `AdditionFaceParam` and `AdditionRadius` (one pair
// per added point pair). Without them the module logs an error, sends strength 0 and moves nothing.
//
// Slots: UNIFORM_FACECOEF (strength x fade 1, strength x fade 2), UNIFORM_PTS (per entry key x, y,
// direction x, y), UNIFORM_PTS_MASK ((mask, 0) per entry), FACEPARA and FACEPARARADIUS (the pairs).
#include <span>
#include <string_view>
#include <vector>

#include "facelift/warp_module.h"
#include "maths/vector_arrays.h"

namespace glimmora::facelift {

class FaceShin : public LensModule<Len> {
 public:
  using LensModule::LensModule;
  std::string_view Name() const override { return "FaceShin"; }
  RateForm RateFormOf() const override { return RateForm::Pair; }

  // Writes facepointArray, facepointMask (both empty), faceParaArray and faceParamRadiusArray, then
  // builds the landmark lenses.
  void SetParams(const value::Value& config, ShaderParams& shaderParams) override;
  // The 19 landmark lenses from the tables (the configuration is not read).
  void _InitLens(const value::Value& config) override;
  void _InitQuad(render::QuadNode& quadnode, const ShaderParams& shaderParams) override;
  // Sends the strength pair, then the key and direction points and the masks of the 30 entries.
  void _DrawQuad(render::QuadNode& quadnode, const FaceArgs& face) override;
  // Grows the box over the points, the added points and every material lens's reach.
  void _Bbox(const value::Value& config, const LandmarkList& keypoints, Bbox& bboxData) const override;
  // Keys 1..14: FaceParam / FaceParamRadius row; 15, 16: the added pairs. "X", "Y" set the strength
  // pair, "R" the radius factor (raised to 0.1 at least); then the arrays are rebuilt and re-sent.
  void UpdateParaValue(render::QuadNode& quadnode, const value::Value& config, const ParamEdit& edit,
                       const FaceArgs& face) override;
  // Strength 1 for exactly 1, else 0; sent as (strength x rate, strength x rate) with the general rate.
  void UpdateCoeff(render::QuadNode& quadnode, const CoeffEdit& edit, const FaceArgs& face) override;
  // Two lists of 16 entries, entry k for editor key k: FaceParam then the added strength pairs, and
  // FaceParamRadius then the added radius pairs (nothing when the configuration lacks them).
  value::Values GetParams(const value::Value& config) const override;

  // The landmark lenses (rebuilt by SetParams, emptied by Release).
  const std::vector<Len>& fastlens() const { return lens; }
  // FACEPARA and FACEPARARADIUS of the latest SetParams (empty when the configuration lacked keys).
  const maths::vector2array& ParamArray() const { return params_; }
  const maths::vector2array& RadiusArray() const { return radii_; }
  // The added points of a face, left_1, right_1, left_2, right_2, ...
  std::vector<Point> AddedPoints(const LandmarkList& keypoints) const;

 protected:
  std::span<const std::string_view> SlotNames() const override;
  bool IsOff() const override { return coef == 0.0 || lens.empty(); }
  void AddDisplacements(const FaceArgs& face, DisplacementList& keypointsDisplacement) override;
  void SendStrength(render::QuadNode& quadnode, const Rates& rates) override;

 private:
  void SendPair(render::QuadNode& quadnode, float first, float second);

  maths::vector2array params_, radii_;
  bool configured_ = false;
};

}  // namespace glimmora::facelift
