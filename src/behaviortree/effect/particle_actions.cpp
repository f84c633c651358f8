/*
 * Applies changes to the emitters that a surrounding scope has lent as a table on the owner's
 * board. Every action goes through ForEachEmitter, which does nothing when no table is lent, so a
 * missing scope never makes these nodes fail. Two of the actions compute a value first: one maps
 * the frame's volume through a curve, the other gathers the motion of the active action into an
 * offset. That offset lives in the node and carries over from tick to tick.
 */
#include "behaviortree/effect/particle_actions.h"

#include <algorithm>
#include <cmath>

#include "behaviortree/effect/board_keys.h"
#include "behaviortree/effect/conditions.h"
#include "behaviortree/effect/key_loan.h"
#include "behaviortree/effect/resource_scopes.h"
#include "behaviortree/effect/resources.h"
#include "core/helpers/text.h"
#include "detection_defined/action_record.h"
#include "detection_defined/effect_inputs.h"

namespace glimmora::behaviortree::effect {

namespace {

// Applies the effect to every emitter lent under the key.
template <class Effect>
void ForEachEmitter(Tick& tick, BoardKey& particleScope, Effect&& effect) {
  if (!tick.blackboard) return;
  value::TablePtr list = particleScope.On(tick).asTable();
  if (!list) return;
  // Entries that hold something other than an emitter are passed over.
  for (const auto& [key, value] : *list)
    if (auto emitter = value.template asHandleOf<Emitter>()) effect(*emitter);
}

std::string ParamName(const value::TablePtr& properties) {
  const std::string* text = TextProperty(properties, "paramname");
  return text ? *text : std::string();
}

// The component that OFFSETX..Z or SCALEX..Z name, or -1.
int AxisOf(const std::string& param, std::string_view prefix) {
  // The length test comes first, so exactly one character is left after the prefix. With the
  // prefix OFFSET, OFFSETY gives 1, while OFFSETW and OFFSETXY give -1.
  if (param.size() != prefix.size() + 1 || param.compare(0, prefix.size(), prefix) != 0) return -1;
  const char axis = param.back();
  return axis >= 'X' && axis <= 'Z' ? axis - 'X' : -1;
}

}  // namespace

ParticleShow::ParticleShow(const NodeArgs& args) : LentAction(args, keys::kParticleScope) {
  name = "ParticleShow";
}
Status ParticleShow::tick(Tick& tick) {
  ForEachEmitter(tick, lent_, [](Emitter& emitter) { emitter.SetShow(true); });
  return Status::SUCCESS;
}

ParticleHide::ParticleHide(const NodeArgs& args) : LentAction(args, keys::kParticleScope) {
  name = "ParticleHide";
}
Status ParticleHide::tick(Tick& tick) {
  ForEachEmitter(tick, lent_, [](Emitter& emitter) { emitter.SetShow(false); });
  return Status::SUCCESS;
}

ParticleReset::ParticleReset(const NodeArgs& args) : LentAction(args, keys::kParticleScope) {
  name = "ParticleReset";
}
Status ParticleReset::tick(Tick& tick) {
  ForEachEmitter(tick, lent_, [](Emitter& emitter) { emitter.Reset(); });
  return Status::SUCCESS;
}

ParticleUpdate::ParticleUpdate(const NodeArgs& args) : LentAction(args, keys::kParticleScope) {
  name = "ParticleUpdate";
}
Status ParticleUpdate::tick(Tick& tick) {
  // The blackboard is checked here because this read comes before the check in ForEachEmitter.
  const double seconds = tick.blackboard ? NumberIn(timespan_.On(tick), 0.0) : 0.0;
  ForEachEmitter(tick, lent_, [seconds](Emitter& emitter) { emitter.AsyncUpdate(seconds); });
  return Status::RUNNING;
}

ParticleParamReset::ParticleParamReset(const NodeArgs& args)
    : LentAction(args, keys::kParticleScope), param_(ParamName(properties)) {
  name = "ParticleParamReset";
}
Status ParticleParamReset::tick(Tick& tick) {
  ForEachEmitter(tick, lent_, [this](Emitter& emitter) { emitter.SetParamMultipiler(param_, 1.0); });
  return Status::SUCCESS;
}

ParticleParamMusic::ParticleParamMusic(const NodeArgs& args, const detection_defined::EffectInputs* inputs)
    : LentAction(args, keys::kParticleScope), inputs_(inputs), param_(ParamName(properties)) {
  name = "ParticleParamMusic";
  if (!properties) return;
  // Each property with "curve" in its name adds one point. A text that does not read as a
  // two-component vector is dropped, so a bad point leaves the rest of the curve usable.
  for (const auto& [key, value] : *properties) {
    const std::string* name = key.asString();
    const std::string* text = value.asString();
    if (!name || !text || name->find("curve") == std::string::npos) continue;
    const value::Value point = core::tovector(*text);
    if (const maths::vector2* read = point.as<maths::vector2>()) points_.emplace_back(read->x, read->y);
  }
  // Map needs the points in order of volume, and the names of the properties play no part in that
  // order. Points with equal volume are ordered by value.
  std::sort(points_.begin(), points_.end());
}

std::optional<double> ParticleParamMusic::Map(double volume) const {
  if (points_.empty()) return std::nullopt;
  // Outside the curve the end values hold. For the points (0, 1) and (10, 3), a volume of 12 gives
  // 3 and a volume of 5 gives 1 + 2 * 5 / 10 = 2.
  if (volume <= points_.front().first) return points_.front().second;
  if (volume >= points_.back().first) return points_.back().second;
  const auto upper =
      std::upper_bound(points_.begin(), points_.end(), volume,
                       [](double v, const std::pair<double, double>& p) { return v < p.first; });
  // A numeric volume that gets this far lies strictly between the first and last points, so both
  // neighbours exist. The upper point's volume is greater than the lower one's, which keeps the
  // divisor above zero even when points share a volume.
  const auto& [v2, y2] = *upper;
  const auto& [v1, y1] = *(upper - 1);
  return v1 == volume ? y1 : y1 + (y2 - y1) * (volume - v1) / (v2 - v1);
}

Status ParticleParamMusic::tick(Tick& tick) {
  if (!inputs_) return Status::SUCCESS;
  const std::optional<double> mapped = Map(inputs_->volume);
  if (!mapped) return Status::SUCCESS;
  const float value = static_cast<float>(*mapped);
  const int offsetAxis = AxisOf(param_, "OFFSET");
  const int scaleAxis = AxisOf(param_, "SCALE");
  ForEachEmitter(tick, lent_, [&](Emitter& emitter) {
    if (offsetAxis >= 0)
      emitter.GlobalOffset()[offsetAxis] = value;
    else if (scaleAxis >= 0)
      emitter.GlobalScale()[scaleAxis] = value;
    else
      emitter.SetParamMultipiler(param_, value);
    // The components above are written in place; passing them back through the setters hands the
    // whole vectors to the emitter. This runs for a plain parameter too.
    emitter.SetGlobalOffset(emitter.GlobalOffset());
    emitter.SetGlobalScale(emitter.GlobalScale());
  });
  return Status::SUCCESS;
}

ParticlePositionManipulate::ParticlePositionManipulate(const NodeArgs& args)
    : LentAction(args, keys::kParticleScope),
      scale_(VectorProperty(properties, "Scale", maths::vector3(0.0f))),
      range_(VectorProperty(properties, "Range", maths::vector3(0.0f))) {
  name = "ParticlePositionManipulate";
}

Status ParticlePositionManipulate::tick(Tick& tick) {
  auto record = Lent<detection_defined::ActionRecord>(tick, active_);
  // Without an active action last_ stays as it is, so the next motion is measured from the last
  // record seen.
  if (!record) return Status::SUCCESS;
  const maths::vector4& rect = record->GetRect();
  // The diagonal serves as a third coordinate, so a change of size moves the emitters along z.
  // Sides of 3 and 4 give 5.
  const float diagonal = std::hypot(rect.x - rect.z, rect.y - rect.w);
  const maths::vector3 now(record->GetCenter().x, record->GetCenter().y, diagonal);
  // The first record only sets the starting point; otherwise its whole position would count as
  // motion.
  if (!last_) last_ = now;
  const maths::vector3 moved = offset_ + scale_ * (now - *last_);
  // The clamped value is what is stored, so motion beyond the limit is not saved up. With a range
  // of 10, an offset of 9 moved by 4 becomes 10, and a move of -2 then gives 8.
  offset_ = glm::clamp(moved, -range_, range_);
  ForEachEmitter(tick, lent_, [this](Emitter& emitter) { emitter.SetGlobalOffset(offset_); });
  last_ = now;
  return Status::SUCCESS;
}

}  // namespace glimmora::behaviortree::effect
