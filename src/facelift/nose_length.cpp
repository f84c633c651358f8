/*
 * Describes the nose length lenses to RowPairModule, which does the shared work: kLayout names the
 * configuration keys and slots, and PairRowsOf supplies the rows, lens points and landmark-side
 * values from the tables. AddDisplacements then moves the lens points and lets the followers take
 * their shares of the same recorded moves.
 */
#include "facelift/nose_length.h"

#include "facelift/followers.h"

namespace glimmora::facelift {
namespace {

constexpr std::string_view kSlotNames[] = {"UNIFORM_NOSELENGTH_PTS", "UNIFORM_NOSELENGTH_COEF",
                                           "NOSELENGTH_PARAM", "NOSELENGTH_PARAMRADIUS"};
// Designated initialisers have to keep the order in which PairListLayout declares its fields.
constexpr PairListLayout kLayout{
    .paramKey = "NoselengthParam",
    .radiusKey = "NoselengthParamRadius",
    .firstKey = &LandmarkTables::Noselength_start,
    .pointEntry = "noselengthpointArray",
    .paramEntry = "noseParamArray",
    .radiusEntry = "noseParamRadiusArray",
    .slots = PointsFirst(kSlotNames),
    .paramCountLog = "noselengthParam size: ",
    .coefLog = "Nose Length coef set to: ",
    .part = "nose",
};

// One point per landmark of the entries, all towards the direction landmark; the entry is the row.
std::vector<RowPoint> Points(const LandmarkTables& tables) {
  std::vector<RowPoint> points;
  const auto dir = tables.NoselengthDir();
  // Without a common direction landmark there is nothing to push towards, so no lens is made.
  if (!dir) return points;
  const auto target = static_cast<std::size_t>(dir->value);
  const auto key = tables.NoselengthKey();
  for (std::size_t i = 0; i < key.size(); ++i) {
    // Both landmarks of a pair carry the same row i and so share its parameters: a pair followed
    // by a single id gives rows 0, 0, 1.
    points.push_back({i, static_cast<std::size_t>(key[i].first.value), target});
    if (key[i].second) points.push_back({i, static_cast<std::size_t>(key[i].second->value), target});
  }
  return points;
}

}  // namespace

NoseLength::NoseLength(runtime::Runtime& runtime) : RowPairModule(runtime, kLayout) {}

PairRows NoseLength::PairRowsOf(const LandmarkTables& tables) const {
  return {tables.NoselengthKey().size(),
          Points(tables),
          tables.NoseLengthParamScript(),
          {},
          tables.NoseLengthParamRadiusScript()};
}

void NoseLength::AddDisplacements(const FaceArgs& face, DisplacementList& keypointsDisplacement) {
  const LandmarkTables* tables = defined();
  if (!tables) return;
  // The moves are recorded once, so the followers take shares of exactly what the lens points
  // receive.
  RecordedMoves recorded = RecordSourceMoves(face);
  AddRecorded(recorded, keypointsDisplacement);
  AddFollowers(tables->NoseLengthWarpMap(), tables->NoseLengthWarpCoef(), recorded, keypointsDisplacement);
}

}  // namespace glimmora::facelift
