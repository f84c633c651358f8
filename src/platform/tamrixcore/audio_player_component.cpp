/*
 * Keeps an audio player's settings and playing flag, and turns each call that changes them into a
 * line of text. The setters, Play and Stop change the state first and then hand their line to
 * Record, which feeds both the shared journal and the player's own bounded list.
 * InstallAudioPlayer ties this to the engine by giving the component factory the journal and
 * binding the script names.
 */
#include "platform/tamrixcore/audio_player_component.h"

#include <utility>

#include "platform/tamrixcore/component_factory.h"
#include "platform/tamrixcore/node.h"
#include "value/class_builder.h"
#include "value/text_form.h"

namespace glimmora::tamrixcore {
namespace {

// The calls kept: the latest ones, so that a page that plays and stops for hours holds no more.
constexpr std::size_t kCallsKept = 256;

std::string Flag(bool on) {
  return on ? "true" : "false";
}

}  // namespace

const value::NativeTypeRecord& AudioPlayerComponent::Type() {
  // Built on the first call and kept for the life of the program, so the returned reference stays
  // valid.
  static const value::NativeTypePtr record =
      MakeEngineType("AudioPlayerComponent", &IComponent::Type(), ComponentFactory(CT_AUDIO_PLAYER));
  return *record;
}

void AudioPlayerJournal::Add(std::string line) {
  // At the limit the oldest line makes room, so the list never grows past kKept.
  if (lines_.size() == kKept) lines_.erase(lines_.begin());
  lines_.push_back(std::move(line));
}

void AudioPlayerComponent::Record(std::string call) {
  // The journal comes first because the last line of this function moves `call` away. A player
  // whose node is gone or was never set is listed as "AudioPlayer".
  if (journal_) {
    const std::shared_ptr<Node> node = GetHostNode();
    journal_->Add((node ? node->GetName() : std::string("AudioPlayer")) + ": " + call);
  }
  if (calls_.size() == kCallsKept) calls_.erase(calls_.begin());
  calls_.push_back(std::move(call));
}

void AudioPlayerComponent::SetMode(int mode) {
  mode_ = mode;
  Record("Mode = " + std::to_string(mode));
}

void AudioPlayerComponent::SetLoop(bool loop) {
  loop_ = loop;
  Record("loop = " + Flag(loop));
}

void AudioPlayerComponent::SetPath(const std::string& path) {
  path_ = path;
  Record("path = " + path);
}

void AudioPlayerComponent::SetSceneID(const std::string& id) {
  sceneId_ = id;
  Record("SetSceneID(" + id + ")");
}

void AudioPlayerComponent::SetDriverType(int type) {
  driverType_ = type;
  Record("SetDriverType(" + std::to_string(type) + ")");
}

void AudioPlayerComponent::setSpeed(double speed) {
  speed_ = speed;
  Record("setSpeed(" + value::NumberText(speed) + ")");
}

bool AudioPlayerComponent::Play() {
  playing_ = true;
  Record("Play()");
  return true;
}

bool AudioPlayerComponent::Stop() {
  // Read before the flag is cleared, so a second Stop in a row answers false.
  const bool was = playing_;
  playing_ = false;
  Record("Stop() -> " + Flag(was));
  return was;
}

void InstallAudioPlayer(value::ClassTable& classes, std::shared_ptr<AudioPlayerJournal> journal) {
  RegisterComponentType(CT_AUDIO_PLAYER, AudioPlayerComponent::Type(),
                        [journal = std::move(journal)](const std::shared_ptr<Node>& host) {
                          return std::make_shared<AudioPlayerComponent>(host, journal);
                        });
  using C = AudioPlayerComponent;
  value::ClassBuilder<C>(classes)
      .Member("Mode", &C::GetMode, &C::SetMode)
      .Member("loop", &C::GetLoop, &C::SetLoop)
      .Member("path", &C::GetPath, &C::SetPath)
      .Method("SetSceneID", &C::SetSceneID)
      .Method("SetDriverType", &C::SetDriverType)
      .Method("setSpeed", &C::setSpeed)
      .Method("Play", &C::Play)
      .Method("Stop", &C::Stop);
}

}  // namespace glimmora::tamrixcore
