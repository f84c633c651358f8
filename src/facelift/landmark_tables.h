#pragma once
// LandmarkTables: the constant tables of a face-lift edition that its warp modules read: the host's
// type numbers, the editor's key numbering, the landmark ids the face, nose and mouth warps work on,
// and the follower maps that hand a lens point's displacement on to nearby points. The four-type
// edition (defined_dovra.h) and the fifteen-type edition implement it; the latter's first keys
// repeat the former's values. Nothing writes a table.
//
// Every id is a 0-based id of its numbering (landmarks.h): landmark ids below 106, the followers of
// AdvFaceWarpMap extra ids, those of FaceForeheadWarp forehead ids. A follower map is a list of
// {follower, source} pairs with a list of coefficients of the same length: the follower receives the
// source's displacement times its coefficient.
#include <array>
#include <optional>
#include <span>
#include <string_view>

#include "facelift/landmarks.h"
#include "maths/vector_arrays.h"

namespace glimmora::facelift {

// One of the host's per-type levels: its key, its number and the host's level range.
struct TypeEntry {
  std::string_view key;
  int value;
  int low, high;
};

// The editor's key numbering: a group runs from its start to the next start minus 1.
struct KeyStarts {
  int face_start, nose_start, chin_start, HairLine_start, Philtrum_start, Noselength_start,
      InnerCanthus_start, Eyebrow_start, OuterCanthus_start, EyeAngDis_start;
};

struct IdPair {
  LandmarkId first, second;
};

// Push along and across the face direction.
struct PushPair {
  float x, y;
};

// One entry of a list whose entries are a pair of ids or one id (NoselengthKey).
struct IdEntry {
  LandmarkId first;
  std::optional<LandmarkId> second;
};

// A row of two forehead points counted as positions of the 129-point list minus 1 (106 to 128), the
// hairline rows' own numbering.
struct ForeheadPair {
  int first, second;
};

template <class FollowerId>
struct Follower {
  FollowerId follower;
  LandmarkId source;
};

class LandmarkTables {
 public:
  virtual ~LandmarkTables() = default;

  // The table module's name ("defined_dovra").
  virtual std::string_view Name() const = 0;

  // Type numbers (`typeid`), and one by key.
  virtual std::span<const TypeEntry> typeid_() const = 0;
  const TypeEntry* FindType(std::string_view key) const;

  // The ten starts of the editor's key groups.
  virtual const KeyStarts& Starts() const = 0;
  int face_start() const { return Starts().face_start; }
  int nose_start() const { return Starts().nose_start; }
  int chin_start() const { return Starts().chin_start; }
  int HairLine_start() const { return Starts().HairLine_start; }
  int Philtrum_start() const { return Starts().Philtrum_start; }
  int Noselength_start() const { return Starts().Noselength_start; }
  int InnerCanthus_start() const { return Starts().InnerCanthus_start; }
  int Eyebrow_start() const { return Starts().Eyebrow_start; }
  int OuterCanthus_start() const { return Starts().OuterCanthus_start; }
  int EyeAngDis_start() const { return Starts().EyeAngDis_start; }

  // Scalar keys: the last FaceSingleNum FaceKey entries are single points; the face-slimming module
  // adds NumFaceAddition lens points DeltaFaceAddition steps beyond each upper contour end; the two
  // points whose distance is the upper lip's thickness.
  virtual int FaceSingleNum() const = 0;
  virtual int NumFaceAddition() const = 0;
  virtual int DeltaFaceAddition() const = 0;
  virtual LandmarkId MouthUpOuterMid() const = 0;
  virtual LandmarkId MouthUpInnerMid() const = 0;

  // The mouth lens's points: top, bottom, left, right.
  virtual const std::array<LandmarkId, 4>& MouthIndices() const = 0;
  // Mirrored pairs of nose-side points.
  virtual std::span<const IdPair> NoseIndices() const = 0;

  // Face lens points of the warp material, their direction points and masks (one entry each).
  virtual std::span<const IdPair> FaceKey() const = 0;
  virtual std::span<const IdPair> FaceDir() const = 0;
  virtual std::span<const int> FaceKeyMask() const = 0;

  // Face lenses of the landmark side, one row each.
  virtual std::span<const IdPair> FaceKeyScript() const = 0;
  virtual std::span<const IdPair> FaceDirScript() const = 0;
  virtual std::span<const PushPair> FaceParamScript() const = 0;
  virtual std::span<const float> FaceScaleScript() const = 0;
  virtual std::span<const float> FaceParamRadiusScript() const = 0;

  // Follower maps.
  virtual std::span<const Follower<LandmarkId>> FaceWarpMap() const = 0;
  virtual std::span<const float> FaceWarpCoef() const = 0;
  virtual std::span<const Follower<ExtraId>> AdvFaceWarpMap() const = 0;
  virtual std::span<const float> AdvFaceWarpCoef() const = 0;
  virtual std::span<const Follower<ForeheadId>> FaceForeheadWarp() const = 0;
  virtual std::span<const float> FaceForeheadCoef() const = 0;
  virtual std::span<const Follower<LandmarkId>> NoseWarpMap() const = 0;
  virtual std::span<const float> NoseWarpCoef() const = 0;

  // The keys only the fifteen-type edition has (defined_kolv.h); an edition without them answers
  // empty lists, so a module built on one of them has nothing to move there.
  // Eye corners: top, bottom, left and right point of each eye.
  virtual std::span<const LandmarkId> LeftEyeCornerIndices() const { return {}; }
  virtual std::span<const LandmarkId> RightEyeCornerIndices() const { return {}; }
  // The lip: the inner contour, five points across the upper lip and five across the lower one (the
  // opposite way), and the lip warp's triangles over LipScale's point list (indices from 0).
  virtual std::span<const LandmarkId> MouthInnerIndices() const { return {}; }
  virtual std::span<const LandmarkId> MouthUpIndices() const { return {}; }
  virtual std::span<const LandmarkId> MouthDownIndices() const { return {}; }
  virtual std::span<const int> MouthTriangles() const { return {}; }
  // Chin lenses: key rows (the last one a single point), their crossed direction rows, and the
  // landmark side's push pair, scale and radius factor per row.
  virtual std::span<const IdPair> ChinKey() const { return {}; }
  virtual std::span<const IdPair> ChinDir() const { return {}; }
  virtual std::span<const PushPair> ChinParamScript() const { return {}; }
  virtual std::span<const float> ChinScaleScript() const { return {}; }
  virtual std::span<const float> ChinParamRadiusScript() const { return {}; }
  // Hairline lenses: rows of forehead points (the last one the centre), their direction landmarks
  // (first with first), and the landmark side's values per row.
  virtual std::span<const ForeheadPair> HairlineIndices() const { return {}; }
  virtual std::span<const IdPair> HairlineDir() const { return {}; }
  virtual std::span<const PushPair> ForeheadParamScript() const { return {}; }
  virtual std::span<const float> ForeheadScaleScript() const { return {}; }
  virtual std::span<const float> ForeheadParamRadiusScript() const { return {}; }
  // Philtrum lenses: two key rows (row 2's ids have an even sum; their mean id is the middle point),
  // crossed direction rows, extra followers.
  virtual std::span<const IdPair> PhiltrumKey() const { return {}; }
  virtual std::span<const IdPair> PhiltrumDir() const { return {}; }
  virtual std::span<const Follower<ExtraId>> AdvPhiltrumWarpMap() const { return {}; }
  virtual std::span<const float> AdvPhiltrumWarpCoef() const { return {}; }
  // Nose-length lenses: one per landmark of the entries, all towards NoselengthDir.
  virtual std::span<const IdEntry> NoselengthKey() const { return {}; }
  virtual std::optional<LandmarkId> NoselengthDir() const { return std::nullopt; }
  virtual std::span<const PushPair> NoseLengthParamScript() const { return {}; }
  virtual std::span<const float> NoseLengthParamRadiusScript() const { return {}; }
  virtual std::span<const Follower<LandmarkId>> NoseLengthWarpMap() const { return {}; }
  virtual std::span<const float> NoseLengthWarpCoef() const { return {}; }
  // Eye angle and distance: eight or more points round each eye (entries k and k + 4 the ends of one
  // chord, entries 1 and 5 the corners) and the eye warp's triangles over one eye's 16 control
  // points (indices from 0).
  virtual std::span<const LandmarkId> LeftEyeKeyPoints() const { return {}; }
  virtual std::span<const LandmarkId> RightEyeKeyPoints() const { return {}; }
  virtual std::span<const int> EyeTriangles() const { return {}; }
  // Inner canthus: rows {moved point, second point of the picture's blend}, one target per row.
  virtual std::span<const IdPair> InnercanthusKey() const { return {}; }
  virtual std::span<const LandmarkId> InnercanthusDir() const { return {}; }
  virtual std::span<const Follower<ExtraId>> AdvInnercanthusWarpMap() const { return {}; }
  virtual std::span<const float> AdvInnercanthusWarpCoef() const { return {}; }
  // Outer canthus: rows of one id per eye; reference point k is the midpoint of the two rows' id k.
  virtual std::span<const IdPair> OutercanthusKey() const { return {}; }
  virtual std::span<const IdPair> OutercanthusDir() const { return {}; }
  virtual std::span<const IdPair> OutercanthusEyeRef() const { return {}; }
  virtual std::span<const Follower<ExtraId>> AdvOutercanthusWarpMap() const { return {}; }
  virtual std::span<const float> AdvOutercanthusWarpCoef() const { return {}; }
  // Eyebrow lenses: key rows and crossed direction rows, the landmark side's values, followers.
  virtual std::span<const IdPair> EyebrowKey() const { return {}; }
  virtual std::span<const IdPair> EyebrowDir() const { return {}; }
  virtual std::span<const PushPair> EyebrowParamScript() const { return {}; }
  virtual std::span<const float> EyebrowParamRadiusScript() const { return {}; }
  virtual std::span<const Follower<LandmarkId>> EyebrowWarpMap() const { return {}; }
  virtual std::span<const float> EyebrowWarpCoef() const { return {}; }
  virtual std::span<const Follower<ExtraId>> AdvEyebrowWarpMap() const { return {}; }
  virtual std::span<const float> AdvEyebrowWarpCoef() const { return {}; }
};

// A triangle table (three point numbers a row) as the rows a material's triangle uniform takes.
maths::vector3array TriangleRows(std::span<const int> numbers);

}  // namespace glimmora::facelift
