#pragma once
// androidcnnseg: the shell of the older portrait-segmentation path, over the host bridge's
// UpperSegService, or on 32-bit Windows (_PLATFORM_WINDOWS without _X64) over the module mlcnnseg's
// CnnSegShell. The binding is looked up when the shell is made; without one (64-bit Windows, a host
// without the service) every operation returns at once and Update answers nothing.
//
// Like the portrait shell of the ML service: created unmarked and uninitialised; InitCnnSeg makes a
// new service object and the first mask stream (128 wide, an even height keeping the frame's
// aspect) with a mask texture over it, whether the service's start-up succeeded or not; Update arms
// the shell, and a run (armed, marked, initialised) that gives a mask disarms it.
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/host/dovrapp.h"
#include "platform/tamrixcore/pixel_stream.h"
#include "platform/tamrixcore/texture_entity.h"
#include "runtime/runtime.h"

namespace glimmora::detection {

class androidcnnseg {
 public:
  static constexpr int maskOutW = 128;
  using Binding = std::function<std::shared_ptr<host::UpperSegService>()>;

  // Looks up the binding to the segmentation service; a shell made before the host registered its
  // bridge looks again when it initialises.
  explicit androidcnnseg(runtime::Runtime& runtime);

  bool HasBinding() const { return static_cast<bool>(binding_); }
  void SetType(std::int64_t key) { segType = key; }
  void startNewUpdate() { newupd = true; }
  void SetCnnSegMark(bool mark) { cnnSegMark = mark; }
  // Runs the service when armed, marked and initialised (on tsPara without a frame); answers the
  // mask texture.
  tamrixcore::TexturePtr Update(const tamrixcore::PixelStreamPtr& stream, double frameTime);
  void InitCnnSeg(int w, int h);
  // A size other than the initialised one drops the initialisation and the service object.
  void OnResizeView(int w, int h);

  // The first mask stream of a w x h frame: 128 x 2 * floor(h * 128 / w / 2).
  static tamrixcore::PixelStreamPtr FirstMask(host::UpperSegService& service, int w, int h);

  // The state, for readers that check it.
  std::int64_t segType = 0;
  std::shared_ptr<host::UpperSegService> cnnseg;
  int w = 0, h = 0;
  bool cnnsegInit = false, cnnSegMark = false, newupd = false;
  tamrixcore::PixelStreamPtr tsPara, cnnsegts;
  tamrixcore::TexturePtr cnnsegtexture;

 private:
  void Run(const tamrixcore::PixelStreamPtr& stream);

  runtime::Runtime& runtime_;
  Binding binding_;
};

}  // namespace glimmora::detection
