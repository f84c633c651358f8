// The toon mesh: where its material comes from (file, builder text, or the path argument as text),
// when the builder's values reach the render, and what it keeps of the mesh node.
#include <gtest/gtest.h>

#include "avatar/toon/meshnodetoon.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/material_entity.h"
#include "toon_fixture.h"

namespace glimmora::avatar::toon {
namespace {

using toondefined::matsrcType;

// A small complete material: two includes and one define with its stages. CreateResource receives
// it in the place of a path, so the first case can show that this argument is read as the material
// text itself.
constexpr const char* kMaterialText =
    "#include \"comm:documents/material/shaders/lit.shader\"\n"
    "#include \"comm:documents/material/shaders/outputs.shader\"\n"
    "#MATERIAL_DEFINE Given\nRENDER_QUEUE = OPAQUE\nVERTEX_SHADER = { \"TransformLit\" }\n"
    "FRAGMENT_SHADER = { \"LitDiffuse\", \"OutputColor\" }\n#END_DEFINE\n";

class MeshNodeToonTest : public ToonTest {};

TEST_F(MeshNodeToonTest, TheMaterialComesFromItsSourceKind) {
  struct Case {
    const char* name;
    int kind;
    const char* type;  // the builder's type, or none
    std::string argument;
    bool fromFile;       // the render's material is the file `argument`
    bool propertiesSet;  // Main_Color reaches the render
  } cases[] = {
      {"text without a builder", matsrcType::String, nullptr, kMaterialText, false, false},
      {"text of the builder", matsrcType::String, "hair", "ignored", false, true},
      {"a file with a builder", matsrcType::File, "hair", "comm:documents/material/nl_simple.material", true,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MeshNodeToon mesh(runtime::Current());
    // Read before SetMaterialSrcType, so this pins the kind a new mesh starts with.
    EXPECT_EQ(mesh.matSrcType, matsrcType::File);
    mesh.SetMaterialSrcType(c.kind);
    if (c.type) mesh.SetToonShader(c.type);
    ASSERT_TRUE(mesh.CreateResource(folder / "box.mesh", c.argument));
    ASSERT_EQ(mesh.render->MaterialEntities().size(), 1u);
    // Materials are counted from 1: the single entity checked above is number 1, not 0.
    const tamrixcore::MaterialPtr material = mesh.render->GetMaterial(1);
    if (c.fromFile) {
      EXPECT_TRUE(material->MatchesPath(c.argument));
    } else {
      EXPECT_TRUE(material->GetPath().empty());
      // With a builder the render holds the builder's own text, so the argument "ignored" must not
      // show up; without one the argument comes back unchanged.
      EXPECT_EQ(material->GetText(), c.type ? *mesh.toon->GetMatSrc() : c.argument);
    }
    // The values depend on the builder, not on the source kind: the file case also gets
    // Main_Color, and the text without a builder gets none.
    EXPECT_EQ(mesh.render->GetParameter(Slot("Main_Color")).isAbsent(), !c.propertiesSet);
    EXPECT_EQ(mesh.node->GetName(), "RenderNode") << "the node is not named after the mesh";
    mesh.Destroy();
  }
}

TEST_F(MeshNodeToonTest, AFailedCreationSetsNoValues) {
  struct Case {
    const char* name;
    const char* type;
    std::string mesh;
  } cases[] = {{"a missing mesh file", "hair", "missing.mesh"},
               {"a shader type: no material text", "chara_hada", "box.mesh"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MeshNodeToon mesh(runtime::Current());
    mesh.SetMaterialSrcType(matsrcType::String);
    mesh.SetToonShader(c.type);
    // The capture starts after SetToonShader, so the count below covers only what CreateResource
    // logs.
    corelib::LogCapture log;
    EXPECT_FALSE(mesh.CreateResource(folder / c.mesh, ""));
    EXPECT_TRUE(mesh.render->GetParameter(Slot("Main_Color")).isAbsent());
    EXPECT_TRUE(mesh.render->Parameters().empty());
    // "chara_hada" has no Shader table inside its own, so its builder answers no text and no
    // material is made although box.mesh exists. In the other case the text is there and the mesh
    // file is what fails.
    if (std::string(c.type) == "chara_hada") {
      EXPECT_TRUE(mesh.render->MaterialEntities().empty());
      std::size_t told = 0;
      // Each matching line adds 1, so a message logged twice gives 2 and fails, which a plain
      // search would not notice.
      for (const auto& line : log.Lines())
        told += line.text.find("gives no material text") != std::string::npos;
      EXPECT_EQ(told, 1u) << "logged once";
    }
    mesh.Destroy();
  }
}

TEST_F(MeshNodeToonTest, ALaterToonTypeReplacesTheBuilderAndTheAnimationOperationsAnswerStopped) {
  MeshNodeToon mesh(runtime::Current());
  mesh.SetMaterialSrcType(matsrcType::String);
  mesh.SetToonShader("hair");
  // Holding the first builder keeps its address taken, so the comparison below can't meet a new
  // builder placed at the same address.
  const std::shared_ptr<toonshader> first = mesh.toon;
  mesh.SetToonShader("face");
  EXPECT_NE(mesh.toon, first);
  // "hair" has this slot and "face" has not, so its absence shows that nothing of the first
  // builder was carried over.
  EXPECT_FALSE(mesh.toon->slots.contains("TEXTURE_SPECSAMPLER"));
  ASSERT_TRUE(mesh.CreateResource(folder / "box.mesh", "", folder / "box.skeleton", folder / "bend.animation",
                                  60, 0));
  EXPECT_TRUE(mesh.skeleton);
  EXPECT_FALSE(mesh.aniCom) << "no animation component";
  EXPECT_EQ(mesh.GetFrameCount(), 60);
  mesh.Play();
  mesh.SetLoop(true);
  EXPECT_EQ(mesh.UpdateAnimation(0.5), tamrixcore::AS_STOP);
  mesh.Destroy();
}

}  // namespace
}  // namespace glimmora::avatar::toon
