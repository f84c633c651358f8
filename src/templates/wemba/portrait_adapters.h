#pragma once
// The portrait adapters of the video template: what a live-portrait sequence asks of the runtime's
// portrait service (avatar::liveportrait::liveportrait), one call through for each operation.
//
//   LiveportraitBase (module wemba.liveportrait_base)   construction: Initialize with StartTime and
//                                                       LastTime (absent: 0 and 10000), then SetFboSize
//                                                       with the canvas size; GetPortraitTex asks the
//                                                       service until it answers a texture, then holds
//                                                       it (PortraitTex)
//   liveportrait_mobile (wemba.liveportrait_mobile)     the phones': construction hands the animation
//                                                       path to SetAnimPath; the portrait is built at
//                                                       the host's UpdateTessalyMaterial
//   liveportrait_windows (wemba.liveportrait_windows)   the desktop test's: construction loads
//                                                       defined::LivePortraitConfigPath, waits for the
//                                                       face detector and builds the portrait
//   MakePortraitAdapter (wemba.liveportrait)            the selector (sequence_variant.h)
//
// The desktop wait is bounded: it asks IsMLInitDone at most kPortraitWaitAsks times, sleeping
// kPortraitWaitSeconds after each "not yet"; a detector still not ready then is an error line naming
// the configuration, no portrait is built and UpdateTessalyMaterial answers false from then on. The
// sleep is the runtime's PortraitDetectorWait (core::Sleep unless a test replaces it).
//
// The service is one object for the runtime: a second adapter's construction replaces the portrait of
// the first, and the first Clear releases it for both; a later Clear finds nothing and does nothing.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "maths/maths.h"
#include "platform/tamrixcore/texture_entity.h"
#include "runtime/runtime_fwd.h"
#include "templates/wemba/morph_adapters.h"

namespace glimmora::avatar::liveportrait {
class liveportrait;
}

namespace glimmora::templates::wemba {

inline constexpr int kPortraitWaitAsks = 50;
inline constexpr double kPortraitWaitSeconds = 0.2;

// How the desktop portrait sleeps between its asks (a service of the runtime).
struct PortraitDetectorWait {
  std::function<void(double seconds)> sleep;
};

class LiveportraitBase {
 public:
  LiveportraitBase(runtime::Runtime& runtime, std::optional<double> startTime, std::optional<double> lastTime,
                   const CanvasSize& canvas);
  virtual ~LiveportraitBase() = default;
  LiveportraitBase(const LiveportraitBase&) = delete;
  LiveportraitBase& operator=(const LiveportraitBase&) = delete;

  void SetFboSize(maths::vector2 size);
  void Update(double time);
  tamrixcore::TexturePtr GetPortraitTex();
  bool LoadConfig(const std::string& path);
  void SetAnimPath(const std::string& path);
  // Builds the portrait: true when it was built.
  virtual bool UpdateTessalyMaterial();
  bool IsMLInitDone() const;
  // The service's ReleaseResource; the held texture dropped.
  void Clear();

  tamrixcore::TexturePtr PortraitTex;

 protected:
  runtime::Runtime& runtime_;
  avatar::liveportrait::liveportrait& service_;
};

class liveportrait_mobile : public LiveportraitBase {
 public:
  liveportrait_mobile(runtime::Runtime& runtime, std::optional<double> startTime,
                      std::optional<double> lastTime, const std::string& animationPath,
                      const CanvasSize& canvas);
};

class liveportrait_windows : public LiveportraitBase {
 public:
  liveportrait_windows(runtime::Runtime& runtime, std::optional<double> startTime,
                       std::optional<double> lastTime, const CanvasSize& canvas);
  // False without a ready detector; else the service's answer.
  bool UpdateTessalyMaterial() override;

  bool detectorReady = false;

 private:
  bool WaitForDetector();
};

// The selector: the platform's adapter, or null on a platform without one. `animationPath` is the
// resolved AnimationPath (the desktop test reads its own).
std::unique_ptr<LiveportraitBase> MakePortraitAdapter(runtime::Runtime& runtime,
                                                      const LivePortraitConfig& portrait,
                                                      const CanvasSize& canvas);

}  // namespace glimmora::templates::wemba
