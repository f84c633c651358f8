#pragma once
// defined_dovra: the landmark tables of the four-type edition of the face lift (the five-coefficient
// and four-type drivers pass them to their warp modules). Constant data: one instance for the
// process, read by every runtime, written by none.
#include "facelift/landmark_tables.h"

namespace glimmora::facelift {

const LandmarkTables& defined_dovra();

}  // namespace glimmora::facelift
