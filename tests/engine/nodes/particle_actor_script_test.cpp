// The particle actor's operations as scripts reach them: by name, through the script host, with the
// arguments a script hands over.
#include <gtest/gtest.h>

#include "core/object_model.h"
#include "engine/layer/tamrixengine.h"
#include "engine/nodes/particle_actor.h"
#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/transform_component.h"
#include "runtime/runtime.h"
#include "script/script_host.h"
#include "testing/temp_dir.h"
#include "testing/test_class.h"

namespace glimmora::engine::test {
namespace {

using value::Value;
using value::Values;
namespace tc = tamrixcore;

// Drives a particle actor from Lua text and then checks the outcome on the native side: affectors,
// modifier, emitter, transform and log. The base fixture installs the engine layer, makes a scene
// and an actor in it, and its `Script` helper compiles a snippet, runs it to get a function and
// invokes that function with the actor as `p`. The derived fixture adds a temporary resource
// folder, so that script files written by a test can be attached to the actor by path. The
// affector checks rest on two separate records: the actor lists one affector per code, while the
// emitter keeps those that were replaced.
class ParticleActorScript : public ::testing::Test {
 protected:
  // The order matters: the scene comes from the engine service and the actor is made in that
  // scene. The object class is registered as a module because the script files written by
  // `WriteScript` start by requiring `classes.object`.
  void SetUp() override {
    tamrixengine(runtime::Current());
    scene = runtime::Current().Get<tc::Engine>().GetSceneManager().CreateScene("particles");
    actor = ParticleActor::Make(glimmora::testing::Classes(), scene);
    host().RegisterModule("classes.object", Value(core::ObjectClass()));
  }
  static script::ScriptHost& host() { return runtime::Current().Get<script::ScriptHost>(); }
  Value Self() const { return Value(std::static_pointer_cast<value::Table>(actor)); }

  // Runs `function(p, ...) <body> end` with the actor first; the results, or nothing on failure.
  std::optional<Values> Script(const std::string& body, Values args = {}) {
    // The body is wrapped in a function so that it can take arguments. "return p:CreateMaterial()"
    // becomes "return function(p, ...) return p:CreateMaterial() end"; running the chunk yields
    // that function, and Invoke then calls it.
    script::CompileResult compiled =
        host().CompileText("test:particles.lua", "return function(p, ...) " + body + " end");
    // This is an EXPECT because gtest's fatal assertions need a function that returns void.
    EXPECT_TRUE(compiled.ok()) << compiled.error;
    std::optional<Value> function = host().Run(compiled.chunk);
    if (!function) return std::nullopt;
    // `args` is a by-value copy, so the caller's list is untouched. With the actor in front, the
    // snippet's `...` starts at the caller's first argument.
    args.insert(args.begin(), Self());
    return host().Invoke(*function, args);
  }
  tc::ModifierPtr Modifier() const { return actor->Modifier(); }

  tc::ScenePtr scene;
  std::shared_ptr<ParticleActor> actor;
};

TEST_F(ParticleActorScript, TheThirteenAffectorOperationsListTheirAffectors) {
  // The order here must match the `local cmin, cmax, rmin, rmax, tiles, centre = ...` line of the
  // snippet, which unpacks by position.
  const Values args = {Value(maths::vector4(0.5f)),  Value(maths::vector4(1.0f)),
                       Value(maths::vector3(10.0f)), Value(maths::vector3(20.0f)),
                       Value(maths::vector2(4, 2)),  Value(maths::vector3(0, 1, 0))};
  ASSERT_TRUE(Script(R"(
    local cmin, cmax, rmin, rmax, tiles, centre = ...
    p:AddDensityAffector(5, 6)
    p:AddLifeTimeAffector(3, 4)
    p:AddSpeedAffector(0.5, 0.75)
    p:AddSizeAffector(0.2, 0.3)
    p:AddColorAffector(cmin, cmax)
    p:AddRotationAffector(rmin, rmax)
    p:AddDistrubanceAffector(0.1, 0.2)
    p:AddAnimationAffector(tiles, 2, 1, 0, 1, false, nil, nil, 1, 3)
    p:AddSphereAffector(centre, 0.4, true)
    p:AddHeimiSphereAffector(centre, 0.5, false)
    p:AddBoxAffector(centre, 1, 2, 3, 1)
    p:AddConeAffector(centre, 0.02, 30, 0.2, 180, 1)
    p:AddCircleAffector(centre, 0.6, 1)
  )",
                     args));
  // Affectors whose range is one number per end, held in the x component. The pairs differ from
  // call to call, so a value that reached the wrong code would show: AddDensityAffector(5, 6) must
  // come back under code 0 as min 5 and max 6.
  struct Range {
    int code;
    float min, max;
  } ranges[] = {{0, 5, 6}, {1, 3, 4}, {2, 0.5f, 0.75f}, {4, 0.2f, 0.3f}, {13, 0.1f, 0.2f}};
  for (const Range& r : ranges) {
    SCOPED_TRACE(r.code);
    ASSERT_TRUE(actor->Affector(r.code));
    EXPECT_FLOAT_EQ(actor->Affector(r.code)->GetRange().min.x, r.min);
    EXPECT_FLOAT_EQ(actor->Affector(r.code)->GetRange().max.x, r.max);
  }
  EXPECT_EQ(actor->Affector(6)->GetRange().min, maths::vector4(0.5f));
  EXPECT_EQ(actor->Affector(6)->GetRange().dataType, tc::DST_VECTOR4);
  // The rotation range is passed as vector3 but read back as vector4 with w at 0, so `dataType` is
  // what tells it from the colour range above, which uses all four components.
  EXPECT_EQ(actor->Affector(12)->GetRange().max, maths::vector4(20, 20, 20, 0));
  EXPECT_EQ(actor->Affector(12)->GetRange().dataType, tc::DST_VECTOR3);
  // In the animation call the second argument, 2, comes back as the cycles and the last, 3, as the
  // upper start frame.
  tc::AffectorPtr animation = actor->Affector(21);
  EXPECT_EQ(animation->AnimationTiles(), maths::vector2(4, 2));
  EXPECT_EQ(animation->GetMode(), 1);
  EXPECT_DOUBLE_EQ(animation->GetCycles(), 2.0);
  EXPECT_TRUE(animation->GetRow().set) << "single-row mode with both rows";
  EXPECT_FALSE(animation->GetConstantFrame().set);
  EXPECT_FLOAT_EQ(animation->GetStartFrame().max.x, 3.0f);
  // The upper bound follows from the tiles: 4 by 2 gives 8 frames.
  EXPECT_EQ(actor->GetCurveRange(tc::ParticleModifier::PARAM_ANIMATION_FRAME), maths::vector2(0, 8));

  // Shapes that have a radius. The sphere and the half sphere take a boolean for where particles
  // start, true giving the shell and false the volume, while the cone and the circle take the mode
  // as a number, here 1.
  struct Shape {
    int code;
    float radius;
    int from;
  } shapes[] = {{22, 0.4f, tc::EFM_SHELL}, {26, 0.5f, tc::EFM_VOLUME}, {23, 0.02f, 1}, {25, 0.6f, 1}};
  for (const Shape& s : shapes) {
    SCOPED_TRACE(s.code);
    ASSERT_TRUE(actor->Affector(s.code));
    EXPECT_EQ(actor->Affector(s.code)->GetCenter(), maths::vector3(0, 1, 0));
    EXPECT_FLOAT_EQ(actor->Affector(s.code)->GetRadius(), s.radius);
    EXPECT_EQ(actor->Affector(s.code)->GetEmitFromMode(), s.from);
  }
  // The box has no radius argument; its three numbers after the centre form the size.
  EXPECT_EQ(actor->Affector(24)->GetSize(), maths::vector3(1, 2, 3));
  // After the centre, the cone's arguments are radius 0.02, angle 30, length 0.2, arc angle 180
  // and mode 1. All differ, so a swapped pair would fail here.
  EXPECT_FLOAT_EQ(actor->Affector(23)->GetAngle(), 30.0f);
  EXPECT_FLOAT_EQ(actor->Affector(23)->GetArcAngle(), 180.0f);
  EXPECT_FLOAT_EQ(actor->Affector(23)->GetLength(), 0.2f);
  // The default set-up attaches 12 affectors and the script adds 13, which makes 25, although
  // twelve of the new ones took over a code that was already listed.
  EXPECT_EQ(actor->Emitter()->GetAffectors().size(), 25u) << "the earlier affectors stay attached";

  // A script can switch the new circle off by its code, as the editor does.
  ASSERT_TRUE(Script("p:DisableAffector(25)"));
  EXPECT_FALSE(actor->Affector(25)->isEnabled());
}

TEST_F(ParticleActorScript, ArgumentsOfTheWrongKindAreRefusedWithAMessage) {
  // The capture has to exist before the script runs, or the messages would be missed.
  corelib::LogCapture log;
  const tc::AffectorPtr size = actor->Affector(4);
  // All three calls sit in one snippet: a refused argument is logged and not raised, so the next
  // call still runs and `Script` still returns a result. The argument numbers in the messages
  // leave out `p`.
  ASSERT_TRUE(Script("p:AddSizeAffector('big', 1) p:SetLocalPosition(3) p:AddColorPoint(0.5, 'red')"));
  EXPECT_EQ(actor->Affector(4), size) << "nothing made";
  EXPECT_TRUE(
      log.Contains(corelib::LogLevel::Error, "ParticleNode.AddSizeAffector: argument 1 is not a number"));
  EXPECT_TRUE(
      log.Contains(corelib::LogLevel::Error, "ParticleNode.SetLocalPosition: argument 1 is not a vector3"));
  EXPECT_TRUE(
      log.Contains(corelib::LogLevel::Error, "ParticleNode.AddColorPoint: argument 2 is not a vector3"));
  // The two points are those of the default gradient; the refused AddColorPoint left them alone.
  EXPECT_EQ(Modifier()->GetColorPointCount(), 2);
}

TEST_F(ParticleActorScript, TheGradientAndThePlacementOperations) {
  // The point index counts from 0: the points at 0.5 and 1 get the indices 0 and 1, so
  // RemoveColorPoint(1) takes away the one at 1 and leaves the one at 0.5.
  ASSERT_TRUE(Script(R"(
    local colour = ...
    p:RemoveColorGradient()
    p:AddColorGradient()
    p:AddColorPoint(0.5, colour)
    p:AddColorPoint(1, colour)
    p:RemoveColorPoint(1)
  )",
                     {Value(maths::vector3(1, 0.5f, 0))}));
  ASSERT_EQ(Modifier()->GetColorPointCount(), 1) << "a fresh gradient, two points, one removed";
  EXPECT_DOUBLE_EQ(Modifier()->GetColorOffset(0), 0.5);
  EXPECT_EQ(Modifier()->GetColorPoint(0), maths::vector3(1, 0.5f, 0));

  const maths::Quaternion turn = maths::RotateAxis(maths::vector3(0, 0, 1), 0.5f);
  ASSERT_TRUE(Script(R"(
    local position, rotation, scale = ...
    p:SetLocalPosition(position)
    p:SetLocalRotation(rotation)
    p:SetLocalScale(scale)
    p:SetLayer("8589934593")
  )",
                     {Value(maths::vector3(1, 2, 3)), Value(turn), Value(maths::vector3(2.0f))}));
  auto transform = actor->rawget("TransformComponent").asHandleOf<tc::TransformComponent>();
  EXPECT_EQ(transform->GetLocalPosition(), maths::vector3(1, 2, 3));
  EXPECT_EQ(transform->GetLocalRotation(), turn);
  EXPECT_EQ(transform->GetLocalScale(), maths::vector3(2.0f));
  // 8589934593 is 2^33 + 1. Cut to 32 bits it would become 1, so this also catches a narrowing on
  // the way from the text to the mask.
  EXPECT_EQ(actor->Emitter()->Layer(), 8589934593ull) << "a mask above 2^32 from its decimal text";
  // A plain number is accepted as well as decimal text.
  ASSERT_TRUE(Script("p:SetLayer(6)"));
  EXPECT_EQ(actor->Emitter()->Layer(), 6u);
}

TEST_F(ParticleActorScript, TheSetUpStepsRunByName) {
  // Kept for comparison: CreateAffector and CreateCurve work on this emitter, while Initialize
  // must replace it.
  const tc::CPUEmitterPtr first = actor->Emitter();
  EXPECT_TRUE(actor->GetBillboardRender()->MaterialEntities().empty());
  std::optional<Values> made = Script("return p:CreateMaterial()");
  ASSERT_TRUE(made);
  EXPECT_EQ(made->at(0), value::Bool(true));
  // Material indices start at 1, unlike the colour point indices.
  EXPECT_EQ(actor->GetBillboardRender()->GetMaterial(1)->GetPath(), ParticleActor::kDefaultMaterial);
  ASSERT_TRUE(Script("p:SetGlobalParameter()"));
  auto& materials = runtime::Current().Get<tc::Engine>().GetMaterialSystem();
  EXPECT_EQ(actor->GetBillboardRender()->GetParameter(materials.FindParameterSlot("PARTICLE_GLOBAL_OFFSET")),
            Value(maths::vector3(0.0f)));

  ASSERT_TRUE(Script("p:CreateAffector() p:CreateCurve()"));
  // CreateAffector does not clear what is there: 12 default affectors plus 12 more give 24.
  // CreateCurve does start its gradient afresh, hence two colour points below and not four.
  EXPECT_EQ(first->GetAffectors().size(), 24u) << "a second default set, listed over the first";
  EXPECT_FALSE(actor->Affector(22)->isEnabled());
  EXPECT_EQ(Modifier()->GetColorPointCount(), 2) << "the gradient made anew with its two points";

  ASSERT_TRUE(Script("local scene = ... p:Initialize(scene)", {Value(scene)}));
  ASSERT_TRUE(actor->Emitter());
  EXPECT_NE(actor->Emitter(), first) << "a new emitter with the whole default set-up";
  EXPECT_EQ(actor->Emitter()->GetHostScene(), scene);
  EXPECT_TRUE(actor->Emitter()->isInitialized());
  // Back to 12, since the new emitter does not take over the 24 affectors of the old one.
  EXPECT_EQ(actor->Emitter()->GetAffectors().size(), 12u);

  ASSERT_TRUE(Script("p:CreateEmitter(nil)"));
  EXPECT_FALSE(actor->Emitter()->GetHostScene()) << "no scene: a free-standing emitter";
  EXPECT_TRUE(actor->Modifier());
}

class ParticleUserscripts : public ParticleActorScript {
 protected:
  // The base set-up runs first, as it installs the engine layer. With the resource path set to the
  // temporary folder, "ress:scripts/wind.lua" finds the file written as "scripts/wind.lua".
  void SetUp() override {
    ParticleActorScript::SetUp();
    runtime::Current().Get<corelib::IFileSystem>().SetResourcePath(folder.path().string());
  }
  // A script class named `name` that keeps the path it was made with.
  void WriteScript(const std::string& relative, const std::string& name) {
    folder.Write(relative,
                 "local Object = require('classes.object')\n"
                 "local C = Object:extend('" +
                     name +
                     "')\n"
                     "function C:new(path) self.madeWith = path end\n"
                     "return C\n");
  }
  value::TablePtr Scripts() const { return actor->rawget("ScriptComponents").asTable(); }
  // True needs both a script that ran and a first result of true, so a failed run and a refused
  // path both give false. The path goes in as an argument, which spares quoting it inside the
  // snippet.
  bool Add(const std::string& path) {
    std::optional<Values> added = Script("local path = ... return p:AddUserscript(path)", {Value(path)});
    return added && added->at(0) == value::Bool(true);
  }
  glimmora::testing::TempDir folder;
};

TEST_F(ParticleUserscripts, AScriptClassIsListedUnderItsStemAndASecondOfThatStemReplacesIt) {
  WriteScript("scripts/wind.lua", "WindA");
  WriteScript("other/wind.lua", "WindB");
  WriteScript("fire.small.script", "FireSmall");
  ASSERT_TRUE(Add("ress:scripts/wind.lua"));
  // The key is "Userscript_" plus the file name without folder and extension, so scripts/wind.lua
  // and other/wind.lua both map to "Userscript_wind".
  const Value first = Scripts()->get("Userscript_wind");
  ASSERT_TRUE(first.asTable());
  EXPECT_EQ(core::GetTypeNameText(first), "WindA");
  EXPECT_EQ(first.asTable()->get("madeWith"), Value("ress:scripts/wind.lua"))
      << "made with the path as given";

  ASSERT_TRUE(Add("ress:other/wind.lua"));
  EXPECT_EQ(core::GetTypeNameText(Scripts()->get("Userscript_wind")), "WindB");
  ASSERT_TRUE(Add("ress:fire.small.script"));
  // Just the last extension is dropped: "fire.small.script" gives the stem "fire.small".
  EXPECT_FALSE(Scripts()->get("Userscript_fire.small").isAbsent());

  // DeleteUserscript removes the object by identity.
  ASSERT_TRUE(Script("local s = ... p:DeleteUserscript(s)", {Scripts()->get("Userscript_wind")}));
  EXPECT_TRUE(Scripts()->get("Userscript_wind").isAbsent());
}

TEST_F(ParticleUserscripts, AFileThatDoesNotCompileAddsNothingSilently) {
  folder.Write("broken.lua", "local = = 1");
  corelib::LogCapture log;
  EXPECT_FALSE(Add("ress:broken.lua"));
  EXPECT_EQ(Scripts()->length(), 0);
  // Counted before the cases below, because those log errors into the same capture.
  std::size_t errors = 0;
  for (const auto& line : log.Lines()) errors += line.level == corelib::LogLevel::Error ? 1 : 0;
  EXPECT_EQ(errors, 0u);

  // A path with no folder names no stem; a file that yields no class is no user script.
  folder.Write("plain.lua", "return 42");
  // The same existing file is tried twice to separate two refusals: without "ress:" the path
  // itself is turned down, and with it the file runs but returns 42, which is not a class.
  EXPECT_FALSE(Add("plain.lua"));
  EXPECT_TRUE(
      log.Contains(corelib::LogLevel::Error, "AddUserscript: the path \"plain.lua\" names no script file"));
  EXPECT_FALSE(Add("ress:plain.lua"));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "\"ress:plain.lua\" yields no class"));
}

}  // namespace
}  // namespace glimmora::engine::test
