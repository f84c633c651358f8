/*
 * Describes the brow warp to the shared row-pair module through a layout of configuration keys,
 * slots and limits, and supplies its lens rows from the landmark tables. For the landmarks it
 * records the moves of the source points once, then derives the followers' shares from that
 * record.
 */
#include "facelift/eye_brow.h"

#include "facelift/followers.h"

namespace glimmora::facelift {
namespace {

constexpr std::string_view kSlotNames[] = {"UNIFORM_EYEBROWCOEF", "EYEBROWPARA", "EYEBROWPARARADIUS",
                                           "EYEBROWPOINTS"};
constexpr PairListLayout kLayout{
    .paramKey = "EyebrowParam",
    .radiusKey = "EyebrowParamRadius",
    .firstKey = &LandmarkTables::Eyebrow_start,
    .pointEntry = "eyebrowpointArray",
    .paramEntry = "eyebrowParaArray",
    .radiusEntry = "eyebrowParamRadiusArray",
    .slots = StrengthFirst(kSlotNames),
    .minRadius = 0.1,
    .coefLog = "Eyebrow coef set to: ",
    .part = "brows",
};

}  // namespace

EyeBrow::EyeBrow(runtime::Runtime& runtime) : RowPairModule(runtime, kLayout) {}

PairRows EyeBrow::PairRowsOf(const LandmarkTables& tables) const {
  return {tables.EyebrowKey().size(),
          LensPoints(RowsOf(tables.EyebrowKey()), tables.EyebrowDir(), RowPairing::Crossed, false),
          tables.EyebrowParamScript(),
          {},
          tables.EyebrowParamRadiusScript()};
}

void EyeBrow::AddDisplacements(const FaceArgs& face, DisplacementList& keypointsDisplacement) {
  const LandmarkTables* tables = defined();
  if (!tables) return;
  // The moves must be recorded before anything is added, because the key landmarks and both
  // follower sets draw on this one record. The followers thus depend on the recorded moves, not on
  // each other's displacements.
  const RecordedMoves moves = RecordSourceMoves(face);
  AddRecorded(moves, keypointsDisplacement);
  AddFollowers(tables->EyebrowWarpMap(), tables->EyebrowWarpCoef(), moves, keypointsDisplacement);
  AddFollowers(tables->AdvEyebrowWarpMap(), tables->AdvEyebrowWarpCoef(), moves, keypointsDisplacement);
}

}  // namespace glimmora::facelift
