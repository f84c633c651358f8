#pragma once
// soundeffect (module glimmora.soundeffect): the version-1 sound element, one per entry of a
// package's `soundParts`, with its own sound player (the feature scripts' soundplayer).
//
// - ParseConfig loads the clip (the package folder, "/" and `name`; a name that leads out of the
//   package folder is refused) and takes the trigger keys. `loop` is the entry's `triggerLoop`, the
//   play count handed to the player; the trigger logic sees `triggerLoop` 1 and counts updates as
//   loops, so it plays the element once per start and the clip repeats in the player.
// - An untriggered sound (`triggerType` 0) plays from the parse until the container stops it.
// - A triggered sound has the shared trigger tree ticked on itself in each update. With
//   `triggerStop` true it stops in the first update whose actions lack its code and when its head is
//   hidden (SetShow(false)); a start while it plays changes nothing. Otherwise it plays to its end,
//   and a start while it plays does not restart it.
//
// Where the entry leaves keys out: an absent `triggerLoop` plays the clip once; an absent
// `triggerStop` acts as false (the sound plays to its end); an entry without `triggerType` stays
// triggered but has no code, so the tree starts it every frame and only its head's loss stops it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "render/render_fwd.h"
#include "runtime/runtime_fwd.h"
#include "sound/soundplayer.h"
#include "sticker/agent/effect_element.h"
#include "sticker/behavior/trigger_element.h"
#include "value/value.h"

namespace glimmora::sticker {

class EffectAgent;

class soundeffect : public TriggerElement {
 public:
  // The element's own player (a host clip player outside desktop builds); the element works with the
  // runtime given (its files and trigger tree).
  explicit soundeffect(runtime::Runtime& runtime);

  // `m` is the entry, `packageFolder` the package folder of the parse parameters; answers whether
  // the clip loaded.
  virtual bool ParseConfig(const value::Value& m, const std::string& packageFolder);
  virtual void SetShow(bool isshow);
  virtual void SetRootNode(render::VirtualNode& /*node*/) {}
  // No named parts: answers nothing.
  EffectAgent* getAsset(std::string_view /*name*/) { return nullptr; }
  virtual void Update(double timespan, const HeadState& head);
  void StopSound();
  virtual void ReleaseResource() {}

  // The trigger logic's operations.
  void Play() override;
  void SetVisible(bool /*visible*/) override {}  // the clip goes on when the logic ends a play
  std::int64_t GetLoopCount() override { return frames; }
  void ResetLoopCount() override { frames = 0; }

  bool isTriggered() const { return triggerType != 0; }

  sound::soundplayer soundplayer;
  std::string path;                  // the clip's resolved path
  std::optional<std::int64_t> loop;  // the play count: 0 endless, n that many times
  bool play = false;                 // started by the element and not stopped since
  double initMark = 0;
  std::int64_t frames = 0;  // updates since the last reset of the loop count
  int targetType = behdefined::targetType::Music;

 protected:
  // Resolves and loads the clip of the entry's `name`; false (logged) for a missing name or a path
  // that leaves the package folder.
  bool LoadClip(const value::Value& m, const std::string& packageFolder);
  void PlayClip() { soundplayer.PlaySound(loop.value_or(1)); }
  // A play count as the player takes it: a whole number from 0; absent for anything else.
  static std::optional<std::int64_t> PlayCount(std::optional<double> count);

 private:
  void TakeTriggerKeys(const value::Table& entry);
  void StopOnLoss(const ActionList& actions);

  runtime::Runtime& runtime_;
};

}  // namespace glimmora::sticker
