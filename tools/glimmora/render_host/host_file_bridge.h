#pragma once
// The host bridge of `glimmora render --host FILE`, as a phone host's would be, written against the
// public bridge (glimmora/host_bridge.h) alone: it takes the effect's requests, triggers and published
// images, reports the screen rotation the host file sets, and answers each request whose type the file
// answers once its frame comes. For the template features it answers the frame index of the template
// video, the user pictures (pixels or GL textures the host made), their change flags and the photo
// count, and takes the template error codes. For the face morph it answers the morph pictures and their
// landmark lists, noting each call; for the live portrait the file's portrait (photo, hair mask,
// landmark record) and the paths of its model files, noting each call. It answers 106 ones as the
// first face's visibilities. It offers the gift object (a gift's end, and the page's captures, kept
// for the render to write as capture_N.png, N from 1) and the view object (sub-windows, opened and
// closed by the render's window maker). Everything it was handed, and the runtime's error lines and codes, go
// into host.log, each line with its frame.
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "glimmora/host_bridge.h"
#include "render_host/camera_host_file.h"

namespace glimmora::host {

class HostFileBridge : public Dovrapp {
 public:
  explicit HostFileBridge(const CameraHostFile& file)
      : ai_(*this), gift_(*this), views_(*this), file_(file) {}

  AI* GetAI() override { return &ai_; }
  GiftInvokerProxy* GetGiftInvokerProxy() override { return &gift_; }
  OrvelViewProxy* GetOrvelViewProxy() override { return &views_; }

  // What opens and closes the sub-windows a page asks for (the render's off-screen frame buffers);
  // without an opener the host opens none.
  using WindowOpener = std::function<std::optional<SubWindow>(const std::string& name)>;
  using WindowCloser = std::function<void(const std::string& name)>;
  void SetWindows(WindowOpener open, WindowCloser close);
  // A capture the page handed, with its number (from 1).
  struct Capture {
    int number = 0;
    PixelStreamPtr stream;
  };
  // The captures handed since the last call, in order.
  std::vector<Capture> TakeCaptures();

  // The frame the host is at; -1 while it loads, before frame 0.
  void SetFrame(int frame);
  void SetScreenRotation(std::int64_t degrees);
  // The user pictures the host hands over: as pixels, or as GL textures of its own.
  void SetPicture(std::int64_t id, PixelStreamPtr pixels);
  void SetGlPicture(std::int64_t id, HostTexture texture);
  // The live portrait the host hands over: its photo, hair mask and landmark record.
  void SetPortrait(PixelStreamPtr image, PixelStreamPtr mask, Numbers record);
  // The face morph's picture: its pixels and its landmark list.
  void SetMorphPicture(std::int64_t number, PixelStreamPtr pixels, Numbers landmarks);
  // The picture changed: IsCustomTextureChanged answers true once, in this frame.
  void MarkChanged(std::int64_t id);

  // A request the host answers now.
  struct Answer {
    std::int64_t requestType = 0, id = 0;
    std::string json;
  };
  // The answers due by the current frame, in the order their requests came; each is given once.
  std::vector<Answer> TakeDue();

  // A line of the runtime or the host for host.log, at the current frame (from any thread).
  void Note(const std::string& text);
  // host.log: every line in order; false when it cannot be written.
  bool WriteLog(const std::string& file) const;

 private:
  class HostAI : public AI {
   public:
    explicit HostAI(HostFileBridge& bridge) : bridge_(bridge) {}
    bool Offers(AIOperation operation) const override;
    void OnRequest(const HostRequest& request) override;
    std::optional<Numbers> GetFaceVisibility() override;
    std::int64_t GetScreenRotation() override;
    void PublishImageCB(std::int64_t width, std::int64_t height, std::int64_t textureId) override;
    void OnTriggerCB(std::int64_t extra) override;
    std::optional<std::int64_t> GetFrameIndex() override;
    PixelStreamPtr GetCustomTexture(std::int64_t id) override;
    bool IsCustomTextureChanged(std::int64_t id) override;
    bool CustomTextureIsGLResource(std::int64_t id) override;
    std::optional<HostTexture> GetCustomTextureGLResource(std::int64_t id) override;
    std::optional<std::int64_t> GetPhotoNumOfPhotoVideo() override;
    PixelStreamPtr GetMorphTexture(std::int64_t picture) override;
    std::optional<Numbers> GetMorphLandmarks(std::int64_t picture) override;
    void OnErrorReport(std::int64_t code) override;
    PixelStreamPtr GetTessalyImageTexture(std::int64_t portrait) override;
    PixelStreamPtr GetTessalyMaskTexture(std::int64_t portrait) override;
    std::optional<Numbers> GetTessalyFaceData(std::int64_t portrait) override;
    std::optional<std::string> GetTessalyResourcePath(const std::string& name) override;

   private:
    HostFileBridge& bridge_;
  };

  class HostGift : public GiftInvokerProxy {
   public:
    explicit HostGift(HostFileBridge& bridge) : bridge_(bridge) {}
    void CallGiftFinishFunction() override;
    void onCaptureCallback(const PixelStreamPtr& stream) override;

   private:
    HostFileBridge& bridge_;
  };

  class HostViews : public OrvelViewProxy {
   public:
    explicit HostViews(HostFileBridge& bridge) : bridge_(bridge) {}
    std::optional<SubWindow> CreateSubWindow(const std::string& name) override;
    void DestorySubWindow(const std::string& name) override;

   private:
    HostFileBridge& bridge_;
  };

  struct Request {
    HostRequest request;
    int frame = 0;
    std::optional<int> due;         // when the file answers its type
    std::optional<int> answeredAt;  // once answered
    std::size_t line = 0;           // its line among `lines_`
  };

  std::string Label() const;  // "frame F" or "load"; the mutex is held

  HostAI ai_;
  HostGift gift_;
  HostViews views_;
  WindowOpener openWindow_;
  WindowCloser closeWindow_;
  int captures_ = 0;                  // handed so far
  std::vector<Capture> newCaptures_;  // not yet taken
  const CameraHostFile file_;         // a copy: the runtime may call the bridge after the run's file is gone
  mutable std::mutex mutex_;
  int frame_ = -1;
  std::int64_t rotation_ = 0;
  std::map<std::int64_t, PixelStreamPtr> pictures_;
  std::map<std::int64_t, HostTexture> glPictures_;
  std::map<std::int64_t, std::pair<PixelStreamPtr, Numbers>> morphPictures_;
  std::set<std::int64_t> changed_;  // the pictures changed this frame, not yet read
  PixelStreamPtr portraitImage_, portraitMask_;
  std::optional<Numbers> portraitRecord_;
  std::vector<Request> requests_;
  std::vector<std::string> lines_;
};

}  // namespace glimmora::host
