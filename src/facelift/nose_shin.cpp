/*
 * Builds four push lenses from the two `noseparam` entries and the tables' nose pairs, then uses
 * them for both the picture and the landmarks. SetParams fills the shader arrays and rebuilds the
 * lenses; _DrawQuad sends the current points and strength, and AddDisplacements moves the lens
 * landmarks and their followers. The lens list is the shared state: when it is empty, the strength
 * sent is 0 and no landmark moves. Its order has to match the parameter array, two lenses per
 * pair.
 */
#include "facelift/nose_shin.h"

#include <array>
#include <optional>
#include <string>

#include "facelift/face_direction.h"
#include "facelift/utils.h"
#include "platform/corelib/log.h"
#include "render/nodes/quad_node.h"
#include "value/table.h"
#include "value/text_form.h"

namespace glimmora::facelift {
namespace {

// These positions index kSlots, so the two must keep the same order.
enum SlotPosition : std::size_t { kCoef, kPoints, kParams };
constexpr WarpSlot kSlots[] = {
    {"UNIFORM_NOSECOEF"}, {"NOSEPOINTS", "nosepointArray"}, {"NOSEPARAMS", "noseParaArray"}};

struct NosePair {
  float x, R;
};

// The two {x, R} entries of `noseparam`, or nothing when the key or an entry is missing.
std::optional<std::array<NosePair, 2>> ReadNoseParam(const value::Value& config) {
  const value::Table* table = config.tablePointer();
  if (!table) return std::nullopt;
  const value::Value list = table->rawget("noseparam");
  const value::Table* entries = list.tablePointer();
  if (!entries) return std::nullopt;
  std::array<NosePair, 2> pairs{};
  // Table entries count from 1, hence i + 1. One missing or non-numeric value rejects the whole
  // list, so a half-read pair is never used.
  for (std::int64_t i = 0; i < 2; ++i) {
    const value::Value entry = entries->rawget(i + 1);
    const value::Table* numbers = entry.tablePointer();
    if (!numbers) return std::nullopt;
    const auto x = numbers->rawget(1).asNumber();
    const auto radius = numbers->rawget(2).asNumber();
    if (!x || !radius) return std::nullopt;
    pairs[static_cast<std::size_t>(i)] = {static_cast<float>(*x), static_cast<float>(*radius)};
  }
  return pairs;
}

}  // namespace

NoseShin::NoseShin(runtime::Runtime& runtime) : LenModule(runtime, kSlots) {}

void NoseShin::SetParams(const value::Value& config, ShaderParams& shaderParams) {
  // Cleared first, so a configuration without the key sends an empty array and not the previous
  // one.
  params_ = {};
  if (const auto pairs = ReadNoseParam(config)) {
    for (const NosePair& pair : *pairs) {
      // Pushed twice because each pair has two lenses: entries {0.1, 0.5} and {0.2, 0.6} give
      // (0.1, 0.5) twice, then (0.2, 0.6) twice.
      params_.PushBack({pair.x, pair.R});
      params_.PushBack({pair.x, pair.R});
    }
  }
  shaderParams.Put("nosepointArray", value::Value(maths::vector4array{}));
  shaderParams.Put("noseParaArray", value::Value(params_));
  _InitLens(config);
}

void NoseShin::_InitLens(const value::Value& config) {
  // Emptied before the checks, so every early return below leaves the module off and not running
  // on old lenses.
  lens.clear();
  const auto pairs = ReadNoseParam(config);
  if (!pairs) {
    corelib::LogError(
        "NoseShin: the parameter file has no noseparam of two {x, R} entries; nose slimming is off");
    return;
  }
  const LandmarkTables* tables = defined();
  if (!tables) return;
  const std::span<const IdPair> nose = tables->NoseIndices();
  for (std::size_t i = 0; i < nose.size() && i < pairs->size(); ++i) {
    const auto first = static_cast<std::size_t>(nose[i].first.value);
    const auto second = static_cast<std::size_t>(nose[i].second.value);
    // The two lenses of a pair swap source and target and so pull towards each other. The 0 is the
    // strength across the push direction.
    lens.emplace_back(first, second, (*pairs)[i].x, 0.0f, (*pairs)[i].R);
    lens.emplace_back(second, first, (*pairs)[i].x, 0.0f, (*pairs)[i].R);
  }
}

void NoseShin::_DrawQuad(render::QuadNode& quadnode, const FaceArgs& face) {
  if (Slot(kPoints) == 0) return;
  maths::vector4array points;
  for (const Len& one : lens) {
    // A list too short for either landmark of a lens would be read past its end.
    if (one.GetSrcIdx() >= face.keypoints.size() || one.GetDstIdx() >= face.keypoints.size()) continue;
    points.PushBack(utils::_ArrayToVec4(face.keypoints[one.GetSrcIdx()], face.keypoints[one.GetDstIdx()]));
  }
  quadnode.SetParameter(Slot(kPoints), value::Value(std::move(points)));
  SendStrength(quadnode, face.rates);
}

void NoseShin::SendStrength(render::QuadNode& quadnode, const Rates& rates) {
  if (Slot(kCoef) == 0) return;
  // With no lens the strength is forced to 0, whatever coef holds.
  const float strength = lens.empty() ? 0.0f : EffectiveStrength(coef, RateOf(rates));
  quadnode.SetParameter(Slot(kCoef), value::Value(maths::vector1{strength}));
}

void NoseShin::AddDisplacements(const FaceArgs& face, DisplacementList& keypointsDisplacement) {
  // All displacements are worked out before any is added, one per lens and in lens order, so index
  // i serves both lists.
  const std::vector<Point> displacements = SourceDisplacements(face);
  for (std::size_t i = 0; i < lens.size(); ++i)
    keypointsDisplacement.Add(lens[i].GetSrcIdx(), displacements[i]);
  const LandmarkTables* tables = defined();
  if (!tables) return;
  const auto followers = tables->NoseWarpMap();
  const auto shares = tables->NoseWarpCoef();
  // Stops at the shorter of the two lists, so a follower without a share stays put.
  for (std::size_t i = 0; i < followers.size() && i < shares.size(); ++i) {
    const auto source = static_cast<std::size_t>(followers[i].source.value);
    for (std::size_t k = 0; k < lens.size(); ++k) {
      // A follower copies the first lens whose source it names, times its share: a lens move of
      // 0.01 with share 0.5 adds 0.005. If no lens sits on that source, nothing is added.
      if (lens[k].GetSrcIdx() != source) continue;
      keypointsDisplacement.Add(followers[i].follower, displacements[k] * shares[i]);
      break;
    }
  }
}

void NoseShin::UpdateParaValue(render::QuadNode& quadnode, const value::Value& config, const ParamEdit& edit,
                               const FaceArgs&) {
  const LandmarkTables* tables = defined();
  // Turns the editor key into a 1-based entry: with nose_start 10, key 11 gives pair 2. Without
  // tables it is 0, which the range check below rejects.
  const int pair = tables ? edit.key_index - tables->nose_start() + 1 : 0;
  const value::Table* file = config.tablePointer();
  const value::Value list = file ? file->rawget("noseparam") : value::Value();
  const value::Value entry = list.tablePointer() ? list.tablePointer()->rawget(pair) : value::Value();
  const value::TablePtr numbers = entry.asTable();
  if ((pair == 1 || pair == 2) && numbers) {
    if (edit.attribute == "X") {
      // Writes into the configuration's own table, so the value stays changed after this call
      // although config is const.
      numbers->rawset(1, value::Num(edit.value));
      corelib::LogInfo("nose param " + std::to_string(pair) + " x set to: " + value::NumberText(edit.value));
    } else if (edit.attribute == "R") {
      numbers->rawset(2, value::Num(edit.value));
      corelib::LogInfo("nose param " + std::to_string(pair) + " R set to: " + value::NumberText(edit.value));
    }
  } else {
    corelib::LogError("NoseShin: editor key " + std::to_string(edit.key_index) +
                      " selects no nose parameter");
  }
  // Runs after the write so that the slot is filled from the edited values; it also runs when the
  // key was rejected.
  ResendEditedSlots(quadnode, config, {{kParams, "noseParaArray"}});
}

value::Values NoseShin::GetParams(const value::Value& config) const {
  const value::Table* file = config.tablePointer();
  const value::Value list = file ? file->rawget("noseparam") : value::Value();
  if (list.isAbsent()) return {};
  // Cloned so that a caller changing the returned list leaves the configuration as it is.
  return {utils::Clone(list)};
}

}  // namespace glimmora::facelift
