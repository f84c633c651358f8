#pragma once
// The skin anchors of a face part (anchorsTable2): four points around the part, each landmark a
// times (1 - t) plus landmark b times t (landmarks from 0, detection pixels; t 2 lies beyond b as far
// as b is from a). Parts outside the table (the head, the teeth) have none.
#include <array>
#include <optional>
#include <vector>

#include "maths/maths.h"

namespace glimmora::beauty {

struct SkinAnchorRow {
  int a;
  int b;
  float t;
};

// The part's four rows, or absent.
std::optional<std::array<SkinAnchorRow, 4>> anchorsTable2(int part);
// The four anchors over the landmarks (at least 106), or absent for a part without rows.
std::optional<std::array<maths::vector2, 4>> SkinAnchors(int part,
                                                         const std::vector<maths::vector2>& landmarks);

}  // namespace glimmora::beauty
