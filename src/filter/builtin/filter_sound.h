#pragma once
// FilterSound: one clip player of a built-in filter script, with the three operations the scripts
// use (a soundplayer's LoadSound, PlaySound and StopSound: playing starts only while not playing,
// stopping acts only while playing). Scripts make their players through a SoundMaker, so a runtime
// gives them the host's players and a test its own.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/corelib/file_system_fwd.h"
#include "value/value.h"

namespace glimmora::filter {

class FilterSound {
 public:
  virtual ~FilterSound() = default;
  // A resolved path; the answer is the player's.
  virtual bool LoadSound(const std::string& path) = 0;
  // 0 plays endlessly, n from 1 plays n times.
  virtual void PlaySound(std::int64_t loops) = 0;
  virtual void StopSound() = 0;
};

using SoundMaker = std::function<std::unique_ptr<FilterSound>()>;

// Players over the runtime's `soundplayer` (desktop builds log and simulate).
SoundMaker SoundPlayerMaker();

// A player with the package's clip loaded: `relative` (a text of the package configuration, named
// `key` there) resolved as "ress:" followed by it. No text logs a warning naming the script and the
// key and answers no player: the script then plays nothing.
std::unique_ptr<FilterSound> LoadPackageSound(const SoundMaker& sounds, const corelib::IFileSystem& files,
                                              const value::Value& relative, std::string_view script,
                                              std::string_view key);

}  // namespace glimmora::filter
