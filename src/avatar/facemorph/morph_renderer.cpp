/*
 * Drives one morph pass from a timeline: Update turns a time into two positions and a progress,
 * and Morphing loads their pictures into the pass's slots and sets the blend. InitMorph must come
 * first, because without boundaries the positions are (0, 0) and Morphing returns false at once.
 * The slot record `curTexid` carries over between frames, so a picture is fetched and made into a
 * texture only when a slot's number changes.
 */
#include "avatar/facemorph/morph_renderer.h"

#include "avatar/facemorph/defined.h"
#include "avatar/facemorph/morph_timeline.h"

namespace glimmora::avatar::facemorph {

MorphRenderer::MorphRenderer(host::BridgeModule& bridge, double defaultMorphTime, double defaultShowTime)
    : MorphSchedule(defaultMorphTime, defaultShowTime), bridge_(bridge) {}

bool MorphRenderer::InitMorph(const std::optional<std::vector<std::int64_t>>& indices,
                              const std::optional<std::vector<double>>& showTimes,
                              const std::optional<std::vector<double>>& transitionTimes) {
  Clear();
  return Schedule(indices, showTimes, transitionTimes);
}

void MorphRenderer::SetFboSize(maths::vector2 size) {
  pass.SetFboSize(size);
}

void MorphRenderer::Update(double t) {
  const auto [k1, k2] = SearchPositions(interval, t);
  const int n = static_cast<int>(indiceslist.size());
  // With the picture list 5, 5 the pair (1, 2) compares entries 0 and 1, finds them equal and is
  // drawn as a show of position 1. The range tests stand before the indexing.
  const bool samePicture = k1 != k2 && k1 >= 1 && k2 <= n && indiceslist[k1 - 1] == indiceslist[k2 - 1];
  if (k1 == k2 || samePicture) {
    Morphing(k1, k1, 0.0);
    SetShow(true);
    return;
  }
  Morphing(k1, k2, TransitionProgress(interval, k1, t));
}

bool MorphRenderer::Morphing(int k1, int k2, double p) {
  const int n = static_cast<int>(indiceslist.size());
  if (k1 < 1 || k1 > n || k2 < 1 || k2 > n) return false;
  for (const auto& [slot, position] : {std::pair{defined::SOURCE, k1}, std::pair{defined::TARGET, k2}}) {
    const std::int64_t picture = indiceslist[static_cast<std::size_t>(position - 1)];
    if (picture < 1) return false;
    const auto current = curTexid.find(slot);
    if (current != curTexid.end() && current->second == picture) continue;
    const MorphPicture fetched =
        FetchMorphPicture(bridge_, picture, imagelist, landmarklist, "MorphRenderer");
    const tamrixcore::TexturePtr texture = MakeSlotTexture(fetched.image);
    const maths::vector2 size = fetched.image ? fetched.image->GetSize() : maths::vector2(0);
    pass.ResetBuffer(slot, texture, size,
                     texture ? std::span<const float>(fetched.landmarks) : std::span<const float>());
    // Recorded even when the host had no image, so an unavailable picture is not tried again on
    // each frame.
    curTexid[slot] = picture;
  }
  pass.Update(static_cast<float>(p));
  return true;
}

// Empties the pass's slot tables directly, because the pass's own Clear would also destroy its
// camera and render node, which the next timeline still needs.
void MorphRenderer::Clear() {
  ClearSchedule();
  pass.points.clear();
  pass.texs.clear();
  pass.texCoords.clear();
}

void MorphRenderer::ReleaseResource() {
  Clear();
  pass.ReleaseResource();
}

}  // namespace glimmora::avatar::facemorph
