/*
 * Checks how the node wrappers pass state, textures and meshes on to the render they hold. Show
 * and shadow caster go through a flag cached in the wrapper, while culling is written on each
 * call. Textures pushed before a material exists wait in ToCreateTexCache until a creation call
 * that applies them; later pushes go straight to the first material. The remaining tests cover the
 * meshes the quad forms build and the settings a node hands to its render and to the material it
 * creates.
 */
#include <gtest/gtest.h>

#include "node_fixture.h"
#include "render/nodes/node_utility.h"
#include "render/nodes/quad_node.h"

namespace glimmora::render {
namespace {

constexpr const char* kMaterial = "comm:documents/material/imageblit.material";

// Each step first changes the property on the render behind the wrapper's back. If the wrapper's
// call then leaves that change standing, the call stopped at the cached flag; if the property
// flips, it got through.
TEST_F(NodeTest, ShowAndShadowCasterReachTheRenderOnlyOnChange) {
  RenderNode node;
  EXPECT_TRUE(node.isshow);
  EXPECT_TRUE(node.iscaster);
  // A property changed on the render directly is not seen by the wrapper, which shows whether a call
  // reached the render.
  node.render->EraseRenderProperty(tamrixcore::RP_SHOW);
  node.SetShow(true);  // no change of state: the render is not touched
  EXPECT_FALSE(node.IsRenderProperty(tamrixcore::RP_SHOW));

  node.SetShow(false);
  EXPECT_FALSE(node.isshow);
  node.render->SetRenderProperty(tamrixcore::RP_SHOW);
  // The flag is already false, so the property set directly above survives this call.
  node.SetShow(false);  // erased once only
  EXPECT_TRUE(node.IsRenderProperty(tamrixcore::RP_SHOW));
  node.SetShow(true);
  node.render->EraseRenderProperty(tamrixcore::RP_SHOW);
  // Going through false and back to true makes two real changes, and the second restores the
  // property that was erased directly.
  node.SetShow(false);
  node.SetShow(true);
  EXPECT_TRUE(node.IsRenderProperty(tamrixcore::RP_SHOW));

  node.render->SetRenderProperty(tamrixcore::RP_SHADOW_CASTER);
  // The caster flag starts out true, so neither this call nor the next one with true touches the
  // render, and the direct erase stays visible.
  node.SetShadowCaster(true);
  node.render->EraseRenderProperty(tamrixcore::RP_SHADOW_CASTER);
  node.SetShadowCaster(true);
  EXPECT_FALSE(node.IsRenderProperty(tamrixcore::RP_SHADOW_CASTER));
  node.SetShadowCaster(false);
  EXPECT_FALSE(node.iscaster);
  node.render->SetRenderProperty(tamrixcore::RP_SHADOW_CASTER);
  // Same check in the other direction: the flag is false already, so the property set directly
  // remains.
  node.SetShadowCaster(false);
  EXPECT_TRUE(node.IsRenderProperty(tamrixcore::RP_SHADOW_CASTER));
  node.SetShadowCaster(true);
  EXPECT_TRUE(node.IsRenderProperty(tamrixcore::RP_SHADOW_CASTER));
}

// Unlike show and shadow caster, culling has no change check: repeating a call with the same value
// still overwrites what was done to the render directly.
TEST_F(NodeTest, CullActsOnEveryCall) {
  RenderNode node;
  node.SetCull(false);
  EXPECT_FALSE(node.IsRenderProperty(tamrixcore::RP_CULL));
  node.render->SetRenderProperty(tamrixcore::RP_CULL);
  node.SetCull(false);
  EXPECT_FALSE(node.IsRenderProperty(tamrixcore::RP_CULL));
  node.SetCull(true);
  node.render->EraseRenderProperty(tamrixcore::RP_CULL);
  node.SetCull(true);
  EXPECT_TRUE(node.IsRenderProperty(tamrixcore::RP_CULL));
}

TEST_F(NodeTest, TexturesBeforeCreationReachEveryMaterialAfterItOnlyTheFirst) {
  const std::string before = Image("before.png"), after = Image("after.png");
  const int diffuse = Slot("TEXTURE_DIFFUSE"), bump = Slot("TEXTURE_BUMP");
  QuadNode quad;
  // No material exists yet, so the push is only recorded; the single wrap argument ends up in both
  // WrapS and WrapT.
  quad.PushTextureMetadata(diffuse, before, tamrixcore::TW_MIRRORED_REPEAT);
  ASSERT_EQ(quad.ToCreateTexCache.size(), 1u);
  const auto& pending = *quad.ToCreateTexCache[0].description;
  EXPECT_EQ(quad.ToCreateTexCache[0].slot, diffuse);
  EXPECT_EQ(pending.Usage, tamrixcore::TU_STATIC);
  EXPECT_EQ(pending.Format, tamrixcore::PF_AUTO);
  EXPECT_EQ(pending.Anisotropy, 1);
  EXPECT_FALSE(pending.Mipmap);
  EXPECT_EQ(pending.WrapS, tamrixcore::TW_MIRRORED_REPEAT);
  EXPECT_EQ(pending.WrapT, tamrixcore::TW_MIRRORED_REPEAT);
  EXPECT_EQ(pending.MinFilter, tamrixcore::TF_LINEAR);
  EXPECT_EQ(pending.MagFilter, tamrixcore::TF_LINEAR);
  EXPECT_EQ(pending.Path, before);

  // A material the render already has, then the one CreateResource pushes.
  quad.render->PushMetadata(
      std::make_shared<tamrixcore::PathMetadata>("comm:documents/material/flatcolor.material"));
  const NodeUtility::Grid grid = NodeUtility::Tesslate(1, 1, false, false);
  // Adds its material behind the one pushed above, then gives the pending texture to both.
  quad.CreateResourceSpecific(kMaterial, grid.vertices, grid.indices);
  ASSERT_TRUE(quad.render->isReady());
  ASSERT_EQ(quad.render->MaterialEntities().size(), 2u);
  // GetMaterial counts from 1, so 2 is the material pushed last.
  EXPECT_EQ(quad.render->GetMaterial(2)->GetPath(), kMaterial);
  for (const auto& material : quad.render->MaterialEntities()) {
    const auto texture = material->GetTexture(diffuse);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetPath(), before);
    EXPECT_EQ(texture->GetWrap(),
              std::make_pair(tamrixcore::TW_MIRRORED_REPEAT, tamrixcore::TW_MIRRORED_REPEAT));
  }
  // The vertices are made dynamic and the indices static, though the call names neither usage.
  EXPECT_EQ(quad.render->GetVertexUsage(), tamrixcore::MU_DYNAMIC);
  EXPECT_EQ(quad.render->GetIndexUsage(), tamrixcore::MU_STATIC);

  // With materials present the push skips the cache, whose size stays 1, and reaches material 1
  // only. Leaving out the wrap mode gives repeat on both axes.
  quad.PushTextureMetadata(bump, after);
  EXPECT_EQ(quad.ToCreateTexCache.size(), 1u);
  ASSERT_NE(quad.render->GetMaterial(1)->GetTexture(bump), nullptr);
  EXPECT_EQ(quad.render->GetMaterial(1)->GetTexture(bump)->GetPath(), after);
  EXPECT_EQ(quad.render->GetMaterial(1)->GetTexture(bump)->GetWrap(),
            std::make_pair(tamrixcore::TW_REPEAT, tamrixcore::TW_REPEAT));
  EXPECT_EQ(quad.render->GetMaterial(2)->GetTexture(bump), nullptr);
}

TEST_F(NodeTest, EachCreationPushesThePendingTexturesAgain) {
  const int diffuse = Slot("TEXTURE_DIFFUSE");
  RenderNode node;
  node.PushTextureMetadata(diffuse, Image());
  const NodeUtility::Grid grid = NodeUtility::Tesslate(1, 1, false, false);
  node.CreateResource(kMaterial, tamrixcore::RM_TRIANGLES, grid.vertices, grid.indices);
  ASSERT_EQ(node.render->MaterialEntities().size(), 1u);
  // Kept so that the second creation can be compared with it, by identity for material 1 and by
  // path for material 2.
  const tamrixcore::TexturePtr first = node.render->GetMaterial(1)->GetTexture(diffuse);
  ASSERT_NE(first, nullptr);

  // A second creation appends another material instead of replacing the first, so the count goes
  // from 1 to 2.
  node.CreateResource(kMaterial, tamrixcore::RM_TRIANGLES, grid.vertices, grid.indices);
  EXPECT_EQ(node.ToCreateTexCache.size(), 1u);  // never emptied
  ASSERT_EQ(node.render->MaterialEntities().size(), 2u);
  // The first material got the pending texture a second time (a fresh texture), the new one too.
  EXPECT_NE(node.render->GetMaterial(1)->GetTexture(diffuse), first);
  ASSERT_NE(node.render->GetMaterial(2)->GetTexture(diffuse), nullptr);
  EXPECT_EQ(node.render->GetMaterial(2)->GetTexture(diffuse)->GetPath(), first->GetPath());
}

// Of the three quad forms used here, only CreateResourceSpecific hands the pending textures to its
// material; the other two leave the slot empty.
TEST_F(NodeTest, BuiltInQuadFormsLeavePendingTexturesAlone) {
  const int diffuse = Slot("TEXTURE_DIFFUSE");
  const std::string image = Image();
  QuadNode plain, buffered, specific;
  for (QuadNode* q : {&plain, &buffered, &specific}) q->PushTextureMetadata(diffuse, image);

  EXPECT_TRUE(plain.CreateResource(kMaterial));
  // This form takes the material's text itself instead of a path, and the material returns that
  // text unchanged.
  EXPECT_TRUE(buffered.CreateResourceByMaterialBuffer("#MATERIAL_DEFINE\n#END_DEFINE\n", true, true));
  const NodeUtility::Grid grid = NodeUtility::Tesslate(1, 1, false, false);
  specific.CreateResourceSpecific(kMaterial, grid.vertices, grid.indices);

  EXPECT_EQ(plain.render->GetMaterial(1)->GetTexture(diffuse), nullptr);
  EXPECT_EQ(buffered.render->GetMaterial(1)->GetTexture(diffuse), nullptr);
  EXPECT_NE(specific.render->GetMaterial(1)->GetTexture(diffuse), nullptr);
  EXPECT_EQ(buffered.render->GetMaterial(1)->GetText(), "#MATERIAL_DEFINE\n#END_DEFINE\n");

  // Once a material exists a push goes to it at once, whichever form made it.
  plain.PushTextureMetadata(diffuse, image);
  // The entry still pending from before creation plays no part here: the new push finds material 1
  // and sets its slot directly.
  EXPECT_NE(plain.render->GetMaterial(1)->GetTexture(diffuse), nullptr);
}

TEST_F(NodeTest, QuadMeshes) {
  QuadNode quad;
  EXPECT_EQ(quad.GetNode(), quad.node);
  EXPECT_TRUE(quad.CreateResource(kMaterial, /*flip=*/true, /*flat=*/true));
  EXPECT_EQ(quad.render->GetRenderMode(), tamrixcore::RM_TRIANGLES);
  const auto* positions = quad.GetVertexStream()->Find(tamrixcore::ATTRIBUTE_POSITION);
  ASSERT_NE(positions, nullptr);
  // Index 1 is the y of the first vertex.
  EXPECT_EQ(positions->data[1], 0.0f);  // flat: y is 0, the quad lies in x-z
  // One cell is two triangles of three indices each.
  EXPECT_EQ(quad.GetIndexStream()->GetIndicesCount(), 6u);

  QuadNode lines;
  const NodeUtility::Grid grid = NodeUtility::Tesslate(1, 1, false, false);
  lines.CreateResourceSpecificRendermode(kMaterial, grid.vertices, grid.indices, tamrixcore::RM_LINES);
  EXPECT_EQ(lines.render->GetRenderMode(), tamrixcore::RM_LINES);
  EXPECT_EQ(lines.GetVertexStream(), grid.vertices);

  // The split form passes flip before flat, the grid function flat before flip.
  QuadNode split;
  // Two by three cells need (2+1) * (3+1) = 12 vertices and 2 * 3 * 2 * 3 = 36 indices. With flip
  // true and flat false, the checks on v and y below would fail if the two flags were swapped on
  // the way to the grid function.
  split.CreateResourceSplited(kMaterial, /*flip=*/true, /*flat=*/false, 2, 3);
  EXPECT_TRUE(split.render->isReady());
  EXPECT_EQ(split.GetVertexStream()->GetVertexCount(), 12u);
  EXPECT_EQ(split.GetIndexStream()->GetIndicesCount(), 36u);
  const auto& uv = split.GetVertexStream()->Find(tamrixcore::ATTRIBUTE_COORDNATE0)->data;
  EXPECT_EQ(uv[1], 0.0f);  // flipped: the bottom row samples v = 0
  // Index 2 * 4 + 1 is the y of vertex 2, at four components per position.
  EXPECT_NE(split.GetVertexStream()->Find(tamrixcore::ATTRIBUTE_POSITION)->data[2 * 4 + 1],
            0.0f);  // not flat
}

TEST_F(NodeTest, RenderForwarders) {
  RenderNode node;
  const int colour = Slot("POINT_COLOR");
  node.SetParameter(colour, value::Value(maths::Color{1, 0, 0, 1}));
  // An absent value doesn't clear the slot; the colour set before must still be there.
  node.SetParameter(colour, value::Value());  // no value: nothing changes
  EXPECT_EQ(node.render->GetParameter(colour), value::Value(maths::Color{1, 0, 0, 1}));
  node.SetSequence(300);
  EXPECT_EQ(node.GetSequence(), 300);
  EXPECT_EQ(node.render->GetSequence(), 300);
  node.SetResourceType(7);
  EXPECT_EQ(node.GetResourceType(), 7);
  tamrixcore::BoundingBox box;
  // The box grows to enclose the points added, so these two opposite corners give a max of (1, 2,
  // 3).
  box.Add({-1, -2, -3});
  box.Add({1, 2, 3});
  node.SetBindBox(box);
  EXPECT_EQ(node.GetBindBox().max, maths::vector3(1, 2, 3));

  // Job type and keep-source are set on the node before creation, and the material made by
  // CreateResource must carry both.
  node.SetJobType(tamrixcore::JT_SYNCHRONOUS);
  node.SetKeepSource(true);
  const NodeUtility::Grid grid = NodeUtility::Tesslate(1, 1, false, false);
  // Leaving out the indices is allowed and leaves the node without an index stream.
  node.CreateResource(kMaterial, tamrixcore::RM_TRIANGLES, grid.vertices);
  EXPECT_EQ(node.GetIndexStream(), nullptr);
  EXPECT_EQ(node.render->GetMaterial(1)->GetJobType(), tamrixcore::JT_SYNCHRONOUS);
  EXPECT_TRUE(node.render->GetMaterial(1)->GetKeepSource());
}

}  // namespace
}  // namespace glimmora::render
