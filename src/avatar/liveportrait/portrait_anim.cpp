/*
 * Joins an animation file's channels to the caller's channel numbers by name once at load, so that
 * playing a frame needs only index lookups.
 */
#include "avatar/liveportrait/portrait_anim.h"

#include "core/logging.h"

namespace glimmora::avatar::liveportrait {

void portraitAnim::Initialize(std::map<std::string, int> channels) {
  channel_map = std::move(channels);
  portrait_anim = std::make_shared<face::tolmi::PortraitAnimation>();
  last_frame = 0;
  channel_file_number = 0;
  channel_file_map.clear();
}

bool portraitAnim::LoadAnim(const corelib::IFileSystem& files, const std::string& path) {
  if (!portrait_anim || !portrait_anim->Load(files, path)) return false;
  last_frame = portrait_anim->GetFrameNumber();
  channel_file_number = portrait_anim->GetChannelNumber();
  // Cleared so that a second file does not inherit channels from the first; a refused file returns
  // earlier and leaves the old table.
  channel_file_map.clear();
  for (std::int64_t i = 1; i <= channel_file_number; ++i) {
    const std::string name(portrait_anim->GetChannelName(i));
    const auto channel = channel_map.find(name);
    if (channel == channel_map.end()) {
      core::LOG("Warning: failed to find channel " + name + " in blendshape model, animation file: " + path);
      continue;
    }
    // If the map gives jawOpen the number 1 and the file has it third, this stores 1 -> 3 and Play
    // reads file[2].
    channel_file_map[channel->second] = i;
  }
  return true;
}

std::map<int, double> portraitAnim::Play(double frame) const {
  std::map<int, double> values;
  if (!portrait_anim) return values;
  const std::vector<double> file = portrait_anim->GetChannelValues(frame);
  for (const auto& [channel, index] : channel_file_map)
    if (index >= 1 && static_cast<std::size_t>(index) <= file.size())
      values[channel] = file[static_cast<std::size_t>(index - 1)];
  return values;
}

// Afterwards Play returns an empty map and LoadAnim returns false until Initialize runs again.
void portraitAnim::Clear() {
  channel_map.clear();
  portrait_anim.reset();
  channel_file_map.clear();
}

}  // namespace glimmora::avatar::liveportrait
