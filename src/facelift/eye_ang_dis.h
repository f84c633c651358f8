#pragma once
// EyeAngDis: tilts both eyes about their centres (the angle strength) and moves them towards or away
// from each other (the distance strength, which may be negative). Per face it builds 16 control
// points round each eye, rest (from) and target (to): per chord of the tables' eye key points
// (entries k and k + 4), an inner point r1 eye widths beyond each end, which turns and shifts with
// the eye, and an outer one r2 beyond, which stays. The material maps the tables' EyeTriangles from
// target to rest; the landmarks move rigidly with the inner points.
//
// Configuration keys: `EyeAngleDistance` {r1, r2, distance per strength in eye widths, degrees per
// strength} while the distance strength is above 0 (editor "Ext1", "Ext2", "Dis", "Ang"), else
// `EyeAngleDistance_minus` (for the angle too; its distance factor alone decides the direction).
//
// Slots: UNIFORM_EYEAD_LEFT_FROM / _TO, UNIFORM_EYEAD_RIGHT_FROM / _TO (16 points each),
// UNIFORM_EYEAD_TRIANGLE (the triangles), UNIFORM_EYEADCOEF (the warp's switch: 0 at set-up, 1 from
// the first draw with a strength that is not 0; a negative distance strength counts, so that the
// picture follows the landmarks it moves).
#include <optional>
#include <span>
#include <string_view>

#include "facelift/warp_module.h"
#include "maths/vector_arrays.h"

namespace glimmora::facelift {

class EyeAngDis : public TriangleWarpModule {
 public:
  explicit EyeAngDis(runtime::Runtime& runtime);
  std::string_view Name() const override { return "EyeAngDis"; }

  // The two strengths, their temporary strengths and switches.
  double coef_ang = 0.0, coef_dis = 0.0;
  double coef_ang_temp = 1.0, coef_dis_temp = 1.0;
  std::optional<bool> ang_on, dis_on;
  // The eye centres of the face drawn last, and its control points (from, to) per eye.
  std::optional<Point> center_left, center_right;
  struct FromTo {
    maths::vector2array from, to;
  };
  FromTo eyead_left, eyead_right;

  void _SwitchAng(bool on);
  void _SetAngTempCoef(double coef);
  void _SwitchDis(bool on);
  void _SetDisTempCoef(double coef);
  // A missing strength counts as 0.
  void SetCoef(std::optional<double> ang, std::optional<double> dis);
  void SetCoefAng(std::optional<double> ang);
  void SetCoefDis(std::optional<double> dis);
  // The base form sets both.
  void SetCoef(std::optional<double> both) override { SetCoef(both, both); }

  void _UpdateTriPoint(render::QuadNode& quadnode, const FaceArgs& face) override;
  // "Ext1", "Ext2", "Dis", "Ang" set EyeAngleDistance[1..4]; logs the four values; sends nothing.
  void UpdateParaValue(render::QuadNode& quadnode, const value::Value& config, const ParamEdit& edit,
                       const FaceArgs& face) override;
  // Angle strength from edit.value, distance strength from edit.value_dis (1 on, anything else off);
  // logs both; sends nothing.
  void UpdateCoeff(render::QuadNode& quadnode, const CoeffEdit& edit, const FaceArgs& face) override;
  // The configuration's EyeAngleDistance list itself.
  value::Values GetParams(const value::Value& config) const override;

  // The mean of the landmarks of a key list.
  static Point _get_eye_center(const LandmarkList& keypoints, std::span<const LandmarkId> ids);
  // p turned about the centre by the angle (radians).
  static void rotatePoint(Point& p, const Point& center, float angle);

 protected:
  bool IsOff() const override { return coef_ang == 0.0 && coef_dis == 0.0; }
  void AddDisplacements(const FaceArgs& face, DisplacementList& keypointsDisplacement) override;
  // _InitParams keeps both strengths and sets both temporary strengths to 1.
  void OnInitParams() override { coef_ang_temp = coef_dis_temp = 1.0; }

 private:
  // The chosen set's r1, r2, shift factor d and angle.
  struct Choice {
    double r1, r2;
    float d, ang;
  };
  std::optional<Choice> Choose(const value::Value& config, float rate) const;
  FromTo _get_eye_from_to(const LandmarkList& keypoints, std::span<const LandmarkId> ids, const Point& center,
                          const Point& direction, Choice choice) const;
};

}  // namespace glimmora::facelift
