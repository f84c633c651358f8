/*
 * Turns a sound entry into a loaded clip and decides when that clip starts and stops. The parse
 * takes the trigger keys before it loads the clip, because an untriggered sound plays as soon as
 * loading succeeds. For a triggered sound, each update first stops a clip whose action is gone and
 * then hands the element to the shared trigger tree, which works through operations such as Play.
 * The `play` flag ties these steps together: a triggered Play sets it, and each path that stops
 * the player clears it.
 */
#include "sticker/soundeffect/soundeffect.h"

#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "runtime/runtime.h"
#include "sticker/behavior/cutebehavior.h"
#include "sticker/behavior/triggerfilter.h"
#include "value/table.h"

namespace glimmora::sticker {
namespace {

std::optional<std::int64_t> OptionalInteger(const value::Table& entry, const char* key) {
  return entry.rawget(key).asInteger();
}

std::optional<double> OptionalNumber(const value::Table& entry, const char* key) {
  return entry.rawget(key).asNumber();
}

// The clip's full path: the package folder resolved by the file service, then the name inside it.
// The host player opens the path itself, so the clip must be a regular file that the file service
// opens inside the package (not a link out of it, a FIFO or a device) when it is handed over.
std::optional<std::string> ClipPath(corelib::IFileSystem& files, const std::string& packageFolder,
                                    const std::string& name) {
  const std::optional<std::string> folder = files.PathAssembly(packageFolder);
  if (!folder) return std::nullopt;
  // The folder is registered before isFileExist runs, so that the check is made against the
  // package's bounds; a file service with no package folders follows links as they stand.
  files.AddPackageFolder(*folder);
  std::optional<std::string> path = corelib::IFileSystem::PackagePath(*folder, name);
  if (path && !files.isFileExist(*path)) {
    corelib::LogError("soundeffect: the clip " + name + " is not a file of the package");
    return std::nullopt;
  }
  return path;
}

}  // namespace

soundeffect::soundeffect(runtime::Runtime& runtime) : runtime_(runtime) {}

bool soundeffect::LoadClip(const value::Value& m, const std::string& packageFolder) {
  const value::Table* entry = m.tablePointer();
  const value::Value nameValue = entry ? entry->rawget("name") : value::Value();
  const std::string* name = nameValue.asString();
  if (!name || name->empty()) {
    corelib::LogError("soundeffect: a sound entry without a clip name");
    return false;
  }
  const std::optional<std::string> resolved =
      ClipPath(runtime_.Get<corelib::IFileSystem>(), packageFolder, *name);
  if (!resolved) return false;
  path = *resolved;
  return soundplayer.LoadSound(path);
}

std::optional<std::int64_t> soundeffect::PlayCount(std::optional<double> count) {
  constexpr double kMostPlays = 1e9;
  // The range test is negated so that NaN, which fails both comparisons, is refused as well; it
  // also keeps the cast in range. A count of 2.7 becomes 2, while -1 gives nothing and PlayClip
  // then falls back to one play.
  if (!count || !(*count >= 0 && *count <= kMostPlays)) return std::nullopt;
  return static_cast<std::int64_t>(*count);
}

void soundeffect::TakeTriggerKeys(const value::Table& entry) {
  loop = PlayCount(OptionalNumber(entry, "triggerLoop"));
  triggerDelay = OptionalNumber(entry, "triggerDelay");
  triggerStop = entry.rawget("triggerStop").asBoolean();
  triggerType = OptionalInteger(entry, "triggerType");
  triggerLoop = 1;
  stateType = behdefined::stateType::NULL_STATE;
}

bool soundeffect::ParseConfig(const value::Value& m, const std::string& packageFolder) {
  if (const value::Table* entry = m.tablePointer()) TakeTriggerKeys(*entry);
  const bool loaded = LoadClip(m, packageFolder);
  if (loaded && !isTriggered()) PlayClip();
  return loaded;
}

void soundeffect::StopOnLoss(const ActionList& actions) {
  // `triggerStop` is optional, so `!= true` covers both absent and false. Without a code there is
  // nothing to look for in the actions, and `play` limits the stop to a sound that was started and
  // not stopped since.
  if (!triggerType || triggerStop != true || !play) return;
  if (triggerfilter::IsActionIn(*triggerType, actions)) return;
  soundplayer.StopSound();
  // This is the state a parse leaves, so the tree ticked later in the same update does not meet
  // the state of the stopped play.
  stateType = behdefined::stateType::NULL_STATE;
  play = false;
}

void soundeffect::Update(double span, const HeadState& head) {
  if (!isTriggered()) return;
  ActionList actions = triggerfilter::ActionListOf(head.action);
  StopOnLoss(actions);
  timespan = span;
  // Moved only after StopOnLoss has read the list, since the move empties the local one.
  action = std::move(actions);
  ResetEvent();
  runtime_.Get<cutebehavior>().tick(*this);
  // Counted after the tick: an update that begins with `frames` at 0 is ticked with 0 and the next
  // one with 1. A reset made during the tick therefore leaves 1 behind.
  frames += 1;
}

void soundeffect::Play() {
  if (!isTriggered()) {
    PlayClip();
    return;
  }
  // This guards only a sound that plays to its end; with `triggerStop` true the call goes on to
  // the player even while the clip sounds.
  if (triggerStop != true && soundplayer.isPlaying()) return;
  PlayClip();
  play = true;
}

void soundeffect::SetShow(bool isshow) {
  // Hiding resets the trigger's progress for every sound, but silences only a triggered one with
  // `triggerStop` true; the others play on.
  if (isshow) return;
  RestartTrigger();
  initMark = 0;
  frames = 0;
  if (isTriggered() && triggerStop == true) {
    soundplayer.StopSound();
    play = false;
  }
}

void soundeffect::StopSound() {
  soundplayer.StopSound();
  play = false;
}

}  // namespace glimmora::sticker
