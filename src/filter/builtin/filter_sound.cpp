/*
 * Wraps the runtime's soundplayer as a FilterSound and turns a clip name from a package's
 * configuration into a player for it. LoadPackageSound checks the name, resolves it through the
 * file service and only then asks the SoundMaker for a player. Neither a missing name nor an
 * unresolved path therefore creates one.
 */
#include "filter/builtin/filter_sound.h"

#include "core/logging.h"
#include "platform/corelib/file_system.h"
#include "sound/soundplayer.h"

namespace glimmora::filter {
namespace {

class PlayerSound final : public FilterSound {
 public:
  bool LoadSound(const std::string& path) override { return player_.LoadSound(path); }
  void PlaySound(std::int64_t loops) override { player_.PlaySound(loops); }
  void StopSound() override { player_.StopSound(); }

 private:
  sound::soundplayer player_;
};

}  // namespace

SoundMaker SoundPlayerMaker() {
  return [] { return std::make_unique<PlayerSound>(); };
}

std::unique_ptr<FilterSound> LoadPackageSound(const SoundMaker& sounds, const corelib::IFileSystem& files,
                                              const value::Value& relative, std::string_view script,
                                              std::string_view key) {
  const std::string* clip = relative.asString();
  // A value that is not text gives a null `clip`, so the pointer is tested before empty(). An
  // empty SoundMaker ends here too, since calling one would throw.
  if (!clip || clip->empty() || !sounds) {
    core::WARNING(std::string(script) + ": the package names no \"" + std::string(key) +
                  "\"; no sound plays");
    return nullptr;
  }
  const std::string prefixed = "ress:" + *clip;
  const std::optional<std::string> path = files.PathAssembly(prefixed);
  if (!path) {
    core::ERROR(std::string(script) + ": the sound " + prefixed + " cannot be found in the package");
    return nullptr;
  }
  std::unique_ptr<FilterSound> player = sounds();
  player->LoadSound(*path);
  return player;
}

}  // namespace glimmora::filter
