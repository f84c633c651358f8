#pragma once
// TextureReader: the synchronous reader of numbered image sequences. It turns a frame time into the
// frame of a sequence and makes that frame's texture on the calling thread, keeping a play time, a
// frame count and every texture it made per sequence, and one loop count for the whole reader.
//
// GetTexture (folder, file format, frame time, fps, repeat, first frame number):
// - The padding of the file names is learnt from the first frame's file: its number unpadded, then
//   with one more leading zero at a time, up to 9 digits; the width found makes the format
//   "%0<width>d" (when no file is found the format stays as given).
// - A sequence is the folder, "/" and the format with a "?" per digit; its frame count is the number
//   of matching files, counted at the first call.
// - A call moves on by at most one frame: when the frame time would skip frames, the time grows by
//   one frame instead. Reaching the end of the sequence sets its time to 0 and counts a loop; a
//   sequence that does not repeat then answers nothing (the next call starts it again).
// - The answered frame's texture is made when not made before; when it was, the following frame is
//   made ahead (when there is one). Textures are never released while the reader lives.
//
// A frame rate of 0 or less, a format without a zero-padded placeholder and a folder without frames
// answer nothing, logged.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "platform/corelib/file_system_fwd.h"
#include "platform/tamrixcore/texture_entity.h"
#include "render/textures/numbered_pattern.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::corelib {
class ILogSystem;
}

namespace glimmora::render {

class TextureReader {
 public:
  struct Frame {
    tamrixcore::TexturePtr texture;
    std::int64_t number = 0;
  };

  // A reader of the runtime's: it finds and counts the frames with its file service and logs to its log.
  explicit TextureReader(runtime::Runtime& runtime);

  std::optional<Frame> GetTexture(const std::string& folder, const std::string& fileFormat, double frameTime,
                                  double fps, bool repeat, std::int64_t firstFrame = 0);
  std::int64_t GetLoopCount() const { return curLoopCount_; }
  void ResetLoopCount() { curLoopCount_ = 0; }
  // Forgets the play time of every sequence and zeroes the loop count; the textures stay.
  void ReStart();

  // Kept beside the per-sequence times for callers of the asynchronous player's interface: a single
  // time and a total that GetTexture neither reads nor sets.
  void SetAccTime(double seconds) { accTime_ = seconds; }
  double GetTotalTime() const { return totalTime_; }
  bool IsNewStart() const { return accTime_ == 0; }

  // The textures made for a sequence key (folder + "/" + wildcard), for inspection.
  std::size_t MadeTextures(const std::string& key) const;

 private:
  struct Sequence {
    std::int64_t count = 0;
    double time = 0;
    std::map<std::int64_t, tamrixcore::TexturePtr> textures;
  };
  std::optional<NumberedPattern> Padded(const std::string& folder, const std::string& fileFormat,
                                        std::int64_t firstFrame);
  static double Step(double time, double frameTime, double fps);
  tamrixcore::TexturePtr Made(Sequence& sequence, const std::string& file, std::int64_t number);

  std::optional<int> FindPadding(const std::string& folder, const NumberedPattern& pattern,
                                 std::int64_t first) const;

  corelib::ILogSystem& log_;
  const corelib::IFileSystem& files_;
  std::map<std::string, Sequence> sequences_;
  // Padding learnt per (folder, format, first frame), so that a playing sequence is probed once.
  std::map<std::string, NumberedPattern> padding_;
  std::int64_t curLoopCount_ = 0;
  double accTime_ = 0;
  double totalTime_ = 0;
};

}  // namespace glimmora::render
