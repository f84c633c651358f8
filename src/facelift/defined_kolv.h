#pragma once
// defined_kolv: the landmark tables of the fifteen-type edition of the face lift, read by its
// fourteen warp modules. Its first keys are those of the four-type edition with the same values (it
// answers them from defined_dovra()); the others serve the chin, hairline, eye, canthus, eyebrow,
// lip, philtrum and nose-length modules. Constant data: one instance for the process, written by
// none.
#include "facelift/landmark_tables.h"

namespace glimmora::facelift {

const LandmarkTables& defined_kolv();

}  // namespace glimmora::facelift
