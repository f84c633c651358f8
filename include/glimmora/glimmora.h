#pragma once
// Glimmora's host API: what a host app includes to embed the effect runtime (link glimmora_embedding).
// It includes the standard library and glimmora/host_bridge.h alone: `-I include` is all a host needs.
//
// A host makes one Glimmora per camera page. It hands over, at creation, its platform, its modes, its
// bridge (the host-app bridge `dovrapp`, glimmora/host_bridge.h: the AI object that takes requests
// and the camera stream and hands detector results, and the Sound object that plays clips), the GL
// context the runtime draws with and the size of its render target; then it calls the host entries of
// the camera entry `main`, by name (Call, Exec) or through the typed forms below, always from the one
// thread it made the Glimmora on: a Glimmora remembers that thread, and a call from any other is
// refused with a logged error (false, or nothing) without touching the runtime or its GL context.
// No exception crosses this header: an error inside a call (a memory shortage among them) is logged
// and the call answers false (or nothing).
//
//   auto bridge = std::make_shared<MyBridge>();           // implements glimmora::host::Dovrapp
//   glimmora::Glimmora runtime({.platform = glimmora::HostPlatform::Android, .bridge = bridge,
//                               .width = 720, .height = 1280});  // the host's context is current
//   runtime.Initialize();
//   runtime.AttachRenderTarget(fbo, colourTexture);       // where the effect is drawn
//   runtime.SetVideoTexture(1280, 720, cameraTexture, pixelFormat);
//   while (running) runtime.Frame();                      // once per host frame: update, then draw
//   runtime.Exec("SetStrengthForFilter(0.5)");            // a host entry written as text
//
// Entries whose feature this build does not hold answer as for an absent feature (false from a
// setter that needs it, true from a release...) and log once that the feature is not built.
// Arguments and answers cross as EntryValues: no value, booleans, whole numbers, reals, texts, lists
// of numbers, pictures (Pixels: an answer that is a pixel stream; as an argument, a picture the
// operation takes as one), and (arguments only) lists of any of these, nested.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "glimmora/host_bridge.h"

namespace glimmora {

// Pixels, RGBA, 4 bytes a pixel, the top row first: the host's render target as ReadPixels reads it,
// and an operation's answer that is a picture (a page's GetTextureStream).
struct Pixels {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
  friend bool operator==(const Pixels&, const Pixels&) = default;
};

struct EntryList;
using EntryValue = std::variant<std::monostate, bool, std::int64_t, double, std::string, std::vector<double>,
                                EntryList, Pixels>;
using EntryValues = std::vector<EntryValue>;
// A list of any entry values, lists among them (an argument only: the lyric entries take lists of
// colours, sizes and positions). It arrives as a table of its items from 1.
struct EntryList {
  std::vector<EntryValue> items;
  friend bool operator==(const EntryList&, const EntryList&) = default;
};

enum class HostPlatform { Windows, MacOS, Android, IOS };

// The OpenGL ES 3 context the runtime draws with.
enum class Graphics {
  HostContext,  // the host's, current on this thread whenever the host calls the runtime (or made
                // current by the runtime from the EGL handles given)
  Headless,     // one of the runtime's own, without a window: offline renders and tests
  None,         // none: the runtime draws nothing
};

// The EGL handles of the host's context (EGLDisplay, EGLSurface, EGLContext), for a host that does not
// keep its context current on the calling thread: the runtime makes them current for each call that
// draws and puts back what was current before.
struct EglHandles {
  void* display = nullptr;
  void* surface = nullptr;  // may be EGL_NO_SURFACE (null) for a surfaceless context
  void* context = nullptr;
};

// Where the detection results of a desktop host come from (phone hosts hand theirs through the bridge).
enum class DesktopDetection {
  None,      // no desktop source: a desktop runtime logs that none is available
  Recorded,  // a recorded sequence: its frames and point file (HostOptions::recording)
  Webcam,    // the first webcam (V4L2), falling back on the recording (when one is given) when none
             // opens
};

struct Recording {
  std::string frames;  // a folder of images (played in name order) or one image
  std::string points;  // the point file of the frames' detection results; none: faceless frames
  // A landmark point file of the frames (docs/formats.md): when given, its faces, with their extended
  // points as extra landmarks, take the place of the point file's (which still gives the actions).
  std::string landmarks{};
  // A body point file of the frames (docs/formats.md): line N gives image N its body points.
  std::string body{};
};

// The device camera that the engine drives itself (its camera system, which test entries such as
// main_camera open, preview and show): none, the recording of HostOptions::recording played frame by
// frame (the face points of its point file with each frame), or the first webcam.
enum class DeviceCamera { None, Recorded, Webcam };

enum class LogLevel { Info, Warning, Error };

// The page the runtime serves: the camera page (the camera entry `main` and its host entries), the
// gesture page (`main_ges`: the gesture prototype on its own, drawing into the host's target on
// Android; it has Initialize, Frame, OnTouch and Exit, and no other entry), or the video-editing page
// (mix effects, touch-drawn particle magic and subtitles over a decoded video: SetCameraFrame hands
// the decoded frame, Call and Exec its entries, among them UpdateFrameIndexAndPts(frameIndex,
// ptsMilliseconds) for the frame shown, PushResponse the answers to its requests; on Windows the page
// counts frames and times itself), or a test, demo or tool entry by its name (HostOptions::entry:
// facemorph_main, the face morph's test page; shell_check, the pages' check page), in place of the
// camera entry: Initialize calls its
// Initialize, each Frame runs the framework's synchronous update callbacks it registered and draws,
// OnTouch reaches the touch callbacks it registered, Call and Exec its operations by name (Exec is
// true for an operation that answers nothing, such as Abort, which a host calls at the end when
// HasEntry("Abort")). An unknown name is logged with the
// names there are, and the page then has no entry at all (HasEntry answers false, Initialize false).
// The apps' pages Gift (the gift player, `main_gift`), Avatar (the avatar app, `main_vtuber`) and VR
// (the VR player, `main_vr`) are served as a test entry is, by their entry's name: Call, Exec and
// HasEntry reach the page's operations, and Exit calls the page's Exit once when it has one. A page
// this build does not hold is logged, and answers as an unknown test entry does.
enum class Page { Camera, Gesture, VideoEdit, TestEntry, Gift, Avatar, VR };

struct HostOptions {
  HostPlatform platform = HostPlatform::Windows;
  Page page = Page::Camera;
  std::string entry{};    // the entry of Page::TestEntry, by name
  bool editor = false;    // inside the effect editor (the editor's substitute bridge serves)
  bool appQam = false;    // the product flag APP_QAM_ORVEL
  bool profiler = false;  // profiler scopes around the per-frame operations
  std::shared_ptr<host::Dovrapp> bridge{};  // none: the runtime goes without the host's services
  Graphics graphics = Graphics::HostContext;
  std::optional<EglHandles> egl{};  // the host's context by its handles, rather than current
  // The size of the host's render target in pixels (the view the effects are laid out in).
  int width = 720;
  int height = 1280;
  // Seconds of the frame clock, which the entry and the core timer (what timed effects read) both
  // follow; a steady clock when none.
  std::function<double()> clock{};
  // Each frame waits for the loads it started (textures, recorded images) before it ends, so that the
  // same input gives the same pixels: for offline renders and tests, not for a live camera.
  bool waitForLoads = false;
  DesktopDetection detection = DesktopDetection::None;
  Recording recording{};
  DeviceCamera deviceCamera = DeviceCamera::None;
  // A folder whose sub-folders (the templates' mask/, customtexture/, liveportrait/) are laid into the
  // desktop host's test: folder, beside the laid-out recording (or in a folder made for them alone);
  // none: test: stays as the runtime has it.
  std::string testData{};
  // Where testData is laid out and kept after the run (a folder of the host's output, so that what an
  // entry writes below test: stays there); none: a scratch folder removed at the end.
  std::string testDataFolder{};
  // Where the files that the run writes below test: are kept when test: is a scratch folder (a
  // recording laid out for the desktop source): each file made or rewritten after the host's layout,
  // at its place below test:, copied there when the Glimmora ends. None: they go with the folder.
  std::string testWritesFolder{};
  // Called when the runtime's application control ends the application (an entry's Abort): the host
  // ends its run. Once only; none: the request is logged and the runtime goes on as it is driven.
  std::function<void()> abort{};
  // Where the runtime's log lines go (possibly from worker threads, one line at a time); stderr when
  // none.
  std::function<void(LogLevel, std::string_view)> log{};
  // The frame draws only the full-screen passes that change the picture (a layer that only carries
  // the picture on, a package camera without effects, a copy of Original that no effect needs cost
  // nothing). Off: every pass is drawn as the layers and effects hand it, to compare against.
  bool passEconomy = true;
  // The time in seconds (since the epoch) that the runtime's random draws are seeded from at the
  // package load; the wall clock when none. A render that must come out the same twice gives one.
  std::optional<std::int64_t> seedTime{};
};

// What the GPU drew in one frame: its draws, and the draws that filled the whole target (each costs
// a fill of the picture).
struct FrameStats {
  std::uint64_t draws = 0;
  std::uint64_t fullScreenPasses = 0;
};

// A camera frame handed as pixels: RGBA (one plane, 4 bytes a pixel), I420 (Y, U, V planes, chroma at
// half width and height, rounded up), NV12 or NV21 (Y, then interleaved UV or VU at half size). A
// plane's stride is its row length in bytes (0: tightly packed). YUV is BT.601, full range unless
// `videoRange` says otherwise.
struct CameraFrame {
  enum class Format { RGBA, I420, NV12, NV21 };
  Format format = Format::RGBA;
  int width = 0, height = 0;
  struct Plane {
    const std::uint8_t* data = nullptr;
    int stride = 0;
    std::size_t size = 0;  // the bytes at data, when the host knows them (0: not given)
  };
  std::vector<Plane> planes;
  bool videoRange = false;
};

// A segmentation mask of the camera frame, one byte a pixel (0 outside, 255 inside), the top row
// first. It may be smaller than the frame: it is laid over the whole of it. The stride is the row
// length in bytes (0: tightly packed).
struct SegmentationMask {
  // Hair: the hair segmentation. Portrait: the person, whose outline contour effects follow.
  enum class Kind { Hair, Portrait };
  Kind kind = Kind::Hair;
  int width = 0, height = 0;
  const std::uint8_t* data = nullptr;
  int stride = 0;
  std::size_t size = 0;  // the bytes at data, when the host knows them (0: not given)
};

// Iris keypoints of the camera frame, for a host that finds the irises itself: per person in
// detection order 40 points, the left eye's 20 then the right eye's (in each eye 18 along the iris
// outline, one not used, the iris centre last), in pixels of a frame of width x height (origin top
// left), with whether each point is seen. No points: no irises.
struct IrisKeypoints {
  int width = 0, height = 0;
  std::vector<float> xy;  // x, y of every point in turn
  std::vector<bool> seen;
};

class Glimmora {
 public:
  explicit Glimmora(HostOptions options = {});
  ~Glimmora();
  Glimmora(const Glimmora&) = delete;
  Glimmora& operator=(const Glimmora&) = delete;

  // Whether the runtime draws (a context was there and the GPU device is installed).
  bool Draws() const;
  // The desktop source the runtime's detection reads from (known once Initialize has run): the webcam
  // when one opened, the recording, or none (a phone host's device source, or no source at all).
  DesktopDetection ServingDetection();

  // Whether `name` is a host entry of this runtime.
  bool HasEntry(std::string_view name) const;
  // A host entry by name; nothing (logged) when the name is none.
  std::optional<EntryValues> Call(std::string_view name, const EntryValues& args = {});
  // One call written as text: Name(literal, ...) with numbers, quoted texts, true and false. The
  // entry's first answer when it is true; false for a malformed command or an unknown name.
  bool Exec(std::string_view command);
  // The same call with its answers (a picture among them as Pixels); nothing for a malformed command
  // or a name the page lacks.
  std::optional<EntryValues> ExecAnswers(std::string_view command);

  // The operation that suspends a package load until the host's next frame (`_NeedPause`), on the
  // camera entry or on the page entry of Page::TestEntry.
  void SetNeedPause(std::function<void()> needPause);

  bool Initialize();
  bool Exit();
  // The host's output frame buffer and its colour texture (a GL frame buffer and texture of the
  // context the runtime draws with; 0 is the context's own frame buffer). False (logged) for a name
  // that is not a frame buffer of the current context, or a render target (HostOptions' size) past the
  // device's largest texture.
  bool AttachRenderTarget(std::int64_t fbo, std::int64_t texture);
  // The camera frame of this host frame: its size, texture id and pixel format. False (logged) for a
  // size below 1 or past the device's largest texture and the image limits, or a negative texture id.
  bool SetVideoTexture(std::int64_t width, std::int64_t height, std::int64_t textureId,
                       std::int64_t pixelFormat);
  // The camera frame of this host frame as pixels: uploaded into a texture of the runtime's and handed
  // on as SetVideoTexture does. False (logged), before anything is allocated, for a size below 1 or
  // past the device's largest texture and the image limits, planes that do not fit the format and size
  // (a negative stride, a stride shorter than the row, a plane whose given size is shorter than
  // stride x rows), or while the runtime draws nothing.
  bool SetCameraFrame(const CameraFrame& frame);
  // The host's own segmentation of the camera frame, for a host that segments the picture itself (an
  // effect asks it to through the bridge's ActiveCnnseg): the runtime's detector of that kind answers
  // this mask from its next run on, the hair with one box around the pixels of 128 or more (none when
  // no pixel reaches it), until another mask is handed. False (logged) for a mask of an unknown kind,
  // without pixels, past the image limits, whose stride is negative or shorter than its width, or whose
  // given size is shorter than stride x height.
  bool SetSegmentationMask(const SegmentationMask& mask);
  // The host's own iris keypoints (IrisKeypoints): the runtime's iris detector answers them from its
  // next run on, until others are handed. False (logged) for points that are not 40 a person, are not
  // finite numbers, flags that do not match them, or a frame without a size.
  bool SetIrisKeypoints(const IrisKeypoints& irises);
  // The host's own tongue detection: the runtime's tongue detector answers one point (value, 0) from
  // its next run on, until another value is handed (0: the tongue in; the expression head compares the
  // value with its package's thresholds). False (logged) for a value that is not a finite number.
  bool SetTongueValue(double value);
  // One host frame: the worker services' answers delivered, the synchronous update, then the drawing
  // into the host's render target.
  void Frame();
  // Frames, up to `mostFrames`, until no load is under way: the package and the textures it asked for
  // are there (offline renders). It ends after two frames in a row that delivered no answer and after
  // which no answer came: a worker call still queued or running is waited for (until it answers or
  // ends, at most the services' wait time-out in all), not slept on.
  void Settle(int mostFrames = 120);
  // The pixels of the attached render target; nothing while none is attached or the runtime draws
  // nothing.
  std::optional<Pixels> ReadPixels();
  // The same of another frame buffer of the host's, of that size, in the context the runtime draws
  // with (a sub-window the host opened for a page); nothing when it cannot be read.
  std::optional<Pixels> ReadPixels(std::uint32_t framebuffer, int width, int height);
  // What the last frame drew; nothing while the runtime draws nothing.
  std::optional<FrameStats> LastFrameStats() const;
  // Every call the runtime's audio players were handed, in order ("AudioStretch: Play()"; the
  // engine's audio player makes no sound on a desktop: this is what a page asked of it).
  std::vector<std::string> AudioPlayerCalls() const;
  // An effect package by the path of its config.json.
  bool LoadPackage(const std::string& configPath);
  bool UnloadPackage();
  bool SetStrengthForFilter(double strength);
  bool OnRecordStart();
  bool OnRecordStop();
  bool UserCall(std::int64_t eventType, double extraInfo);
  // A touch of the host's view at (x, y) in pixels of the render target, of one finger (`index`):
  // press, move or release.
  enum class Touch { Press, Move, Release };
  void OnTouch(Touch touch, float x, float y, std::int64_t index = 0);
  // A two-finger gesture of the host's view, handed to the camera entry's gesture dispatch at the next
  // frame: a pinch (Scale, `value` the ratio of the current to the last finger distance) or a twist
  // (Rotate, `value` the rotation since the last in degrees, clockwise), in its phase, about the centre
  // (x, y) in pixels of the render target. The gestures of one frame are dispatched in their order.
  enum class Gesture { Scale, Rotate };
  enum class GesturePhase { Begin, Keep, End };
  void OnGesture(Gesture gesture, GesturePhase phase, double value, float x = 0, float y = 0);
  // A key of the host's keyboard: the framework's keyboard callbacks (an entry's OnKeyboard) get
  // (key, status), the host's key code and its state, as the host has them.
  void OnKeyboard(std::int64_t key, std::int64_t status);
  // The host's answer to a request it was handed through the bridge's OnRequest.
  void PushResponse(std::int64_t requestType, std::int64_t requestId, const std::string& json);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace glimmora
