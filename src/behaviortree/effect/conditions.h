#pragma once
// The effect conditions: the person's actions and face, the person's stage value and the volume.
#include <cstdint>
#include <optional>
#include <string>

#include "behaviortree/base_node.h"
#include "behaviortree/board_key.h"
#include "behaviortree/effect/board_keys.h"

namespace glimmora::behaviortree::effect {

// SUCCESS at the first record of "actionscope" with the code of `id`, which it leaves under
// "activetarget". When built, asks detection to watch for the code; an unknown name is logged.
class TargetAction : public Condition {
 public:
  explicit TargetAction(const NodeArgs& args = {});
  Status tick(Tick& tick) override;

 private:
  std::optional<std::int64_t> code_;
  BoardKey actions_{keys::kActionScope};
  BoardKey active_{keys::kActiveTarget};
};

// SUCCESS when "facescope" holds a face.
class TargetFace : public Condition {
 public:
  explicit TargetFace(const NodeArgs& args = {});
  Status tick(Tick& tick) override;

 private:
  BoardKey face_{keys::kFaceScope};
};

// SUCCESS when the served person's stage equals `stage` (absent equals absent).
class TargetStageCheck : public Condition {
 public:
  explicit TargetStageCheck(const NodeArgs& args = {});
  Status tick(Tick& tick) override;

 private:
  BoardKey target_{keys::kTargetScope};
};

// SUCCESS when the current volume is at least `volume`.
class VolumeAction : public Condition {
 public:
  explicit VolumeAction(const NodeArgs& args = {});
  Status tick(Tick& tick) override;

 private:
  double volume_;
};

// SUCCESS when the volume kept by the last SoundScope tick is at least `volume`.
class VolumeActionCached : public Condition {
 public:
  explicit VolumeActionCached(const NodeArgs& args = {});
  Status tick(Tick& tick) override;

 private:
  double volume_;
};

// A number property given as a number or numeric text, or `fallback`.
double NumberOr(const value::TablePtr& properties, std::string_view key, double fallback);

}  // namespace glimmora::behaviortree::effect
