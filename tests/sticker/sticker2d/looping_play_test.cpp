// Looping 2D stickers over many passes at steady update rates: every pass shows every frame in
// order, and a sticker that does not move with its head takes the head's place anew at the first
// frame of every pass and holds it for the rest of the pass.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/tamrixcore/material_system.h"
#include "render/nodes/trans_node.h"
#include "runtime/runtime.h"
#include "sticker/agent/effect_agent.h"
#include "sticker/sticker2d/sticker2drect3_new.h"
#include "sticker/vocabulary/sticker2ddefine.h"
#include "sticker_fixture.h"

namespace glimmora::sticker::testing {
namespace {

namespace s2d = sticker2ddefine;
namespace type = s2d::positionType;

constexpr int kPasses = 50;

value::Value Parameter(const sticker2drect& sticker, std::string_view slot) {
  const int id = runtime::Current().Get<tamrixcore::Engine>().GetMaterialSystem().NewParameterSlot(
      tamrixcore::UNIFORM, slot);
  return sticker.render->GetParameter(id);
}

// The frame number of the image bound to the sticker (its file is <part>_<number>.png), -1 without.
int BoundFrame(const sticker2drect& sticker) {
  const auto texture =
      Parameter(sticker, s2d::MaterialSlots::Diffuse).asHandleOf<tamrixcore::TextureEntity>();
  if (!texture) return -1;
  const std::string path = texture->GetPath();
  const auto underscore = path.rfind('_'), dot = path.rfind('.');
  if (underscore == std::string::npos || dot == std::string::npos || dot <= underscore) return -1;
  return std::stoi(path.substr(underscore + 1, dot - underscore - 1));
}

struct Case {
  int frames;
  double updatesPerSecond;
  bool clock;  // the steps of a clock ticking at that rate, as the camera entry hands them on; else 1/rate
};

std::vector<Case> Cases() {
  std::vector<Case> cases;
  for (int frames : {2, 3, 6})
    for (double rate : {30.0, 24.0, 15.0})
      for (bool clock : {true, false}) cases.push_back({frames, rate, clock});
  return cases;
}

std::string Name(const Case& c) {
  return std::to_string(c.frames) + " frames, " + std::to_string(c.updatesPerSecond) + " updates per second" +
         (c.clock ? " by the clock" : "");
}

// The frame time of update `step` (the first shows the first frame).
double FrameTime(const Case& c, int step) {
  if (step == 0) return 0.0;
  if (!c.clock) return 1.0 / c.updatesPerSecond;
  return step / c.updatesPerSecond - (step - 1) / c.updatesPerSecond;
}

class LoopingPlay : public StickerTest {
 protected:
  // One update of the sticker with its head at a place of its own for update `step`.
  using UpdateStep = std::function<void(double timespan, const HeadState& state)>;

  // Plays kPasses passes with a steady frame time and answers what went wrong first, or nothing.
  std::string PlayPasses(const sticker2drect& sticker, const Case& c, const UpdateStep& update) {
    std::optional<maths::Matrix44> held;
    for (int pass = 0; pass < kPasses; ++pass)
      for (int frame = 0; frame < c.frames; ++frame) {
        const int step = pass * c.frames + frame;
        const maths::vector3 position(0.001f * static_cast<float>(step % 17), 0.0f, -0.5f);
        head.SetLocalPosition(position);
        update(FrameTime(c, step), HeadState{nullptr, position, maths::Quaternion(1, 0, 0, 0), nullptr});
        Settle();
        const std::string where = "pass " + std::to_string(pass) + ", frame " + std::to_string(frame) + ": ";
        const std::int64_t shown = sticker.reader().fields().currentOrder;
        if (shown != frame) return where + "frame " + std::to_string(shown) + " shows";
        // Frames still on their way leave the one before on the quad; a short sequence keeps all its
        // frames, so from its second pass on each update binds its own.
        if (pass > 0 && c.frames <= 5 && BoundFrame(sticker) != frame)
          return where + "frame " + std::to_string(BoundFrame(sticker)) + " is bound";
        const maths::Matrix44 fresh = camera->GetViewProj() * sticker.GetWorldTransform();
        if (frame == 0) held = fresh;
        const maths::Matrix44 drawn = *Parameter(sticker, s2d::MaterialSlots::MatMvp).as<maths::Matrix44>();
        if (drawn != *held) return where + (frame == 0 ? "not anchored anew" : "did not hold its place");
      }
    return "";
  }

  std::shared_ptr<render::CameraNode> camera = [] {
    auto main = std::make_shared<render::CameraNode>();
    main->CreateRealCameraProjection(0.01f, 20.0f);
    main->LookAt({0, 0, 0}, {0, 0, -1}, {0, 1, 0});
    main->Recalculate();
    return main;
  }();
  render::TransNode head;
};

TEST_F(LoopingPlay, AVersionOneStickerShowsEveryFrameOfEveryPass) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(Name(c));
    const std::string part = "loop" + std::to_string(c.frames);
    WriteFrames(part, c.frames);
    auto sticker = std::make_shared<sticker2drect>(runtime::Current(), camera);
    ASSERT_TRUE(sticker->ParseConfig(Json(PartJson(type::PosSize, 0, R"(, "triggerType": 0)")), Para(part),
                                     value::Value()));
    sticker->SetRootNode(head);
    Settle();
    // The trigger tree ends a part's loops by the count its reader foresees for the coming update.
    std::string foresight;
    auto update = [&](double t, const HeadState& state) {
      const std::int64_t foreseen = sticker->texturereader()->GetNextLoopCount(t);
      sticker->Update(t, state);
      if (foresight.empty() && foreseen != sticker->GetLoopCount())
        foresight = "foresaw " + std::to_string(foreseen) + " loops, counted " +
                    std::to_string(sticker->GetLoopCount());
    };
    EXPECT_EQ(PlayPasses(*sticker, c, update), "");
    EXPECT_EQ(foresight, "");
    EXPECT_EQ(sticker->GetLoopCount(), kPasses - 1);
  }
}

TEST_F(LoopingPlay, AVersionThreeStickerShowsEveryFrameOfEveryPassAtItsFrameRate) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(Name(c));
    const std::string part = "loop" + std::to_string(c.frames);
    WriteFrames(part, c.frames);
    auto sticker = std::make_shared<sticker2drect3New>(runtime::Current(), camera);
    const std::string rate = R"(, "targetFPS": )" + std::to_string(c.updatesPerSecond);
    ASSERT_TRUE(sticker->ParseConfig(Json(PartJson(type::PosSize, 0, rate)), Para(part, 3), value::Value()));
    sticker->SetRootNode(head);
    Settle();
    auto agent = std::make_shared<EffectAgent>(sticker, part);
    agent->Trigger("playing", EmptyTriggerArgs());
    EXPECT_EQ(PlayPasses(*sticker, c, [&](double t, const HeadState& state) { agent->Update(t, state); }),
              "");
    EXPECT_FALSE(sticker->Finished()) << "endless";
  }
}

}  // namespace
}  // namespace glimmora::sticker::testing
