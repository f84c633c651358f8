/*
 * Describes four outline filters as constant layouts that differ in material, slots and fields.
 */
#include "posteffect/stylise/outline.h"

namespace glimmora::posteffect {

const BoundPassLayout kOutlineLayout{
    .pass = {.material = "comm:documents/material/outline.material", .queue = 310}, .slots = {"TARGETSIZE"}};

// Without a third value, sigma starts at 0, so nothing is widened until a caller sets it.
const BoundPassLayout kOutlineExpandLayout{
    .pass = {.material = "comm:documents/material/outline_expand.material", .queue = 310},
    .slots = {"SIGMA", "TARGETSIZE"},
    .fields = {{"sigma", "SIGMA"}}};

// The fields keep the order of their slots, with TARGETSIZE left out because it comes from the
// view size.
const BoundPassLayout kOutlineCombineLayout{
    .pass = {.material = "comm:documents/material/outline_combine.material", .queue = 310},
    .slots = {"TARGETSIZE", "PRETHRESHOLD", "THRESHOLD", "SIGMA_R", "TEXTURE_DIFFUSE2"},
    .fields = {{"prethreshold", "PRETHRESHOLD"},
               {"threshold", "THRESHOLD"},
               {"sigma_r", "SIGMA_R"},
               {"SourceTex", "TEXTURE_DIFFUSE2", 0.0f, true}}};

// Takes the same sigma_r and SourceTex as kOutlineCombineLayout, but no thresholds.
const BoundPassLayout kComicCombineLayout{
    .pass = {.material = "comm:documents/material/comic_combine.material", .queue = 310},
    .slots = {"TARGETSIZE", "SIGMA_R", "TEXTURE_DIFFUSE2"},
    .fields = {{"sigma_r", "SIGMA_R"}, {"SourceTex", "TEXTURE_DIFFUSE2", 0.0f, true}}};

}  // namespace glimmora::posteffect
