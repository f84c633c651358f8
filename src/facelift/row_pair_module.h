#pragma once
// RowPairModule: a pair-list module (pair_list_module.h) whose lenses stand on a table of rows, one
// or two lens points a row (row_lenses.h): EyeBrow, ChinScale, HairLine and NoseLength. Each hands
// its rows and landmark-side values over by PairRowsOf and keeps its own landmark step.
//
// What they share besides the pair lists:
// - SetParams: each list's pair per lens point into the record, an error naming both lists when
//   either lacks a pair of a row; then _InitLens;
// - _InitLens: the lenses of the rows with the tables' push pairs, scales and radius factors;
// - _DrawQuad: the strength, and per lens (point, direction point).
#include <cstddef>
#include <span>
#include <vector>

#include "facelift/pair_list_module.h"
#include "facelift/row_lenses.h"

namespace glimmora::facelift {

// What the landmark tables give a row-pair module.
struct PairRows {
  std::size_t count = 0;            // rows of the key table
  std::vector<RowPoint> points;     // the lens points
  std::span<const PushPair> param;  // the landmark side's push pairs, scales and radius factors
  std::span<const float> scale;
  std::span<const float> radius;
};

class RowPairModule : public PairListModule {
 public:
  using PairListModule::PairListModule;

  void SetParams(const value::Value& config, ShaderParams& shaderParams) override;
  void _InitLens(const value::Value& config) override;
  void _DrawQuad(render::QuadNode& quadnode, const FaceArgs& face) override;

 protected:
  virtual PairRows PairRowsOf(const LandmarkTables& tables) const = 0;
  // The error of a parameter file whose lists lack pairs of the rows.
  void LogShortLists(std::size_t rows) const;
};

}  // namespace glimmora::facelift
