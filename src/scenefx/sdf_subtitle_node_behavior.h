#pragma once
// SDFSubtitleNodeBehavior: the behaviour on every subtitle node of the video-editing page. It holds
// one subtitle's attributes (text, font file, colour or gradient, screen position, rotation, scale,
// time range) and applies them to its template's SDF text component and the transform of the text
// node; attaches the template's free cameras to the page's render target (the last one is the main
// camera, which the text is laid out for); answers the subtitle's screen position, size and info;
// shows the subtitle only inside its time range, playing its node tree on presentation time; asks the
// host for the pictures of the text's emoji through the transaction centre; and keeps a snapshot of
// its attributes for the page's edit state.
//
// Setters compare first: a value equal to the stored one changes nothing. Screen positions run from
// 0 to 1 on both axes; rotations are in turns; times in milliseconds of presentation time, the range
// [startTs, startTs + duration] holding both ends.
//
// The camera's sequence is taken when the render target is configured, except while the camera
// draws at the top order (10000): then the sequence it had before stays the one SetOriginRenderOrder
// goes back to.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "blueprint_events/transaction_center.h"
#include "core/behavior/native_start_behavior.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "platform/tamrixcore/sdf_text_component.h"
#include "runtime/runtime_fwd.h"
#include "scenefx/sdf_subtitle_cache_info.h"
#include "value/table.h"

namespace glimmora::scenefx {

inline constexpr const char* kSDFSubtitleNodeBehaviorPath = "scrs:behavior/sdf_subtitle_node_behavior";
inline constexpr double EMOJI_MAX_DURATION = 2000.0;
inline constexpr int TOP_CAMERA_SEQUENCE = 10000;
inline constexpr float kSubtitleTextDepth = -13.0f;
inline constexpr float kSubtitleLineSpace = 10.0f;
inline constexpr int kSubtitleEmojiRenderOrder = 10;
inline constexpr std::int64_t kFirstRefreshFrameId = 12345;
inline constexpr std::int64_t kFirstEmojiRequestId = 110;
inline constexpr double kDefaultSubtitleDuration = 4294967295.0;  // 2^32 - 1

class SDFSubtitleNodeBehavior : public core::NativeStartBehavior, public blueprint_events::TransactionWaiter {
 public:
  // Registered as "SDFSubtitleNodeBehavior" (base OrvelBehavior).
  static const value::ClassPtr& Class(const value::ClassTable& classes);

  // The runtime whose transaction centre, host bridge and view the subtitle uses; set by its layer
  // before anything else.
  void UseRuntime(runtime::Runtime& runtime) { runtime_ = &runtime; }

  // Keeps the node, the template's objects (children before parents) and the template path; finds
  // the SDF text component; places the text; answers whether a component was found.
  bool initBehaviorData(const tamrixcore::NodePtr& node, const value::TablePtr& subNodeList,
                        const std::string& resourcePath);
  void InitializePositionAndScale();
  void ConfigRenderTarget(const tamrixcore::RenderTargetPtr& rt);

  void UpdateSubtitleText(const std::string& textStr);
  void UpdateSubtitleFontPath(const std::string& ttfPath);
  void UpdateFontColor(const std::optional<maths::vector4>& rgba, bool useGradient);
  void SetSubtitleFontPosition(const maths::vector2& screenPos);
  maths::vector2 GetSubtitleFontPosition();
  void SetSubtitleFontRotation(double rotationZ);
  void SetSubtitleFontScale(double scale, bool isFinalize = false);
  maths::vector2 GetSubtitleFontSize();
  void SetSubtitleFontAlpha(double alpha);
  void UpdateSubtitleTimeRange(double startTs, double duration);
  void UpdateFrameInfo(std::int64_t frameIndex, double pts);
  void SetTopRenderOrder();
  void SetOriginRenderOrder();
  void UpdateSubtitleItalic(bool flag);
  void UpdateSubtitleBold(bool flag);
  void UpdateSubtitleWordSpace(double value);
  void UpdateSubtitleLineSpace(double value);

  void StoreAttributes();
  // Keys fontPath, pos, rotation, scale, color (absent without one), useGradient, timeRange, text,
  // resourcePath; null without a snapshot.
  value::TablePtr GetStoreAttributes() const;
  void RestoreAttributes();
  // Keys size, transform, color (absent without one), useGradient, timeRange, text, fixedRect.
  value::TablePtr GetSubtitleInfo();

  // The transaction centre's calls for the emoji requests.
  bool _IsTimeOut(double deltaMs) override;
  void _TimeOut() override;
  bool _Ready(const std::string& jsonResult) override;

  const tamrixcore::NodePtr& node() const { return node_; }
  const std::shared_ptr<tamrixcore::SDFTextComponent>& sdfCom() const { return sdfCom_; }
  const std::vector<tamrixcore::CameraPtr>& mainCam() const { return mainCam_; }
  const std::string& textStr() const { return textStr_; }
  const std::string& resourcePath() const { return resourcePath_; }
  const maths::vector2& screenPos() const { return screenPos_; }
  double rotationZ() const { return rotationZ_; }
  double scale() const { return scale_; }
  const std::string& ttfPath() const { return ttfPath_; }
  const std::optional<maths::vector4>& rgba() const { return rgba_; }
  bool useGradient() const { return useGradient_; }
  double startTs() const { return startTs_; }
  double duration() const { return duration_; }
  int cameraSequence() const { return cameraSequence_; }
  std::int64_t emojiRequestId() const { return emojiRequestId_; }
  std::int64_t refreshFrameId() const { return refreshFrameId_; }
  double lastpts() const { return lastpts_; }
  const std::optional<SDFSubtitleCacheInfo>& sdfSubtitleCacheInfo() const { return cache_; }

 protected:
  void _OnUpdate(double) override {}

 private:
  tamrixcore::CameraPtr MainCamera() const;
  tamrixcore::TransformComponent* TextTransform() const;
  // (0, 0, 0, 1) of the text node through its world transform and the main camera's view-projection.
  maths::vector4 TextOriginInClip(const tamrixcore::CameraComponent& camera) const;
  maths::vector2 SubtitleRect() const;
  void RequestEmojiImage();
  void RequestRefreshFrame();
  void RenderText() const;
  bool Released() const;

  runtime::Runtime* runtime_ = nullptr;
  tamrixcore::NodePtr node_;
  value::TablePtr subNodeList_ = value::Table::Make();
  std::vector<tamrixcore::CameraPtr> mainCam_;
  std::shared_ptr<tamrixcore::SDFTextComponent> sdfCom_;
  double lastpts_ = 0.0;
  std::optional<SDFSubtitleCacheInfo> cache_;
  std::string textStr_;
  std::string resourcePath_;
  maths::vector2 screenPos_{0.5f, 0.5f};
  double rotationZ_ = 0.0;
  double scale_ = 1.0;
  std::string ttfPath_;
  std::optional<maths::vector4> rgba_;
  bool useGradient_ = false;
  double startTs_ = 0.0;
  double duration_ = kDefaultSubtitleDuration;
  int cameraSequence_ = 0;
  bool cameraSequenceTaken_ = false;
  std::int64_t emojiRequestId_ = 0;
  double emojiRequestTimeOffset_ = 0.0;
  bool emojiTimeStarted_ = false;
  std::int64_t refreshFrameId_ = kFirstRefreshFrameId;
  std::shared_ptr<blueprint_events::TransactionWaiter> refreshFrameFunction_;
};

// Describes the script class of SDFSubtitleNodeBehavior in the runtime's class table (when its library
// installs).
void DescribeSDFSubtitleNodeBehaviorClass(value::ClassTable& classes);

// Makes "scrs:behavior/sdf_subtitle_node_behavior" yield the class.
void RegisterSDFSubtitleNodeBehaviorFile(value::ClassTable& classes);

}  // namespace glimmora::scenefx
