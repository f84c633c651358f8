/*
 * Builds a mesh prop and lets single weights turn it, shift it or decide whether it may be seen.
 * UpdateModel only records the visibility in show_mesh; SetShow applies it to the node, so it has
 * to be called after the update for a change to appear in the same frame.
 */
#include "avatar/emoji/parts/stationary.h"

#include "maths/yaw_pitch_roll.h"
#include "value/table.h"

namespace glimmora::avatar::emoji::parts {
namespace {

std::string NameOf(const value::TablePtr& rule) {
  const value::Value name = rule->rawget("blendshape");
  return name.asString() ? *name.asString() : std::string();
}

std::optional<stationary::Follow> FollowOf(const value::Value& record) {
  const value::TablePtr rule = record.asTable();
  if (!rule) return std::nullopt;
  return stationary::Follow{NameOf(rule),
                            emojiUtility::Vector3Of(rule->rawget("value")).value_or(maths::vector3(0.0f))};
}

float Radians(float degrees) {
  return degrees * 3.14159265358979f / 180.0f;
}

}  // namespace

void stationary::CreateModel(const value::Value& entry, model* attachTo,
                             const std::optional<tamrixcore::BoundingBox>& bindBox,
                             const value::Value& renderBefore) {
  model::CreateModel(entry, attachTo, bindBox, renderBefore);
  const value::TablePtr table = entry.asTable();
  if (!node || !table) return;
  position = node->GetLocalPosition();
  rotation = FollowOf(table->rawget("rotation"));
  translation = FollowOf(table->rawget("translation"));
  if (const value::TablePtr rules = table->rawget("hide").asTable()) {
    hide.emplace();
    for (std::int64_t i = 1; i <= rules->length(); ++i) {
      const value::TablePtr rule = rules->rawget(i).asTable();
      if (!rule) continue;
      const value::TablePtr range = rule->rawget("value").asTable();
      // A rule without a usable range keeps 0 and 0, which IsHide treats as never hiding.
      HideRule parsed{NameOf(rule), 0, 0};
      if (range) {
        parsed.min = emojiUtility::NumberOr(range->rawget(std::int64_t{1}), 0);
        parsed.max = emojiUtility::NumberOr(range->rawget(std::int64_t{2}), 0);
      }
      hide->push_back(parsed);
    }
  }
}

void stationary::SetShow(bool show) {
  model::SetShow(show && show_mesh);
}

bool stationary::IsHide(double min, double max, double w) const {
  if (min >= max) return false;
  if (w < min || w > max) return false;
  if (!show_mesh) return true;
  // The gap keeps a prop from flickering near the upper limit. For the range 0 to 1 the threshold
  // is 0.8: a visible prop stays visible at 0.9 and hides at 0.8, while a hidden one stays hidden
  // at 0.9 and returns only above 1 or below 0.
  return w <= max - (max - min) / 5.0;
}

void stationary::UpdateModel(const EmojiData* record, double /*def*/) {
  if (!node || !record) return;
  if (rotation) {
    // The weight scales the angles before conversion: a value of [0, 30, 0] at weight 0.5 gives a
    // yaw of 15 degrees.
    const maths::vector3 turn = rotation->value * record->Weight(rotation->blendshape);
    node->SetLocalRotation(maths::YawPitchRoll(Radians(turn.y), Radians(turn.x), Radians(turn.z)));
  }
  if (translation)
    node->SetLocalPosition(position + translation->value * record->Weight(translation->blendshape));
  if (hide) {
    // The result is stored only after the loop, because IsHide reads show_mesh and each rule must
    // be judged against the previous frame's state.
    bool fired = false;
    for (const HideRule& rule : *hide) {
      if (IsHide(rule.min, rule.max, record->Weight(rule.blendshape))) {
        fired = true;
        break;
      }
    }
    show_mesh = !fired;
  }
}

}  // namespace glimmora::avatar::emoji::parts
