#pragma once
// AsyncTexture: the player of a numbered image sequence (optionally with a second, alpha sequence).
// Each frame it turns the elapsed time into a frame number, asks the texture-load service for the
// current and the following frame, shows the previous frame while a request is outstanding, and keeps
// only the frames it still needs (previous, current, following; or every frame of a short sequence
// when asked to keep them). The textures arrive through the callback registry on the script thread,
// so the fields are only ever touched there.
//
// Callers set the flags before SequentialLoad and Preloading, call Update once per frame with the
// frame time and show the colour texture (and the alpha texture when there is one). A sequence that
// does not repeat ends at the end of its first pass: Update answers its last frame with false, then
// nothing until the next load, and the object is empty again (its flags cleared).
//
// The textures in the frame map belong to the object; frames it drops are discarded. What Update
// answers is lent for showing; when a sequence ends the map is emptied without discarding, so the
// last frame stays with the caller.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "maths/maths.h"
#include "platform/corelib/file_system_fwd.h"
#include "platform/corelib/services/service_value.h"
#include "platform/tamrixcore/texture_entity.h"
#include "render/textures/numbered_pattern.h"
#include "runtime/runtime_fwd.h"
#include "value/function.h"

namespace glimmora::corelib {
class ILogSystem;
}
namespace glimmora::core {
class CallbackRegistry;
}

namespace glimmora::render {

class AsyncTexture {
 public:
  // The frame-rate cap every later load of every object takes, until changed.
  static constexpr double kDefaultMaxFps = 30.0;
  // What GetSize answers when the image cannot be read.
  static constexpr float kFallbackSize = 128.0f;

  struct Frame {
    tamrixcore::TexturePtr color;
    std::int64_t order = -1;
    tamrixcore::TexturePtr alpha;
    bool playing = false;
    // The frame whose textures these are: `order` once it has loaded, the one shown before meanwhile.
    std::int64_t shown = -1;
  };

  // The fields, as callers read them (`fps` above all); change them only through the operations.
  struct Fields {
    std::optional<double> fps;  // after the cap; unset until a load
    double fixedtimespan = 0;   // seconds per frame
    std::optional<std::int64_t> beginid;
    std::int64_t texCnt = 0;
    double totalTime = 0;  // one pass, seconds
    double accTime = 0;    // play time within the pass
    std::int64_t curLoopCount = 0;
    bool isLoop = false;
    bool autoskip = false;
    bool premul = false;
    bool keepsource = false;
    bool keeptexture = false;
    std::int64_t lastOrder = -1, currentOrder = -1, nextOrder = -1;
    int loadcount = 1;  // channels per frame
    int isLoading = 0;  // frame requests outstanding
  };

  // A player of the current runtime's: it counts the frames with that runtime's file service, logs to
  // its log and loads through its texture loader.
  AsyncTexture();
  AsyncTexture(const AsyncTexture&) = delete;
  AsyncTexture& operator=(const AsyncTexture&) = delete;

  // Class-wide (per runtime).
  static void SetMaxfps(double fps);
  static double GetMaxfps();
  static bool Wait();
  static bool Clear();

  // Prepares the sequence; true when frames were found. Paths are a folder and a file name with one
  // zero-padded placeholder ("%03d"); only the colour sequence is counted.
  bool SequentialLoad(double fps, bool loop, std::int64_t beginid, const std::string& path,
                      const std::string& alphaPath = {});
  void Preloading();
  void ReStart();
  Frame Update(double deltaT);
  void SetAccTime(double seconds);
  double GetTotalTime() const { return fields_.totalTime; }
  std::int64_t GetLoopCount() const { return fields_.curLoopCount; }
  // The loop count an Update by deltaT would leave, without playing.
  std::int64_t GetNextLoopCount(double deltaT) const;
  void ResetLoopCount() { fields_.curLoopCount = 0; }
  void AutoSkip() { fields_.autoskip = true; }
  void SetKeepSource(bool keep) { fields_.keepsource = keep; }
  void UsingPremultiplyAlphaMode() { fields_.premul = true; }
  // Keeps every frame instead of three; raises "call this function after loaded!" before a load.
  void TryKeepTexture();
  // The size of the current frame's colour image, read at once (meant for set-up, after Preloading).
  maths::vector2 GetSize() const;

  const Fields& fields() const { return fields_; }
  // Whether a frame's textures are held (all its channels arrived).
  bool HasFrame(std::int64_t order) const;
  std::size_t HeldFrames() const { return textures_.size(); }
  // Where its arrival callback is registered (a new index for every load).
  std::int64_t CallbackIndex() const { return callbackIndex_; }

 private:
  explicit AsyncTexture(runtime::Runtime& runtime);

  struct Sequence {
    std::string folder;  // split after the last "/", which it keeps
    NumberedPattern name;
    bool valid() const { return name.digits > 0; }
    std::string PathOf(std::int64_t frame) const { return folder + name.Name(frame); }
  };
  struct FramePair {
    tamrixcore::TexturePtr color, alpha;
  };

  static std::optional<Sequence> Split(const std::string& path);
  void RegisterArrival();
  void OnArrival(std::int64_t frame, std::int64_t channel, tamrixcore::TexturePtr texture);
  void Request(std::int64_t frame);
  bool Loaded(std::int64_t frame) const;
  void AdvanceTo(std::int64_t order);
  // What an Update by deltaT adds to the play time.
  double StepOf(double deltaT) const;
  // The passes that have ended by a play time (0 before the end of the first).
  std::int64_t PassesEndedAt(double seconds) const;
  void DropFramesOutsideWindow();
  Frame End();
  Frame FrameOf(std::int64_t order, std::int64_t shownOrder, bool playing) const;

  corelib::ILogSystem& log_;
  const corelib::IFileSystem& files_;
  core::CallbackRegistry& callbacks_;  // where the arrival callback is registered
  Fields fields_;
  Sequence colour_, alpha_;
  std::map<std::int64_t, FramePair> textures_;
  std::set<std::int64_t> requested_;  // frames asked for and not complete yet
  // The arrival callback: held here, since the registry holds it only weakly.
  value::FunctionPtr arrival_;
  corelib::AgentPtr agent_;
  std::int64_t callbackIndex_ = 0;
};

}  // namespace glimmora::render
