/*
 * Turns the angle and distance strengths into rest and target control points for the picture, and
 * into matching displacements for the landmarks. Both paths go through Choose, which picks the
 * configuration list and scales it by the strengths and the face's rate, so picture and landmarks
 * follow the same numbers. _UpdateTriPoint stores the eye centres that AddDisplacements later
 * uses, so a face has to be drawn before its landmarks are moved. The right eye gets the opposite
 * direction and angle of the left, which makes the motion symmetric.
 */
#include "facelift/eye_ang_dis.h"

#include <cmath>
#include <string>

#include "facelift/config_lists.h"
#include "facelift/face_direction.h"
#include "facelift/landmark_tables.h"
#include "facelift/utils.h"
#include "platform/corelib/log.h"
#include "render/nodes/quad_node.h"
#include "value/table.h"
#include "value/text_form.h"

namespace glimmora::facelift {
namespace {

// These positions index kSlots through Slot(), so both lists must keep the same order.
enum SlotPosition : std::size_t { kLeftFrom, kLeftTo, kRightFrom, kRightTo, kTriangle, kCoef };
constexpr WarpSlot kSlots[] = {{"UNIFORM_EYEAD_LEFT_FROM", "eyead_left_from"},
                               {"UNIFORM_EYEAD_LEFT_TO", "eyead_left_to"},
                               {"UNIFORM_EYEAD_RIGHT_FROM", "eyead_right_from"},
                               {"UNIFORM_EYEAD_RIGHT_TO", "eyead_right_to"},
                               {"UNIFORM_EYEAD_TRIANGLE", {}, true},
                               {"UNIFORM_EYEADCOEF"}};
constexpr float kPi = 3.1415926f;
// Chords no longer than this have no dependable direction; _get_eye_from_to then uses the x axis.
constexpr float kShortChord = 0.0001f;

std::string Text(double number) {
  return value::NumberText(number);
}

Point Unit(const Point& v) {
  const float length = std::sqrt(v.x * v.x + v.y * v.y);
  // Coinciding eye centres give a zero direction, so the distance shift vanishes instead of
  // becoming a division by zero.
  return length > 0.0f ? v / length : Point(0.0f);
}

}  // namespace

EyeAngDis::EyeAngDis(runtime::Runtime& runtime) : TriangleWarpModule(runtime, kSlots) {}

void EyeAngDis::_SwitchAng(bool on) {
  ang_on = on;
  // Switching off keeps the temporary strength, so switching on again restores it.
  coef_ang = on ? coef_ang_temp : 0.0;
}

void EyeAngDis::_SetAngTempCoef(double value) {
  coef_ang_temp = value;
  // A switch that was never set counts as off: a value of 0.4 is then only remembered, and
  // _SwitchAng(true) makes it the live strength.
  if (ang_on.value_or(false)) coef_ang = value;
}

void EyeAngDis::_SwitchDis(bool on) {
  dis_on = on;
  coef_dis = on ? coef_dis_temp : 0.0;
}

void EyeAngDis::_SetDisTempCoef(double value) {
  coef_dis_temp = value;
  // As for the angle, the live strength follows only while the switch is on.
  if (dis_on.value_or(false)) coef_dis = value;
}

void EyeAngDis::SetCoef(std::optional<double> ang, std::optional<double> dis) {
  SetCoefAng(ang);
  SetCoefDis(dis);
}

void EyeAngDis::SetCoefAng(std::optional<double> ang) {
  // Only the live strength changes; the next _SwitchAng call replaces it with the temporary
  // strength or 0.
  coef_ang = ang.value_or(0.0);
}

void EyeAngDis::SetCoefDis(std::optional<double> dis) {
  coef_dis = dis.value_or(0.0);
}

std::optional<EyeAngDis::Choice> EyeAngDis::Choose(const value::Value& config, float rate) const {
  const float dis_c = EffectiveStrength(coef_dis, rate);
  const float ang_c = EffectiveStrength(coef_ang, rate);
  // A distance strength of exactly 0 also selects the minus list, so an angle-only warp takes its
  // r1, r2 and degrees from there.
  const bool plus = coef_dis > 0.0;
  const char* key = plus ? "EyeAngleDistance" : "EyeAngleDistance_minus";
  const auto set = ReadNumbers(config, key, 4);
  if (!set) {
    corelib::LogError(std::string("EyeAngDis: the parameter file has no ") + key + " of four numbers");
    return std::nullopt;
  }
  // In the minus case the negation turns a negative strength positive: strength -0.5 and factor
  // -0.02 give d = -0.01. A positive d brings the eyes together, since each eye's direction points
  // to the other.
  const float d = static_cast<float>((*set)[2]) * (plus ? dis_c : -dis_c);
  // Degrees become radians here: 10 degrees per strength at strength 0.5 is about 0.087.
  const float ang = kPi / 180.0f * static_cast<float>((*set)[3]) * ang_c;
  return Choice{(*set)[0], (*set)[1], d, ang};
}

Point EyeAngDis::_get_eye_center(const LandmarkList& keypoints, std::span<const LandmarkId> ids) {
  Point sum(0.0f);
  for (LandmarkId id : ids) sum += PointAt(keypoints, id);
  // An empty key list yields the zero point rather than 0 / 0.
  return ids.empty() ? sum : sum / static_cast<float>(ids.size());
}

void EyeAngDis::rotatePoint(Point& p, const Point& center, float angle) {
  // Returning early keeps the point exactly as it was; subtracting and adding the centre could
  // round it.
  if (angle == 0.0f) return;
  const float dx = p.x - center.x, dy = p.y - center.y;
  const float c = std::cos(angle), s = std::sin(angle);
  p = Point(center.x + dx * c - dy * s, center.y + dx * s + dy * c);
}

EyeAngDis::FromTo EyeAngDis::_get_eye_from_to(const LandmarkList& keypoints, std::span<const LandmarkId> ids,
                                              const Point& center, const Point& direction,
                                              Choice choice) const {
  FromTo points;
  // The loop below reads entries 0 to 7; a shorter key list gives empty point lists.
  if (ids.size() < 8) return points;
  if (choice.r2 < choice.r1) {
    corelib::LogWarning("warning: eye width r2 too small; r2=" + Text(choice.r2) + "<r1=" + Text(choice.r1));
    // Choice is passed by value, so raising r2 to r1 affects this eye's points only, not the
    // configuration. It keeps the fixed outer point from lying inside the moving one.
    choice.r2 = choice.r1;
  }
  // The first chord, entries 0 to 4, serves as the eye width; r1, r2 and d are all fractions of
  // it.
  const float w = utils::GetDistance(PointAt(keypoints, ids[4]), PointAt(keypoints, ids[0]));
  const Point shift = direction * (choice.d * w);
  const auto moved = [&](Point p) {
    rotatePoint(p, center, choice.ang);
    return choice.d == 0.0f ? p : p + shift;
  };
  for (std::size_t k = 0; k < 4; ++k) {
    const Point a = PointAt(keypoints, ids[k]);
    const Point b = PointAt(keypoints, ids[k + 4]);
    const Point chord = b - a;
    const float length = std::sqrt(chord.x * chord.x + chord.y * chord.y);
    const Point e = length > kShortChord ? chord / length : Point(1.0f, 0.0f);
    const auto r1 = static_cast<float>(choice.r1), r2 = static_cast<float>(choice.r2);
    // With a = (0, 0), b = (1, 0), w = 1, r1 = 0.2 and r2 = 0.5 the x values are -0.2, -0.5, 1.2
    // and 1.5.
    const Point rest[] = {a - e * (w * r1), a - e * (w * r2), b + e * (w * r1), b + e * (w * r2)};
    for (int i = 0; i < 4; ++i) {
      points.from.PushBack(rest[i]);
      // Even entries are the inner points and move, odd ones are the outer points and stay. Both
      // lists grow together, so equal indices form a from/to pair.
      points.to.PushBack(i % 2 == 0 ? moved(rest[i]) : rest[i]);
    }
  }
  return points;
}

void EyeAngDis::_UpdateTriPoint(render::QuadNode& quadnode, const FaceArgs& face) {
  const LandmarkTables* tables = defined();
  if (!tables || Slot(kCoef) == 0) return;
  quadnode.SetParameter(Slot(kTriangle), value::Value(TriangleRows(tables->EyeTriangles())));
  const auto left = tables->LeftEyeKeyPoints();
  const auto right = tables->RightEyeKeyPoints();
  const Point cL = _get_eye_center(face.keypoints, left);
  const Point cR = _get_eye_center(face.keypoints, right);
  // The centres are stored before the configuration is read, so they belong to this face even when
  // Choose fails and the control points keep their earlier values.
  center_left = cL;
  center_right = cR;
  const Point u = Unit(cR - cL);
  const float rate = RateOf(face.rates);
  const auto choice = Choose(face.config, rate);
  if (!choice) return;
  eyead_left = _get_eye_from_to(face.keypoints, left, cL, u, *choice);
  // Negating both u and the angle mirrors the left eye's motion.
  eyead_right = _get_eye_from_to(face.keypoints, right, cR, -u,
                                 Choice{choice->r1, choice->r2, choice->d, -choice->ang});
  quadnode.SetParameter(Slot(kLeftFrom), value::Value(eyead_left.from));
  quadnode.SetParameter(Slot(kLeftTo), value::Value(eyead_left.to));
  quadnode.SetParameter(Slot(kRightFrom), value::Value(eyead_right.from));
  quadnode.SetParameter(Slot(kRightTo), value::Value(eyead_right.to));
  // Any strength that moves the landmarks switches the picture's warp on, a negative distance too.
  if (EffectiveStrength(coef_dis, rate) != 0.0f || EffectiveStrength(coef_ang, rate) > 0.0f)
    quadnode.SetParameter(Slot(kCoef), value::Value(maths::vector1{1.0f}));
}

void EyeAngDis::AddDisplacements(const FaceArgs& face, DisplacementList& keypointsDisplacement) {
  const LandmarkTables* tables = defined();
  if (!tables) return;
  const LandmarkList& p = face.keypoints;
  const auto choice = Choose(face.config, RateOf(face.rates));
  if (!choice) return;
  const auto left = tables->LeftEyeKeyPoints();
  const auto right = tables->RightEyeKeyPoints();
  // The eye width below needs entry 4, and the eight-entry minimum matches _get_eye_from_to, so
  // landmarks stay put where no control points are built.
  if (left.size() < 8 || right.size() < 8) return;
  // The centres of the face drawn last (of this face, as the driver draws each face first).
  const Point cL = center_left.value_or(_get_eye_center(p, left));
  const Point cR = center_right.value_or(_get_eye_center(p, right));
  const Point u = Unit(cR - cL);
  const bool extra = p.size() >= 240;
  const auto moveEye = [&](std::span<const LandmarkId> ids, const Point& center, const Point& direction,
                           float angle, std::initializer_list<int> own, int firstExtra) {
    // The same width as in _get_eye_from_to, so landmarks and control points shift by equal
    // amounts.
    const float w = utils::GetDistance(PointAt(p, ids[0]), PointAt(p, ids[4]));
    const Point shift = direction * (choice->d * w);
    const auto move = [&](std::size_t index) {
      // The fixed ids may exceed a short landmark list; those are skipped.
      if (index >= p.size()) return;
      Point q = p[index];
      rotatePoint(q, center, angle);
      // The displacement is rest minus target: a landmark going from x = 0.50 to 0.52 adds -0.02.
      // The rest position is read from the unchanged list, so the order of the moves has no
      // influence on it.
      keypointsDisplacement.Add(index, p[index] - (q + shift));
    };
    for (int id : own) move(static_cast<std::size_t>(id));
    if (extra)
      for (int e = firstExtra; e < firstExtra + 22; ++e) move(kLandmarkCount + static_cast<std::size_t>(e));
    for (LandmarkId id : ids) move(static_cast<std::size_t>(id.value));
  };
  // The left eye takes the extra points 22 to 43, the right one 0 to 21.
  moveEye(left, cL, u, choice->ang, {105, 77}, 22);
  moveEye(right, cR, -u, -choice->ang, {104, 74}, 0);
}

void EyeAngDis::UpdateParaValue(render::QuadNode&, const value::Value& config, const ParamEdit& edit,
                                const FaceArgs&) {
  static constexpr std::string_view kAttributes[] = {"Ext1", "Ext2", "Dis", "Ang"};
  // List elements count from 1, hence i + 1. Only the list for positive distance strengths can be
  // edited here, and an unknown attribute changes nothing but still logs.
  for (std::size_t i = 0; i < 4; ++i)
    if (edit.attribute == kAttributes[i])
      SetElement(config, "EyeAngleDistance", static_cast<std::int64_t>(i + 1), edit.value);
  std::string text = "eye: para= ";
  // Read after the edit, so the log shows the list as it now stands.
  const value::Value list = ListOf(config, "EyeAngleDistance");
  const value::Table* numbers = list.tablePointer();
  for (std::int64_t i = 1; i <= 4; ++i) {
    if (i > 1) text += " ,";
    text += numbers ? value::ToText(numbers->rawget(i)) : "nil";
  }
  corelib::LogInfo(text);
}

void EyeAngDis::UpdateCoeff(render::QuadNode&, const CoeffEdit& edit, const FaceArgs&) {
  // The temporary strengths and switches stay as they are, so a later switch call overrides what
  // is set here.
  coef_ang = edit.value == 1.0 ? 1.0 : 0.0;
  coef_dis = edit.value_dis == 1.0 ? 1.0 : 0.0;
  corelib::LogInfo("eye: ang coef= " + Text(coef_ang) + " dis coef:" + Text(coef_dis));
}

value::Values EyeAngDis::GetParams(const value::Value& config) const {
  return {ListOf(config, "EyeAngleDistance")};
}

}  // namespace glimmora::facelift
