/*
 * Checks the small shared services under the blueprint types: the one-time adjustment of native
 * types, the marker values, the array element wrapper and the lazily loaded editor modules and
 * dumper. The state they share lives in the current runtime, so the tests look at it before and
 * after a call and count log lines or loader runs to prove that work is done once. InitBlueSingle
 * has to run before native types can answer the pin type questions.
 */
#include <gtest/gtest.h>

#include "blueprint/core/type_queries.h"
#include "blueprint/support/blueprint_fixture.h"
#include "blueprint/utility/blue_utility.h"
#include "core/members/member_register.h"
#include "platform/tamrixcore/camera_component.h"
#include "testing/runtime_per_test.h"
#include "value/error.h"

namespace glimmora::blueprint {
namespace {

using testing::BlueprintTest;
using value::Value;

TEST_F(BlueprintTest, InitAdjustsNativeTypesOnce) {
  // Before InitBlueSingle a native type has no answer to the array question. The type comparison
  // throws and the default is absent with an error logged, rather than a guess being made.
  const Value camera = NativeTypeValue(tamrixcore::CameraComponent::Type());
  EXPECT_FALSE(AnswerIsArray(camera).has_value());
  EXPECT_THROW(PinIsTypeOrDriverType(camera, Value(c.FloatType)), value::Error);
  EXPECT_EQ(Rtti().GetDefault(camera), Value());
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "isArray empty CameraComponent"));

  InitBlueSingle();
  EXPECT_TRUE(log.Contains("BlueSingleInstance.init begin"));
  EXPECT_TRUE(log.Contains("BlueSingleInstance.init done"));
  log.Clear();
  // The log was cleared just above, so a silent second call shows that the adjustment was not
  // repeated.
  InitBlueSingle();
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(AnswerIsArray(camera), std::optional<bool>(false));
  EXPECT_FALSE(PinIsTypeOrDriverType(camera, Value(c.FloatType)));
  EXPECT_FALSE(PinIsType(camera, Value(c.FloatType)));
  // A camera component counts as its base IComponent, while FloatType is still refused.
  EXPECT_TRUE(PinIsTypeOrDriverType(camera, NativeTypeValue(tamrixcore::IComponent::Type())));
}

TEST_F(BlueprintTest, TheAdjustmentBelongsToItsRuntime) {
  InitBlueSingle();
  // The new runtime becomes the current one, and nothing has adjusted its types, so the question
  // is again unanswered.
  glimmora::testing::TestRuntime other;
  EXPECT_FALSE(AnswerIsArray(NativeTypeValue(tamrixcore::CameraComponent::Type())).has_value());
}

TEST_F(BlueprintTest, MarkersAreTestedByExactClass) {
  Value self(Markers().BlueSelf()), blueprintSelf(Markers().BlueprintSelf());
  EXPECT_TRUE(BlueUtility::isBlueSelf(self, Markers()));
  EXPECT_FALSE(BlueUtility::isBlueSelf(blueprintSelf, Markers()));
  EXPECT_TRUE(BlueUtility::isBlueprintSelf(blueprintSelf, Markers()));
  // An instance of a class derived from BlueSelf is refused, as are the class itself and its name
  // as text below. A test by inheritance would accept the first.
  EXPECT_FALSE(
      BlueUtility::isBlueSelf(Value(core::Construct(core::Extend(Markers().BlueSelfClass()))), Markers()));
  EXPECT_FALSE(BlueUtility::isBlueSelf(Value(Markers().BlueSelfClass()), Markers()));
  EXPECT_FALSE(BlueUtility::isBlueSelf(Value("BlueSelf"), Markers()));
  EXPECT_TRUE(BlueUtility::isNone(Value(core::Construct(c.NoneType))));
  EXPECT_TRUE(BlueUtility::isNoneNull(Value(core::Construct(c.NotNullType))));
  EXPECT_FALSE(BlueUtility::isNoneNull(Value(core::Construct(c.NoneType))));
}

TEST_F(BlueprintTest, ArrayElementsKeepTheirOwnDescriptors) {
  // Both elements come from one wrapper class. If SetTypeInfo wrote to the class, the second call
  // would overwrite the first, and the class checks below would fail too.
  value::TablePtr a = Markers().ArrayItemWrap(), b = Markers().ArrayItemWrap();
  Value intInfo(core::Construct(c.IntType)), floatInfo(core::Construct(c.FloatType));
  core::CallMethod(Value(a), "SetTypeInfo", {intInfo});
  SetTypeInfo(b, floatInfo);
  EXPECT_EQ(GetTypeInfo(a), intInfo);
  EXPECT_EQ(core::CallMethod(Value(b), "GetTypeInfo").front(), floatInfo);
  EXPECT_NE(core::GetTypeInfomation(Value(Markers().ArrayItemWrapClass()), "value"), intInfo);
  EXPECT_NE(core::GetTypeInfomation(Value(Markers().ArrayItemWrapClass()), "value"), floatInfo);
  EXPECT_EQ(core::CallMethod(Value(a), "Get").front(), Value());
  core::CallMethod(Value(a), "Set", {value::Int(5)});
  EXPECT_EQ(core::GetScriptValue(Value(a), "value"), value::Int(5));
}

TEST_F(BlueprintTest, EditorModulesAreLoadedOnceAndOnlyInTheEditor) {
  int loads = 0;
  value::TablePtr manager = value::Table::Make();
  rt->Get<BlueSingle>().SetEditorLoaders({[&] {
                                            ++loads;
                                            return Value(manager);
                                          },
                                          {},
                                          {}});
  // Outside the editor the result is absent and the loader is not run. The final count of 1 covers
  // this call as well as the two in the editor.
  EXPECT_EQ(rt->Get<BlueSingle>().GetBlueManager(), Value());
  SetEditor(true);
  EXPECT_EQ(rt->Get<BlueSingle>().GetBlueManager(), Value(manager));
  EXPECT_EQ(rt->Get<BlueSingle>().GetBlueManager(), Value(manager));
  EXPECT_EQ(loads, 1);
  // An empty loader gives an absent value even in the editor.
  EXPECT_EQ(rt->Get<BlueSingle>().GetWindowManager(), Value());
}

TEST_F(BlueprintTest, TheDumperComesFromItsLoaderOnceAndItsAbsenceIsSaidOnce) {
  EXPECT_TRUE(rt->Get<BlueSingle>().GetDumper().isAbsent());
  EXPECT_TRUE(rt->Get<BlueSingle>().GetDumper().isAbsent());
  EXPECT_EQ(log.Count("the blueprint dumper is not installed"), 1u);
  int loads = 0;
  value::TablePtr dumper = value::Table::Make();
  // The two failed lookups above are not remembered as the answer: a loader installed later is
  // still used, and its result is then kept.
  rt->Get<BlueSingle>().SetDumperLoader([&] {
    ++loads;
    return Value(dumper);
  });
  EXPECT_EQ(rt->Get<BlueSingle>().GetDumper(), Value(dumper));
  EXPECT_EQ(rt->Get<BlueSingle>().GetDumper(), Value(dumper));
  EXPECT_EQ(loads, 1);
}

}  // namespace
}  // namespace glimmora::blueprint
