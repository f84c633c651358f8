// The model tool's derived names and its blendshape classification, as tables of cases.
#include "editor/modeltool/names.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace glimmora::editor::modeltool {
namespace {

// The dot counts if it is neither the first nor the last character. A closing dot is not skipped
// in favour of an earlier one: "a.b." gives nothing, not ".b".
TEST(ModelToolNames, ExtensionsComeFromTheLastInnerDot) {
  const std::pair<const char*, const char*> cases[] = {
      {"a.fbx", ".fbx"}, {"head.MESH", ".MESH"}, {"head.mesh.obj", ".obj"},
      {".hidden", ""},   {"name.", ""},          {"plain", ""},
      {"a.b.", ""},      {"x.y", ".y"},          {"..", ""},
      {"", ""},
  };
  for (const auto& [name, extension] : cases) EXPECT_EQ(Extension(name), extension) << name;
}

TEST(ModelToolNames, FileNamesMeshPathsAndMeshNames) {
  struct Case {
    const char* path;
    const char* extension;
    const char* name;
  };
  // The folder part goes in any case, the extension only where it matches: "a.obj" asked for
  // ".fbx" stays whole. A path that ends in a slash leaves an empty name.
  const Case files[] = {{"dir/sub/a.fbx", ".fbx", "a"},
                        {"a.obj", ".fbx", "a.obj"},
                        {"data/", ".x", ""},
                        {"p.jpg", ".jpg", "p"},
                        {"data/x", "", "x"}};
  for (const Case& c : files) EXPECT_EQ(FileNameOf(c.path, c.extension), c.name) << c.path;

  // The "./" is removed as plain text, not as a path component. In "../data/x.mesh" it is found at
  // the second character, which leaves ".data/x.mesh".
  const std::pair<const char*, const char*> paths[] = {{"./data/head.mesh", "data/head.mesh"},
                                                       {"data/./eye.mesh", "data/eye.mesh"},
                                                       {"../data/x.mesh", ".data/x.mesh"}};
  for (const auto& [name, path] : paths) EXPECT_EQ(MeshPathOf(name), path) << name;
  EXPECT_EQ(MeshNameOf("data/head.mesh"), "head");
  // The ".mesh" ending is matched with its case, so another spelling stays part of the name.
  EXPECT_EQ(MeshNameOf("data/head.MESH"), "head.MESH");
}

TEST(ModelToolNames, TheCatalogueHoldsItsTwoListsInOrder) {
  EXPECT_EQ(kExpressionNames.size(), 46u);
  EXPECT_EQ(kIdentityNames.size(), 105u);
  EXPECT_EQ(kExpressionNames.front(), "browInnerUp");
  // An entry from the middle catches a shift that the first and last names alone would miss.
  EXPECT_EQ(kExpressionNames[24], "jawOpenMouthClose");
  EXPECT_EQ(kExpressionNames.back(), "noseSneer_R");
  EXPECT_EQ(kIdentityNames.front(), "feature08_jawBConcave");
  EXPECT_EQ(kIdentityNames[43], "mouth02_fishPearlBulge");
  EXPECT_EQ(kIdentityNames.back(), "brow01_browUpward");
  std::set<std::string_view> distinct(kExpressionNames.begin(), kExpressionNames.end());
  distinct.insert(kIdentityNames.begin(), kIdentityNames.end());
  // 46 and 105 make 151, so no name occurs twice, within a list or across the two.
  EXPECT_EQ(distinct.size(), 151u);
  EXPECT_EQ(KindName(kExpression), "expression");
  EXPECT_EQ(KindName(kIdentity), "identity");
  EXPECT_EQ(KindName(kOther), "other");
}

// Catalogue names are searched for in lower case while the channel is left as it is, so callers
// pass lower-cased channels. For "jawopenmouthclose" both "jawopen" (7 characters) and the full
// name (17) are contained, and the longer wins. Without a match the channel itself comes back as
// the shape, with kind kOther.
TEST(ModelToolNames, ChannelsAreClassifiedByTheLongestContainedCatalogueName) {
  struct Case {
    const char* channel;
    const char* shape;
    int kind;
  };
  const Case cases[] = {
      {"head_eyeblink_l", "eyeBlink_L", kExpression},
      {"jawopenmouthclose", "jawOpenMouthClose", kExpression},  // contains "jawopen" too
      {"jawopen", "jawOpen", kExpression},
      {"eyeBlink_L", "eyeBlink_L", kOther},  // the channel's own case is kept in the search
      {"face_nose03_nosetipbigger_v2", "nose03_noseTipBigger", kIdentity},
      {"something", "something", kOther},
      {"", "", kOther},
      {"mouthsmile_l", "mouthSmile_L", kExpression},
      // "mouthleft" (9) inside a longer identity name that is not contained: the expression stays.
      {"x_mouthleft", "mouthLeft", kExpression},
  };
  for (const Case& c : cases) {
    const Blendshape b = FindBlendshapeName(c.channel);
    EXPECT_EQ(b.shape, c.shape) << c.channel;
    EXPECT_EQ(b.kind, c.kind) << c.channel;
  }
}

}  // namespace
}  // namespace glimmora::editor::modeltool
