/*
 * Supplies one landmark numbering's constants through the LandmarkTables interface. The data sits
 * in parallel arrays that belong together by position: a key row with its direction, parameter,
 * scale and radius, or a follower with its coefficient. Nothing here checks that their lengths
 * agree, so a row must be added, removed or moved in every array of its group at once.
 * defined_dovra() hands out the single shared instance, which holds no state of its own.
 */
#include "facelift/defined_dovra.h"

namespace glimmora::facelift {
namespace {

constexpr TypeEntry kTypes[] = {
    {"eyescale", 1, 0, 220},
    {"faceshin", 2, 0, 140},
    {"noseshin", 3, 0, 100},
    {"mouthscale", 4, -50, 50},
};

// Filled by position, so the order must stay that of the fields of KeyStarts.
constexpr KeyStarts kStarts{1, 17, 19, 24, 29, 31, 37, 39, 41, 45};

// The same four landmarks form the rows {84, 90} and {87, 93} of kFaceKey, and 87 is also returned
// by MouthUpOuterMid; renumbering one means renumbering all.
constexpr std::array<LandmarkId, 4> kMouthIndices{87, 93, 84, 90};
constexpr IdPair kNoseIndices[] = {{78, 79}, {82, 83}};

// Fourteen rows, matched one to one by kFaceDir and kFaceKeyMask. The last two rows name one
// landmark twice, which is how a point without a partner is written.
constexpr IdPair kFaceKey[] = {{0, 32},  {1, 31},  {2, 30},  {3, 29},  {5, 27},  {7, 25},  {10, 22},
                               {12, 20}, {14, 18}, {84, 90}, {87, 93}, {82, 83}, {49, 49}, {16, 16}};
constexpr IdPair kFaceDir[] = {{2, 30}, {1, 31}, {1, 31},  {2, 30},  {0, 32},  {2, 30},  {2, 30},
                               {2, 30}, {3, 29}, {55, 58}, {43, 43}, {55, 58}, {43, 43}, {43, 43}};
// The zeros fall on the rows {10, 22}, {12, 20}, {14, 18} and {16, 16}; moving a key row without
// its flag would switch the wrong one.
constexpr int kFaceKeyMask[] = {1, 1, 1, 1, 1, 1, 0, 0, 0, 1, 1, 1, 1, 0};

// The first nine rows of kFaceKey and its last one, with the same directions. The five script
// arrays have ten entries each: row {7, 25} is the sixth, so it takes direction {2, 30},
// parameters {0.027, 0.002}, scale 1.5 and radius 0.28.
constexpr IdPair kFaceKeyScript[] = {{0, 32}, {1, 31},  {2, 30},  {3, 29},  {5, 27},
                                     {7, 25}, {10, 22}, {12, 20}, {14, 18}, {16, 16}};
constexpr IdPair kFaceDirScript[] = {{2, 30}, {1, 31}, {1, 31}, {2, 30}, {0, 32},
                                     {2, 30}, {2, 30}, {2, 30}, {3, 29}, {43, 43}};
constexpr PushPair kFaceParamScript[] = {
    {0.007f, 0.003f}, {0.01f, 0.0f},    {0.009f, 0.001f}, {0.01f, 0.002f},  {0.006f, 0.003f},
    {0.027f, 0.002f}, {0.025f, 0.015f}, {0.018f, 0.018f}, {0.011f, 0.016f}, {0.0f, 0.023f}};
constexpr float kFaceScaleScript[] = {2.8f, 2.8f, 3.0f, 3.0f, 3.8f, 1.5f, 2.0f, 2.0f, 2.8f, 1.0f};
constexpr float kFaceParamRadiusScript[] = {0.301f, 0.189f, 0.227f, 0.141f, 0.365f,
                                            0.28f,  0.266f, 0.283f, 0.227f, 0.12f};

// Each entry names a follower and then the contour landmark it goes with; kFaceWarpCoef holds the
// coefficient at the same position. The third entry ties landmark 95 to contour 12 with 0.5.
constexpr Follower<LandmarkId> kFaceWarpMap[] = {{84, 8},  {96, 8},  {95, 12}, {94, 14},  {93, 16},
                                                 {92, 18}, {91, 20}, {90, 24}, {100, 24}, {33, 1},
                                                 {34, 1},  {64, 1},  {41, 31}, {42, 31},  {71, 31}};
constexpr float kFaceWarpCoef[] = {0.3f, 0.3f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.3f,
                                   0.3f, 0.5f, 0.4f, 0.3f, 0.4f, 0.5f, 0.3f};

// Wraps the follower number in ExtraId, a type apart from the landmark numbers, so the two
// numberings are not mixed in the table below; the contour side stays a plain landmark.
constexpr Follower<ExtraId> X(int follower, int contour) {
  return {ExtraId(follower), contour};
}
// 52 entries in groups of 12, 15, 15 and 10. Both contour rows spread 15 followers over the 13
// positions 10 to 22, so 13 and 19 each serve two followers.
constexpr Follower<ExtraId> kAdvFaceWarpMap[] = {
    // Beside the mouth corners.
    X(70, 8), X(71, 8), X(72, 8), X(87, 8), X(88, 8), X(89, 8), X(84, 24), X(85, 24), X(86, 24), X(101, 24),
    X(102, 24), X(103, 24),
    // Along the lower contour, the outer row.
    X(119, 10), X(120, 11), X(121, 12), X(122, 13), X(123, 13), X(124, 14), X(125, 15), X(126, 16),
    X(127, 17), X(128, 18), X(129, 19), X(130, 19), X(131, 20), X(132, 21), X(133, 22),
    // The inner row.
    X(104, 10), X(105, 11), X(106, 12), X(107, 13), X(108, 13), X(109, 14), X(110, 15), X(111, 16),
    X(112, 17), X(113, 18), X(114, 19), X(115, 19), X(116, 20), X(117, 21), X(118, 22),
    // Round the eyes.
    X(44, 1), X(45, 1), X(46, 1), X(51, 1), X(52, 1), X(57, 31), X(58, 31), X(59, 31), X(64, 31), X(65, 31)};
// One source line per group of the map above, which is what the trailing comment marks preserve.
// The inner row is weaker than the outer one: at contour 16, follower 126 has 0.4 and follower 111
// has 0.2.
constexpr float kAdvFaceWarpCoef[] = {
    0.3f, 0.3f, 0.3f, 0.2f, 0.1f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.2f, 0.1f,                    //
    0.5f, 0.5f, 0.4f, 0.4f, 0.4f, 0.4f, 0.4f, 0.4f, 0.4f, 0.4f, 0.4f, 0.4f, 0.4f, 0.5f, 0.5f,  //
    0.4f, 0.4f, 0.3f, 0.3f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.3f, 0.3f, 0.4f, 0.4f,  //
    0.5f, 0.4f, 0.3f, 0.4f, 0.3f, 0.5f, 0.4f, 0.3f, 0.4f, 0.3f};

// Does for forehead points what X does for the extra points.
constexpr Follower<ForeheadId> F(int follower, int contour) {
  return {ForeheadId(follower), contour};
}
// Seven followers per side, tied to contour 1 and contour 31. The second half mirrors the first,
// 22 with 0 down to 16 with 6, and the coefficients repeat the same seven values to keep both
// sides equal.
constexpr Follower<ForeheadId> kFaceForeheadWarp[] = {F(22, 1), F(21, 1), F(20, 1), F(19, 1), F(18, 1),
                                                      F(17, 1), F(16, 1), F(0, 31), F(1, 31), F(2, 31),
                                                      F(3, 31), F(4, 31), F(5, 31), F(6, 31)};
constexpr float kFaceForeheadCoef[] = {0.6f, 0.7f, 0.7f, 0.6f, 0.4f, 0.3f, 0.2f,
                                       0.6f, 0.7f, 0.7f, 0.6f, 0.4f, 0.3f, 0.2f};

// Followers go with 82 or 83, the second pair of kNoseIndices, with matching coefficients on both
// sides: 47 and 51 have 0.7, 48 and 50 have 0.4.
constexpr Follower<LandmarkId> kNoseWarpMap[] = {{47, 82}, {48, 82}, {50, 83}, {51, 83}, {80, 82}, {81, 83}};
constexpr float kNoseWarpCoef[] = {0.7f, 0.4f, 0.4f, 0.7f, 0.7f, 0.7f};

// The spans and the array reference point at the constants above, which live as long as the
// program, so callers may keep them. What is not overridden here, such as ChinKey, comes from the
// base class.
class DovraTables final : public LandmarkTables {
 public:
  std::string_view Name() const override { return "defined_dovra"; }
  std::span<const TypeEntry> typeid_() const override { return kTypes; }
  const KeyStarts& Starts() const override { return kStarts; }
  int FaceSingleNum() const override { return 2; }
  int NumFaceAddition() const override { return 2; }
  int DeltaFaceAddition() const override { return 3; }
  LandmarkId MouthUpOuterMid() const override { return 87; }
  LandmarkId MouthUpInnerMid() const override { return 98; }
  const std::array<LandmarkId, 4>& MouthIndices() const override { return kMouthIndices; }
  std::span<const IdPair> NoseIndices() const override { return kNoseIndices; }
  std::span<const IdPair> FaceKey() const override { return kFaceKey; }
  std::span<const IdPair> FaceDir() const override { return kFaceDir; }
  std::span<const int> FaceKeyMask() const override { return kFaceKeyMask; }
  std::span<const IdPair> FaceKeyScript() const override { return kFaceKeyScript; }
  std::span<const IdPair> FaceDirScript() const override { return kFaceDirScript; }
  std::span<const PushPair> FaceParamScript() const override { return kFaceParamScript; }
  std::span<const float> FaceScaleScript() const override { return kFaceScaleScript; }
  std::span<const float> FaceParamRadiusScript() const override { return kFaceParamRadiusScript; }
  std::span<const Follower<LandmarkId>> FaceWarpMap() const override { return kFaceWarpMap; }
  std::span<const float> FaceWarpCoef() const override { return kFaceWarpCoef; }
  std::span<const Follower<ExtraId>> AdvFaceWarpMap() const override { return kAdvFaceWarpMap; }
  std::span<const float> AdvFaceWarpCoef() const override { return kAdvFaceWarpCoef; }
  std::span<const Follower<ForeheadId>> FaceForeheadWarp() const override { return kFaceForeheadWarp; }
  std::span<const float> FaceForeheadCoef() const override { return kFaceForeheadCoef; }
  std::span<const Follower<LandmarkId>> NoseWarpMap() const override { return kNoseWarpMap; }
  std::span<const float> NoseWarpCoef() const override { return kNoseWarpCoef; }
};

}  // namespace

// Built on the first call, which the language makes thread-safe, so it can be used during the
// start-up of other static objects; the reference stays valid until the program exits.
const LandmarkTables& defined_dovra() {
  static const DovraTables tables;
  return tables;
}

}  // namespace glimmora::facelift
