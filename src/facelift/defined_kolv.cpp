#include "facelift/defined_kolv.h"

#include "facelift/defined_dovra.h"

namespace glimmora::facelift {
namespace {

constexpr TypeEntry kTypes[] = {
    {"eyescale", 1, 0, 220},      {"faceshin", 2, 0, 140},      {"noseshin", 3, 0, 100},
    {"mouthscale", 4, -50, 50},   {"lipscale", 5, 0, 100},      {"chinscale", 6, 0, 100},
    {"philtrumscale", 7, 0, 100}, {"eyebrow", 8, 0, 100},       {"noselength", 9, 0, 100},
    {"innercanthus", 10, 0, 100}, {"outercanthus", 11, 0, 100}, {"eyeangle", 12, 0, 100},
    {"eyedist", 13, -50, 50},     {"hairline", 14, 0, 100},     {"roundeye", 15, 0, 100},
};

constexpr KeyStarts kStarts{1, 17, 19, 24, 29, 31, 37, 39, 41, 45};

constexpr LandmarkId kLeftEyeCorners[] = {72, 73, 55, 52};
constexpr LandmarkId kRightEyeCorners[] = {75, 76, 58, 61};

// The lip: the inner contour from its left corner over the upper lip and back, the upper lip from
// left to right, the lower lip from right to left.
constexpr LandmarkId kMouthInner[] = {96, 97, 98, 99, 100, 101, 102, 103};
constexpr LandmarkId kMouthUp[] = {85, 86, 87, 88, 89};
constexpr LandmarkId kMouthDown[] = {91, 92, 93, 94, 95};
// Over LipScale's point list: 0 and 1 the corners, 2..9 the inner contour, then per upper-lip point
// (moved, ring) at 10..19 and per lower-lip point at 20..29. Four bands: inner contour to the moved
// points and the moved points to the ring, for each lip.
constexpr int kMouthTriangles[] = {
    0,  10, 2,  2,  10, 12, 2,  12, 3,  3,  12, 14, 3,  14, 4,  4,  14, 16, 4,  16, 5,  5,  16, 18,
    5,  18, 6,  6,  18, 1,  0,  11, 10, 10, 11, 13, 10, 13, 12, 12, 13, 15, 12, 15, 14, 14, 15, 17,
    14, 17, 16, 16, 17, 19, 16, 19, 18, 18, 19, 1,  1,  20, 6,  6,  20, 22, 6,  22, 7,  7,  22, 24,
    7,  24, 8,  8,  24, 26, 8,  26, 9,  9,  26, 28, 9,  28, 2,  2,  28, 0,  1,  21, 20, 20, 21, 23,
    20, 23, 22, 22, 23, 25, 22, 25, 24, 24, 25, 27, 24, 27, 26, 26, 27, 29, 26, 29, 28, 28, 29, 0};

// The chin: pairs of the lower contour down to the chin point, each pushed along the vertical part
// of its direction to the nose tip (a negative push: away from it, so the chin grows longer).
constexpr IdPair kChinKey[] = {{7, 25}, {10, 22}, {12, 20}, {14, 18}, {16, 16}};
constexpr IdPair kChinDir[] = {{46, 46}, {46, 46}, {46, 46}, {46, 46}, {46, 46}};
constexpr PushPair kChinParamScript[] = {
    {0.0f, -0.003f}, {0.0f, -0.006f}, {0.0f, -0.01f}, {0.0f, -0.015f}, {0.0f, -0.018f}};
constexpr float kChinScaleScript[] = {2.0f, 2.0f, 2.0f, 2.0f, 2.0f};
constexpr float kChinParamRadiusScript[] = {0.25f, 0.3f, 0.35f, 0.4f, 0.45f};

// The hairline: mirrored forehead points (106 + forehead id) from the temples to the top, each
// pulled towards landmark 49 below the nose (the hairline comes down).
constexpr ForeheadPair kHairlineIndices[] = {{109, 125}, {111, 123}, {113, 121}, {115, 119}, {117, 117}};
constexpr IdPair kHairlineDir[] = {{49, 49}, {49, 49}, {49, 49}, {49, 49}, {49, 49}};
constexpr PushPair kForeheadParamScript[] = {
    {0.015f, 0.015f}, {0.018f, 0.018f}, {0.02f, 0.02f}, {0.022f, 0.022f}, {0.025f, 0.025f}};
constexpr float kForeheadScaleScript[] = {2.0f, 2.0f, 2.0f, 2.0f, 2.0f};
constexpr float kForeheadParamRadiusScript[] = {0.3f, 0.3f, 0.3f, 0.3f, 0.3f};

// The philtrum: the upper lip's outer points on either side of its middle (87 = (86 + 88) / 2),
// pulled towards the nose's base.
constexpr IdPair kPhiltrumKey[] = {{85, 89}, {86, 88}};
constexpr IdPair kPhiltrumDir[] = {{49, 49}, {49, 49}};
constexpr Follower<ExtraId> kAdvPhiltrumWarpMap[] = {
    {ExtraId(74), 85}, {ExtraId(76), 86}, {ExtraId(78), 87}, {ExtraId(80), 88}, {ExtraId(82), 89}};
constexpr float kAdvPhiltrumWarpCoef[] = {0.8f, 0.9f, 1.0f, 0.9f, 0.8f};

// The nose: three pairs, then the tip and two bridge points, all towards the bridge's top.
constexpr IdEntry kNoselengthKey[] = {{80, 81},           {82, 83},           {48, 50},
                                      {49, std::nullopt}, {46, std::nullopt}, {45, std::nullopt}};
constexpr PushPair kNoseLengthParamScript[] = {{0.0f, -0.05f}, {0.0f, -0.05f}, {0.0f, -0.05f},
                                               {0.0f, -0.06f}, {0.0f, -0.05f}, {0.0f, -0.03f}};
constexpr float kNoseLengthParamRadiusScript[] = {0.35f, 0.35f, 0.35f, 0.35f, 0.35f, 0.35f};
constexpr Follower<LandmarkId> kNoseLengthWarpMap[] = {{47, 48}, {51, 50}, {44, 45}};
constexpr float kNoseLengthWarpCoef[] = {0.7f, 0.7f, 0.5f};

// The eyes round their chords: the eye of landmark 77 (outer corner 61) and that of 74 (52), each
// from its outer corner over the upper lid to the inner corner and back along the lower lid.
constexpr LandmarkId kLeftEyeKeyPoints[] = {61, 60, 75, 59, 58, 63, 76, 62};
constexpr LandmarkId kRightEyeKeyPoints[] = {52, 53, 72, 54, 55, 56, 73, 57};
// Over one eye's control points (chord k: 4k inner and 4k + 1 outer beyond its first end, 4k + 2 and
// 4k + 3 beyond its second): the inner ring as a fan, then the band between the two rings.
constexpr int kEyeTriangles[] = {0,  4,  8,  0,  8,  12, 0,  12, 2,  0,  2,  6, 0,  6, 10, 0,  10,
                                 14, 0,  1,  5,  0,  5,  4,  4,  5,  9,  4,  9, 8,  8, 9,  13, 8,
                                 13, 12, 12, 13, 3,  12, 3,  2,  2,  3,  7,  2, 7,  6, 6,  7,  11,
                                 6,  11, 10, 10, 11, 15, 10, 15, 14, 14, 15, 1, 14, 1, 0};

// The inner canthus of the eye of 74, blended with its partner across the nose bridge.
constexpr IdPair kInnercanthusKey[] = {{78, 79}};
constexpr LandmarkId kInnercanthusDir[] = {74};
constexpr Follower<ExtraId> kAdvInnercanthusWarpMap[] = {
    {ExtraId(50), 78}, {ExtraId(49), 78}, {ExtraId(56), 78}};
constexpr float kAdvInnercanthusWarpCoef[] = {0.5f, 0.3f, 0.3f};

// The outer corners and the lower lids' outer points, one per eye, towards their eye centres.
constexpr IdPair kOutercanthusKey[] = {{52, 61}, {57, 62}};
constexpr IdPair kOutercanthusDir[] = {{74, 77}, {74, 77}};
constexpr IdPair kOutercanthusEyeRef[] = {{72, 75}, {73, 76}};
constexpr Follower<ExtraId> kAdvOutercanthusWarpMap[] = {
    {ExtraId(44), 52}, {ExtraId(57), 61}, {ExtraId(51), 57}, {ExtraId(64), 62}};
constexpr float kAdvOutercanthusWarpCoef[] = {0.8f, 0.8f, 0.6f, 0.6f};

// The brows' upper points, crossed with the eye centres below them.
constexpr IdPair kEyebrowKey[] = {{34, 41}, {35, 40}};
constexpr IdPair kEyebrowDir[] = {{77, 74}, {77, 74}};
constexpr PushPair kEyebrowParamScript[] = {{0.0f, 0.12f}, {0.0f, 0.12f}};
constexpr float kEyebrowParamRadiusScript[] = {0.5f, 0.5f};
constexpr Follower<LandmarkId> kEyebrowWarpMap[] = {{33, 34}, {36, 35}, {64, 34}, {65, 35},
                                                    {42, 41}, {39, 40}, {71, 41}, {70, 40}};
constexpr float kEyebrowWarpCoef[] = {0.8f, 0.8f, 0.9f, 0.9f, 0.8f, 0.8f, 0.9f, 0.9f};
constexpr Follower<ExtraId> E(int follower, int source) {
  return {ExtraId(follower), source};
}
constexpr Follower<ExtraId> kAdvEyebrowWarpMap[] = {E(1, 34),  E(2, 34),  E(3, 34),  E(4, 35),  E(5, 35),
                                                    E(12, 34), E(11, 34), E(15, 35), E(16, 35), E(6, 35),
                                                    E(23, 41), E(24, 41), E(25, 41), E(26, 40), E(27, 40),
                                                    E(34, 41), E(33, 41), E(37, 40), E(38, 40), E(28, 40)};
constexpr float kAdvEyebrowWarpCoef[] = {1.2f, 1.0f, 0.8f, 1.0f, 1.0f, 0.8f, 0.4f, 1.0f, 0.8f, 0.2f,
                                         1.0f, 1.2f, 0.8f, 1.0f, 1.0f, 0.8f, 0.4f, 1.0f, 0.8f, 0.2f};

class KolvTables final : public LandmarkTables {
 public:
  std::string_view Name() const override { return "defined_kolv"; }
  std::span<const TypeEntry> typeid_() const override { return kTypes; }
  const KeyStarts& Starts() const override { return kStarts; }

  // The keys both editions name alike.
  int FaceSingleNum() const override { return dovra().FaceSingleNum(); }
  int NumFaceAddition() const override { return dovra().NumFaceAddition(); }
  int DeltaFaceAddition() const override { return dovra().DeltaFaceAddition(); }
  LandmarkId MouthUpOuterMid() const override { return dovra().MouthUpOuterMid(); }
  LandmarkId MouthUpInnerMid() const override { return dovra().MouthUpInnerMid(); }
  const std::array<LandmarkId, 4>& MouthIndices() const override { return dovra().MouthIndices(); }
  std::span<const IdPair> NoseIndices() const override { return dovra().NoseIndices(); }
  std::span<const IdPair> FaceKey() const override { return dovra().FaceKey(); }
  std::span<const IdPair> FaceDir() const override { return dovra().FaceDir(); }
  std::span<const int> FaceKeyMask() const override { return dovra().FaceKeyMask(); }
  std::span<const IdPair> FaceKeyScript() const override { return dovra().FaceKeyScript(); }
  std::span<const IdPair> FaceDirScript() const override { return dovra().FaceDirScript(); }
  std::span<const PushPair> FaceParamScript() const override { return dovra().FaceParamScript(); }
  std::span<const float> FaceScaleScript() const override { return dovra().FaceScaleScript(); }
  std::span<const float> FaceParamRadiusScript() const override { return dovra().FaceParamRadiusScript(); }
  std::span<const Follower<LandmarkId>> FaceWarpMap() const override { return dovra().FaceWarpMap(); }
  std::span<const float> FaceWarpCoef() const override { return dovra().FaceWarpCoef(); }
  std::span<const Follower<ExtraId>> AdvFaceWarpMap() const override { return dovra().AdvFaceWarpMap(); }
  std::span<const float> AdvFaceWarpCoef() const override { return dovra().AdvFaceWarpCoef(); }
  std::span<const Follower<ForeheadId>> FaceForeheadWarp() const override {
    return dovra().FaceForeheadWarp();
  }
  std::span<const float> FaceForeheadCoef() const override { return dovra().FaceForeheadCoef(); }
  std::span<const Follower<LandmarkId>> NoseWarpMap() const override { return dovra().NoseWarpMap(); }
  std::span<const float> NoseWarpCoef() const override { return dovra().NoseWarpCoef(); }

  // This edition's own keys.
  std::span<const LandmarkId> LeftEyeCornerIndices() const override { return kLeftEyeCorners; }
  std::span<const LandmarkId> RightEyeCornerIndices() const override { return kRightEyeCorners; }
  std::span<const LandmarkId> MouthInnerIndices() const override { return kMouthInner; }
  std::span<const LandmarkId> MouthUpIndices() const override { return kMouthUp; }
  std::span<const LandmarkId> MouthDownIndices() const override { return kMouthDown; }
  std::span<const int> MouthTriangles() const override { return kMouthTriangles; }
  std::span<const IdPair> ChinKey() const override { return kChinKey; }
  std::span<const IdPair> ChinDir() const override { return kChinDir; }
  std::span<const PushPair> ChinParamScript() const override { return kChinParamScript; }
  std::span<const float> ChinScaleScript() const override { return kChinScaleScript; }
  std::span<const float> ChinParamRadiusScript() const override { return kChinParamRadiusScript; }
  std::span<const ForeheadPair> HairlineIndices() const override { return kHairlineIndices; }
  std::span<const IdPair> HairlineDir() const override { return kHairlineDir; }
  std::span<const PushPair> ForeheadParamScript() const override { return kForeheadParamScript; }
  std::span<const float> ForeheadScaleScript() const override { return kForeheadScaleScript; }
  std::span<const float> ForeheadParamRadiusScript() const override { return kForeheadParamRadiusScript; }
  std::span<const IdPair> PhiltrumKey() const override { return kPhiltrumKey; }
  std::span<const IdPair> PhiltrumDir() const override { return kPhiltrumDir; }
  std::span<const Follower<ExtraId>> AdvPhiltrumWarpMap() const override { return kAdvPhiltrumWarpMap; }
  std::span<const float> AdvPhiltrumWarpCoef() const override { return kAdvPhiltrumWarpCoef; }
  std::span<const IdEntry> NoselengthKey() const override { return kNoselengthKey; }
  std::optional<LandmarkId> NoselengthDir() const override { return LandmarkId(43); }
  std::span<const PushPair> NoseLengthParamScript() const override { return kNoseLengthParamScript; }
  std::span<const float> NoseLengthParamRadiusScript() const override { return kNoseLengthParamRadiusScript; }
  std::span<const Follower<LandmarkId>> NoseLengthWarpMap() const override { return kNoseLengthWarpMap; }
  std::span<const float> NoseLengthWarpCoef() const override { return kNoseLengthWarpCoef; }
  std::span<const LandmarkId> LeftEyeKeyPoints() const override { return kLeftEyeKeyPoints; }
  std::span<const LandmarkId> RightEyeKeyPoints() const override { return kRightEyeKeyPoints; }
  std::span<const int> EyeTriangles() const override { return kEyeTriangles; }
  std::span<const IdPair> InnercanthusKey() const override { return kInnercanthusKey; }
  std::span<const LandmarkId> InnercanthusDir() const override { return kInnercanthusDir; }
  std::span<const Follower<ExtraId>> AdvInnercanthusWarpMap() const override {
    return kAdvInnercanthusWarpMap;
  }
  std::span<const float> AdvInnercanthusWarpCoef() const override { return kAdvInnercanthusWarpCoef; }
  std::span<const IdPair> OutercanthusKey() const override { return kOutercanthusKey; }
  std::span<const IdPair> OutercanthusDir() const override { return kOutercanthusDir; }
  std::span<const IdPair> OutercanthusEyeRef() const override { return kOutercanthusEyeRef; }
  std::span<const Follower<ExtraId>> AdvOutercanthusWarpMap() const override {
    return kAdvOutercanthusWarpMap;
  }
  std::span<const float> AdvOutercanthusWarpCoef() const override { return kAdvOutercanthusWarpCoef; }
  std::span<const IdPair> EyebrowKey() const override { return kEyebrowKey; }
  std::span<const IdPair> EyebrowDir() const override { return kEyebrowDir; }
  std::span<const PushPair> EyebrowParamScript() const override { return kEyebrowParamScript; }
  std::span<const float> EyebrowParamRadiusScript() const override { return kEyebrowParamRadiusScript; }
  std::span<const Follower<LandmarkId>> EyebrowWarpMap() const override { return kEyebrowWarpMap; }
  std::span<const float> EyebrowWarpCoef() const override { return kEyebrowWarpCoef; }
  std::span<const Follower<ExtraId>> AdvEyebrowWarpMap() const override { return kAdvEyebrowWarpMap; }
  std::span<const float> AdvEyebrowWarpCoef() const override { return kAdvEyebrowWarpCoef; }

 private:
  static const LandmarkTables& dovra() { return defined_dovra(); }
};

}  // namespace

const LandmarkTables& defined_kolv() {
  static const KolvTables tables;
  return tables;
}

}  // namespace glimmora::facelift
