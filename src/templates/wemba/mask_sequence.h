#pragma once
// The video template's mask sequences: one picture rectangle each, holding the frame records of one
// keypoint-rectangle file, a MaskRender, the user picture and the host's mask-video frame; every frame
// it shows the record of the template video's current frame.
//
//   MaskSequenceBase (module wemba.mask_sequence_base)     what every sequence shares
//   MobileMaskSequence (wemba.mask_sequence_mobile)        the phones': frame index, pictures and mask
//                                                          from the host
//   WindowsMaskSequence (wemba.mask_sequence_windows)      the desktop's: test data from test:
//   MakeMaskSequence (wemba.mask_sequence)                 the selector: _PLATFORM_WINDOWS first, then
//                                                          _PLATFORM_ANDROID or _PLATFORM_IOS; none
//                                                          elsewhere (sequence_variant.h)
//
// What a kind offers beyond drawing its rectangle is told by Offers(), and the manager visits only the
// sequences that offer an operation: DoMorph (the morph sequences), the portrait `livePortrait` and
// UpdateTessalyMaterial (the live-portrait sequences), Clear (every kind built here).
//
// UpdateFrame (the base's Update, frame number from 1): nothing without frames; a number below 1 or
// beyond the frames received is clamped, with the error "Frame index error! TheFrameIndex is: " and the
// number; the record goes to TextUpdate (IsText) or the render's Update; then the render's
// SetMaskTexture (mask_texture, maskChannel) and SetCustomTexture (custom_texture).
//
// TextUpdate (the text layout): the text picture laid about the rectangle's centre with its own
// proportions, as large as the rectangle holds (its width and height the means of its opposite edges,
// in reference pixels, along the rectangle's own axes), written as the full 11 x 11 grid through the
// render's Update with the record's texture coordinates; without a picture size it fills the rectangle.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "runtime/runtime_fwd.h"
#include "templates/keypoints/video_keypoint_reading.h"
#include "templates/mask_rectangle.h"
#include "templates/wemba/mask_render.h"
#include "templates/wemba/mask_steps.h"
#include "value/value.h"

namespace glimmora::templates::wemba {

// What a sequence is made with, from its entry of KeyPointFiles.
struct MaskSequenceParameters {
  std::optional<std::int64_t> customID{};
  std::optional<std::string> channel{};
  bool isText = false;
  std::string materialName = "Simple";
  std::string alphaMode = "Blend";
  keypoints::SplitInfo split{};
  int renderOrder = 1;
};

// The material text of a sequence: "OPAQUE + " and the render order, the alpha row, the shader row;
// none for a name that no table holds.
std::optional<std::string> AssemblyMaterial(const std::string& materialName, const std::string& alphaMode,
                                            int renderOrder);

// What a sequence offers the manager.
struct SequenceOffers {
  bool doMorph = false;                // a morph sequence
  bool livePortrait = false;           // holds a portrait: a live-portrait sequence
  bool updateTessalyMaterial = false;  // builds its portrait on the host's call
  bool clear = true;
  // Morph and live-portrait sequences play on the host's elapsed time once it is set.
  bool PlaysOnHostTime() const { return doMorph || livePortrait; }
};

class MaskSequenceBase : public MaskRectangle<MaskRender> {
 public:
  MaskSequenceBase(runtime::Runtime& runtime, MaskSequenceParameters parameters);
  virtual ~MaskSequenceBase();
  MaskSequenceBase(const MaskSequenceBase&) = delete;
  MaskSequenceBase& operator=(const MaskSequenceBase&) = delete;

  bool ParseKeypointFile(const std::string& fullPath);
  // The frame of the host's time or index; the variants' own.
  virtual void Update(double frameTime) = 0;
  // The host's mask-video frame (texture id, [width, height]).
  virtual void SetMaskTexture(const value::Value& textureId, const value::Value& size) = 0;
  // The base's Update: shows frame f (from 1).
  void UpdateFrame(std::int64_t f);
  void TextUpdate(const keypoints::squareinfo& frame);
  virtual SequenceOffers Offers() const { return {}; }
  // Offered by the morph sequences: starts the morph of the host's pictures (three lists).
  virtual bool DoMorph(const value::Value& indices, const value::Value& showTimes,
                       const value::Value& transitionTimes) {
    (void)indices, (void)showTimes, (void)transitionTimes;
    return true;
  }
  // Offered by the live-portrait sequences: builds the portrait.
  virtual bool UpdateTessalyMaterial() { return true; }
  virtual void Clear();

  std::optional<std::int64_t> customID;
  std::optional<std::string> maskChannel;
  bool isText = false;
  tamrixcore::TexturePtr mask_texture;
  tamrixcore::TexturePtr custom_texture;
  std::optional<maths::vector2> custom_texture_size;
  std::string material_name, alpha_mode;
  keypoints::SplitInfo split_info;
  int renderorder = 1;
  tamrixcore::TexturePtr empty_mask_texture;
  tamrixcore::TexturePtr default_picture;
  // maskID, squareframes, parseservice and insertfunction.
  keypoints::VideoKeypointReading reading;
  const std::optional<std::int64_t>& maskID() const { return reading.maskID; }
  const std::vector<keypoints::FramePtr>& squareframes() const { return reading.squareframes; }

 protected:
  runtime::Runtime& runtime_;
};

class MobileMaskSequence : public MaskSequenceBase {
 public:
  using MaskSequenceBase::MaskSequenceBase;
  void Update(double frameTime) override;
  void SetMaskTexture(const value::Value& textureId, const value::Value& size) override;
  std::optional<std::int64_t> GetFrameIndex() const;
  // The picture of the id from the host picture cache; the morph and live-portrait sequences replace it.
  virtual void GetCustomTexture(std::int64_t id);
};

class WindowsMaskSequence : public DesktopMaskSequence<MaskSequenceBase> {
 public:
  WindowsMaskSequence(runtime::Runtime& runtime, MaskSequenceParameters parameters);
  void Update(double frameTime) override;
};

// The selector: the class of the platform, or null (logged) on another.
std::unique_ptr<MaskSequenceBase> MakeMaskSequence(runtime::Runtime& runtime,
                                                   MaskSequenceParameters parameters);

}  // namespace glimmora::templates::wemba
