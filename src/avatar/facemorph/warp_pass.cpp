/*
 * Warps the two pictures of a transition towards each other. Reset starts it: it sizes cameras,
 * targets and filters through SetFboSize2, then hands the landmark lists to the face library and
 * the pictures to the filters. Update then moves only the two homographies, and the getters read
 * the resulting textures and landmarks by slot. Before the first successful Reset there are no
 * filters or textures to find.
 */
#include "avatar/facemorph/warp_pass.h"

#include "avatar/facemorph/defined.h"

namespace glimmora::avatar::facemorph {
namespace {

constexpr int kSlots[] = {defined::SOURCE, defined::TARGET};

}  // namespace

WarpPass::WarpPass() : morph(std::make_unique<face::tolmi::FaceMorph>()) {}

void WarpPass::SetFboSize(maths::vector2 /*size*/) {}

void WarpPass::SetFboSize2(maths::vector2 size) {
  if (morph) morph->SetSize(size.x, size.y);
  // Cameras of the former size go before the loop makes new ones; the filters are kept and only
  // resized.
  for (auto& [slot, camera] : seqCams) DestroyCamera(camera);
  seqCams.clear();
  for (int slot : kSlots) {
    const int sequence = defined::SEQUENCE + slot;
    auto [target, texture] = _CreateRenderTarget(size);
    seqCams[slot] = MakePassCamera(sequence, target, size);
    std::unique_ptr<WarpFilter>& filter = filters[slot];
    if (!filter) filter = std::make_unique<WarpFilter>();
    filter->SetRenderSequence(sequence);
    filter->SetSize(size);
    warpTargets[slot] = target;
    warpTexs[slot] = texture;
  }
}

void WarpPass::Reset() {
  const auto source = texs.find(defined::SOURCE);
  const maths::vector2 size =
      source != texs.end() && source->second ? source->second->GetSize() : maths::vector2(0);
  if (size.x < 1 || size.y < 1) {
    // No SOURCE picture (its slot has no geometry): nothing to warp in this transition.
    SetShow(false);
    return;
  }
  SetFboSize2(size);
  // This is a copy, so the stored list stays in its own picture's pixels and a later Reset does
  // not scale it twice.
  std::vector<float> target = points[defined::TARGET];
  if (const auto picture = texs.find(defined::TARGET); picture != texs.end() && picture->second) {
    const maths::vector2 from = picture->second->GetSize();
    if (from.x > 0 && from.y > 0 && from != size) {
      // With a 500 x 1000 TARGET and a 1000 x 1000 SOURCE, the landmark (100, 200) becomes (200,
      // 200).
      for (std::size_t i = 0; i + 1 < target.size(); i += 2) {
        target[i] *= size.x / from.x;
        target[i + 1] *= size.y / from.y;
      }
    }
  }
  if (morph) morph->Reset(points[defined::SOURCE], target);
  for (int slot : kSlots) {
    // The dereference relies on SetFboSize2 having made a filter for both slots.
    WarpFilter& filter = *filters[slot];
    if (const auto texture = texs.find(slot); texture != texs.end()) filter.SetTexture(texture->second);
    // The identity shows the picture unwarped until Update supplies a fitted matrix.
    filter.SetHomoGraphyMatrix(maths::Matrix33(1.0f));
    filter.SetShow(true);
  }
}

void WarpPass::Update(float alpha) {
  if (!morph) return;
  morph->Update(alpha);
  if (const auto filter = filters.find(defined::SOURCE); filter != filters.end())
    filter->second->SetHomoGraphyMatrix(morph->GetInterHomographyMat());
  if (const auto filter = filters.find(defined::TARGET); filter != filters.end())
    filter->second->SetHomoGraphyMatrix(morph->GetInverseInterHomographyMat());
}

std::vector<float> WarpPass::GetWarppedLandmarks(int slot) const {
  if (!morph) return {};
  return slot == defined::SOURCE ? morph->GetWarppedSrcPoints() : morph->GetWarppedDstPoints();
}

tamrixcore::TexturePtr WarpPass::GetTargetTexture(int slot) const {
  const auto found = warpTexs.find(slot);
  return found == warpTexs.end() ? nullptr : found->second;
}

tamrixcore::TexturePtr WarpPass::GetWarpTexture(int slot) const {
  if (slot != defined::SOURCE && slot != defined::TARGET) return nullptr;
  return GetTargetTexture(slot);
}

void WarpPass::SetShow(bool show) {
  for (auto& [slot, filter] : filters) {
    if (filter) filter->SetShow(show);
  }
}

void WarpPass::Clear() {
  RenderPassBase::Clear();
  // Lookups by slot give null from here until SetFboSize2 fills the tables again.
  warpTexs.clear();
  warpTargets.clear();
}

void WarpPass::ReleaseResource() {
  RenderPassBase::ReleaseResource();
  morph.reset();
  for (auto& [slot, filter] : filters) {
    // WarpFilter has no destructor that destroys its node, so Clear must run before the map lets
    // go of it.
    if (filter) filter->Clear();
  }
  filters.clear();
  for (auto& [slot, camera] : seqCams) DestroyCamera(camera);
  seqCams.clear();
}

}  // namespace glimmora::avatar::facemorph
