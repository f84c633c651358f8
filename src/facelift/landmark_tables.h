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
#include <span>
#include <string_view>

#include "facelift/landmarks.h"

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
};

}  // namespace glimmora::facelift
