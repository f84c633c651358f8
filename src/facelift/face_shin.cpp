/*
 * Slims the face in two places: in the material, through arrays of lens entries, and on the
 * landmarks, through Len objects that move the contour and the points that follow it. SetParams
 * comes first, as it reads the parameters, sets configured_ and builds the lenses; _InitQuad then
 * sends the arrays, and _DrawQuad sends points and strength for a face. Entries fixes the order of
 * the parameter, radius, point and mask arrays, so index n means the same lens in all four. When
 * the parameters cannot be read, a strength of 0 and an empty lens list turn both halves off.
 */
#include "facelift/face_shin.h"

#include <algorithm>
#include <optional>
#include <string>

#include "facelift/config_lists.h"
#include "facelift/face_direction.h"
#include "facelift/utils.h"
#include "platform/corelib/log.h"
#include "render/nodes/quad_node.h"
#include "value/table.h"
#include "value/text_form.h"

namespace glimmora::facelift {
namespace {

// The order is that of SlotNames, since Slot is given these positions; change both together.
enum SlotPosition : std::size_t { kCoef, kPoints, kMask, kPara, kRadius };
constexpr std::size_t kContourCount = 33;
constexpr double kMinRadius = 0.1;

// A point of a lens entry: a landmark or one of the added points (left_1, right_1, left_2, ...).
struct PointRef {
  bool added;
  std::size_t index;
};

// One material lens entry: its key and direction points, its mask and the parameter row it takes
// (a FaceParam row, or an added pair).
struct Entry {
  PointRef key, dir;
  float mask;
  bool addition;
  std::size_t row;
};

PointRef Landmark(LandmarkId id) {
  return {false, static_cast<std::size_t>(id.value)};
}

// The 30 entries in the order every array uses.
std::vector<Entry> Entries(const LandmarkTables& tables) {
  // A paired row gives two lenses with crossed directions: the first key point takes the second
  // direction point, and the other way round. The last FaceSingleNum rows give one lens each, and
  // each addition gives two that point at each other. Five rows, one of them single, and one
  // addition give 8 + 1 + 2 = 11 entries.
  const auto key = tables.FaceKey();
  const auto dir = tables.FaceDir();
  const auto mask = tables.FaceKeyMask();
  const std::size_t rows = std::min({key.size(), dir.size(), mask.size()});
  const std::size_t single = std::min<std::size_t>(rows, static_cast<std::size_t>(tables.FaceSingleNum()));
  std::vector<Entry> entries;
  for (std::size_t i = 0; i < rows - single; ++i) {
    const auto m = static_cast<float>(mask[i]);
    entries.push_back({Landmark(key[i].first), Landmark(dir[i].second), m, false, i});
    entries.push_back({Landmark(key[i].second), Landmark(dir[i].first), m, false, i});
  }
  for (std::size_t i = rows - single; i < rows; ++i)
    entries.push_back(
        {Landmark(key[i].first), Landmark(dir[i].second), static_cast<float>(mask[i]), false, i});
  for (std::size_t a = 0; a < static_cast<std::size_t>(tables.NumFaceAddition()); ++a) {
    entries.push_back({{true, 2 * a}, {true, 2 * a + 1}, 1.0f, true, a});
    entries.push_back({{true, 2 * a + 1}, {true, 2 * a}, 1.0f, true, a});
  }
  return entries;
}

struct FaceParameters {
  std::vector<maths::vector2> param, radius, additionParam, additionRadius;
};

std::optional<FaceParameters> ReadParameters(const value::Value& config, const LandmarkTables& tables) {
  const std::size_t rows = tables.FaceKey().size();
  const auto additions = static_cast<std::size_t>(tables.NumFaceAddition());
  auto param = ReadPairs(config, "FaceParam", rows);
  auto radius = ReadPairs(config, "FaceParamRadius", rows);
  auto additionParam = ReadPairs(config, "AdditionFaceParam", additions);
  auto additionRadius = ReadPairs(config, "AdditionRadius", additions);
  // It is all or nothing: one unreadable list rejects the whole set, since an entry needs both a
  // parameter and a radius.
  if (!param || !radius || !additionParam || !additionRadius) return std::nullopt;
  return FaceParameters{std::move(*param), std::move(*radius), std::move(*additionParam),
                        std::move(*additionRadius)};
}

Point PointOf(const PointRef& ref, const LandmarkList& keypoints, const std::vector<Point>& added) {
  // A missing point becomes the origin instead of being left out, so the point array keeps one
  // element per entry.
  if (ref.added) return ref.index < added.size() ? added[ref.index] : Point(0.0f);
  return ref.index < keypoints.size() ? keypoints[ref.index] : Point(0.0f);
}

void Grow(Bbox& box, float x, float y) {
  box.min_x = std::min(box.min_x, x);
  box.max_x = std::max(box.max_x, x);
  box.min_y = std::min(box.min_y, y);
  box.max_y = std::max(box.max_y, y);
}

}  // namespace

std::span<const std::string_view> FaceShin::SlotNames() const {
  static constexpr std::string_view kNames[] = {"UNIFORM_FACECOEF", "UNIFORM_PTS", "UNIFORM_PTS_MASK",
                                                "FACEPARA", "FACEPARARADIUS"};
  return kNames;
}

void FaceShin::SetParams(const value::Value& config, ShaderParams& shaderParams) {
  params_ = {};
  radii_ = {};
  configured_ = false;
  const LandmarkTables* tables = defined();
  if (tables) {
    if (const auto read = ReadParameters(config, *tables)) {
      // Has to be set before _InitLens runs below, which builds nothing without it.
      configured_ = true;
      for (const Entry& entry : Entries(*tables)) {
        params_.PushBack(entry.addition ? read->additionParam[entry.row] : read->param[entry.row]);
        radii_.PushBack(entry.addition ? read->additionRadius[entry.row] : read->radius[entry.row]);
      }
    } else {
      corelib::LogError(
          "FaceShin: the parameter file lacks FaceParam, FaceParamRadius, AdditionFaceParam or "
          "AdditionRadius "
          "pairs; face slimming is off");
    }
  }
  // Points are known only once there is a face, so these two start empty and _DrawQuad sends them
  // filled.
  shaderParams.Put("facepointArray", value::Value(maths::vector4array{}));
  shaderParams.Put("facepointMask", value::Value(maths::vector2array{}));
  shaderParams.Put("faceParaArray", value::Value(params_));
  shaderParams.Put("faceParamRadiusArray", value::Value(radii_));
  _InitLens(config);
}

// The landmark lenses take their numbers from the tables' Script columns; the parameter file only
// decides, through configured_, whether there are any. Every row but the last makes a crossed pair
// and the last makes one lens, so 3 rows give 5 lenses.
void FaceShin::_InitLens(const value::Value&) {
  lens.clear();
  const LandmarkTables* tables = defined();
  if (!tables || !configured_) return;
  const auto key = tables->FaceKeyScript();
  const auto dir = tables->FaceDirScript();
  const auto strength = tables->FaceParamScript();
  const auto scale = tables->FaceScaleScript();
  const auto radius = tables->FaceParamRadiusScript();
  const std::size_t rows = std::min({key.size(), dir.size(), strength.size(), scale.size(), radius.size()});
  const auto add = [&](LandmarkId source, LandmarkId direction, std::size_t row) {
    lens.emplace_back(static_cast<std::size_t>(source.value), static_cast<std::size_t>(direction.value),
                      strength[row].x * scale[row], strength[row].y * scale[row], radius[row]);
  };
  for (std::size_t i = 0; i + 1 < rows; ++i) {
    add(key[i].first, dir[i].second, i);
    add(key[i].second, dir[i].first, i);
  }
  if (rows > 0) add(key[rows - 1].first, dir[rows - 1].second, rows - 1);
}

void FaceShin::_InitQuad(render::QuadNode& quadnode, const ShaderParams& shaderParams) {
  if (Slot(kCoef) == 0) return;
  quadnode.SetParameter(Slot(kPoints), shaderParams.Get("facepointArray"));
  quadnode.SetParameter(Slot(kMask), shaderParams.Get("facepointMask"));
  quadnode.SetParameter(Slot(kPara), shaderParams.Get("faceParaArray"));
  quadnode.SetParameter(Slot(kRadius), shaderParams.Get("faceParamRadiusArray"));
  // The strength starts at 0, as there are no points yet; _DrawQuad sends the real one.
  SendPair(quadnode, 0.0f, 0.0f);
}

// Places points beyond the landmarks: each step carries the line from row 1's point through row
// 0's further, by DeltaFaceAddition times the step. With a delta of 0.5, step 2, row 0 at (0.2,
// 0.4) and row 1 at (0.2, 0.5), the reach is 1 and the new point (0.2, 0.3). Left and right
// alternate, which is the numbering Entries uses. With fewer than two key rows the list is empty.
std::vector<Point> FaceShin::AddedPoints(const LandmarkList& keypoints) const {
  const LandmarkTables* tables = defined();
  std::vector<Point> added;
  if (!tables || tables->FaceKey().size() < 2) return added;
  const IdPair a = tables->FaceKey()[0];
  const IdPair b = tables->FaceKey()[1];
  const auto at = [&](LandmarkId id) {
    const auto index = static_cast<std::size_t>(id.value);
    return index < keypoints.size() ? keypoints[index] : Point(0.0f);
  };
  const auto d = static_cast<float>(tables->DeltaFaceAddition());
  for (int step = 1; step <= tables->NumFaceAddition(); ++step) {
    const float reach = d * static_cast<float>(step);
    added.push_back(at(a.first) + reach * (at(a.first) - at(b.first)));
    added.push_back(at(a.second) + reach * (at(a.second) - at(b.second)));
  }
  return added;
}

void FaceShin::_DrawQuad(render::QuadNode& quadnode, const FaceArgs& face) {
  SendStrength(quadnode, face.rates);
  const LandmarkTables* tables = defined();
  if (Slot(kPoints) == 0 || !tables) return;
  const std::vector<Point> added = AddedPoints(face.keypoints);
  maths::vector4array points;
  maths::vector2array masks;
  for (const Entry& entry : Entries(*tables)) {
    points.PushBack(utils::_ArrayToVec4(PointOf(entry.key, face.keypoints, added),
                                        PointOf(entry.dir, face.keypoints, added)));
    masks.PushBack({entry.mask, 0.0f});
  }
  quadnode.SetParameter(Slot(kPoints), value::Value(std::move(points)));
  quadnode.SetParameter(Slot(kMask), value::Value(std::move(masks)));
}

void FaceShin::SendPair(render::QuadNode& quadnode, float first, float second) {
  if (Slot(kCoef) == 0) return;
  quadnode.SetParameter(Slot(kCoef), value::Value(maths::vector2{first, second}));
}

void FaceShin::SendStrength(render::QuadNode& quadnode, const Rates& rates) {
  // Without parameters the strength is forced to 0, whatever coef says. With coef 1 and a pair of
  // 0.8 and 0.5 the material gets (0.8, 0.5).
  const double strength = configured_ ? coef : 0.0;
  SendPair(quadnode, EffectiveStrength(strength, rates.pair[0]), EffectiveStrength(strength, rates.pair[1]));
}

void FaceShin::_Bbox(const value::Value& config, const LandmarkList& keypoints, Bbox& box) const {
  for (const Point& p : keypoints) Grow(box, p.x, p.y);
  const LandmarkTables* tables = defined();
  if (!tables) return;
  const auto read = ReadParameters(config, *tables);
  // No lens is at work without parameters, so the landmarks alone widen the box.
  if (!read) return;
  const std::vector<Point> added = AddedPoints(keypoints);
  for (std::size_t a = 0; 2 * a + 1 < added.size() && a < read->additionRadius.size(); ++a) {
    const Point& left = added[2 * a];
    const Point& right = added[2 * a + 1];
    const float r = read->additionRadius[a].x * utils::GetDistance(left, right);
    Grow(box, left.x - r, right.y - r);
    Grow(box, left.x + r, right.y + r);
  }
  const auto key = tables->FaceKey();
  const auto dir = tables->FaceDir();
  const auto at = [&](LandmarkId id) {
    const auto index = static_cast<std::size_t>(id.value);
    return index < keypoints.size() ? keypoints[index] : Point(0.0f);
  };
  const auto reach = [&](const Point& p, float r) {
    Grow(box, p.x - r, p.y - r);
    Grow(box, p.x + r, p.y + r);
  };
  // A landmark lens is bounded by a square round its key point, reaching the radius factor times
  // the distance to its direction point each way: 0.5 and 0.4 give 0.2. Both sides of a single row
  // are taken too, which can only widen the box.
  for (std::size_t i = 0; i < key.size() && i < dir.size(); ++i) {
    const float factor = read->radius[i].x;
    reach(at(key[i].first), factor * utils::GetDistance(at(key[i].first), at(dir[i].second)));
    reach(at(key[i].second), factor * utils::GetDistance(at(key[i].second), at(dir[i].first)));
  }
}

void FaceShin::AddDisplacements(const FaceArgs& face, DisplacementList& keypointsDisplacement) {
  const LandmarkList& p = face.keypoints;
  if (p.size() < kLandmarkCount) return;
  const Point facedir = FaceDirection(p, face.aspect_ratio);
  // Taken without a configured_ test, because an unconfigured filter has no lenses to use it. Only
  // the first rate of the pair moves landmarks.
  const float c = EffectiveStrength(coef, face.rates.pair[0]);
  std::vector<Point> contour(kContourCount, Point(0.0f));
  for (Len& one : lens) {
    if (one.GetSrcIdx() >= kContourCount || one.GetDstIdx() >= p.size()) continue;
    const Point& source = p[one.GetSrcIdx()];
    one.InitParams(source, p[one.GetDstIdx()], facedir, c, face.aspect_ratio);
    // Lenses read the landmarks as they came in, not as moved, so their order matters only when
    // two share a source; the later one then replaces the earlier.
    contour[one.GetSrcIdx()] = one.TransformWarp(source, face.aspect_ratio).displacement;
  }
  // Runs once all lenses have written and before the followers read, since a follower may hang on
  // a contour point that has no lens of its own.
  utils::LinearInterpolation(contour, 0, kContourCount - 1);
  for (std::size_t n = 0; n < kContourCount; ++n) keypointsDisplacement.Add(n, contour[n]);
  const LandmarkTables& tables = *defined();
  const auto follow = [&](const auto& map, std::span<const float> weights) {
    for (std::size_t i = 0; i < map.size() && i < weights.size(); ++i) {
      const auto source = static_cast<std::size_t>(map[i].source.value);
      // A contour shift of (0.02, 0) with weight 0.5 adds (0.01, 0) to the follower; a source
      // outside the contour has no shift here and is skipped.
      if (source < kContourCount) keypointsDisplacement.Add(map[i].follower, contour[source] * weights[i]);
    }
  };
  follow(tables.FaceWarpMap(), tables.FaceWarpCoef());
  follow(tables.AdvFaceWarpMap(), tables.AdvFaceWarpCoef());
  follow(tables.FaceForeheadWarp(), tables.FaceForeheadCoef());
}

void FaceShin::UpdateParaValue(render::QuadNode& quadnode, const value::Value& config, const ParamEdit& edit,
                               const FaceArgs&) {
  const LandmarkTables* tables = defined();
  // Editor keys run on from the face rows to the added ones: with nose_start 17, keys 1 to 14 are
  // face rows and key 15 is added row 1.
  const int n = tables ? tables->nose_start() - 3 : 14;
  const bool face = edit.key_index >= 1 && edit.key_index <= n;
  const bool addition = tables && edit.key_index > n && edit.key_index <= n + tables->NumFaceAddition();
  const int row = face ? edit.key_index : edit.key_index - n;
  const value::Table* file = config.tablePointer();
  const auto entry = [&](std::string_view key) {
    const value::Value list = file ? file->rawget(key) : value::Value();
    const value::Table* rows = list.tablePointer();
    return rows ? rows->rawget(row).asTable() : value::TablePtr();
  };
  value::TablePtr target;
  int component = 0;
  double stored = edit.value;
  if (edit.attribute == "X" || edit.attribute == "Y") {
    target = entry(face ? "FaceParam" : "AdditionFaceParam");
    component = edit.attribute == "X" ? 1 : 2;
  } else if (edit.attribute == "R") {
    target = entry(face ? "FaceParamRadius" : "AdditionRadius");
    component = 1;
    stored = std::max(stored, kMinRadius);
  }
  // row is worked out even for a key that selects nothing, so target may be set then; this test
  // keeps such an edit from being written.
  if ((face || addition) && target && component != 0) {
    target->rawset(component, value::Num(stored));
  } else if (!face && !addition) {
    corelib::LogError("FaceShin: editor key " + std::to_string(edit.key_index) +
                      " selects no face parameter");
  }
  ResendEditedSlots(quadnode, config, {{kPara, "faceParaArray"}, {kRadius, "faceParamRadiusArray"}});
}

void FaceShin::UpdateCoeff(render::QuadNode& quadnode, const CoeffEdit& edit, const FaceArgs& face) {
  // The strength works as a switch here: 1 turns slimming on, and any other value, 0.5 included,
  // turns it off.
  coef = edit.value == 1.0 ? 1.0 : 0.0;
  // Both components get the plain face rate, until the next _DrawQuad sends the face's own pair.
  SendStrength(quadnode, Rates{face.rates.rate, {face.rates.rate, face.rates.rate}});
}

value::Values FaceShin::GetParams(const value::Value& config) const {
  const value::Table* file = config.tablePointer();
  if (!file) return {};
  const auto joined = [&](std::string_view main, std::string_view added) -> value::Value {
    // Cloned because the added rows are pushed onto this list, which must not lengthen the one in
    // config. list refers to the table inside head, so returning head returns the pushed rows as
    // well.
    const value::Value head = utils::Clone(file->rawget(main));
    const value::TablePtr list = head.asTable();
    const value::Table* tail = file->rawget(added).tablePointer();
    if (!list || !tail) return value::Value();
    for (std::int64_t a = 1; a <= tail->length(); ++a) list->push(utils::Clone(tail->rawget(a)));
    return head;
  };
  const value::Value param = joined("FaceParam", "AdditionFaceParam");
  const value::Value radius = joined("FaceParamRadius", "AdditionRadius");
  if (param.isAbsent() || radius.isAbsent()) return {};
  return {param, radius};
}

}  // namespace glimmora::facelift
