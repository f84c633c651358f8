#pragma once
// PairListModule: a module of push lenses whose material values are two lists of pairs of the
// parameter file, one pair per row: the push pair and the radius pair (element 1 the radius factor).
// EyeBrow, ChinScale, HairLine, NoseLength (row_pair_module.h), InnerCanthus and OuterCanthus are
// such modules; each names its lists, record entries and slots in a PairListLayout.
//
// What they share:
// - the record's arrays: an empty point array (where the layout names one) beside the two lists';
// - _InitQuad: the record's arrays and strength 0;
// - UpdateParaValue: the editor key from the module's first key on selects the row, "X", "Y" and
//   "R" edit it (EditRowPair), "DistAlpha" sets the layout's distance number where it names one;
//   then the push and radius arrays are made again and sent;
// - UpdateCoeff: logged when the layout names a log line;
// - GetParams: deep copies of both lists, and the distance number where the layout names one.
#include <cstddef>
#include <span>
#include <string_view>

#include "facelift/warp_module.h"

namespace glimmora::facelift {

// A pair-list module's uniform slot names, in registration order, and where its strength, push list,
// radius list and point array stand among them.
struct PairSlots {
  std::span<const std::string_view> names;
  std::size_t coef, param, radius, point;
};
// The two orders the modules register them in: strength, pushes, radii, points; or the points first.
constexpr PairSlots StrengthFirst(std::span<const std::string_view> names) {
  return {names, 0, 1, 2, 3};
}
constexpr PairSlots PointsFirst(std::span<const std::string_view> names) {
  return {names, 1, 2, 3, 0};
}

// The constant side of a pair-list module.
struct PairListLayout {
  std::string_view paramKey, radiusKey;      // the parameter file's lists
  std::string_view distAlphaKey{};           // the number "DistAlpha" edits (none when empty)
  int (LandmarkTables::*firstKey)() const;   // the editor key of row 1
  std::string_view pointEntry{};             // the record's entries: the empty point array (none
  std::string_view paramEntry, radiusEntry;  //   when empty) and the two lists' arrays
  PairSlots slots;
  double minRadius = -1e300;         // the least radius factor an edit leaves
  std::string_view paramCountLog{};  // GetParams logs this and the push list's size (none when empty)
  std::string_view coefLog{};        // UpdateCoeff logs this and the strength (none when empty)
  std::string_view part{};           // what a short list leaves unwarped, for a row-pair module's error
};

class PairListModule : public LenModule {
 public:
  PairListModule(runtime::Runtime& runtime, const PairListLayout& layout);

  void _InitQuad(render::QuadNode& quadnode, const ShaderParams& shaderParams) override;
  void UpdateParaValue(render::QuadNode& quadnode, const value::Value& config, const ParamEdit& edit,
                       const FaceArgs& face) override;
  value::Values GetParams(const value::Value& config) const override;

 protected:
  const PairListLayout& Layout() const { return layout_; }
  std::span<const std::string_view> SlotNames() const override { return layout_.slots.names; }
  std::size_t StrengthSlot() const override { return layout_.slots.coef; }
  std::string_view CoefLog() const override { return layout_.coefLog; }
  // The record's arrays of SetParams.
  void PutArrays(ShaderParams& shaderParams, const maths::vector2array& para,
                 const maths::vector2array& radius) const;

 private:
  const PairListLayout& layout_;
};

}  // namespace glimmora::facelift
