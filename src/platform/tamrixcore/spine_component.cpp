/*
 * Turns the last two pushed paths into a posed skeleton and the textured quads that show it. Load
 * works in local variables and replaces the members after the last step that can fail, so the
 * atlas, data, skeleton and picture in use belong together. Update then poses the skeleton from
 * the animation queue, and Quads reads whatever pose was left last. Bones handed out hold a name
 * and a weak pointer, so they do not keep a replaced skeleton alive.
 */
#include "platform/tamrixcore/spine_component.h"

#include <cmath>

#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "runtime/runtime.h"

namespace glimmora::tamrixcore {
namespace {

void Error(const std::string& text) {
  corelib::LogError(text);
}

std::optional<std::string> Read(const std::string& path) {
  auto text = runtime::Current().Get<corelib::IFileSystem>().ReadFile(path);
  if (!text) Error("SpineComponent: cannot read " + path);
  return text;
}

// The page picture beside the atlas file.
std::string Beside(const std::string& atlasPath, const std::string& file) {
  // The cut is after the last slash or colon: "pkg:ui/a.atlas" with "a.png" gives "pkg:ui/a.png",
  // and "pkg:a.atlas" gives "pkg:a.png". Without either, the file name stands alone.
  const std::size_t slash = atlasPath.find_last_of("/:");
  return slash == std::string::npos ? file : atlasPath.substr(0, slash + 1) + file;
}

}  // namespace

const value::NativeTypeRecord& SpineBone::Type() {
  static const value::NativeTypePtr record = MakeEngineType("SpineBone", nullptr);
  return *record;
}
const value::NativeTypeRecord& SpineComponent::Type() {
  static const value::NativeTypePtr record = MakeEngineType("SpineComponent", nullptr);
  return *record;
}

maths::vector2 SpineBone::GetWorldPosition() const {
  // The lock keeps the skeleton alive during the lookup. The bone is sought by name on every call,
  // so the answer follows the current pose.
  auto skeleton = skeleton_.lock();
  const spine::Bone* bone = skeleton ? skeleton->FindBone(name_) : nullptr;
  return bone ? maths::vector2(bone->worldX, bone->worldY) : maths::vector2(0.0f);
}

float SpineBone::GetWorldRotation() const {
  auto skeleton = skeleton_.lock();
  const spine::Bone* bone = skeleton ? skeleton->FindBone(name_) : nullptr;
  // The angle is that of the bone's transformed x axis (a, c), in degrees from -180 to 180: a = 0
  // and c = 1 give 90.
  return bone ? std::atan2(bone->c, bone->a) * 180.0f / 3.14159265358979f : 0.0f;
}

bool SpineComponent::PushMetadata(const MetadataPtr& metadata) {
  // The cast also yields null for null metadata, which therefore takes the same error path.
  auto path = std::dynamic_pointer_cast<const PathMetadata>(metadata);
  if (!path) {
    Error("SpineComponent: PushMetadata takes the atlas and the skeleton as path descriptions");
    return false;
  }
  paths_.push_back(path->Path);
  return true;
}

bool SpineComponent::Load() {
  if (paths_.size() < 2) {
    Error("SpineComponent: an atlas and a skeleton are needed");
    return false;
  }
  // Paths pile up and are not cleared, so the newest pair counts: after four pushes the third is
  // the atlas and the fourth the skeleton.
  const std::string& atlasPath = paths_[paths_.size() - 2];
  const std::string& skelPath = paths_.back();
  // Both files are read before either is checked, so two missing files give two log lines.
  const auto atlasText = Read(atlasPath);
  const auto skelText = Read(skelPath);
  if (!atlasText || !skelText) return false;
  std::optional<spine::Atlas> atlas = spine::ParseAtlas(*atlasText);
  std::optional<spine::SkeletonData> data = spine::ParseSkeleton(*skelText);
  if (!atlas || !data) {
    // A good atlas means the skeleton was refused. If both were, the atlas alone is named.
    Error("SpineComponent: " + (atlas ? skelPath : atlasPath) + " is refused");
    return false;
  }
  auto page = std::make_shared<TextureEntity>();
  page->PushMetadata(std::make_shared<TextureFileMetadata>(TU_STATIC, PF_AUTO, 1, false, TW_CLAMP_TO_EDGE,
                                                           TW_CLAMP_TO_EDGE, TF_LINEAR, TF_LINEAR,
                                                           Beside(atlasPath, atlas->pages.front().file)));
  page->SetJobType(JT_SYNCHRONOUS);
  if (!page->CreateResource()) return false;
  // Nothing below returns false, which keeps a failed Load from leaving a half-replaced set.
  atlas_ = std::move(atlas);
  data_ = std::make_shared<const spine::SkeletonData>(std::move(*data));
  // Built from data_, so data_ has to be assigned first.
  skeleton_ = std::make_shared<spine::Skeleton>(data_);
  page_ = page;
  // The queue was filled against the previous data, so it starts empty with the new skeleton.
  state_.Clear();
  return true;
}

bool SpineComponent::PushAnimation(const std::string& name, bool loop, float delay) {
  // The request is stored even when the push fails or nothing is loaded yet; the return value
  // tells whether it was queued.
  AnimationName = name;
  AnimationLoop = loop;
  AnimationDelay = delay;
  return data_ && state_.Push(*data_, name, loop, delay);
}

void SpineComponent::ClearAnimation() {
  state_.Clear();
}

std::vector<std::string> SpineComponent::GetAllAnimationNames() const {
  std::vector<std::string> names;
  if (data_)
    for (const auto& a : data_->animations) names.push_back(a.name);
  return names;
}

bool SpineComponent::SetSkin(const std::string& name) {
  SkinName = name;
  return skeleton_ && skeleton_->SetSkin(name);
}

std::shared_ptr<SpineBone> SpineComponent::FindBone(const std::string& name) const {
  // An unknown name answers null here, so a SpineBone starts out with a bone that exists.
  if (!skeleton_ || !skeleton_->FindBone(name)) return nullptr;
  return std::make_shared<SpineBone>(name, skeleton_);
}

void SpineComponent::BindPose() {
  if (skeleton_) skeleton_->SetToSetupPose();
}

bool SpineComponent::Update(float seconds) {
  if (!skeleton_) return false;
  state_.Update(seconds);
  // The reset comes before Apply so that the pose is built from the setup pose and not on top of
  // the last frame's; whatever the animation leaves alone returns to its setup value.
  skeleton_->SetToSetupPose();
  state_.Apply(*skeleton_);
  return true;
}

std::vector<spine::DrawnQuad> SpineComponent::Quads() const {
  return skeleton_ && atlas_ ? skeleton_->Quads(*atlas_) : std::vector<spine::DrawnQuad>{};
}

}  // namespace glimmora::tamrixcore
