#pragma once
// InnerCanthus: moves the inner eye corner. One push lens per row of the tables' InnercanthusKey, on
// the row's first landmark towards its InnercanthusDir landmark, with the parameter file's
// `InnercanthusParam` entry 1 (x negated, y) and `InnercanthusParamRadius` entry 1 (radius factor),
// whatever the row. The picture's lens starts at the blend (1 - a) P(first) + a P(second), a =
// `InnercanthusDistAlphaParam`; the landmark lens always at the first landmark. The tables'
// AdvInnercanthusWarpMap followers (extra points, lists of 240 and more) take shares of its move.
// The editor edits the lists' entry of its key (pair_list_module.h), though only entry 1 reaches
// the warp; "DistAlpha" takes effect at the next draw.
//
// Slots: UNIFORM_INNERCANTHUS_PTS (per row (picture point, target)), UNIFORM_INNERCANTHUS_COEF
// (strength x rate), INNERCANTHUS_PARAM and INNERCANTHUS_PARAMRADIUS (entry 1 per row).
#include "facelift/pair_list_module.h"

namespace glimmora::facelift {

class InnerCanthus : public PairListModule {
 public:
  explicit InnerCanthus(runtime::Runtime& runtime);
  std::string_view Name() const override { return "InnerCanthus"; }

  void SetParams(const value::Value& config, ShaderParams& shaderParams) override;
  void _InitLens(const value::Value& config) override;
  void _DrawQuad(render::QuadNode& quadnode, const FaceArgs& face) override;

 protected:
  void AddDisplacements(const FaceArgs& face, DisplacementList& keypointsDisplacement) override;
};

}  // namespace glimmora::facelift
