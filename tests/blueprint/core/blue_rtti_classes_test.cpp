/*
 * Exercises the class bookkeeping behind Rtti(), nearly all of it in editor mode: a blueprint
 * table is registered, its declaration is read back by class id, and counts, appended nodes and
 * deletions are checked on that declaration. A class shows up in two places, as the type entry
 * that FindEntry returns and as the declaration that GetClassesByIdEd returns, and the deletion
 * tests look at both. Many checks read the captured log, because repeated operations are often
 * reported there and not thrown. The last test leaves editor mode off and expects registration to
 * keep nothing.
 */
#include <gtest/gtest.h>

#include "blueprint/support/blueprint_fixture.h"
#include "core/types/type_tests.h"
#include "value/error.h"

namespace glimmora::blueprint {
namespace {

using testing::BlueprintTest;
using testing::MakeBlueprint;
using testing::MakeHostNode;
using value::Value;

class EditorClasses : public BlueprintTest {
 protected:
  void SetUp() override { SetEditor(true); }
};

TEST_F(EditorClasses, RegisteringOneClassTwiceCountsTwoReferences) {
  // Two separate tables carry the same id, so the second registration finds the first declaration:
  // it logs a warning, raises the count from 1 to 2 and adds no second declaration.
  value::TablePtr a = MakeBlueprint("Blue_9", "Hero"), b = MakeBlueprint("Blue_9", "Hero");
  Rtti().RegisterClassAddRef(Value(a), Value());
  Rtti().RegisterClassAddRef(Value(b), Value());
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Warning, "RegisterBluePrintClass, class declared before"));
  ASSERT_EQ(Rtti().GetClassesEd().size(), 1u);
  auto declaration = Rtti().GetClassesByIdEd("Blue_9");
  ASSERT_TRUE(declaration);
  EXPECT_EQ(declaration->GetRef(), 2);
  EXPECT_EQ(declaration->GetClassName(), "Hero");
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Warning, ">>   RegisterBluePrintClass: Hero,Blue_9, refCnt=2"));
  // The class is a registered type, kept and named.
  Value type = Rtti().GetRttiByClsId(Value("Blue_9"));
  // Addresses are compared because the type has to be one kept object; outside the editor the same
  // lookup makes a new type on each call.
  EXPECT_EQ(type.address(), Rtti().GetRttiByClsId(Value("Blue_9")).address());
  EXPECT_EQ(core::types::CallIfAnswers(type, "GetDisplayName"), Value("Hero"));
  EXPECT_EQ(Rtti().GetTypeInfo(type), type);
  // The count falls from 2 to 1 and the pointer fetched earlier sees it, so that pointer refers to
  // the live declaration and not to a snapshot.
  Rtti().UnRefBluePrintClass(Value(a));
  EXPECT_EQ(declaration->GetRef(), 1);
}

TEST_F(EditorClasses, BlueprintsWithoutClassIdOnOneContentPathShareTheClass) {
  // Neither blueprint brings an id, so registration writes one into the table under _clsId. Two
  // hosts on "scene/a" lead to the same id, while the host on "scene/b" below leads to another.
  value::TablePtr first = MakeBlueprint(), second = MakeBlueprint();
  Rtti().RegisterClassAddRef(Value(first), Value(MakeHostNode("scene/a", "Actor")));
  Rtti().RegisterClassAddRef(Value(second), Value(MakeHostNode("scene/a", "Actor")));
  const Value id = first->rawget("_clsId");
  ASSERT_TRUE(id.isString());
  EXPECT_TRUE(id.asString()->starts_with("Blue_"));
  EXPECT_EQ(second->rawget("_clsId"), id);
  EXPECT_EQ(first->rawget("_clsName"), Value("BP_Actor"));
  value::TablePtr other = MakeBlueprint();
  Rtti().RegisterClassAddRef(Value(other), Value(MakeHostNode("scene/b", "Actor")));
  EXPECT_NE(other->rawget("_clsId"), id);
}

TEST_F(EditorClasses, UnknownClassIdsAreExtendedOnceAndKept) {
  Value a = Rtti().GetRttiByClsId(Value("Blue_late"));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Warning, "class not register, extend one Blue_late"));
  EXPECT_EQ(a.address(), Rtti().GetRttiByClsId(Value("Blue_late")).address());
  // A type made for an unknown id is kept without a registry entry, so FindEntry cannot tell
  // whether the id was looked up before.
  EXPECT_EQ(Rtti().FindEntry("Blue_late"), nullptr);
}

TEST_F(EditorClasses, AppendsGoToTheDeclarationOnce) {
  value::TablePtr bp = MakeBlueprint("Blue_3", "Door");
  Rtti().RegisterClassAddRef(Value(bp), Value());
  value::TablePtr node = value::Table::Make();
  node->rawset("uid", value::Int(17));
  Rtti().AppendCustomEventToClassInfoEd(Value(bp), Value(node));
  // The repeated append is logged with the node's uid and leaves the count at 1.
  Rtti().AppendCustomEventToClassInfoEd(Value(bp), Value(node));
  EXPECT_EQ(Rtti().GetClassesByIdEd("Blue_3")->GetCustomEventNodes()->count(), 1u);
  EXPECT_TRUE(log.Contains("AppendCustomEvent again 17"));
  // Appending to a class that was not declared throws; it does not declare the class on the way.
  EXPECT_THROW(Rtti().AppendBlueFunctionToClassInfo(Value(MakeBlueprint("Blue_none", "X")), Value(node)),
               value::Error);
}

TEST_F(EditorClasses, ClearingDropsClassTypesEntriesAndDeclarations) {
  Rtti().RegisterClassAddRef(Value(MakeBlueprint("Blue_5", "Lamp")), Value());
  ASSERT_NE(Rtti().FindEntry("Blue_5"), nullptr);
  Rtti().ClearClassEd();
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Warning, "------       ClearClassEd     ------"));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Warning, "ClearClass _BlueRttiMap[clsId]: Blue_5"));
  EXPECT_EQ(Rtti().FindEntry("Blue_5"), nullptr);
  EXPECT_TRUE(Rtti().GetClassesEd().empty());
  // Asking for the id after the clear still gives a type that GetDefault accepts, and the answer
  // is an empty Value.
  EXPECT_EQ(Rtti().GetDefault(Value(Rtti().GetRttiByClsId(Value("Blue_5")))), Value());
}

TEST_F(EditorClasses, ADeclarationWithReferencesIsNotDeleted) {
  Rtti().RegisterClassAddRef(Value(MakeBlueprint("Blue_6", "Gate")), Value());
  // Registration left the count at 1, so deletion is refused with an exception. After UnRef brings
  // it to 0 the same call removes declaration and entry, and a further call merely logs a warning.
  EXPECT_THROW(Rtti().DeleteClassByClsIdEd("Blue_6"), value::Error);
  auto declaration = Rtti().GetClassesByIdEd("Blue_6");
  declaration->UnRef();
  Rtti().DeleteClassByClsIdEd("Blue_6");
  EXPECT_EQ(Rtti().GetClassesByIdEd("Blue_6"), nullptr);
  EXPECT_EQ(Rtti().FindEntry("Blue_6"), nullptr);
  Rtti().DeleteClassByClsIdEd("Blue_6");
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Warning, "DeleteClassByInfoEd ClassInfo deleted before yet"));
}

TEST_F(EditorClasses, PrefabDeclarationsRegisterTheirClassOnce) {
  auto declaration = std::make_shared<ClassInfo>("Blue_p", "Prefab");
  declaration->SetPrefabMetaPath("proj:p.prefab.meta");
  Rtti().RegisterBluePrintClassInfoEd(declaration);
  // Registering a finished declaration creates the type entry but takes no reference, unlike
  // RegisterClassAddRef.
  EXPECT_EQ(declaration->GetRef(), 0);
  EXPECT_NE(Rtti().FindEntry("Blue_p"), nullptr);
  // The id alone decides here: a second declaration for "Blue_p" throws although its name differs,
  // where RegisterClassAddRef would count it.
  EXPECT_THROW(Rtti().RegisterBluePrintClassInfoEd(std::make_shared<ClassInfo>("Blue_p", "Again")),
               value::Error);
  // A newly made table with the same id is enough to clear the class; the result is the meta path
  // stored on the declaration above.
  EXPECT_EQ(Rtti().ClearPrefabClassEd(Value(MakeBlueprint("Blue_p", "Prefab"))), Value("proj:p.prefab.meta"));
  EXPECT_EQ(Rtti().FindEntry("Blue_p"), nullptr);
  EXPECT_EQ(Rtti().GetClassesByIdEd("Blue_p"), nullptr);
}

TEST_F(EditorClasses, NamesThatAreClassIdsGiveTheKeptClassType) {
  Rtti().RegisterClassAddRef(Value(MakeBlueprint("Blue_n", "Named")), Value());
  // GetRtti takes a class id in place of a type name. With the flag set, the second result is an
  // array type whose element type is the class.
  auto [type, array] = Rtti().GetRtti(Value("Blue_n"), true);
  EXPECT_EQ(type, Rtti().GetRttiByClsId(Value("Blue_n")));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Warning, " BlueRtti.GetRtti, Blue_n is BlueprintClass"));
  EXPECT_TRUE(core::types::TypeIsType(core::types::CallIfAnswers(array, "GetElementType"), type));
  Rtti().DumpClassDeclaredMapEd();
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "----- Class: Blue_n ---- , reference: 1"));
}

TEST_F(EditorClasses, ReflectorsAreSetByKey) {
  value::TablePtr reflectors = value::Table::Make();
  value::TablePtr shown = value::Table::Make();
  // The key is the name of the type, which the lookup below reaches through c.BoolType.
  reflectors->rawset("BoolType", Value(shown));
  Rtti().RegisterInputReflects(*reflectors);
  EXPECT_EQ(Rtti().GetReflector(Value(c.BoolType)), Value(shown));
  reflectors->rawset("NotAType", Value(shown));
  EXPECT_THROW(Rtti().RegisterInputReflects(*reflectors), value::Error);
}

TEST_F(EditorClasses, ClassIdsAreSignedOnce) {
  EXPECT_EQ(Rtti().SignatureClassIdEd(Value("abc")), Value("Blue_abc"));
  // An id that already has the prefix gives an empty Value and a logged error, not
  // "Blue_Blue_abc".
  EXPECT_EQ(Rtti().SignatureClassIdEd(Value("Blue_abc")), Value());
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "SignatureClassId twice:Blue_abc"));
}

// Uses the base fixture directly, so the editor flag is not set. Registration then leaves the
// table without _clsId, and dropping the reference ends in a warning, not an exception.
TEST_F(BlueprintTest, OutsideTheEditorNoClassIsKept) {
  value::TablePtr bp = MakeBlueprint();
  Rtti().RegisterClassAddRef(Value(bp), Value(MakeHostNode("scene/a", "Actor")));
  EXPECT_EQ(bp->rawget("_clsId"), Value());
  EXPECT_TRUE(Rtti().GetClassesEd().empty());
  Rtti().UnRefBluePrintClass(Value(bp));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Warning, "UnRefBluePrintClass, not blueprintClass"));
  Rtti().ClearClassEd();
  EXPECT_FALSE(log.Contains(corelib::LogLevel::Error, "ClearClass"));
}

}  // namespace
}  // namespace glimmora::blueprint
