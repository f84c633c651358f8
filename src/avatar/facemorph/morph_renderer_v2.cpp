/*
 * Runs a warp pass and a morph pass from one timeline. Update finds the positions for a time, and
 * _DoMorphing gives both passes the picture of a slot that changed, then sets the progress. During
 * a transition with unchanged slots, the warp pass moves first and its textures and landmarks
 * become the morph pass's input. Sizing, showing and releasing go through the shared map and the
 * base interface.
 */
#include "avatar/facemorph/morph_renderer_v2.h"

#include "avatar/facemorph/defined.h"
#include "avatar/facemorph/morph_timeline.h"

namespace glimmora::avatar::facemorph {

MorphRendererV2::MorphRendererV2(host::BridgeModule& bridge, double defaultMorphTime, double defaultShowTime)
    : MorphSchedule(defaultMorphTime, defaultShowTime), bridge_(bridge) {
  passes.emplace(std::string(Stages::WARP), std::make_unique<WarpPass>());
  passes.emplace(std::string(Stages::MORPH), std::make_unique<MorphPass>());
}

// The unchecked find and the cast rely on the entry the constructor made. `passes` is public, so
// removing that entry or storing another type under its name breaks this; the same holds for
// Morph.
WarpPass& MorphRendererV2::Warp() const {
  return static_cast<WarpPass&>(*passes.find(Stages::WARP)->second);
}

MorphPass& MorphRendererV2::Morph() const {
  return static_cast<MorphPass&>(*passes.find(Stages::MORPH)->second);
}

bool MorphRendererV2::InitMorph(const std::optional<std::vector<std::int64_t>>& indices,
                                const std::optional<std::vector<double>>& showTimes,
                                const std::optional<std::vector<double>>& transitionTimes) {
  Clear();
  return Schedule(indices, showTimes, transitionTimes);
}

void MorphRendererV2::SetFboSize(maths::vector2 size) {
  for (auto& [name, pass] : passes) pass->SetFboSize(size);
}

std::pair<int, int> MorphRendererV2::_Search(double t) const {
  return SearchPositions(interval, t);
}

// With two pictures, shows of 1000 and a transition of 3000, the boundaries are 0, 1000, 4000,
// 5000. Time 2500 gives positions (1, 2) and progress (2500 - 1000) / 3000 = 0.5; time 4500 gives
// (2, 2), a show.
void MorphRendererV2::Update(double t) {
  const auto [k1, k2] = _Search(t);
  const int n = static_cast<int>(indiceslist.size());
  const bool samePicture = k1 != k2 && k1 >= 1 && k2 <= n && indiceslist[k1 - 1] == indiceslist[k2 - 1];
  if (k1 == k2 || samePicture) {
    _DoExhibition(k1);
    SetShow(true);
    return;
  }
  _DoMorphing(k1, k2, TransitionProgress(interval, k1, t));
}

bool MorphRendererV2::TakePicture(int slot, std::int64_t picture) {
  const auto current = curTexid.find(slot);
  if (current != curTexid.end() && current->second == picture) return false;
  const MorphPicture fetched =
      FetchMorphPicture(bridge_, picture, imagelist, landmarklist, "MorphRendererV2");
  const tamrixcore::TexturePtr texture = MakeSlotTexture(fetched.image);
  const maths::vector2 size = fetched.image ? fetched.image->GetSize() : maths::vector2(0);
  // Without an image there is nothing to lay the points over: the slot gets no geometry.
  const std::span<const float> landmarks =
      texture ? std::span<const float>(fetched.landmarks) : std::span<const float>();
  for (auto& [name, pass] : passes) pass->ResetBuffer(slot, texture, size, landmarks);
  // Set whether or not the fetch succeeded, so a slot without an image is left alone until its
  // picture number changes.
  curTexid[slot] = picture;
  return true;
}

bool MorphRendererV2::_DoMorphing(int k1, int k2, double p) {
  const int n = static_cast<int>(indiceslist.size());
  if (k1 < 1 || k1 > n || k2 < 1 || k2 > n) return false;
  bool changed = false;
  for (const auto& [slot, position] : {std::pair{defined::SOURCE, k1}, std::pair{defined::TARGET, k2}}) {
    const std::int64_t picture = indiceslist[static_cast<std::size_t>(position - 1)];
    if (picture < 1) return false;
    // TakePicture stands left of the || so that it runs for both slots; the other way round, a
    // changed SOURCE would skip loading TARGET.
    changed = TakePicture(slot, picture) || changed;
  }
  if (k1 != k2) {
    WarpPass& warp = Warp();
    if (changed) {
      // After a slot change the warp pass is only reset, and the morph pass keeps its present
      // inputs for this call. The next call with the same pair takes the other branch.
      warp.Reset();
    } else {
      // The warp pass takes the progress before its landmarks are read, so the points handed to
      // the morph pass belong to this progress.
      warp.Update(static_cast<float>(p));
      MorphPass& morph = Morph();
      for (int slot : {defined::SOURCE, defined::TARGET}) {
        const tamrixcore::TexturePtr texture = warp.GetTargetTexture(slot);
        const std::vector<float> warped = warp.GetWarppedLandmarks(slot);
        morph.ResetBuffer(slot, texture, texture ? texture->GetSize() : maths::vector2(0), warped);
      }
      // Eases the blend alone: the warp pass has already taken the linear progress.
      p = EaseProgress(p);
    }
  }
  Morph().Update(static_cast<float>(p));
  return true;
}

void MorphRendererV2::SetShow(bool show) {
  for (auto& [name, pass] : passes) pass->SetShow(show);
}

tamrixcore::TexturePtr MorphRendererV2::GetMorphTex() const {
  return Morph().GetTargetTexture();
}

// Leaves the passes with their cameras, targets and textures. The emptied slot record makes each
// slot load its next picture anew, even when the number is the same as before.
void MorphRendererV2::Clear() {
  ClearSchedule();
}

void MorphRendererV2::ReleaseResource() {
  Clear();
  for (auto& [name, pass] : passes) pass->ReleaseResource();
}

}  // namespace glimmora::avatar::facemorph
