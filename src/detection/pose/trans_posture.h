#pragma once
// `transposture`: the head-pose estimator the features share, one per runtime
// (runtime::Current().Get<transposture>()). It places each face from five landmarks (the eye corners
// and the nose) and the face's head angles with the translation solver, and keeps the postures until
// Reset: the first feature that updates it in a frame estimates, the others get the same postures.
// The entry resets it once per frame while makeup is on or a package is loaded.
#include <string>

#include "detection/pose/posture.h"
#include "platform/corelib/profiler.h"
#include "platform/pnp/translation_shell.h"

namespace glimmora::detection {

class transposture : public PostureEstimator {
 public:
  // Where the render view's size comes from (the entry wires the framework's resolution). Without a
  // source the view is the size last given to OnResizeView.
  void SetViewSizeSource(ViewSizeSource source) { source_ = std::move(source); }

  // Sets the solver's intrinsics from the render view's size and its model points to the first five
  // head points, and empties the posture list. The camera is not used.
  void Initialize(const CameraView* camera = nullptr) override;
  // Only while the list is empty: one posture per face, in order. Landmarks are converted with the
  // render view's current size. A face that cannot be placed gets an empty entry and a logged error.
  void Update(const FaceList& faces, const CameraView* maincamera = nullptr) override;
  // Empties the list, so that the next Update estimates again.
  void Reset() {
    const auto scope = corelib::EnterScopeIf(profiler_, "posture:Reset");
    postures_.clear();
  }
  // From now on Reset runs in its profiler scope ("posture:Reset"); null: without.
  void ProfileWith(corelib::OrvelProfiler* profiler) { profiler_ = profiler; }
  // Intrinsics for a w x h view: fx = fy = max(w, h), cx = w/2, cy = h/2.
  void OnResizeView(float w, float h);

  const pnp::Intrinsics& GetIntrinsic() const { return solver_.GetIntrinsic(); }
  // The view pixels of the last face handed to the solver (5 entries).
  const pnp::Points2& GetPointArray() const { return points_; }

 private:
  FrameSize ViewSize() const;
  void SetIntrinsicsFor(const FrameSize& view);
  std::optional<Posture> Estimate(const faceinfo* face, const FrameSize& view, std::string& reason);

  ViewSizeSource source_;
  FrameSize resized_{0.0f, 0.0f};
  pnp::TranslationShell solver_;
  pnp::Points2 points_;
  bool initialized_ = false;
  corelib::OrvelProfiler* profiler_ = nullptr;
};

// Intrinsics of a w x h view, as the head-pose solvers take them: the render camera's own
// (maths::IntrinsicsOfView), so a solved pose draws back onto the face's pixels.
pnp::Intrinsics ViewIntrinsics(const FrameSize& view);

}  // namespace glimmora::detection
