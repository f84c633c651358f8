#pragma once
// Glimmora's host bridge `dovrapp`: what a host app implements so that the runtime reaches its
// services (HostOptions::bridge of glimmora.h). Standard library only.
//
// The bridge module is a Dovrapp: its AI object (the host's detectors and the effect's requests,
// triggers and published images), its Sound object (clip players and the audio level) and, where the
// host offers them, the gift object (a gift's end, a page's captures: onCaptureCallback), the view
// object (a page's sub-windows: OrvelViewProxy's CreateSubWindow and DestorySubWindow), the older
// portrait-segmentation service and the video page's subtitle caches. Every operation is optional: a getter
// answers null for an object the host does not offer, and AI::Offers says which of its operations the runtime
// may call; an operation not offered answers nothing and has no effect. Every call comes from the thread the
// host made the Glimmora on.
//
//   class MyAI : public glimmora::host::AI {
//    public:
//     bool Offers(glimmora::host::AIOperation op) const override {
//       return op == glimmora::host::AIOperation::OnRequest;
//     }
//     void OnRequest(const glimmora::host::HostRequest& request) override { pending.push_back(request); }
//     std::vector<glimmora::host::HostRequest> pending;  // answered later through PushResponse
//   };
//
// The template features (video and photo-to-video templates) ask the AI for the frame index of the
// template video the host plays, the user pictures by id (as pixels or as the host's own GL textures,
// with whether one changed) and the number of user photos, and report template faults as bare codes
// (OnErrorReport, called without asking Offers). The avatar behaviours ask for the platform's own face
// tracking (the GetARKit... operations). None of these is called in editor mode.
//   class MyBridge : public glimmora::host::Dovrapp {
//    public:
//     glimmora::host::AI* GetAI() override { return &ai; }
//     MyAI ai;
//   };
//
// Pixel streams (the camera frame handed to OnUpdateStream, a picture or mask the host hands back)
// are the runtime's own shared, read-only pixel buffers: a host reads one with ViewOf and makes one
// with MakePixelStream. The subtitle caches take the runtime's value tables, which a host that offers
// them reads through the runtime's value model (src/value); the other objects take plain types.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace glimmora::tamrixcore {
struct PixelStream;
}  // namespace glimmora::tamrixcore

namespace glimmora::value {
class Table;
class Value;
using TablePtr = std::shared_ptr<Table>;
}  // namespace glimmora::value

namespace glimmora::host {

// Pixels in memory, rows top first, shared read-only: whoever changes pixels makes a new stream.
using PixelStream = tamrixcore::PixelStream;
using PixelStreamPtr = std::shared_ptr<const PixelStream>;

// The layouts of a stream's pixels as a host reads or writes them.
enum class PixelLayout {
  RGBA,   // 4 bytes a pixel
  RGB,    // 3 bytes a pixel
  Gray,   // 1 byte a pixel (a mask)
  I420,   // Y, then U and V at half width and height (rounded up)
  Other,  // a layout of the runtime's own (not read here)
};

// A stream's pixels as the host reads them: valid while the stream lives.
struct PixelView {
  int width = 0, height = 0;
  PixelLayout layout = PixelLayout::Other;
  const std::uint8_t* data = nullptr;
  std::size_t bytes = 0;
};

// The pixels of a stream; an empty view (no data) for none.
PixelView ViewOf(const PixelStreamPtr& stream);
// A stream of the pixels (RGBA, RGB or Gray, tightly packed); null when the bytes do not fill the size
// in that layout, or for I420 and Other.
PixelStreamPtr MakePixelStream(int width, int height, PixelLayout layout, std::vector<std::uint8_t> pixels);

// A flat list of numbers as the host hands it.
using Numbers = std::vector<double>;

enum class AIOperation {
  RefreshedRawarray,
  GetRawarray,                  // 215 numbers per face: 106 landmark pixel pairs, pitch, roll, yaw
  GetExtraFacePoints,           // 268 numbers per face: 134 extra landmark pixel pairs
  GetMotionResult,              // per person: a count n, then n groups of code, centre, rectangle
  GetFaceVisibility,            // per face: its visibility
  ActiveActions,                // trigger codes the host's detectors start producing
  PushNewFaceLandMark,          // the frame's landmarks after the effects' warps
  PushNewFaceAdavanceLandmark,  // the same for the extra landmarks
  OnUpdateStream,               // the camera frame's stream, after each new camera texture
  ActiveCnnseg,                 // switches the host's portrait segmentation on or off
  OnRequest,                    // a request of the effect; the host answers through PushResponse
  GetScreenRotation,            // the screen rotation in degrees, clockwise: 0, 90, 180 or 270
  StartTransition,              // the host starts making a comic picture of a texture
  EnterFreezeFrame,             // whether that time is over, and whether the host has the picture
  GetMakeUpLevel,               // the device class for makeup: 1 for a low-end device
  GetImageCB,                   // a picture the host hands over, with where it sits on the screen
  PublishImageCB,               // a texture the effect hands the host (its size and native id)
  OnTriggerCB,                  // a notification of the effect, with an extra value
  GetFrameIndex,                // the index of the template-video frame shown, from 0
  GetCustomTexture,             // a user picture by id (from 1), as pixels
  IsCustomTextureChanged,       // whether that picture changed since it was last read
  CustomTextureIsGLResource,    // whether that picture is a GL texture of the host's
  GetCustomTextureGLResource,   // that texture: its id, width and height
  GetPhotoNumOfPhotoVideo,      // the number of user photos of the photo-to-video template
  GetMorphTexture,              // a face-morph picture by number (from 1), as pixels
  GetMorphLandmarks,            // that picture's 258 landmark numbers
  OnErrorReport,                // a template fault as a code (called without asking Offers)
  GetARKitFlag,                 // whether the platform's own face tracking drives the avatar
  GetARKitFaceNum,              // the number of faces the platform tracks
  GetARKitParams,               // its 52 expression weights
  GetARKitLeftEyeTransform,     // 16 numbers of the left eye's transform
  GetARKitRightEyeTransform,    // and of the right eye's
  GetTessalyImageTexture,       // the live portrait's still photo
  GetTessalyMaskTexture,        // that photo's hair mask
  GetTessalyFaceData,           // that photo's landmark record
  GetTessalyResourcePath,       // the path of one of the live portrait's model and mesh files
};

// What GetImageCB answers: the picture's place (normalised x, y) and size in pixels, and its pixels
// (null when the host has no picture).
struct HostImage {
  double x = 0, y = 0;
  std::int64_t width = 0, height = 0;
  PixelStreamPtr stream;
};

// What EnterFreezeFrame answers.
struct FreezeFrame {
  bool timeOver = false;    // the time given to StartTransition has passed
  bool hasPicture = false;  // the host has made the picture; it comes as the camera texture
};

// A GL texture of the host's (GetCustomTextureGLResource): usable only when its id is above 0.
struct HostTexture {
  std::int64_t textureId = 0;
  std::int64_t width = 0, height = 0;
};

// The template faults a host is told of (OnErrorReport); no text goes with a code.
enum TemplateError : std::int64_t {
  HALVINE_FILE_NO_EXIT = 1,               // a keypoint-rectangle file the template names does not exist
  HALVINE_FRAME_IDX_NIL = 2,              // the host gave no index for the template video's frame
  HALVINE_KEY_POINT_FILE_NAME_ERROR = 3,  // a keypoint file's name is not width_height_id
  HALVINE_MASK_ID_NIL = 4,                // a mask sequence has no picture id to ask the host for
  JUST_FOR_DEBUG_TEST = 5,                // reserved; never reported
};

// A request the effect sends the host: its type (RequestType of the blueprint vocabulary), the
// transaction id the answer must carry, the time-out in milliseconds and the JSON payload.
struct HostRequest {
  std::int64_t requestType = 0;
  std::int64_t id = 0;
  double timeoutMs = 0;
  std::string json;
};

// AI: the detection side of the bridge, the object through which a host hands the runtime its
// detectors' raw results and takes back requests and warped landmarks. Numbers are plain numbers,
// lists flat and ordered.
class AI {
 public:
  virtual ~AI() = default;

  virtual bool Offers(AIOperation operation) const = 0;

  virtual bool RefreshedRawarray() { return false; }
  // Absent: the host has no such result (a list may also be empty).
  virtual std::optional<Numbers> GetRawarray() { return std::nullopt; }
  virtual std::optional<Numbers> GetExtraFacePoints() { return std::nullopt; }
  virtual std::optional<Numbers> GetMotionResult() { return std::nullopt; }
  virtual std::optional<Numbers> GetFaceVisibility() { return std::nullopt; }
  // Results of these are ignored by every caller.
  virtual void ActiveActions(const std::vector<std::int64_t>& /*actions*/) {}
  virtual void PushNewFaceLandMark(const Numbers& /*landmarks*/) {}
  virtual void PushNewFaceAdavanceLandmark(const Numbers& /*landmarks*/) {}
  // Null when the detection source keeps no stream.
  virtual void OnUpdateStream(const PixelStreamPtr& /*stream*/) {}
  virtual void ActiveCnnseg(bool /*on*/) {}
  // The host answers later, or at once from inside this call, through the entry's PushResponse.
  virtual void OnRequest(const HostRequest& /*request*/) {}
  // 90 with the phone upright.
  virtual std::int64_t GetScreenRotation() { return 0; }
  // The host takes its picture from the texture (its native id) and makes a comic picture of it within
  // the duration; nothing is answered. Polled afterwards with EnterFreezeFrame every frame.
  virtual void StartTransition(double /*durationMs*/, std::int64_t /*textureId*/) {}
  virtual FreezeFrame EnterFreezeFrame() { return {}; }
  // The device class: 1 for a low-end device (makeup then draws on the 106 landmarks alone); any
  // other value for the rest.
  virtual std::int64_t GetMakeUpLevel() { return 0; }
  virtual HostImage GetImageCB() { return {}; }
  virtual void PublishImageCB(std::int64_t /*width*/, std::int64_t /*height*/, std::int64_t /*textureId*/) {}
  virtual void OnTriggerCB(std::int64_t /*extra*/) {}

  // The template features. Absent: the host has no frame index (the template video shows none).
  virtual std::optional<std::int64_t> GetFrameIndex() { return std::nullopt; }
  // The user picture `id` (from 1) as pixels; null when the host has none.
  virtual PixelStreamPtr GetCustomTexture(std::int64_t /*id*/) { return nullptr; }
  // True when the picture changed since it was last read; only true counts.
  virtual bool IsCustomTextureChanged(std::int64_t /*id*/) { return false; }
  // True when the picture is a GL texture of the host's (of the context the runtime draws with).
  virtual bool CustomTextureIsGLResource(std::int64_t /*id*/) { return false; }
  virtual std::optional<HostTexture> GetCustomTextureGLResource(std::int64_t /*id*/) { return std::nullopt; }
  virtual std::optional<std::int64_t> GetPhotoNumOfPhotoVideo() { return std::nullopt; }
  // The face morph's picture `picture` (from 1) as pixels; null when the host has none.
  virtual PixelStreamPtr GetMorphTexture(std::int64_t /*picture*/) { return nullptr; }
  // Its 258 numbers: x, y in pixels of that picture for its 106 face landmarks, then its 23 forehead
  // points. Absent when the host has none.
  virtual std::optional<Numbers> GetMorphLandmarks(std::int64_t /*picture*/) { return std::nullopt; }
  // One TemplateError code; called whether or not Offers names it, with no answer expected.
  virtual void OnErrorReport(std::int64_t /*code*/) {}

  // The platform's own face tracking (ARKit on iOS).
  virtual bool GetARKitFlag() { return false; }
  virtual std::optional<std::int64_t> GetARKitFaceNum() { return std::nullopt; }
  // 52 weights in the order of the platform's blendshape names (browDown_L, browDown_R, ...).
  virtual std::optional<Numbers> GetARKitParams() { return std::nullopt; }
  // 16 numbers of an eye's transform; a shorter list counts as the identity.
  virtual std::optional<Numbers> GetARKitLeftEyeTransform() { return std::nullopt; }
  virtual std::optional<Numbers> GetARKitRightEyeTransform() { return std::nullopt; }

  // The live portrait (portrait 0): its photo as pixels, its hair mask (a gray or RGBA picture of the
  // photo's size), its landmark record (at least 626 numbers: 106 face landmarks, 134 extra points,
  // 23 forehead points, two iris groups of 20 points, pitch, roll, yaw in degrees, 17 expression
  // values) and the path of a named file of its models (null, absent: the host has none).
  virtual PixelStreamPtr GetTessalyImageTexture(std::int64_t /*portrait*/) { return nullptr; }
  virtual PixelStreamPtr GetTessalyMaskTexture(std::int64_t /*portrait*/) { return nullptr; }
  virtual std::optional<Numbers> GetTessalyFaceData(std::int64_t /*portrait*/) { return std::nullopt; }
  virtual std::optional<std::string> GetTessalyResourcePath(const std::string& /*name*/) {
    return std::nullopt;
  }
};

// A clip player plays one clip.
class ClipPlayer {
 public:
  virtual ~ClipPlayer() = default;
  // True when the clip loaded.
  virtual bool LoadSound(const std::string& path) = 0;
  // loops: 0 plays endlessly, n from 1 plays n times.
  virtual void PlaySound(std::int64_t loops) = 0;
  // True while the clip plays, false once it has ended by itself.
  virtual bool isPlaying() = 0;
  virtual void StopSound() = 0;
  virtual void PauseSound() = 0;
  virtual void ResumeSound() = 0;
  virtual void FadingSound(double initialFading, double fadingStep) = 0;
};

// Sound: the audio side of the bridge. It makes clip players and reports the audio level the host
// measures. Hosts without audio offer no Sound (Dovrapp::GetSound answers null).
class Sound {
 public:
  virtual ~Sound() = default;
  // A new clip player (the bridge's `Sound()`); null when the host cannot make one.
  virtual std::shared_ptr<ClipPlayer> NewPlayer() = 0;
  // The current audio level; the runtime's callers pass 0.
  virtual double GetVolume(std::int64_t which) = 0;
};

// UpperSegService: the host's older portrait-segmentation service (hosts off Windows offer it). Each
// construction is a service instance of its own.
class UpperSegService {
 public:
  virtual ~UpperSegService() = default;

  // SetType is optional: callers ask OffersSetType first.
  virtual bool OffersSetType() const { return false; }
  virtual void SetType(std::int64_t /*type*/) {}
  // The model status: 0 (SUCCESS of cnnsegFlag) means ready.
  virtual std::int64_t Init(int width, int height, const std::string& modelPath) = 0;
  // A pixel stream of that size.
  virtual PixelStreamPtr GetConstTexStream(int width, int height, int value) = 0;
  // Settings; results ignored.
  virtual void SetSpeedId(int /*speed*/) {}
  virtual void SetThreshold(double /*threshold*/) {}
  // The mask of this frame, or null.
  virtual PixelStreamPtr Run(const PixelStreamPtr& stream) = 0;
};

// The host's caches of the video-editing page's subtitles: SDFInfo receives the information of each
// subtitle the host asks about, TextureStreamRepo holds the emoji pictures the host prepared for the
// runtime's requests, FontIndex records which of the host's fonts each text falls back to.
class SDFInfo {
 public:
  virtual ~SDFInfo() = default;
  virtual void SetSDFSubtitleInfo(std::int64_t subtitleId, const value::TablePtr& info) = 0;
  virtual void ClearSDFInfos() = 0;
};

class TextureStreamRepo {
 public:
  virtual ~TextureStreamRepo() = default;
  // The pictures of the emoji the host answered for request `requestId`: one entry per emoji of the
  // list (from 1), a picture stream, false or nothing where the host has none.
  virtual value::TablePtr GetTextureStreams(std::int64_t requestId,
                                            const std::vector<value::Value>& emoji) = 0;
  virtual void Clear() = 0;
};

class FontIndex {
 public:
  virtual ~FontIndex() = default;
  virtual void Set(const std::string& text, std::int64_t index) = 0;
  virtual void Clear() = 0;
};

// The bridge's gift object: tells the host that a gift effect has finished and may be released, and
// hands it the pictures a page captured (onCaptureCallback: the page's capture as pixels).
class GiftInvokerProxy {
 public:
  virtual ~GiftInvokerProxy() = default;
  virtual void CallGiftFinishFunction() = 0;
  virtual void onCaptureCallback(const PixelStreamPtr& /*stream*/) {}
};

// A window the host opened for a page (OrvelViewProxy::CreateSubWindow): the GL frame buffer of the
// context the runtime draws with that shows in it, its colour texture (0: none of the host's) and its
// size in pixels. The page sets it as a camera's render window.
struct SubWindow {
  std::int64_t framebuffer = 0;
  std::int64_t texture = 0;
  int width = 0, height = 0;
};

// The bridge's view object: sub-windows beside the host's main view, by name (the test page's is
// "test_window"). CreateSubWindow answers nothing when the host cannot open one; DestorySubWindow
// closes the named window, and is also called when none is open (its answer is not used).
class OrvelViewProxy {
 public:
  virtual ~OrvelViewProxy() = default;
  virtual std::optional<SubWindow> CreateSubWindow(const std::string& name) = 0;
  virtual void DestorySubWindow(const std::string& name) = 0;
};

// The bridge module as a host registers it.
class Dovrapp {
 public:
  virtual ~Dovrapp() = default;
  // The module's AI object; null when the host offers none.
  virtual AI* GetAI() = 0;
  // The module's Sound object; null when the host offers none.
  virtual Sound* GetSound() { return nullptr; }
  // A new instance of UpperSegService; null when the host offers no such class.
  virtual std::shared_ptr<UpperSegService> NewUpperSegService() { return nullptr; }
  // The subtitle caches; null when the host offers them not.
  virtual SDFInfo* GetSDFInfo() { return nullptr; }
  virtual TextureStreamRepo* GetTextureStreamRepo() { return nullptr; }
  virtual FontIndex* GetFontIndex() { return nullptr; }
  // The gift object; null when the host offers none.
  virtual GiftInvokerProxy* GetGiftInvokerProxy() { return nullptr; }
  // The view object (sub-windows); null when the host offers none.
  virtual OrvelViewProxy* GetOrvelViewProxy() { return nullptr; }
};

}  // namespace glimmora::host
