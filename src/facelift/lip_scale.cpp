/*
 * Reshapes both lips from the five numbers of LipParam. LipsOf turns the face's mouth points and
 * those numbers into two push axes, a centre and a strength, and both steps start from it:
 * _UpdateTriPoint hands the picture's warp matching source and target points, and AddDisplacements
 * moves the landmarks by the same pushes. Sharing that setup keeps the landmarks in step with the
 * picture. UpdateParaValue edits the numbers in the config, which both steps read again on each
 * call.
 */
#include "facelift/lip_scale.h"

#include <string>

#include "facelift/config_lists.h"
#include "facelift/face_direction.h"
#include "facelift/landmark_tables.h"
#include "platform/corelib/log.h"
#include "render/nodes/quad_node.h"
#include "value/table.h"
#include "value/text_form.h"

namespace glimmora::facelift {
namespace {

// These positions index kSlots, so both lists must keep the same order.
enum SlotPosition : std::size_t { kSource, kTarget, kTriangles, kCoef };
constexpr WarpSlot kSlots[] = {{"MOUTHTRIANGLEPOINTSOUECE", "mouthTriangleSource"},
                               {"MOUTHTRIANGLEPOINTTARGET", "mouthTriangleTarget"},
                               {"MOUTHTRIANGLES", {}, true},
                               {"UNIFORM_LIPCOEF"}};
// Each lip takes 15 consecutive extra ids: 71 to 85 for the upper and 119 to 133 for the lower,
// which ends on the last extra id there is.
constexpr std::size_t kUpperExtra = 71, kLowerExtra = 119;  // the lips' first extra points

// LipParam as five numbers (a lone number n as {0, n, n, 1, 1}), or nothing.
std::optional<std::array<float, 5>> LipParams(const value::Value& config) {
  const value::Value param = ListOf(config, "LipParam");
  // A lone 0.3 becomes {0, 0.3, 0.3, 1, 1}: no sideways push, the same lift for both lips, and
  // full weight at the lip ends.
  if (const auto n = param.asNumber()) {
    const auto v = static_cast<float>(*n);
    return std::array<float, 5>{0.0f, v, v, 1.0f, 1.0f};
  }
  const auto numbers = ReadNumbers(config, "LipParam", 5);
  if (!numbers) return std::nullopt;
  std::array<float, 5> out{};
  for (std::size_t i = 0; i < 5; ++i) out[i] = static_cast<float>((*numbers)[i]);
  return out;
}

// What both steps share for one face.
struct Lips {
  Point v_x, v_y, m;
  std::array<float, 5> param;
  float c;
  // The sideways weights change sign across the lip, so its two halves move in opposite directions
  // and the middle stays: r = 1 gives {1, 0.5, 0, -0.5, -1}.
  std::array<float, 5> WeightX(float r) const { return {r, r / 2, 0.0f, -r / 2, -r}; }
  std::array<float, 5> WeightY(float r) const { return {r, 1.0f, 1.0f, 1.0f, r}; }
  Point Upper(float wx, float wy) const { return (v_y * (param[1] * wy) + v_x * (param[0] * wx)) * c; }
  // Both parts are negated. The lower ids run the opposite way across the mouth, so the flipped
  // sign makes a given side move sideways in the same direction on both lips.
  Point Lower(float wx, float wy) const { return -(v_y * (param[2] * wy) + v_x * (param[0] * wx)) * c; }
};

std::optional<Lips> LipsOf(const LandmarkTables& tables, const FaceArgs& face, double coef, float rate) {
  const auto param = LipParams(face.config);
  if (!param) return std::nullopt;
  const LandmarkList& p = face.keypoints;
  const auto& mouth = tables.MouthIndices();
  Lips lips;
  // The axes are measured on the face, from the upper lip's thickness and the mouth's width, so
  // the push scales with the mouth. At param[1] = 0.5 and c = 1, the upper middle point moves by
  // half the lip's thickness.
  lips.v_y = PointAt(p, tables.MouthUpOuterMid()) - PointAt(p, tables.MouthUpInnerMid());
  lips.v_x = PointAt(p, mouth[2]) - PointAt(p, mouth[3]);
  lips.m =
      (PointAt(p, mouth[0]) + PointAt(p, mouth[1]) + PointAt(p, mouth[2]) + PointAt(p, mouth[3])) * 0.25f;
  lips.param = *param;
  lips.c = EffectiveStrength(coef, rate);
  return lips;
}

}  // namespace

LipScale::LipScale(runtime::Runtime& runtime) : TriangleWarpModule(runtime, kSlots) {}

// Spreads five weights over 15 points. Entries 2, 5, 7, 9 and 12 are the given weights, those
// between are interpolated, and the two at either end fade by thirds. {1, 0.5, 0, -0.5, -1} starts
// 0.33, 0.67, 1, 0.83, 0.67, 0.5, 0.25, 0.
std::array<float, 15> LipScale::ExpandedWeights(const std::array<float, 5>& w) {
  return {w[0] / 3,
          2 * w[0] / 3,
          w[0],
          (2 * w[0] + w[1]) / 3,
          (w[0] + 2 * w[1]) / 3,
          w[1],
          (w[1] + w[2]) / 2,
          w[2],
          (w[2] + w[3]) / 2,
          w[3],
          (2 * w[3] + w[4]) / 3,
          (w[3] + 2 * w[4]) / 3,
          w[4],
          2 * w[4] / 3,
          w[4] / 3};
}

void LipScale::_UpdateTriPoint(render::QuadNode& quadnode, const FaceArgs& face) {
  const LandmarkTables* tables = defined();
  if (!tables || Slot(kCoef) == 0) return;
  const auto lips = LipsOf(*tables, face, coef, RateOf(face.rates));
  if (!lips) {
    corelib::LogError("LipScale: the parameter file has no LipParam of five numbers");
    return;
  }
  // Without OuterParam this is 0: the source is then the landmark itself, and the outer fixed
  // point falls on the target.
  const float outer = static_cast<float>(ListOf(face.config, "OuterParam").asNumber().value_or(0.0));
  const LandmarkList& p = face.keypoints;
  const auto& mouth = tables->MouthIndices();
  maths::vector2array source, target;
  // Adding the point to both lists pins it and keeps source and target paired by index.
  const auto fixed = [&](const Point& q) {
    source.PushBack(q);
    target.PushBack(q);
  };
  // The triangle table refers to points by position, so the order built here is binding: two mouth
  // corners, the inner contour, then a pair of entries for each upper and each lower lip point.
  fixed(PointAt(p, mouth[2]));
  fixed(PointAt(p, mouth[3]));
  for (LandmarkId id : tables->MouthInnerIndices()) fixed(PointAt(p, id));
  const auto lip = [&](std::span<const LandmarkId> ids, float r, bool upper) {
    const auto wx = lips->WeightX(r);
    const auto wy = lips->WeightY(r);
    for (std::size_t j = 0; j < ids.size() && j < 5; ++j) {
      const Point q = PointAt(p, ids[j]);
      // With outer = 0.1, a landmark 0.2 above the centre gives a source at 0.22. A push of 0.05
      // puts the target at 0.27, and the pinned point beyond it lands at 0.297.
      const Point s = q + (q - lips->m) * outer;
      const Point t = s + (upper ? lips->Upper(wx[j], wy[j]) : lips->Lower(wx[j], wy[j]));
      source.PushBack(s);
      target.PushBack(t);
      fixed(t + (t - lips->m) * outer);
    }
  };
  lip(tables->MouthUpIndices(), lips->param[3], true);
  lip(tables->MouthDownIndices(), lips->param[4], false);
  quadnode.SetParameter(Slot(kTriangles), value::Value(TriangleRows(tables->MouthTriangles())));
  quadnode.SetParameter(Slot(kSource), value::Value(source));
  quadnode.SetParameter(Slot(kTarget), value::Value(target));
  // The target points already include this strength through Upper and Lower.
  quadnode.SetParameter(Slot(kCoef), value::Value(maths::vector1{lips->c}));
  // Moving the lists must come last, because the parameters above are built from them.
  mouthTriangleSource = std::move(source);
  mouthTriangleTarget = std::move(target);
}

void LipScale::AddDisplacements(const FaceArgs& face, DisplacementList& keypointsDisplacement) {
  const LandmarkTables* tables = defined();
  if (!tables) return;
  const auto lips = LipsOf(*tables, face, coef, RateOf(face.rates));
  if (!lips) return;
  // Shorter layouts hold no extra points, so only the five landmarks of each lip move there.
  const bool extra = face.keypoints.size() >= 240;
  const auto lip = [&](std::span<const LandmarkId> ids, float r, std::size_t firstExtra, bool upper) {
    const auto wx = lips->WeightX(r);
    const auto wy = lips->WeightY(r);
    const auto move = [&](float x, float y) { return upper ? lips->Upper(x, y) : lips->Lower(x, y); };
    // The landmark moves by its control point's move: minus the entry.
    for (std::size_t j = 0; j < ids.size() && j < 5; ++j)
      keypointsDisplacement.Add(ids[j], -move(wx[j], wy[j]));
    if (!extra) return;
    // The same weights are spread over the extra points, so they follow the landmarks' push.
    const auto ex = ExpandedWeights(wx), ey = ExpandedWeights(wy);
    for (std::size_t k = 0; k < 15; ++k)
      keypointsDisplacement.Add(ExtraId(static_cast<int>(firstExtra + k)), -move(ex[k], ey[k]));
  };
  lip(tables->MouthUpIndices(), lips->param[3], kUpperExtra, true);
  lip(tables->MouthDownIndices(), lips->param[4], kLowerExtra, false);
}

void LipScale::UpdateParaValue(render::QuadNode&, const value::Value& config, const ParamEdit& edit,
                               const FaceArgs&) {
  struct Attribute {
    std::string_view name;
    std::int64_t element;
    const char* log;
  };
  // Elements count from 1, so YUP's element 2 is param[1] in Lips.
  static constexpr Attribute kAttributes[] = {{"X", 1, "config.LipParam x set to: "},
                                              {"YUP", 2, "config.LipParam yup set to: "},
                                              {"YDOWN", 3, "config.LipParam ydown set to: "},
                                              {"RUP", 4, "config.LipParam RUP set to: "},
                                              {"RDOWN", 5, "config.LipParam RDOWN set to: "}};
  // Setting YUP to 0.6 on a lone 0.4 first stores {0, 0.4, 0.4, 1, 1}, then changes element 2,
  // leaving the lower lip at 0.4.
  for (const Attribute& attribute : kAttributes) {
    if (edit.attribute != attribute.name) continue;
    // A lone number takes its list form before an element is set.
    if (const auto lone = LipParams(config);
        lone && ListOf(config, "LipParam").asNumber() && config.asTable()) {
      value::Values list;
      for (float v : *lone) list.push_back(value::Num(v));
      config.asTable()->rawset("LipParam", value::Value(value::Table::List(list)));
    }
    if (SetElement(config, "LipParam", attribute.element, edit.value))
      corelib::LogInfo(attribute.log + value::NumberText(edit.value));
  }
}

value::Values LipScale::GetParams(const value::Value& config) const {
  // A lone number is answered as it stands, without the five-number form.
  return {ListOf(config, "LipParam")};
}

}  // namespace glimmora::facelift
