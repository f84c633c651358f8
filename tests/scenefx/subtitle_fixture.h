#pragma once
// Subtitle templates written by the tests: a text node with an SDF text component (its font a glyph
// table in which "A" is 100 x 50 and "B" 60 x 40 layout units, so texts have sizes the tests know),
// optionally a nine-part background under it, and cameras at given sequences looking down -z at the
// text through an orthographic view 8 units wide and 6 high. The page scene, the subtitle layer on
// base 5000 and a recording host bridge are set up for each test.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "blueprint_events/transaction_center.h"
#include "package_fixture.h"
#include "platform/host/recording_dovrapp.h"
#include "platform/tamrixcore/sdf_text_component.h"
#include "scenefx/editor_sdf_subtitle_manager.h"

namespace glimmora::scenefx::testing {

inline constexpr int kSubtitleBase = 5000;
inline constexpr float kViewWidth = 8.0f, kViewHeight = 6.0f;

struct TemplateShape {
  std::string text = "AA";
  std::vector<int> cameras{0};
  bool background = false;
  maths::vector2 minSize{0.0f};
  maths::vector2 leftRect{0.0f};
  // A fixed decoration of that rectangle under the text, when set.
  std::optional<maths::vector2> decoration = std::nullopt;
  bool withText = true;
};

class SubtitleTest : public PackageTest {
 protected:
  SubtitleTest();
  ~SubtitleTest() override;

  // The glyph table of the tests' font; answers its path.
  std::string WriteFontTable();
  // Builds the template in a scene of its own (the text node named "<folder> text", cameras
  // "<folder> camera <i>"), writes it into the folder and answers its config path.
  std::string WriteTemplate(const std::string& folder, const TemplateShape& shape = {});
  // Fills `scene` with the template's nodes (for tests that keep the scene).
  tamrixcore::NodePtr BuildTemplate(const tamrixcore::ScenePtr& scene, const std::string& folder,
                                    const TemplateShape& shape);
  tamrixcore::CameraPtr CameraNamed(const std::string& name) const;
  // The requests the transaction centre handed the host, in order.
  std::vector<host::HostRequest> requests;

  tamrixcore::ScenePtr page;
  EditorSDFSubtitleManager& subtitles = rt.Get<EditorSDFSubtitleManager>();
  blueprint_events::TransactionCenter& transactions = rt.Get<blueprint_events::TransactionCenter>();
  std::shared_ptr<host::RecordingDovrapp> bridge = std::make_shared<host::RecordingDovrapp>();
  tamrixcore::RenderTargetPtr target;
  std::string font;
};

}  // namespace glimmora::scenefx::testing
