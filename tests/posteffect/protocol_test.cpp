// The effect protocol as callers meet it: fields by name on each entity, registered parameters with
// their hints, the queue field, scene-bundle restores, view resizes and the order of a camera's chain.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/bundle/bundle_system.h"
#include "effect_fixture.h"
#include "engine/content/post_effect_parameters.h"
#include "engine/layer/tamrixengine.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/metadata.h"
#include "posteffect/effect_catalogue.h"
#include "posteffect/passes.h"
#include "posteffect/ui_hints.h"
#include "probe_effect.h"
#include "testing/engine_scene.h"
#include "testing/gpu_device.h"
#include "testing/image_compare.h"
#include "value/table.h"

namespace glimmora::posteffect::testing {
namespace {

using glimmora::testing::ImagesMatch;
using value::Value;

const std::string kLut = ScriptPath("lut");
const std::string kLutAlpha = ScriptPath("lut_alpha");
const std::string kLutUser = ScriptPath("lut_user");
const std::string kProbe = ScriptPath("probe");

// Keeps the table's own iteration order, which the tests compare with the order of registration;
// keys that are not strings are left out.
std::vector<std::string> Names(const value::TablePtr& table) {
  std::vector<std::string> names;
  for (const auto& [key, value] : *table)
    if (const std::string* name = key.asString()) names.push_back(*name);
  return names;
}

class Protocol : public EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    engine::tamrixengine(runtime::Current());
  }
  tamrixcore::TexturePtr SwapTable() { return PixelTexture(SquareTable(SwapRedBlue)); }
};

TEST_F(Protocol, TwoEntitiesOfOneScriptKeepSeparateFields) {
  tamrixcore::PostEffectPtr first = Effect(kLutUser), second = Effect(kLutUser);
  // The write goes to the first entity alone: it reads 0.25 while the second still answers the
  // script's default of 0.858.
  engine::SetParameter(*first, "contribution", value::Num(0.25));
  EXPECT_EQ(first->GetParameter("contribution"), value::Num(0.25));
  EXPECT_EQ(second->GetParameter("contribution"), value::Num(0.858));
  EXPECT_NE(first->GetParameter("LutTexEntity"), second->GetParameter("LutTexEntity"))
      << "each entity loads its own default table";
}

TEST_F(Protocol, SetQueueWritesTheFieldQueueAndAQueueFieldOfAnotherNameStays) {
  tamrixcore::PostEffectPtr lut = Effect(kLut);
  EXPECT_EQ(lut->GetParameter("Queue"), value::Int(310));
  engine::SetQueue(*lut, 5);
  EXPECT_EQ(lut->GetParameter("Queue"), value::Int(5));
  EXPECT_EQ(lut->Queue(), 5);

  ProbeScript lower;
  lower.initialize = [](EffectHost& host, maths::vector2) -> std::optional<int> {
    // The field is spelled in lower case on purpose: SetQueue writes "Queue", so this one must
    // still read 40 after the entity has moved to 5.
    host.Entity().SetParameter("queue", value::Int(40));
    return 40;
  };
  RegisterProbe(kProbe, lower);
  tamrixcore::PostEffectPtr probe = Effect(kProbe);
  EXPECT_EQ(probe->Queue(), 40) << "the queue Initialize answered";
  engine::SetQueue(*probe, 5);
  EXPECT_EQ(probe->GetParameter("queue"), value::Int(40));
  EXPECT_EQ(probe->Queue(), 5) << "the entity runs at the new number all the same";
}

TEST_F(Protocol, ParametersListRegisteredFieldsWithTheirValuesAndKindsOnly) {
  tamrixcore::PostEffectPtr alpha = Effect(kLutAlpha);
  // The list holds registered names in their order of registration. "strength" has a value too,
  // but is missing here because it was not registered.
  EXPECT_EQ(Names(alpha->Parameters()), (std::vector<std::string>{"LutTexEntity", "alphaFactor"}));
  // The default is a one-component vector, not a plain number. The write of 0.5 below replaces the
  // kind along with the value, so nothing converts it back to a vector.
  EXPECT_EQ(alpha->Parameters()->rawget("alphaFactor"), Value(maths::vector1{1.0f}));
  EXPECT_EQ(alpha->GetParameter("strength"), value::Num(1.0)) << "a field, not published";

  // A write by name reaches any field; only registered ones are listed, each in the kind written.
  engine::SetParameter(*alpha, "unheard", Value("kept"));
  engine::SetParameter(*alpha, "alphaFactor", value::Num(0.5));
  EXPECT_EQ(alpha->GetParameter("unheard"), Value("kept"));
  EXPECT_EQ(Names(alpha->Parameters()), (std::vector<std::string>{"LutTexEntity", "alphaFactor"}));
  EXPECT_EQ(alpha->Parameters()->rawget("alphaFactor"), value::Num(0.5)) << "a plain number stays one";
  EXPECT_EQ(engine::GetPostEffectParameters(*alpha).asTable()->rawget("alphaFactor"), value::Num(0.5));

  // A value of a kind the effect does not read is stored unchanged; the effect keeps its last value.
  engine::SetParameter(*alpha, "alphaFactor", Value("half"));
  engine::SetParameter(*alpha, "LutTexEntity", Value(SwapTable()));
  EXPECT_EQ(alpha->Parameters()->rawget("alphaFactor"), Value("half"));
  // This is the first frame the test draws, after both odd writes. The text in alphaFactor neither
  // stops the effect nor weakens the grade: the table written after it is used in full.
  EXPECT_TRUE(ImagesMatch(Frame(), Graded(picture_, SwapRedBlue), 2, "odd_kind_kept"));
}

TEST_F(Protocol, FieldsRegisterWithHintsAndWithoutAValue) {
  // Covers the four ways a field can be registered: with a value and a hint, with neither
  // ("Later"), twice ("Amount"), and with hints of different kinds. The second registration of
  // "Amount" passes no hint, and the checks below expect the first one's hint to survive it.
  ProbeScript hinted;
  hinted.initialize = [](EffectHost& host, maths::vector2) -> std::optional<int> {
    tamrixcore::PostEffectEntity& entity = host.Entity();
    entity.SetParameter("BlendMode", Value(maths::vector1{1.0f}));
    entity.SetParameter("Tint", Value(maths::vector4(1, 1, 1, 1)));
    entity.SetParameter("Amount", Value(maths::vector1{0.5f}));
    host.RegisterScriptParameter("BlendMode", ComboHint({{"Normal", 1}, {"Add", 2}}));
    host.RegisterScriptParameter("Tint", ColorSelectorHint());
    host.RegisterScriptParameter("Amount", DragFloatMinMaxHint(0, 1));
    host.RegisterScriptParameter("Later");
    host.RegisterScriptParameter("Amount");  // listed once
    return 100;
  };
  RegisterProbe(kProbe, hinted);
  tamrixcore::PostEffectPtr probe = Effect(kProbe);
  // RegisteredParameters answers names whether or not they have a value, while Parameters pairs
  // names with values and so has nothing to show for "Later" until the write below gives it one.
  EXPECT_EQ(probe->RegisteredParameters(),
            (std::vector<std::string>{"BlendMode", "Tint", "Amount", "Later"}));
  EXPECT_EQ(Names(probe->Parameters()), (std::vector<std::string>{"BlendMode", "Tint", "Amount"}))
      << "a registered field without a value is not listed yet";
  engine::SetParameter(*probe, "Later", value::Num(3));
  EXPECT_EQ(probe->Parameters()->rawget("Later"), value::Num(3));

  // A hint is a table with its kind under "uiType"; the other keys depend on that kind. The
  // pointer is null when the hint is no table, hence the assertion before it is used.
  const value::Table* combo = probe->GetParameterHint("BlendMode").tablePointer();
  ASSERT_TRUE(combo);
  EXPECT_EQ(combo->rawget("uiType"), Value("Combo"));
  EXPECT_EQ(Names(combo->rawget("value").asTable()), (std::vector<std::string>{"Normal", "Add"}));
  // The combo's choices are a table from label to number, so the pair {"Add", 2} is found again by
  // its label.
  EXPECT_EQ(combo->rawget("value").asTable()->rawget("Add"), value::Num(2));
  EXPECT_EQ(probe->GetParameterHint("Tint").tablePointer()->rawget("uiType"), Value("ColorSelector"));
  const value::Table* drag = probe->GetParameterHint("Amount").tablePointer();
  ASSERT_TRUE(drag);
  EXPECT_EQ(drag->rawget("uiType"), Value("DragFloatMinMax"));
  EXPECT_EQ(drag->rawget("min"), value::Num(0));
  EXPECT_EQ(drag->rawget("max"), value::Num(1));
  // Registered without a hint, the field answers an absent value rather than an empty table.
  EXPECT_TRUE(probe->GetParameterHint("Later").isAbsent());
}

TEST_F(Protocol, WritesRightAfterCreateResourceReachTheFirstProcessAndAVariantRunsAtItsBasesQueue) {
  tamrixcore::PostEffectPtr alpha = Effect(kLutAlpha);
  // Both writes come after the resource exists and before any frame, so the effect must read its
  // fields when it draws; values taken once at creation would show the default table at full
  // strength.
  alpha->SetParameter("LutTexEntity", Value(SwapTable()));
  alpha->SetParameter("strength", value::Num(0.5));
  EXPECT_TRUE(ImagesMatch(Frame(), Graded(picture_, SwapRedBlue, 0.5f), 2, "first_frame"));
  tamrixcore::PostEffectPtr base = Effect(kLut);
  // Compared with the base entity first and with the number after that, so a failure tells whether
  // the two scripts drifted apart or moved together.
  EXPECT_EQ(alpha->Queue(), base->Queue());
  EXPECT_EQ(alpha->Queue(), 310);
}

TEST_F(Protocol, ABundleRestoreShowsTheStoredValuesFromTheFirstFrame) {
  auto& bundles = runtime::Current().Get<core::bundle::BundleSystem>();
  // The bundle system hands out the function that fills an object of the named class from stored
  // attributes. Calling it directly tests the restore without a bundle file.
  const auto* fill = bundles.FindMemberFiller("PostEffectEntity");
  ASSERT_NE(fill, nullptr);
  // Builds the attributes in their stored shape and fills a fresh entity with them. ScriptPath is
  // a list of records, each with its "Path". The lambda itself neither sets the path on the entity
  // nor creates its resource, so a restored effect that draws got both through the filler.
  auto restore = [&](const std::string& script, const value::TablePtr& parameters, std::int64_t queue,
                     bool active) {
    tamrixcore::PostEffectPtr effect = camera_->CreatePostEffect();
    auto path = value::Table::Make();
    auto record = value::Table::Make();
    record->rawset("Path", Value(script));
    path->push(Value(record));
    auto attributes = value::Table::Make();
    attributes->rawset("ScriptPath", Value(path));
    attributes->rawset("Parameters", Value(parameters));
    attributes->rawset("Queue", value::Int(queue));
    attributes->rawset("Active", value::Bool(active));
    (*fill)(Value(effect), Value(attributes), Value(value::Table::Make()));
    return effect;
  };
  auto stored = value::Table::Make();
  stored->rawset("LutTexEntity", Value(PixelTexture(StripTable(SwapRedBlue))));
  stored->rawset("contribution", value::Num(0.5));
  tamrixcore::PostEffectPtr user = restore(kLutUser, stored, 7, true);
  // The stored queue wins over the one the script answers for itself: 7 here, not the 310 that the
  // lut scripts start with.
  EXPECT_EQ(user->Queue(), 7);
  EXPECT_EQ(user->GetParameter("contribution"), value::Num(0.5));
  EXPECT_TRUE(ImagesMatch(Frame(), Graded(picture_, SwapRedBlue, 0.5f), 2, "restored"));

  auto swap = value::Table::Make();
  swap->rawset("LutTexEntity", Value(SwapTable()));
  // Queue 8 places this effect right after the restored one at 7. While it is inactive the frame
  // must match the one before it, with the first effect's half grade alone.
  tamrixcore::PostEffectPtr inactive = restore(kLut, swap, 8, false);
  EXPECT_FALSE(inactive->isEnabled());
  EXPECT_TRUE(ImagesMatch(Frame(), Graded(picture_, SwapRedBlue, 0.5f), 2, "restored_inactive_skipped"));
  inactive->Enable();
  // Swapped once at half, then swapped back fully: red and blue exchange their halves' mix.
  const gpu::Image half = Graded(picture_, SwapRedBlue, 0.5f);
  EXPECT_TRUE(ImagesMatch(Frame(), Graded(half, SwapRedBlue), 2, "restored_both"));
}

TEST_F(Protocol, HostTargetsKeepTheirFractionOfTheViewOrTheirPinnedSize) {
  gpu::RenderTargetHandle quarter, pinned;
  std::vector<maths::vector2> heard;
  ProbeScript sized;
  // The view is 64 by 64 here, so both targets start at 16 by 16. They differ just in the flag:
  // with it cleared, a target keeps the size it was made with.
  sized.initialize = [&](EffectHost& host, maths::vector2 size) -> std::optional<int> {
    quarter = host.CreateRenderTarget(tamrixcore::ST_SWAP_UNIQUE, size / 4.0f);
    pinned = host.CreateRenderTarget(tamrixcore::ST_SWAP_UNIQUE, size / 4.0f);
    host.SetResizeviewFlag(pinned, false);
    return 100;
  };
  sized.resizeview = [&](maths::vector2 size) { heard.push_back(size); };
  RegisterProbe(kProbe, sized);
  // On a camera that draws into the output, whose size is the framework's.
  tamrixcore::CameraPtr output = glimmora::testing::OrthoCamera(scene_, "output", 1);
  tamrixcore::PostEffectPtr probe = output->CreatePostEffect();
  // The factory is registered by script path, so the entity needs its path before CreateResource
  // looks for an effect to make.
  probe->PushMetadata(std::make_shared<tamrixcore::PathMetadata>(kProbe));
  ASSERT_TRUE(probe->CreateResource());
  gpu::IDevice& device = glimmora::testing::SharedDevice();
  EXPECT_EQ(device.GetTargetSize(quarter), (gpu::TextureSize{16, 16}));
  // A frame at the old size comes first, so that the next one meets a real change of resolution.
  Frame();
  ASSERT_TRUE(engine_.GetFramework().SetResolution({128, 96}));
  Frame();
  // A quarter of 128 by 96 is 32 by 24: the target keeps its fraction of each side, even though
  // the view's proportions changed.
  EXPECT_EQ(device.GetTargetSize(quarter), (gpu::TextureSize{32, 24}));
  EXPECT_EQ(device.GetTargetSize(pinned), (gpu::TextureSize{16, 16}));
  // One call for two frames and one resize: neither creation nor the frame at the unchanged size
  // reports a size.
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0], maths::vector2(128, 96));
}

TEST_F(Protocol, ADisabledEntityIsSkippedAndEqualQueuesRunInTheOrderTheyWereAttached) {
  std::vector<std::string> ran;
  ProbeScript tagged;
  tagged.process = [&](EffectHost& host, gpu::RenderContext& context, gpu::RenderTargetHandle,
                       gpu::RenderTargetHandle scene, gpu::RenderTargetHandle output) {
    // Reads the tag from the entity that is being processed, so one shared script can tell its
    // three entities apart. Each needs its "Tag" before the first frame, because the string
    // pointer is used unchecked.
    ran.push_back(*host.Entity().GetParameter("Tag").asString());
    BeginRenderPass(context, output, tamrixcore::CF_COLOR);
    Blit(host, context, scene);
  };
  RegisterProbe(kProbe, tagged);
  tamrixcore::PostEffectPtr a = Effect(kProbe), b = Effect(kProbe), c = Effect(kProbe);
  a->SetParameter("Tag", Value("a"));
  b->SetParameter("Tag", Value("b"));
  c->SetParameter("Tag", Value("c"));
  // With all three at 3 the queue cannot decide, so the order of attachment does: a, b, c.
  for (const auto& e : {a, b, c}) engine::SetQueue(*e, 3);
  Frame();
  EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c"}));
  ran.clear();
  b->Disable();
  engine::SetQueue(*c, 1);
  EXPECT_TRUE(ImagesMatch(Frame(), picture_, 2, "chain_of_copies"));
  // c moved to queue 1 and now runs before a at 3, though it was attached last; b is disabled and
  // leaves no entry.
  EXPECT_EQ(ran, (std::vector<std::string>{"c", "a"}));

  // A disabled grade between two copies leaves the picture as the copy before it left it.
  tamrixcore::PostEffectPtr swap = Effect(kLut);
  swap->SetParameter("LutTexEntity", Value(SwapTable()));
  // Queue 2 falls between c at 1 and a at 3, so the grade reads one copy's output and feeds the
  // next copy.
  engine::SetQueue(*swap, 2);
  EXPECT_TRUE(ImagesMatch(Frame(), Graded(picture_, SwapRedBlue), 2, "chain_swapped"));
  swap->Disable();
  EXPECT_TRUE(ImagesMatch(Frame(), picture_, 2, "chain_swap_skipped"));
}

TEST_F(Protocol, AnUnknownScriptIsRefusedLoggedAndTheOtherEffectsRunOn) {
  tamrixcore::PostEffectPtr swap = Effect(kLut);
  swap->SetParameter("LutTexEntity", Value(SwapTable()));
  // Opened before the creation below, since the error is logged while the entity is being made and
  // not when a frame is drawn.
  corelib::LogCapture log;
  tamrixcore::PostEffectPtr unknown = Effect(ScriptPath("no_such_effect"), false);
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "no_such_effect"));
  EXPECT_FALSE(unknown->Active());
  // The refused entity must not break the chain: the picture is the one the lut effect gives
  // alone.
  EXPECT_TRUE(ImagesMatch(Frame(), Graded(picture_, SwapRedBlue), 2, "unknown_skipped"));
}

}  // namespace
}  // namespace glimmora::posteffect::testing
