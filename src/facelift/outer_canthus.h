#pragma once
// OuterCanthus: moves the outer eye corners. Two push lenses per row of the tables' OutercanthusKey
// (one per eye), each towards its OutercanthusDir landmark with the row's `OutercanthusParam` pair
// (x negated, y times -5) and `OutercanthusParamRadius` (element 1). The picture also gets a
// midpoint row (the midpoint of the two key rows per eye, with parameter row R + 1), its points
// spread vertically from each eye's centre landmark by `OutercanthusDistAlphaParam`, and the
// reference points of OutercanthusEyeRef; the landmarks move by the key lenses alone, with the
// AdvOutercanthusWarpMap followers (extra points, lists of 240 and more). The editor edits the
// lists' row of its key (pair_list_module.h; row 3 is the midpoint row).
//
// Slots: UNIFORM_OUTERCANTHUS_PTS (2R + 2 (point, direction point)), UNIFORM_OUTERCANTHUS_COEF
// (strength x the module's rate), UNIFORM_OUTERCANTHUS_FALLOFF (1.0, sent at set-up),
// UNIFORM_OUTERCANTHUS_REF (the reference points), OUTERCANTHUS_PARAM and OUTERCANTHUS_PARAMRADIUS
// (each row's pair twice, one per eye, lined up with the points).
#include "facelift/pair_list_module.h"

namespace glimmora::facelift {

class OuterCanthus : public PairListModule {
 public:
  explicit OuterCanthus(runtime::Runtime& runtime);
  std::string_view Name() const override { return "OuterCanthus"; }

  void SetParams(const value::Value& config, ShaderParams& shaderParams) override;
  void _InitLens(const value::Value& config) override;
  // Also sends the fall-off.
  void _InitQuad(render::QuadNode& quadnode, const ShaderParams& shaderParams) override;
  void _DrawQuad(render::QuadNode& quadnode, const FaceArgs& face) override;

 protected:
  void AddDisplacements(const FaceArgs& face, DisplacementList& keypointsDisplacement) override;
};

}  // namespace glimmora::facelift
