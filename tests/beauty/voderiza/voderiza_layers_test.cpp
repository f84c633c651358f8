// The lipstick layers: the mouth mesh they build per platform, the vertices the image utility moves,
// their parameters, when they show, build and rebuild, and nodes without a render component.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "beauty/voderiza/texturetest.h"
#include "beauty/voderiza/voderiza_highlight_pass.h"
#include "beauty/voderiza/voderiza_layer_defines.h"
#include "beauty/voderiza/voderiza_layers.h"
#include "core/members/member_register.h"
#include "detection_defined/defined.h"
#include "platform/corelib/file_system.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/vertex_stream.h"
#include "sticker/template/facedefined.h"
#include "testing/runtime_per_test.h"
#include "testing/temp_dir.h"
#include "testing/test_class.h"
#include "voderiza_fixture.h"

namespace glimmora::beauty {
namespace {

using testing::Platform;
namespace fd = sticker::facedefined;

// The three layers on their own nodes, fed by one source. Construction goes as far as Awake and
// leaves the first Update to the test, because that is when the meshes and textures are built;
// landmarks, files and members can still be changed before it.
struct Layers {
  std::shared_ptr<testing::FedSource> source;
  testing::RenderNode shading, selfHL, computeHL;
  std::shared_ptr<VoderizaShadingLayer> shadingLayer;
  std::shared_ptr<VoderizaSelfHLLayer> selfHLLayer;
  std::shared_ptr<VoderizaComputeHLLayer> computeHLLayer;

  explicit Layers(Platform platform, bool withRender = true) {
    source = testing::InstallSource(platform);
    shading = testing::MakeRenderNode(withRender);
    selfHL = testing::MakeRenderNode(withRender);
    computeHL = testing::MakeRenderNode(withRender);
    shadingLayer = testing::LoadOn<VoderizaShadingLayer>(kVoderizaShadingLayerPath, shading.node);
    selfHLLayer = testing::LoadOn<VoderizaSelfHLLayer>(kVoderizaSelfHLLayerPath, selfHL.node);
    computeHLLayer = testing::LoadOn<VoderizaComputeHLLayer>(kVoderizaComputeHLLayerPath, computeHL.node);
    for (VoderizaLayer* layer : All()) layer->Awake();
  }
  // The order is the same as in Nodes, and Update follows it. It matters where the layers write to
  // something shared, such as the mark of the Face detector.
  std::vector<VoderizaLayer*> All() const {
    return {shadingLayer.get(), selfHLLayer.get(), computeHLLayer.get()};
  }
  std::vector<const testing::RenderNode*> Nodes() const { return {&shading, &selfHL, &computeHL}; }
  void Update() {
    for (VoderizaLayer* layer : All()) layer->Update(0.03);
  }
};

// The attribute data is one flat float array with two numbers per vertex: vertex 20 has its pair
// at elements 40 and 41. The stream must already be built.
maths::vector2 TexcoordAt(const tamrixcore::RenderComponent& render, std::size_t v) {
  const auto* uv = render.GetVertexStream()->Find(tamrixcore::ATTRIBUTE_COORDNATE0);
  return {uv->data[2 * v], uv->data[2 * v + 1]};
}
// Positions take four floats per vertex, so vertex 48, the first of the second face on a desktop,
// starts at element 192.
maths::vector4 PositionAt(const tamrixcore::RenderComponent& render, std::size_t v) {
  const auto* p = render.GetVertexStream()->Find(tamrixcore::ATTRIBUTE_POSITION);
  return {p->data[4 * v], p->data[4 * v + 1], p->data[4 * v + 2], p->data[4 * v + 3]};
}
// A stored template point (number n of a flat list, from 1, is its x) plus the offset.
maths::vector2 Template(std::span<const double> list, int n) {
  return {static_cast<float>(list[n - 1] + fd::faceTexPointsOffset.x),
          static_cast<float>(list[n] + fd::faceTexPointsOffset.y)};
}
// Whether two positions agree to float rounding.
::testing::AssertionResult Near(const maths::vector4& a, const maths::vector4& b) {
  // The utility's arithmetic may round differently from the expectation, so each component may
  // differ by up to 1e-5.
  for (int i = 0; i < 4; ++i)
    if (std::abs(a[i] - b[i]) > 1e-5f)
      return ::testing::AssertionFailure() << "component " << i << ": " << a[i] << " vs " << b[i];
  return ::testing::AssertionSuccess();
}
// Relative coordinates of a pixel over the 720 x 1280 detection frame.
maths::vector4 Relative(const maths::vector2& p) {
  // Pixels count downwards from the top left, while the result runs from -1 to 1 with y upwards,
  // so (0, 0) becomes (-1, 1). Landmark (184, 468) gives x = 368 / 720 - 1, about -0.489, and y =
  // 1 - 936 / 1280 = 0.26875.
  return {p.x * 2.0f / testing::kFrameWidth - 1.0f, 1.0f - p.y * 2.0f / testing::kFrameHeight, 0.0f, 1.0f};
}

TEST(VoderizaMeshes, EachPlatformBuildsItsMeshOfThreeFaces) {
  struct Case {
    Platform platform;
    // A desktop face has 20 lip vertices and 28 around them, so 3 x 48 = 144. A phone face has 64
    // and 28, so 3 x 92 = 276. The mesh has room for three faces whatever is detected.
    std::size_t vertices;
    int block;
    std::span<const std::int64_t> triangles;
  } cases[] = {{Platform::Windows, 144, 48, fd::Template().facefull20mouths},
               {Platform::Editor, 144, 48, fd::Template().facefull20mouths},
               {Platform::Android, 276, 92, fd::Template().facefull64mouths},
               {Platform::IOS, 276, 92, fd::Template().facefull64mouths}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.platform));
    glimmora::testing::TestRuntime own;
    Layers layers(c.platform);
    layers.Update();
    for (const testing::RenderNode* node : layers.Nodes()) {
      const tamrixcore::RenderComponent& render = *node->render;
      ASSERT_EQ(render.GetVertexStream()->GetVertexCount(), c.vertices);
      const std::vector<std::uint32_t>& indices = render.GetIndexStream()->Indices();
      ASSERT_EQ(indices.size(), 3 * c.triangles.size());
      // The triangle lists count vertices from 1 and the index stream from 0, with each face
      // shifted by its block. A 4 in the list becomes 3, 51 and 99 for the three desktop faces,
      // and 3, 95 and 187 on phones.
      for (int f = 0; f < 3; ++f)
        for (std::size_t i = 0; i < c.triangles.size(); ++i)
          ASSERT_EQ(indices[f * c.triangles.size() + i], c.triangles[i] - 1 + f * c.block) << f << ", " << i;
      // Texture coordinate 0 is the template point plus the offset, the same in each face's block.
      const bool phone = c.block == 92;
      for (int f = 0; f < 3; ++f) {
        const std::size_t first = f * c.block;
        EXPECT_EQ(TexcoordAt(render, first), phone ? Template(fd::Template().faceTexPointsExt2, 237)
                                                   : Template(fd::Template().facemouth20points, 1));
        // The last lip vertex of the block. Steps of 2 per point lead from 237 to 237 + 2 x 63 =
        // 363 on phones, and from 1 to 1 + 2 x 19 = 39 on desktops.
        EXPECT_EQ(TexcoordAt(render, first + (phone ? 63 : 19)),
                  phone ? Template(fd::Template().faceTexPointsExt2, 363)
                        : Template(fd::Template().facemouth20points, 39));
        // The 28 surrounding vertices come after the lips and use the same template list on all
        // platforms. Offsets 0 to 20 run from number 13 to 13 + 2 x 20 = 53; offset 21 jumps to
        // 75, so this part is not one unbroken stretch of the list.
        const std::size_t around = first + (phone ? 64 : 20);
        EXPECT_EQ(TexcoordAt(render, around), Template(fd::Template().faceTexPointsExt2, 13));
        EXPECT_EQ(TexcoordAt(render, around + 20), Template(fd::Template().faceTexPointsExt2, 53));
        EXPECT_EQ(TexcoordAt(render, around + 21), Template(fd::Template().faceTexPointsExt2, 75));
        EXPECT_EQ(TexcoordAt(render, around + 26), Template(fd::Template().faceTexPointsExt2, 93));
        EXPECT_EQ(TexcoordAt(render, around + 27), Template(fd::Template().faceTexPointsExt2, 95));
      }
      const auto* second = render.GetVertexStream()->Find(tamrixcore::ATTRIBUTE_COORDNATE1);
      ASSERT_TRUE(second);
      EXPECT_TRUE(std::all_of(second->data.begin(), second->data.end(), [](float v) { return v == 0.0f; }));
      // No landmarks were fed, so the first update builds the full mesh and still leaves it
      // hidden.
      EXPECT_FALSE(render.IsRenderProperty(tamrixcore::RP_SHOW)) << "no face yet";
    }
  }
}

TEST(VoderizaMeshes, TheUtilityPutsEachFacesLipVerticesOnItsLandmarks) {
  Layers layers(Platform::Windows);
  // Two of the three possible faces are present, so one run covers both the placed blocks and an
  // unused one.
  layers.source->landmarks = testing::Landmarks(2);
  layers.Update();
  for (const testing::RenderNode* node : layers.Nodes()) {
    EXPECT_TRUE(node->render->IsRenderProperty(tamrixcore::RP_SHOW));
    for (int f = 0; f < 2; ++f)
      for (int i = 0; i < 20; ++i)
        EXPECT_TRUE(Near(PositionAt(*node->render, f * 48 + i), Relative(testing::Landmark(f, 84 + i))))
            << f << ", " << i;
    // Vertex 96 opens the third block. Its position is still all zero, fourth component included,
    // unlike a placed vertex, which has 1 there.
    EXPECT_EQ(PositionAt(*node->render, 2 * 48), maths::vector4(0.0f)) << "face 3 is absent";
  }
}

TEST(VoderizaMeshes, PhonesShowOnlyWithExtraLandmarks) {
  Layers layers(Platform::Android);
  // Ordinary landmarks alone do not count as a face on a phone. The mesh is built nevertheless,
  // which is why its positions can be read below.
  layers.source->landmarks = testing::Landmarks(1);
  layers.Update();
  for (const testing::RenderNode* node : layers.Nodes()) {
    EXPECT_FALSE(node->render->IsRenderProperty(tamrixcore::RP_SHOW));
    EXPECT_EQ(PositionAt(*node->render, 0), maths::vector4(0.0f)) << "the utility was not called";
  }
  layers.source->extra = testing::ExtraLandmarks(1);
  layers.Update();
  for (const testing::RenderNode* node : layers.Nodes()) {
    EXPECT_TRUE(node->render->IsRenderProperty(tamrixcore::RP_SHOW));
    // The first phone lip vertex lies on extra landmark 70, at pixel (180, 570), hence at x = 360
    // / 720 - 1 = -0.5 and y = 1 - 1140 / 1280, about 0.109.
    EXPECT_TRUE(Near(PositionAt(*node->render, 0), Relative(testing::ExtraLandmark(0, 70))));
  }
}

TEST(VoderizaMeshes, WithoutAFaceTheMeshIsHiddenAndKeepsItsPlace) {
  Layers layers(Platform::Windows);
  layers.source->landmarks = testing::Landmarks(1);
  layers.Update();
  const maths::vector4 placed = PositionAt(*layers.shading.render, 0);
  // A single point is too short to be a face. It lies far from the landmark used before, so a mesh
  // moved by mistake would fail the exact comparison below.
  layers.source->landmarks = std::vector<maths::vector2>{{5.0f, 5.0f}};
  layers.Update();
  for (const testing::RenderNode* node : layers.Nodes())
    EXPECT_FALSE(node->render->IsRenderProperty(tamrixcore::RP_SHOW));
  EXPECT_EQ(PositionAt(*layers.shading.render, 0), placed) << "the utility was not called";
  layers.source->landmarks = testing::Landmarks(1);
  layers.Update();
  EXPECT_TRUE(layers.shading.render->IsRenderProperty(tamrixcore::RP_SHOW));
}

TEST(VoderizaParameters, EveryFrameTheMembersReachTheMaterial) {
  Layers layers(Platform::Windows);
  layers.source->landmarks = testing::Landmarks(1);
  layers.Update();
  // The first update already writes the defaults. Scalar gives no value for a parameter that was
  // not set, so these lines also prove that each layer wrote its own.
  EXPECT_EQ(testing::Scalar(*layers.shading.render, "_ShaderStyle"), 1.0f);
  EXPECT_EQ(testing::Scalar(*layers.shading.render, "_BlendFirst"), 1.0f);
  EXPECT_EQ(testing::Scalar(*layers.selfHL.render, "_BlendSecond"), 1.0f);
  for (const testing::RenderNode* node : layers.Nodes())
    EXPECT_EQ(testing::Scalar(*node->render, "_Alpha"), 1.0f);
  // Choices and strengths changed in the inspector take effect at the next frame.
  core::SetScriptValue(value::Value(layers.shadingLayer), "ShaderStyle", value::Int(2));
  core::SetScriptValue(value::Value(layers.shadingLayer), "BlendFirst", value::Int(3));
  core::SetScriptValue(value::Value(layers.selfHLLayer), "BlendSecond", value::Int(2));
  // Opacity is a member of all three layers and reaches the material as _Alpha. At 0 the layer
  // stays shown, so visibility follows the face and not the strength.
  for (VoderizaLayer* layer : layers.All())
    core::SetScriptValue(value::Value(layer->shared_from_this()), "Opacity", value::Num(0.0));
  layers.Update();
  EXPECT_EQ(testing::Scalar(*layers.shading.render, "_ShaderStyle"), 2.0f);
  EXPECT_EQ(testing::Scalar(*layers.shading.render, "_BlendFirst"), 3.0f);
  EXPECT_EQ(testing::Scalar(*layers.selfHL.render, "_BlendSecond"), 2.0f);
  for (const testing::RenderNode* node : layers.Nodes()) {
    EXPECT_EQ(testing::Scalar(*node->render, "_Alpha"), 0.0f);
    EXPECT_TRUE(node->render->IsRenderProperty(tamrixcore::RP_SHOW)) << "Opacity 0 still draws";
  }
}

TEST(VoderizaParameters, TheChoicesAndTheirDefaultsComeFromTheCodeTables) {
  namespace defines = voderiza_layer_defines;
  // These numbers go to the material unchanged, so they have to agree with the material's own
  // cases. The two blend tables count differently: Origin is 1 in the first and 2 in the second,
  // so a value of one must not be used for the other.
  EXPECT_EQ(defines::BlendFirst::Origin, 1);
  EXPECT_EQ(defines::BlendFirst::Multiply, 2);
  EXPECT_EQ(defines::BlendFirst::ColorBurn, 3);
  EXPECT_EQ(defines::BlendSecond::SoftLight, 1);
  EXPECT_EQ(defines::BlendSecond::Origin, 2);
  EXPECT_EQ(defines::ShaderStyle::Lut, 1);
  EXPECT_EQ(defines::ShaderStyle::Mask, 2);
  Layers layers(Platform::Windows);
  auto names = [](const value::ClassPtr& cls) {
    std::vector<std::string> list;
    const value::TablePtr members = cls->rawget("__members").asTable();
    // A class without the table gives an empty list, and entries that are no strings are left out;
    // in both cases the comparison with the expected names fails.
    for (std::int64_t i = 1; members && i <= members->length(); ++i)
      if (const std::string* name = members->at(i).asString()) list.push_back(*name);
    return list;
  };
  EXPECT_EQ(names(VoderizaShadingLayer::Class(glimmora::testing::Classes())),
            (std::vector<std::string>{"FaceDetection", "Opacity", "ShaderStyle", "BlendFirst"}));
  EXPECT_EQ(names(VoderizaSelfHLLayer::Class(glimmora::testing::Classes())),
            (std::vector<std::string>{"FaceDetection", "Opacity", "BlendSecond"}));
  EXPECT_EQ(names(VoderizaComputeHLLayer::Class(glimmora::testing::Classes())),
            (std::vector<std::string>{"FaceDetection", "Opacity"}));
  // Each choice starts with the entry numbered 1: Lut for the style, Origin for the first blend
  // and SoftLight for the second.
  EXPECT_EQ(layers.shadingLayer->rawget("ShaderStyle"), value::Int(1));
  EXPECT_EQ(layers.shadingLayer->rawget("BlendFirst"), value::Int(1));
  EXPECT_EQ(layers.selfHLLayer->rawget("BlendSecond"), value::Int(1));
  EXPECT_EQ(layers.computeHLLayer->rawget("Opacity").asNumber(), 1.0);
  EXPECT_EQ(layers.computeHLLayer->rawget("FaceDetection"), value::Bool(true));
}

// A highlight target description under proj: for the computed layer.
struct ProjectFolder {
  glimmora::testing::TempDir dir;
  ProjectFolder() {
    std::filesystem::create_directories(dir.path() / "assets/VodEriza/FBOs");
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before anything can load it.
    std::ofstream(dir.path() / "assets/VodEriza/FBOs/highlight.fbo")
        << R"({"size": [360, 640], "color": ["PF_R8G8B8A8"]})";
    runtime::Current().Get<corelib::IFileSystem>().SetRoot("proj:", dir.path().string());
  }
};

TEST(VoderizaTextures, TheOnceOnlyTexturesAreTheCameraAndTheHighlightTarget) {
  ProjectFolder project;
  Layers layers(Platform::Windows);
  // No face is fed: the textures are set by the build in the first update, not by the appearance
  // of a face.
  layers.Update();
  const tamrixcore::TexturePtr capture = layers.shadingLayer->CameraTexture();
  ASSERT_TRUE(capture);
  EXPECT_EQ(testing::Parameter(*layers.shading.render, "_MainTex"), value::Value(capture));
  // The camera picture is not held as pixels by this layer's texture description: its one metadata
  // entry refers to the capture texture by name.
  ASSERT_EQ(capture->Metadata().size(), 1u);
  const auto* reference =
      dynamic_cast<const tamrixcore::TextureReferenceMetadata*>(capture->Metadata().front().get());
  ASSERT_TRUE(reference);
  EXPECT_EQ(reference->Name, "DEVICE_CAPTURE");
  const tamrixcore::RenderTargetPtr target = layers.computeHLLayer->HighlightTarget();
  ASSERT_TRUE(target);
  EXPECT_EQ(target->GetSize(), maths::vector2(360, 640));
  // The material gets the target's first colour attachment and not the target itself, so after a
  // new target is made this parameter has to be set again.
  EXPECT_EQ(testing::Parameter(*layers.computeHL.render, "_HighTex"),
            value::Value(target->GetAttachment(tamrixcore::TA_COLOR_0)));
  // The self highlight layer sets neither texture, so both parameters stay nil on its material.
  EXPECT_TRUE(testing::Parameter(*layers.selfHL.render, "_MainTex").isNil());
  EXPECT_TRUE(testing::Parameter(*layers.selfHL.render, "_HighTex").isNil());
}

TEST(VoderizaTextures, AMissingHighlightDescriptionIsLoggedAndTheLayerGoesOn) {
  // Declared before the layers so that errors from their construction are caught too. No project
  // folder is set up here, so the description cannot be found.
  testing::Errors errors;
  Layers layers(Platform::Windows);
  layers.source->landmarks = testing::Landmarks(1);
  layers.Update();
  EXPECT_TRUE(errors.Any("highlight target"));
  EXPECT_FALSE(layers.computeHLLayer->HighlightTarget());
  EXPECT_TRUE(testing::Parameter(*layers.computeHL.render, "_HighTex").isNil());
  // A failed target costs the layer just its highlight texture: the mesh is built and shown for
  // the face as usual.
  EXPECT_TRUE(layers.computeHL.render->IsRenderProperty(tamrixcore::RP_SHOW));
}

TEST(VoderizaLifecycle, OnlyTheComputedLayerRebuildsWhenStartedAnew) {
  ProjectFolder project;
  Layers layers(Platform::Windows);
  // The constructor has already called Awake, so a count of 0 shows that building waits for the
  // first update.
  EXPECT_EQ(layers.computeHLLayer->Builds(), 0);
  layers.Update();
  for (VoderizaLayer* layer : layers.All()) EXPECT_EQ(layer->Builds(), 1);
  // The objects of the first build are held here for comparison. Holding the old target also keeps
  // its address in use, so a new target cannot be mistaken for it.
  const tamrixcore::RenderTargetPtr first = layers.computeHLLayer->HighlightTarget();
  const tamrixcore::TexturePtr capture = layers.shadingLayer->CameraTexture();
  const auto shadingStream = layers.shading.render->GetVertexStream();
  const tamrixcore::NodePtr camera = layers.computeHLLayer->HighlightCamera();
  layers.Update();
  for (VoderizaLayer* layer : layers.All()) EXPECT_EQ(layer->Builds(), 1) << "the layout never changes";
  // Awake by itself builds nothing. It makes the computed layer build again at the next update, so
  // its count goes from 1 to 2, while the two others stay at 1 and keep their stream and texture.
  for (VoderizaLayer* layer : layers.All()) layer->Awake();
  layers.Update();
  EXPECT_EQ(layers.computeHLLayer->Builds(), 2);
  EXPECT_EQ(layers.shadingLayer->Builds(), 1);
  EXPECT_EQ(layers.selfHLLayer->Builds(), 1);
  ASSERT_TRUE(layers.computeHLLayer->HighlightTarget());
  EXPECT_NE(layers.computeHLLayer->HighlightTarget(), first) << "a new highlight target";
  EXPECT_EQ(testing::Parameter(*layers.computeHL.render, "_HighTex"),
            value::Value(layers.computeHLLayer->HighlightTarget()->GetAttachment(tamrixcore::TA_COLOR_0)));
  EXPECT_EQ(layers.shadingLayer->CameraTexture(), capture);
  EXPECT_EQ(layers.shading.render->GetVertexStream(), shadingStream);
  // One highlight camera, drawing the highlight pass into the newest target before the makeup.
  const tamrixcore::NodePtr cameraNode = layers.computeHLLayer->HighlightCamera();
  ASSERT_TRUE(cameraNode);
  // The rebuild keeps the camera node and gives it the new target. A second camera, or one still
  // tied to the old target, would leave the texture in the material without the highlight.
  EXPECT_EQ(cameraNode, camera);
  const auto component = cameraNode->GetComponentAs<tamrixcore::CameraComponent>(tamrixcore::CT_CAMERA);
  ASSERT_TRUE(component);
  EXPECT_EQ(component->GetAttachedRenderTarget(), layers.computeHLLayer->HighlightTarget());
  EXPECT_EQ(component->GetResourceType(), voderiza::kHighlightResourceType);
  EXPECT_EQ(component->GetSequence(), voderiza::kHighlightSequence);
  // The node pointer taken earlier is still held, so the node can be asked whether it was released
  // after the layer has let it go.
  layers.computeHLLayer->Destroy();
  EXPECT_TRUE(cameraNode->isReleased()) << "the camera goes with the layer";
}

TEST(VoderizaLifecycle, WithoutARenderComponentNothingIsBuiltSetOrDrawn) {
  ProjectFolder project;
  Layers layers(Platform::Windows, false);
  // The face and the target description are both provided, so the missing render component is the
  // one thing that can stop the build.
  layers.source->landmarks = testing::Landmarks(1);
  layers.Update();
  // A second update shows that the layers do not build late either: the count stays 0, and
  // UpdateParameters reports false since there is no material to write to.
  layers.Update();
  for (VoderizaLayer* layer : layers.All()) {
    EXPECT_EQ(layer->Builds(), 0);
    EXPECT_FALSE(layer->UpdateParameters());
  }
  EXPECT_FALSE(layers.shadingLayer->CameraTexture());
  EXPECT_FALSE(layers.computeHLLayer->HighlightTarget());
}

TEST(VoderizaLifecycle, DesktopLayersSwitchTheirFaceDetectorPhonesOnlyOneThatIsThere) {
  constexpr std::int64_t kFace = detection_defined::detectType::Face;
  {
    Layers layers(Platform::Windows);
    auto& registry = runtime::Current().Get<detection::faceseg>();
    EXPECT_TRUE(registry.GetSegmentMark(kFace));
    // The layers share one Face mark in the registry, and each update writes that layer's own
    // FaceDetection to it, so the last writer wins. Shading turns it off, the self highlight
    // layer, whose member is still true, turns it on again, and its Disable turns it off.
    layers.shadingLayer->rawset("FaceDetection", value::Bool(false));
    layers.shadingLayer->Update(0.03);
    EXPECT_FALSE(registry.GetSegmentMark(kFace));
    layers.selfHLLayer->Update(0.03);
    EXPECT_TRUE(registry.GetSegmentMark(kFace));
    layers.selfHLLayer->Disable();
    EXPECT_FALSE(registry.GetSegmentMark(kFace));
  }
  // The desktop layers were destroyed with the block above, so none of them lives on into the new
  // runtime, which starts with its own registry.
  glimmora::testing::TestRuntime own;
  testing::Errors errors;
  Layers phone(Platform::IOS);
  // Both paths that switch the mark on a desktop are taken here, the update and Disable, and
  // neither may log an error on a phone.
  phone.Update();
  phone.shadingLayer->Disable();
  EXPECT_FALSE(errors.Any("SetSegMark")) << "no Face detector on the phone: nothing to switch";
}

TEST(TextureTest, TheMeshOfOneFaceAsEdgePairs) {
  for (Platform platform : {Platform::Windows, Platform::Android}) {
    glimmora::testing::TestRuntime own;
    const auto source = testing::InstallSource(platform);
    const testing::RenderNode node = testing::MakeRenderNode();
    const auto aid = testing::LoadOn<TextureTest>(kTextureTestPath, node.node);
    ASSERT_TRUE(aid);
    aid->Awake();
    aid->Update(0.03);
    // The desktop list with 20 lip points is expected on Android as well, so this mesh does not
    // depend on the platform.
    const std::span<const std::int64_t> triangles = fd::Template().facefull20mouths;
    const auto indices = node.render->GetIndexStream();
    ASSERT_EQ(indices->GetIndicesType(), tamrixcore::IT_UINT16);
    // A triangle's three numbers become three edges with two indices each, so the stream holds
    // twice as many indices as the list.
    ASSERT_EQ(indices->GetIndicesCount(), 2 * triangles.size());
    // Step t passes one triangle of 3 numbers, whose 6 indices start at 2 t. A triangle (1, 2, 3)
    // becomes 0, 1, 1, 2, 2, 0, which closes the outline.
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
      const std::uint32_t a = triangles[t] - 1, b = triangles[t + 1] - 1, c = triangles[t + 2] - 1;
      const std::vector<std::uint32_t> expected = {a, b, b, c, c, a};
      const std::vector<std::uint32_t> got(indices->Indices().begin() + 2 * t,
                                           indices->Indices().begin() + 2 * t + 6);
      EXPECT_EQ(got, expected) << t / 3;
    }
    ASSERT_EQ(node.render->GetVertexStream()->GetVertexCount(), 48u);
    EXPECT_EQ(TexcoordAt(*node.render, 0), Template(fd::Template().facemouth20points, 1));
    // One face gives 48 vertices. Their texture coordinates are filled, while the position stays
    // zero, as no landmarks were fed.
    EXPECT_EQ(PositionAt(*node.render, 0), maths::vector4(0.0f));
    // Nothing more on later frames, and no parameter.
    const auto stream = node.render->GetVertexStream();
    aid->Update(0.03);
    // The same stream object after another update means that the mesh was not built again.
    EXPECT_EQ(node.render->GetVertexStream(), stream);
    EXPECT_TRUE(testing::Parameter(*node.render, "_Alpha").isNil());
  }
}

}  // namespace
}  // namespace glimmora::beauty
