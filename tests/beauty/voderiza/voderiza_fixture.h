/*
 * A test feeds points and a frame to a FedSource, which InstallSource ties into the current
 * runtime, then makes a node with MakeRenderNode and puts a script on it with LoadOn. The script's
 * work is read back from the node's material through Parameter and Scalar, and its logged errors
 * through Errors. Source, flags, detection size and log sink all belong to the current runtime, so
 * a test that wants a fresh runtime has to create it before calling any of these helpers.
 */
#pragma once
// The lipstick behaviours' world for the tests: a detection source whose landmarks, extra landmarks
// and camera frame a test sets (made the runtime's source), the platform chosen by the host flags, a
// detection size in the detector registry, and nodes with a render component of one material.
// Landmark n (from 0) of face f (from 0) lies at (100 + 200 f + n, 300 + 2 n); extra landmark n at
// (110 + 200 f + n, 500 + n).
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/behavior/behavior_loader.h"
#include "core/global_flags.h"
#include "detection/segment/faceseg.h"
#include "detection_sources/base_video_detect.h"
#include "detection_sources/desktop_sources.h"
#include "detection_sources/videodecet.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/material_entity.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/scene.h"
#include "render/nodes/default_scene.h"
#include "runtime/runtime.h"

namespace glimmora::beauty::testing {

inline constexpr int kFrameWidth = 720, kFrameHeight = 1280;

// Landmark(1, 84) is (384, 468). The formulas of the two arrays give no common point for any face,
// so an expected value shows which array, face and index was read.
inline maths::vector2 Landmark(int face, int n) {
  return {100.0f + 200.0f * face + n, 300.0f + 2.0f * n};
}
inline maths::vector2 ExtraLandmark(int face, int n) {
  return {110.0f + 200.0f * face + n, 500.0f + n};
}
// Faces follow one another in blocks of 106, so landmark n of face f is element 106 f + n. With 0
// faces the result is an empty array, which differs from an unset optional.
inline std::vector<maths::vector2> Landmarks(int faces) {
  std::vector<maths::vector2> points;
  for (int f = 0; f < faces; ++f)
    for (int n = 0; n < 106; ++n) points.push_back(Landmark(f, n));
  return points;
}
inline std::vector<maths::vector2> ExtraLandmarks(int faces) {
  std::vector<maths::vector2> points;
  for (int f = 0; f < faces; ++f)
    for (int n = 0; n < 134; ++n) points.push_back(ExtraLandmark(f, n));
  return points;
}

inline tamrixcore::PixelStreamPtr GreyFrame(int width = kFrameWidth, int height = kFrameHeight) {
  auto frame = std::make_shared<tamrixcore::PixelStream>();
  frame->size = {static_cast<float>(width), static_cast<float>(height)};
  frame->format = tamrixcore::PF_R8G8B8A8;
  // The cast comes first so that the product is computed in size_t instead of int. All four bytes
  // of a pixel, alpha included, become 128.
  frame->pixels.assign(static_cast<std::size_t>(width) * height * 4, 128);
  return frame;
}

class FedSource : public detection_sources::basevideodetect {
 public:
  std::optional<detection_sources::PixelPoints> GetPixelFacekeypointArray() override { return landmarks; }
  std::optional<detection_sources::PixelPoints> GetExtraPixelFacekeypointArray() override { return extra; }
  tamrixcore::PixelStreamPtr GetVideoFrame() override { return frame; }
  tamrixcore::PixelStreamPtr GetVideoFrameRGB() override { return frame; }

  // Both arrays start unset, which stands for no detection. The getters hand out the current field
  // values, so a change made between two updates is seen by the next one.
  std::optional<detection_sources::PixelPoints> landmarks, extra;
  tamrixcore::PixelStreamPtr frame = GreyFrame();
};

enum class Platform { Windows, Editor, Android, IOS };

// Makes the source the runtime's and sets the platform's flags and the detection size.
inline std::shared_ptr<FedSource> InstallSource(Platform platform) {
  auto source = std::make_shared<FedSource>();
  runtime::Runtime& rt = runtime::Current();
  // The Windows flag is on for every platform while the source is chosen, so the desktop factory
  // set below supplies it. The wanted platform's flags are written only afterwards; setting them
  // earlier would let them take part in the choice.
  core::SetFlag("_PLATFORM_WINDOWS", value::Value::boolean(true));
  rt.Get<detection_sources::DesktopSources>().file = [source] { return source; };
  rt.Get<detection_sources::videodecet>().ChooseSource(rt);
  core::SetFlag("_PLATFORM_WINDOWS", value::Value::boolean(platform == Platform::Windows));
  core::SetFlag(core::kEditorFlag, value::Value::boolean(platform == Platform::Editor));
  core::SetFlag("_PLATFORM_ANDROID", value::Value::boolean(platform == Platform::Android));
  core::SetFlag("_PLATFORM_IOS", value::Value::boolean(platform == Platform::IOS));
  // The detection size stays 720 x 1280 even when a test later gives the source a frame of another
  // size.
  rt.Get<detection::faceseg>().Initialize(kFrameWidth, kFrameHeight);
  return source;
}

struct RenderNode {
  tamrixcore::NodePtr node;
  std::shared_ptr<tamrixcore::RenderComponent> render;
};

// Without a render component the render field stays null, and Parameter and Scalar cannot be used
// on the node.
inline RenderNode MakeRenderNode(bool withRender = true) {
  RenderNode made;
  made.node = render::GetDefaultScene()->CreateNode(tamrixcore::CT_NODE);
  if (!withRender) return made;
  made.render = std::dynamic_pointer_cast<tamrixcore::RenderComponent>(
      made.node->CreateComponent(tamrixcore::CT_RENDER));
  auto material = std::make_shared<tamrixcore::MaterialEntity>();
  material->PushMetadata(std::make_shared<tamrixcore::StringBufferMetadata>("lipstick material"));
  made.render->ChangeMaterial(material, 1);
  return made;
}

// The result is null when loading fails or the script is of another class. Node is set here,
// before the test calls Awake or Update.
template <class T>
std::shared_ptr<T> LoadOn(std::string_view path, const tamrixcore::NodePtr& node) {
  auto behaviour = std::dynamic_pointer_cast<T>(core::LoadBehavior(path));
  if (behaviour) behaviour->rawset("Node", value::Value(node));
  return behaviour;
}

// The name is first turned into a slot by the engine's material system. The component must have at
// least one material, since front() is taken unchecked.
inline value::Value Parameter(const tamrixcore::RenderComponent& render, std::string_view name) {
  const int slot = runtime::Current().Get<tamrixcore::Engine>().GetMaterialSystem().FindParameterSlot(name);
  return render.MaterialEntities().front()->GetParameter(slot);
}

// A parameter that is unset or of another type gives nullopt, so comparing with a number fails the
// expectation instead of reading through a null pointer.
inline std::optional<float> Scalar(const tamrixcore::RenderComponent& render, std::string_view name) {
  const value::Value v = Parameter(render, name);
  const maths::vector1* s = v.as<maths::vector1>();
  return s ? std::optional<float>(s->x) : std::nullopt;
}

// The error messages logged while it lives.
class Errors {
 public:
  // The sink holds this object's address and replaces the former sink, which gets no messages
  // meanwhile. The former one is put back on destruction, so the object must end before the
  // runtime whose log it changed.
  Errors() {
    previous_ = log().SetSink([this](corelib::LogLevel level, std::string_view text) {
      if (level == corelib::LogLevel::Error) messages.emplace_back(text);
    });
  }
  ~Errors() { log().SetSink(previous_); }
  bool Any(std::string_view part) const {
    for (const std::string& m : messages)
      if (m.find(part) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> messages;

 private:
  static corelib::ILogSystem& log() { return runtime::Current().Get<corelib::ILogSystem>(); }
  corelib::LogSink previous_;
};

}  // namespace glimmora::beauty::testing
