#pragma once
// Style components: a stylised image (GetStyleResult) and, for the face styles, the source image it
// was made from (GetSrcResult), both textures from the end of the native Awake on.
#include "platform/vision/texture_result_component.h"

namespace glimmora::vision {

class StyleComponentBase : public TextureResultComponent {
  GLIMMORA_ENGINE_TYPE()
 public:
  using TextureResultComponent::TextureResultComponent;

  value::NativePtr GetStyleResult() const { return style_; }
  value::NativePtr GetSrcResult() const { return source_; }
  // The entities the native side answers (the host may hand over its own).
  void SetStyleResult(value::NativePtr style) { style_ = std::move(style); }
  void SetSrcResult(value::NativePtr source) { source_ = std::move(source); }

 protected:
  void MakeResults() override;
  void ReleaseResults() override;

 private:
  value::NativePtr style_;
  value::NativePtr source_;
};

class StyleTransferComponent : public StyleComponentBase {
  GLIMMORA_ENGINE_TYPE()
 public:
  explicit StyleTransferComponent(const std::shared_ptr<tamrixcore::Node>& host)
      : StyleComponentBase(CT_STYLE_TRANSFER, host) {}

  // One step of the transfer (the time step in seconds): while enabled, each call yields the
  // result of one frame; counted, since no network runs here.
  void Update(double timespan) {
    if (Enable) ++steps_, lastStep_ = timespan;
  }
  std::int64_t Steps() const { return steps_; }
  double LastStep() const { return lastStep_; }

 private:
  std::int64_t steps_ = 0;
  double lastStep_ = 0.0;
};

class FablonTransferComponent : public StyleComponentBase {
  GLIMMORA_ENGINE_TYPE()
 public:
  explicit FablonTransferComponent(const std::shared_ptr<tamrixcore::Node>& host)
      : StyleComponentBase(CT_FABLON_TRANSFER, host) {}
};

class AIMorphComponent : public StyleComponentBase {
  GLIMMORA_ENGINE_TYPE()
 public:
  explicit AIMorphComponent(const std::shared_ptr<tamrixcore::Node>& host)
      : StyleComponentBase(CT_AI_MORPH, host) {}
  // Starts the morph over; counted, as the native side does the work.
  void Reset() { ++resets_; }
  int Resets() const { return resets_; }

 private:
  int resets_ = 0;
};

class AIFaceTransferComponent : public StyleComponentBase {
  GLIMMORA_ENGINE_TYPE()
 public:
  // Styles 1 to 15, each selected by either of two types: cvAIFace(n) and cvAIFaceOri(n).
  static constexpr int kStyles = 15;
  static constexpr int cvAIFace(int n) { return n; }
  static constexpr int cvAIFaceOri(int n) { return 100 + n; }
  static constexpr int cvAIFace1 = 1;
  static constexpr int cvAIFaceOri1 = 101;
  static constexpr int cvAIFace2 = 2;
  static constexpr int cvAIFaceOri2 = 102;
  static constexpr int cvAIFace3 = 3;
  static constexpr int cvAIFaceOri3 = 103;
  static constexpr int cvAIFace4 = 4;
  static constexpr int cvAIFaceOri4 = 104;
  static constexpr int cvAIFace5 = 5;
  static constexpr int cvAIFaceOri5 = 105;
  static constexpr int cvAIFace6 = 6;
  static constexpr int cvAIFaceOri6 = 106;
  static constexpr int cvAIFace7 = 7;
  static constexpr int cvAIFaceOri7 = 107;
  static constexpr int cvAIFace8 = 8;
  static constexpr int cvAIFaceOri8 = 108;
  static constexpr int cvAIFace9 = 9;
  static constexpr int cvAIFaceOri9 = 109;
  static constexpr int cvAIFace10 = 10;
  static constexpr int cvAIFaceOri10 = 110;
  static constexpr int cvAIFace11 = 11;
  static constexpr int cvAIFaceOri11 = 111;
  static constexpr int cvAIFace12 = 12;
  static constexpr int cvAIFaceOri12 = 112;
  static constexpr int cvAIFace13 = 13;
  static constexpr int cvAIFaceOri13 = 113;
  static constexpr int cvAIFace14 = 14;
  static constexpr int cvAIFaceOri14 = 114;
  static constexpr int cvAIFace15 = 15;
  static constexpr int cvAIFaceOri15 = 115;

  explicit AIFaceTransferComponent(const std::shared_ptr<tamrixcore::Node>& host)
      : StyleComponentBase(CT_AI_FACE_TRANSFER, host) {}
};

}  // namespace glimmora::vision
