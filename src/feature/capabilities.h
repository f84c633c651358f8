#pragma once
// The small capabilities a feature module may have beside its lifecycle, each asked for by the entry
// that needs it (Capability<T>): a module without one is passed over, and the entry answers as for an
// absent feature.
#include <optional>
#include <string>

namespace glimmora::feature {

class HostEntries;

// Serves host entries of `main`: binds them when the entry is made.
class EntryServing {
 public:
  virtual ~EntryServing() = default;
  virtual void BindEntries(HostEntries& entries) = 0;
};

// Follows the size of the host's view.
class ViewResizing {
 public:
  virtual ~ViewResizing() = default;
  virtual void OnResizeView(float width, float height) = 0;
};

// Hears the recording start and stop.
class RecordingAware {
 public:
  virtual ~RecordingAware() = default;
  virtual void OnRecordStart() = 0;
  virtual void OnRecordStop() = 0;
};

// Shows or hides what it draws.
class Showing {
 public:
  virtual ~Showing() = default;
  virtual void SetShow(bool show) = 0;
};

// A mini-game's result.
class GameResult {
 public:
  virtual ~GameResult() = default;
  // The result text; "" without one.
  virtual std::string GetStickerResult() = 0;
};

// A sticker played in stages (the comic sticker).
class StagedSticker {
 public:
  virtual ~StagedSticker() = default;
  // Back to the first stage; no answer while nothing is loaded.
  virtual std::optional<bool> ResetStickerEffect() = 0;
  virtual bool ResetTimeline() = 0;
};

// Holds scene bundles (the scene loader).
class SceneHolding {
 public:
  virtual ~SceneHolding() = default;
  // Whether it holds a scene loaded as a sticker (`loadSticker`).
  virtual bool HoldsStickerScene() const = 0;
  // Releases every scene bundle it holds (at exit).
  virtual void ReleaseAllResource() = 0;
};

}  // namespace glimmora::feature
