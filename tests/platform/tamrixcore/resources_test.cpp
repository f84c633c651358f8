/*
 * Checks how renders, materials, textures, render targets and vertex or index streams are
 * described, made and changed. The usual path is to construct an entity, push metadata that
 * describes it, call CreateResource and read the result back through getters; refusals show as a
 * false return and, in many cases, as an error in a LogCapture opened beforehand. The fixture
 * supplies the scene system and the engine, whose material, resource and framework services are
 * shared by the entities a test makes. Tests that read files write them to a temporary folder
 * first, and those using the "ress:" prefix point the runtime's file service at that folder and
 * put the former path back at the end.
 */
#include <gtest/gtest.h>

#include "platform/meshfile/mesh_file.h"
#include "testing/model_assets.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "engine_fixture.h"
#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "runtime/runtime.h"

namespace glimmora::tamrixcore {
namespace {

using Resources = EngineTest;

// Each call makes a node of its own, so two renders in one scene do not share a component. The
// static cast does no run-time check: it relies on CT_RENDER yielding a RenderComponent.
std::shared_ptr<RenderComponent> NewRender(const ScenePtr& scene) {
  return std::static_pointer_cast<RenderComponent>(scene->CreateNode(CT_NODE)->CreateComponent(CT_RENDER));
}

// Builds a texture that carries a name instead of pixels. Creation succeeds even when nothing is
// bound under the name yet, so callers may make it before or after a binding. The synchronous job
// type lets the result be checked on return, and the check is EXPECT because gtest's ASSERT macros
// cannot be used in a function that returns a value.
TexturePtr NamedTexture(const std::string& name) {
  auto t = std::make_shared<TextureEntity>();
  t->PushMetadata(std::make_shared<TextureReferenceMetadata>(name));
  t->SetJobType(JT_SYNCHRONOUS);
  EXPECT_TRUE(t->CreateResource());
  return t;
}

// Makes a ready texture of one repeated byte value, four bytes a pixel, so 4 by 2 needs 32 bytes.
// The fill covers alpha as well as colour. The tests mostly tell these textures apart by pointer
// and size.
TexturePtr BufferTexture(int w, int h, std::uint8_t fill) {
  auto t = std::make_shared<TextureEntity>();
  t->PushMetadata(std::make_shared<TextureBufferMetadata>(maths::vector2(w, h),
                                                          std::vector<std::uint8_t>(w * h * 4, fill)));
  t->SetJobType(JT_SYNCHRONOUS);
  EXPECT_TRUE(t->CreateResource());
  return t;
}

// Follows a render from bare component to created resource: materials take positions in the order
// they are pushed, exist as objects straight away, and become ready when the render itself is
// created.
TEST_F(Resources, ANewRenderIsShownAndMaterialsFillFromPositionOne) {
  ScenePtr scene = scenes.CreateScene("render");
  auto render = NewRender(scene);
  EXPECT_TRUE(render->IsRenderProperty(RP_SHOW));
  EXPECT_TRUE(render->MaterialEntities().empty());

  render->PushMetadata(std::make_shared<PathMetadata>("comm:documents/material/imageblit.material"));
  ASSERT_EQ(render->MaterialEntities().size(), 1u);  // at once, before CreateResource
  EXPECT_EQ(render->GetMaterial(1), render->MaterialEntities()[0]);
  // Positions run from 1 to the number of materials. With one material, 0 and 2 both lie outside
  // and answer null, so code that passes a zero-based index gets nothing for the first material.
  EXPECT_EQ(render->GetMaterial(0), nullptr);
  EXPECT_EQ(render->GetMaterial(2), nullptr);
  // Material text takes the next position just as a path does. The entity can be fetched already,
  // but it stays unready until the render's CreateResource makes it.
  render->PushMetadata(std::make_shared<StringBufferMetadata>("material text"));
  EXPECT_EQ(render->GetMaterial(2)->isReady(), false);

  render->PushMetadata(RenderObjectMeshMetadata::Quad());
  EXPECT_TRUE(render->IsRenderProperty(RP_CULL | RP_SHADOW_CASTER));
  // Has to come before CreateResource, because the render passes the setting on while it makes its
  // materials.
  render->SetKeepSource(true);
  EXPECT_TRUE(render->CreateResource());
  EXPECT_TRUE(render->GetMaterial(1)->isReady());
  EXPECT_TRUE(render->GetMaterial(2)->GetKeepSource());  // handed on to the materials it makes
  EXPECT_EQ(render->GetMaterial(2)->GetJobType(), JT_SYNCHRONOUS);
  EXPECT_EQ(render->GetMaterial(1)->GetPath(), "comm:documents/material/imageblit.material");
  EXPECT_EQ(render->GetMaterial(2)->GetText(), "material text");

  // Erased twice on purpose: clearing a flag must be idempotent. If the call toggled the bit, the
  // second one would show the render again. The pair of sets below guards the same rule the other
  // way round.
  render->EraseRenderProperty(RP_SHOW);
  render->EraseRenderProperty(RP_SHOW);
  EXPECT_FALSE(render->IsRenderProperty(RP_SHOW));
  render->SetRenderProperty(RP_SHOW);
  render->SetRenderProperty(RP_SHOW);
  EXPECT_TRUE(render->IsRenderProperty(RP_SHOW));
}

// Adds the parts of a render one at a time and expects creation to fail until a material, a mesh
// and valid indices are all present. It then shows that a later bad material makes the next
// creation fail again.
TEST_F(Resources, ARenderWithoutMaterialOrMeshOrWithStrayIndicesIsNotCreated) {
  ScenePtr scene = scenes.CreateScene("render");
  corelib::LogCapture log;
  auto render = NewRender(scene);
  EXPECT_FALSE(render->CreateResource());
  render->PushMetadata(std::make_shared<PathMetadata>("comm:documents/material/flatcolor.material"));
  EXPECT_FALSE(render->CreateResource());

  auto vertices = std::make_shared<VertexStream>();
  // Values arrive as floats and are stored as half floats, two components a vertex. The small
  // whole numbers pushed below are exact in half precision.
  vertices->SetVertexType(ATTRIBUTE_POSITION, DT_FLOAT, DT_HALF_FLOAT, 2);
  for (int i = 0; i < 3; ++i)
    vertices->PushVertexData(ATTRIBUTE_POSITION, value::Value(maths::vector2(i, 0)));
  auto indices = std::make_shared<IndicesStream>();
  // Three vertices allow the indices 0 to 2, so 3 is the first value outside. Pushing it is
  // accepted, since the index stream does not know the vertex count; the range is checked when the
  // render is created.
  for (int i : {0, 1, 3}) indices->PushIndicesData(i);
  render->PushMetadata(
      std::make_shared<RenderObjectMeshMetadata>(RM_TRIANGLES, vertices, MU_DYNAMIC, indices, MU_STATIC));
  EXPECT_FALSE(render->CreateResource());
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "index 3 lies outside the 3 vertices"));
  // The first argument is a zero-based place in the list, unlike the vertex numbers of
  // VertexStream: place 2 held the 3, and the list becomes 0, 1, 2. The render shares this stream
  // object, so the change reaches it without pushing the mesh again.
  indices->ChangeIndicesData(2, 2);
  EXPECT_TRUE(render->CreateResource());
  // A texture needs a parameter slot to go to, so the form without one is refused. The test below
  // pushes the same kind of metadata together with a slot.
  EXPECT_FALSE(render->PushMetadata(std::make_shared<TextureReferenceMetadata>("x")));

  // A material file that is not there makes neither the material nor the render.
  render->PushMetadata(std::make_shared<PathMetadata>("comm:documents/material/none.material"));
  // The earlier success does not carry over: CreateResource works through the materials again and
  // fails on the new one, which stays at position 2 but is not ready.
  EXPECT_FALSE(render->CreateResource());
  EXPECT_FALSE(render->GetMaterial(2)->isReady());
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error,
                           "cannot find the material file comm:documents/material/none.material"));
}

// Covers both orders of pushing a texture: to the render before it has any material, and to a
// material that has already been created.
TEST_F(Resources, TexturesPushedToARenderReachItsMaterialsNowAndLater) {
  ScenePtr scene = scenes.CreateScene("render");
  auto render = NewRender(scene);
  const int diffuse = engine.GetMaterialSystem().NewParameterSlot(UNIFORM, "TEXTURE_DIFFUSE");
  // No material exists yet, so the render has to remember the slot and texture and pass them to
  // the material pushed next. If it only walked its present materials here, the lookup after
  // creation would find null.
  render->PushMetadata(diffuse, std::make_shared<TextureReferenceMetadata>("DEVICE_CAPTURE"));
  render->PushMetadata(std::make_shared<PathMetadata>("comm:documents/material/flatcolor.material"));
  render->PushMetadata(RenderObjectMeshMetadata::Quad());
  ASSERT_TRUE(render->CreateResource());
  TexturePtr texture = render->GetMaterial(1)->GetTexture(diffuse);
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->GetReferenceName(), "DEVICE_CAPTURE");

  // A texture pushed straight to a created material is made at once.
  const int mask = engine.GetMaterialSystem().NewParameterSlot(UNIFORM, "TEXTURE_MASK");
  render->GetMaterial(1)->PushTextureMetadata(mask,
                                              std::make_shared<TextureReferenceMetadata>("DEVICE_SEGMENT"));
  EXPECT_NE(render->GetMaterial(1)->GetTexture(mask), nullptr);
}

// Pins down the slot table: a name has one number for as long as the system lives in this test,
// whichever call asked for it, while the kind of a slot can be changed by registering it.
TEST_F(Resources, ParameterSlotsAreOnePerName) {
  IMaterialSystem& materials = engine.GetMaterialSystem();
  const int a = materials.NewParameterSlot(UNIFORM, "LOOKUPTABLE");
  const int b = materials.NewParameterSlot(UNIFORM, "POINT_COLOR");
  EXPECT_NE(a, b);
  EXPECT_EQ(materials.NewParameterSlot(UNIFORM, "LOOKUPTABLE"), a);
  // Asking with another kind still finds the slot by its name alone. The kind given here is
  // ignored, as the check of slot a further down shows.
  EXPECT_EQ(materials.NewParameterSlot(INTERNAL, "LOOKUPTABLE"), a);
  EXPECT_EQ(materials.GetSlotName(a), "LOOKUPTABLE");
  EXPECT_EQ(materials.GetSlotName(IMaterialSystem::SLOT_ERROR), "");
  EXPECT_EQ(materials.GetParameterSlot("POINT_COLOR"), b);
  // GetParameterSlot looks up and does not create, so an unknown name answers SLOT_ERROR. Use
  // NewParameterSlot where the slot should come into being.
  EXPECT_EQ(materials.GetParameterSlot("NEVER_ASKED"), IMaterialSystem::SLOT_ERROR);
  // Zero is reserved for the error, so a slot number can be tested as a plain condition and a real
  // slot must not be given 0.
  EXPECT_EQ(IMaterialSystem::SLOT_ERROR, 0);
  // Asking for a slot keeps its kind; a registration gives it its own, and its number stays.
  EXPECT_EQ(materials.GetSlotKind(a), UNIFORM) << "the kind it was first asked with";
  // The kinds alternate because POINT_COLOR starts as UNIFORM: the rounds go to INTERNAL, back to
  // UNIFORM and to INTERNAL again, so every registration has to overwrite the kind left before it.
  const struct { ParameterSlotKind kind; } registrations[] = {{INTERNAL}, {UNIFORM}, {INTERNAL}};
  for (const auto& r : registrations) {
    EXPECT_EQ(materials.RegisterParameterSlot(r.kind, "POINT_COLOR"), b);
    EXPECT_EQ(materials.GetSlotKind(b), r.kind);
    // This asks with UNIFORM even in the rounds that registered INTERNAL. If asking overwrote the
    // kind, the next check would fail in the first round.
    EXPECT_EQ(materials.NewParameterSlot(UNIFORM, "POINT_COLOR"), b);
    EXPECT_EQ(materials.GetSlotKind(b), r.kind) << "asking again keeps the registered kind";
    EXPECT_EQ(materials.GetSlotKind(a), UNIFORM) << "the other slot keeps its own";
  }
  // Registering a name nobody asked for before creates its slot, so a registration need not follow
  // a request.
  const int fresh = materials.RegisterParameterSlot(INTERNAL, "FRESHLY_REGISTERED");
  EXPECT_NE(fresh, IMaterialSystem::SLOT_ERROR);
  EXPECT_EQ(materials.GetSlotKind(fresh), INTERNAL);

  auto material = std::make_shared<MaterialEntity>();
  // Set by name and read by number: both ways lead to the slot b found above, so the value comes
  // back unchanged.
  material->SetParameter("POINT_COLOR", value::Value(maths::vector4(0.5f, 0.5f, 0.5f, 1.0f)));
  EXPECT_EQ(*material->GetParameter(b).as<maths::vector4>(), maths::vector4(0.5f, 0.5f, 0.5f, 1.0f));
  // Writing an absent value clears the parameter; reading it afterwards gives an absent value, not
  // the former colour.
  material->SetParameter(b, value::Value());
  EXPECT_TRUE(material->GetParameter(b).isAbsent());
}

// A named texture looks its name up when it is resolved, not when it is created. Binding,
// rebinding or aliasing the name therefore changes what existing textures show.
TEST_F(Resources, ATextureMadeByNameShowsWhatIsPushedUnderTheNameLater) {
  IResourceSystem& resources = engine.GetResourceSystem();
  TexturePtr byName = NamedTexture("DEVICE_CAPTURE");
  // An unbound name is a normal state, not an error: the texture was created, resolves to null and
  // reports a size of zero.
  EXPECT_EQ(byName->Resolve(), nullptr);
  EXPECT_EQ(byName->GetSize(), maths::vector2(0.0f));

  TexturePtr first = BufferTexture(4, 2, 10);
  // The first argument serves as a key: its reference name is what gets bound. byName is a
  // different object with the same name and sees the binding all the same.
  ASSERT_TRUE(resources.RedirectResource(NamedTexture("DEVICE_CAPTURE"), first));
  EXPECT_EQ(byName->Resolve(), first);
  EXPECT_EQ(byName->GetSize(), maths::vector2(4, 2));

  TexturePtr second = BufferTexture(8, 8, 20);
  // A second push replaces the first binding. Textures made before and after it resolve to the new
  // one, and the list of bound names still holds the name once.
  resources.RedirectResource(NamedTexture("DEVICE_CAPTURE"), second);
  EXPECT_EQ(byName->Resolve(), second);
  EXPECT_EQ(NamedTexture("DEVICE_CAPTURE")->Resolve(), second);
  EXPECT_EQ(resources.BoundNames(), std::vector<std::string>{"DEVICE_CAPTURE"});

  // A name redirected to another name follows that name's bindings.
  TexturePtr queueInput = NamedTexture("LAST_QUEUE_TEXTURE");
  // This links one name to another before the target has a binding, so queueInput resolves to null
  // at first. It picks up the sticker texture as soon as that is bound under the second name.
  resources.ResourcekeyRedirect("LAST_QUEUE_TEXTURE", "LAST_QUEUE_TEXTURE_STICKER");
  EXPECT_EQ(queueInput->Resolve(), nullptr);
  TexturePtr sticker = BufferTexture(2, 2, 30);
  resources.RedirectResource(NamedTexture("LAST_QUEUE_TEXTURE_STICKER"), sticker);
  EXPECT_EQ(queueInput->Resolve(), sticker);
}

TEST_F(Resources, APushThroughATextureThatWasNeverCreatedStillBindsTheName) {
  // Whoever pushes under a name describes a fresh texture by the name and redirects it; that texture
  // is only a key and is never created.
  IResourceSystem& resources = engine.GetResourceSystem();
  // Created through the usual path, unlike the key below, so that the test can see the binding
  // reach a texture other than the one used to push it.
  TexturePtr shown = NamedTexture("DEVICE_SEGMENT");
  auto key = std::make_shared<TextureEntity>();
  key->PushMetadata(std::make_shared<TextureReferenceMetadata>("DEVICE_SEGMENT"));
  // The reference name is available as soon as the metadata is pushed. Binding by an uncreated key
  // depends on that.
  EXPECT_EQ(key->GetReferenceName(), "DEVICE_SEGMENT");
  TexturePtr mask = BufferTexture(2, 2, 7);
  ASSERT_TRUE(resources.RedirectResource(key, mask));
  EXPECT_EQ(shown->Resolve(), mask);
  EXPECT_EQ(NamedTexture("DEVICE_SEGMENT")->Resolve(), mask);
  EXPECT_EQ(resources.BoundNames(), std::vector<std::string>{"DEVICE_SEGMENT"});
  EXPECT_EQ(key->Resolve(), key);  // the key itself was not redirected: it shows nothing of its own
  // The binding lives in the resource system under the name. The texture bound to it does not
  // become a named texture itself.
  EXPECT_FALSE(mask->isNamed());
}

// Two kinds of loop are handled in different ways: a loop between names is accepted and resolves
// to null, while a redirect between textures that would close a loop is refused when it is made.
TEST_F(Resources, RedirectionLoopsShowNothingInsteadOfHanging) {
  IResourceSystem& resources = engine.GetResourceSystem();
  corelib::LogCapture log;
  // The two links lead from A to B and back to A without reaching a bound texture. A lookup that
  // simply followed the links would not end.
  resources.ResourcekeyRedirect("A", "B");
  resources.ResourcekeyRedirect("B", "A");
  EXPECT_EQ(NamedTexture("A")->Resolve(), nullptr);
  TexturePtr a = BufferTexture(1, 1, 0), b = BufferTexture(1, 1, 0);
  a->RedirectTo(b);
  b->RedirectTo(a);  // refused: it would close a loop
  // The first redirect stands after the second is refused: a still shows b, and b shows itself.
  EXPECT_EQ(a->Resolve(), b);
  EXPECT_EQ(b->Resolve(), b);
  // A null key has no name to bind under, so the call answers false.
  EXPECT_FALSE(resources.RedirectResource(nullptr, b));
}

// Writes a small PNG, loads it synchronously and compares the kept source, then checks a missing
// file and a change of buffer on the loaded texture.
TEST_F(Resources, TextureFilesLoadAtOnceAndKeepTheirSourceOnRequest) {
  const auto dir = std::filesystem::temp_directory_path() / "glimmora_engine_textures";
  std::filesystem::create_directories(dir);
  const std::string png = (dir / "red.png").string();
  std::vector<std::uint8_t> pixels(3 * 2 * 4);
  // Sets the first and last byte of each four-byte pixel, giving opaque red. The buffer holds 3 *
  // 2 * 4 = 24 bytes, so the loop visits six pixels.
  for (std::size_t i = 0; i < pixels.size(); i += 4) pixels[i] = 255, pixels[i + 3] = 255;
  ASSERT_NE(stbi_write_png(png.c_str(), 3, 2, 4, pixels.data(), 3 * 4), 0);

  auto texture = std::make_shared<TextureEntity>();
  texture->PushMetadata(std::make_shared<TextureFileMetadata>(TU_STATIC, PF_AUTO, 1, false, TW_CLAMP_TO_EDGE,
                                                              TW_CLAMP_TO_EDGE, TF_LINEAR, TF_LINEAR, png));
  texture->SetJobType(JT_SYNCHRONOUS);
  // Asked for before creation, so that the decoded bytes are still there to read afterwards.
  texture->SetKeepSource(true);
  ASSERT_TRUE(texture->CreateResource());
  EXPECT_EQ(texture->GetSize(), maths::vector2(3, 2));
  // PNG is lossless, so the decoded bytes must match what was written exactly, and in the same row
  // order.
  EXPECT_EQ(texture->GetSourceStream(), pixels);
  EXPECT_EQ(texture->GetWrap().first, TW_CLAMP_TO_EDGE);

  corelib::LogCapture log;
  auto missing = std::make_shared<TextureEntity>();
  missing->PushMetadata(std::make_shared<TextureFileMetadata>((dir / "none.png").string()));
  missing->SetKeepSource(true);
  EXPECT_FALSE(missing->CreateResource());
  // Asking to keep the source does not leave a partial or placeholder buffer behind when loading
  // fails.
  EXPECT_TRUE(missing->GetSourceStream().empty());
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "cannot read the image"));

  // A 2 by 2 image needs 16 bytes, so 3 are refused. The next call brings the 4 bytes that 1 by 1
  // needs, and the texture takes the new size along with them.
  EXPECT_FALSE(texture->ChangeTextureBuffer({2, 2}, std::vector<std::uint8_t>(3)));
  EXPECT_TRUE(texture->ChangeTextureBuffer({1, 1}, {1, 2, 3, 4}));
  EXPECT_EQ(texture->GetSize(), maths::vector2(1, 1));
  std::filesystem::remove_all(dir);
}

// A shared RGBA8 stream is shown as it is: the texture's pixels are the stream's own memory until the
// next change of content, which lets the stream go.
TEST_F(Resources, ASharedStreamIsHeldWithoutACopyUntilTheNextChange) {
  TexturePtr texture = BufferTexture(1, 1, 9);
  // The test keeps this mutable handle beside the shared one to compare addresses and read the use
  // count. The two handles make a count of 2, so a third owner would be the texture.
  auto frame = std::make_shared<PixelStream>();
  frame->size = {2, 1};
  frame->pixels = {1, 2, 3, 4, 5, 6, 7, 8};
  const PixelStreamPtr shared = frame;
  std::uint64_t revision = texture->Revision();
  ASSERT_TRUE(texture->ChangeTextureStream(shared));
  // Compares addresses, not contents: equal bytes in a second buffer would fail here. The contents
  // are compared separately two lines on.
  EXPECT_EQ(texture->Pixels().data(), frame->pixels.data()) << "no copy";
  EXPECT_EQ(texture->GetSize(), maths::vector2(2, 1));
  EXPECT_EQ(texture->GetSourceStream(), frame->pixels);
  EXPECT_GT(texture->Revision(), revision);

  // A stream of another format is made RGBA8 in the texture's own buffer; the first is let go.
  auto mask = std::make_shared<PixelStream>();
  mask->size = {1, 2};
  mask->format = PF_L8;
  // One byte a pixel is spread to all four channels, alpha included, so 40 becomes 40, 40, 40, 40.
  mask->pixels = {40, 50};
  ASSERT_TRUE(texture->ChangeTextureStream(PixelStreamPtr(mask)));
  EXPECT_EQ(texture->Pixels(), (std::vector<std::uint8_t>{40, 40, 40, 40, 50, 50, 50, 50}));
  EXPECT_EQ(frame.use_count(), 2) << "held here and by `shared` only";

  // What does not fill its size, and no stream at all, are refused and leave the last pixels.
  corelib::LogCapture log;
  auto broken = std::make_shared<PixelStream>();
  broken->size = {2, 2};
  // With no format set a pixel takes four bytes, as the 2 by 1 frame above did with its eight. A 2
  // by 2 stream needs 16, so 3 are too few.
  broken->pixels = {1, 2, 3};
  // Read again here because the accepted streams above raised it. The comparison below then covers
  // just the two refused calls.
  revision = texture->Revision();
  EXPECT_FALSE(texture->ChangeTextureStream(PixelStreamPtr(broken)));
  EXPECT_FALSE(texture->ChangeTextureStream(PixelStreamPtr()));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "does not fill its size"));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "no stream"));
  EXPECT_EQ(texture->Pixels(), (std::vector<std::uint8_t>{40, 40, 40, 40, 50, 50, 50, 50}));
  EXPECT_EQ(texture->Revision(), revision);

  // Each other change of content lets a held stream go: a buffer, a discard, a new build.
  const std::vector<std::function<void(TextureEntity&)>> changes = {
      [](TextureEntity& t) {
        EXPECT_TRUE(t.ChangeTextureBuffer({1, 1}, {9, 9, 9, 9}));
      },
      [](TextureEntity& t) { t.Discard(); },
      [](TextureEntity& t) { EXPECT_TRUE(t.CreateResource()); },
  };
  for (std::size_t i = 0; i < changes.size(); ++i) {
    // Hands the stream over anew each round, since the previous change dropped it. The round after
    // the discard also shows that a discarded texture can take a stream again.
    ASSERT_TRUE(texture->ChangeTextureStream(shared));
    changes[i](*texture);
    // Back to the two handles of the test. A texture that kept its share would give 3 and hold the
    // frame's memory for longer than it shows it.
    EXPECT_EQ(frame.use_count(), 2) << i;
    EXPECT_NE(texture->Pixels().data(), frame->pixels.data()) << i;
  }
}

// Covers how "ress:" paths map onto the resource folder for textures and meshes, and that a path
// climbing out of the folder is refused.
TEST_F(Resources, PrefixedPathsResolveThroughTheFileServiceAndStayInTheirFolder) {
  const auto dir = std::filesystem::temp_directory_path() / "glimmora_engine_prefixes";
  std::filesystem::create_directories(dir / "pack");
  const std::uint8_t pixel[4] = {1, 2, 3, 255};
  ASSERT_NE(stbi_write_png((dir / "pack" / "dot.png").string().c_str(), 1, 1, 4, pixel, 4), 0);
  // This file really exists one level above the resource folder, so the refusal further down comes
  // from the path leaving the folder and not from a missing file.
  ASSERT_NE(stbi_write_png((dir / "outside.png").string().c_str(), 1, 1, 4, pixel, 4), 0);
  std::string error;
  ASSERT_TRUE(meshfile::WriteFileBytes((dir / "pack" / "head.mesh").string(),
                                       meshfile::EncodeMesh(testing::BoxMesh()), error));
  auto& files = runtime::Current().Get<corelib::IFileSystem>();
  // Kept so that it can be put back at the end. The file service is reached through the runtime
  // and is not owned by this test, so the change would otherwise show to its other users.
  const std::string before = files.GetResourcePath();
  files.SetResourcePath((dir / "pack").string());
  corelib::LogCapture log;

  auto texture = std::make_shared<TextureEntity>();
  texture->PushMetadata(std::make_shared<TextureFileMetadata>("ress:dot.png"));
  EXPECT_TRUE(texture->CreateResource());
  EXPECT_EQ(texture->GetSize(), maths::vector2(1, 1));
  auto escaping = std::make_shared<TextureEntity>();
  escaping->PushMetadata(std::make_shared<TextureFileMetadata>("ress:../outside.png"));
  EXPECT_FALSE(escaping->CreateResource());
  // The message names the path as it was given, with its prefix, and not the folder it maps to.
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "cannot read the image ress:../outside.png"));

  // A render from a mesh file is made only when the file is there and reads.
  ScenePtr scene = scenes.CreateScene("mesh");
  auto render = NewRender(scene);
  render->PushMetadata(std::make_shared<PathMetadata>("comm:documents/material/flatcolor.material"));
  // The usage travels with the mesh file's metadata and is read back from the render after
  // creation.
  render->PushMetadata(std::make_shared<MeshFileMetadata>(MU_DYNAMIC, "ress:head.mesh"));
  EXPECT_TRUE(render->CreateResource());
  EXPECT_EQ(render->GetVertexUsage(), MU_DYNAMIC);
  // A newly pushed mesh takes the place of the earlier one. Creation now depends on the missing
  // file and fails, although head.mesh is still there.
  render->PushMetadata(std::make_shared<MeshFileMetadata>("ress:missing.mesh"));
  EXPECT_FALSE(render->CreateResource());
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "cannot load the mesh file ress:missing.mesh"));

  files.SetResourcePath(before);
  std::filesystem::remove_all(dir);
}

// Builds three cubes side by side, one complete, one with five faces and one with a face of
// another size, then checks the longest form of the file metadata on a plain texture.
TEST_F(Resources, CubeTexturesTakeTheirSixFacesAndTheFullFormTakesItsFilters) {
  const auto dir = std::filesystem::temp_directory_path() / "glimmora_engine_cube";
  std::filesystem::create_directories(dir);
  // Writes a square PNG filled with one byte value and returns its path, so a single byte read
  // back later tells which file a face came from.
  auto write = [&](const std::string& name, int size, std::uint8_t value) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size * size * 4), value);
    EXPECT_NE(stbi_write_png((dir / name).string().c_str(), size, size, 4, pixels.data(), size * 4), 0);
    return (dir / name).string();
  };
  // The order ties each face to its file and value: face i is filled with 10 * i, so TOP, at place
  // 2, must read back as 20.
  const TextureType faces[] = {TT_TEXTURECUBE_FRONT,  TT_TEXTURECUBE_BACK, TT_TEXTURECUBE_TOP,
                               TT_TEXTURECUBE_BOTTOM, TT_TEXTURECUBE_LEFT, TT_TEXTURECUBE_RIGHT};
  corelib::LogCapture log;
  auto cube = std::make_shared<TextureEntity>(), partial = std::make_shared<TextureEntity>(),
       uneven = std::make_shared<TextureEntity>();
  for (int i = 0; i < 6; ++i) {
    const std::string file = write("face" + std::to_string(i) + ".png", 2, static_cast<std::uint8_t>(10 * i));
    cube->PushMetadata(std::make_shared<TextureFileMetadata>(faces[i], 0, file));
    // Leaves out the last face, which gives the count of 5 in the expected message.
    if (i < 5) partial->PushMetadata(std::make_shared<TextureFileMetadata>(faces[i], 0, file));
    uneven->PushMetadata(
        std::make_shared<TextureFileMetadata>(faces[i], 0, i == 3 ? write("big.png", 4, 0) : file));
  }
  // Level 1 halves the 2 by 2 faces to 1 by 1. It is given for the front face alone, which does
  // not stop the cube from being created.
  cube->PushMetadata(
      std::make_shared<TextureFileMetadata>(TT_TEXTURECUBE_FRONT, 1, write("front1.png", 1, 99)));
  ASSERT_TRUE(cube->CreateResource());
  EXPECT_EQ(cube->GetTextureType(), TT_TEXTURECUBE);
  EXPECT_EQ(cube->GetFaceSize(TT_TEXTURECUBE_FRONT, 1), maths::vector2(1, 1));  // a smaller mipmap level
  EXPECT_EQ(cube->GetFacePixels(TT_TEXTURECUBE_FRONT, 1)[0], 99);
  // A level that was not supplied reads as empty rather than falling back to level 0.
  EXPECT_TRUE(cube->GetFacePixels(TT_TEXTURECUBE_BACK, 1).empty());
  EXPECT_EQ(cube->GetSize(), maths::vector2(2, 2));
  EXPECT_EQ(cube->GetFacePixels(TT_TEXTURECUBE_TOP)[0], 20);
  // TT_TEXTURE2D is not a face of a cube, so there are no pixels to hand out.
  EXPECT_TRUE(cube->GetFacePixels(TT_TEXTURE2D).empty());
  EXPECT_FALSE(partial->CreateResource());
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "needs its six faces, not 5"));
  EXPECT_FALSE(uneven->CreateResource());
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "not square or not the size of the others"));

  auto full = std::make_shared<TextureEntity>();
  // This form takes the magnifying filter before the minifying one, while GetFilter answers them
  // the other way round: NEAREST, LINEAR here comes back as LINEAR, NEAREST. The wraps keep their
  // order.
  full->PushMetadata(std::make_shared<TextureFileMetadata>(TT_TEXTURE2D, TU_STATIC, PF_AUTO, 1, true, 0,
                                                           TW_REPEAT, TW_CLAMP_TO_EDGE, TF_NEAREST, TF_LINEAR,
                                                           write("plain.png", 2, 5)));
  ASSERT_TRUE(full->CreateResource());
  EXPECT_EQ(full->GetTextureType(), TT_TEXTURE2D);
  EXPECT_EQ(full->GetFilter(), (std::pair<TextureFilter, TextureFilter>{TF_LINEAR, TF_NEAREST}));  // min, mag
  EXPECT_EQ(full->GetWrap(), (std::pair<TextureWrap, TextureWrap>{TW_REPEAT, TW_CLAMP_TO_EDGE}));
  EXPECT_TRUE(full->GetMipmap());
  std::filesystem::remove_all(dir);
}

// Reads JSON descriptions from the resource folder: a .meta file beside an image for textures and
// an .fbo file for render targets, with valid and invalid examples of each.
TEST_F(Resources, DescriptionFilesMakeTexturesAndRenderTargets) {
  const auto dir = std::filesystem::temp_directory_path() / "glimmora_engine_descriptions";
  std::filesystem::create_directories(dir);
  // The stream is a temporary that closes at the end of the statement, so the file is complete on
  // disk before a resource reads it.
  auto text = [&](const std::string& name, const std::string& body) {
    std::ofstream((dir / name).string()) << body;
  };
  const std::uint8_t pixels[2 * 2 * 4] = {};
  ASSERT_NE(stbi_write_png((dir / "eye.png").string().c_str(), 2, 2, 4, pixels, 8), 0);
  // Names just some of the settings. The checks below show what the omitted ones become: TW_REPEAT
  // for the second wrap and TF_NEAREST for the magnifying filter.
  text("eye.png.meta", R"({"wrapS": "TW_CLAMP_TO_EDGE", "minFilter": "TF_LINEAR", "mipmap": true})");
  text("bad.png.meta", R"({"wrapS": "TW_SIDEWAYS"})");
  text(
      "mask.fbo",
      R"({"swap": "ST_SWAP_B", "size": [64, 32], "color": ["PF_R8G8B8A8", "PF_R16G16B16A16F"], "depth": true})");
  text("half.fbo", R"({"scale": [0.5, 0.25]})");
  text("neither.fbo", R"({"swap": "ST_SWAP_A"})");
  text("broken.fbo", "{ not json");
  auto& files = runtime::Current().Get<corelib::IFileSystem>();
  const std::string before = files.GetResourcePath();
  files.SetResourcePath(dir.string());
  corelib::LogCapture log;

  auto eye = std::make_shared<TextureEntity>();
  eye->PushMetadata(std::make_shared<TextureDescribeFileMetadata>("ress:eye.png.meta"));
  ASSERT_TRUE(eye->CreateResource());
  EXPECT_EQ(eye->GetSize(), maths::vector2(2, 2));
  // The image path is the description's path without ".meta", prefix kept, and it becomes the
  // texture's own path.
  EXPECT_EQ(eye->GetPath(), "ress:eye.png");
  EXPECT_EQ(eye->GetWrap(), (std::pair<TextureWrap, TextureWrap>{TW_CLAMP_TO_EDGE, TW_REPEAT}));
  EXPECT_EQ(eye->GetFilter(), (std::pair<TextureFilter, TextureFilter>{TF_LINEAR, TF_NEAREST}));
  EXPECT_TRUE(eye->GetMipmap());
  auto bad = std::make_shared<TextureEntity>();
  bad->PushMetadata(std::make_shared<TextureDescribeFileMetadata>("ress:bad.png.meta"));
  EXPECT_FALSE(bad->CreateResource());
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "\"wrapS\" is not one of the names it takes"));

  auto mask = std::make_shared<RenderTargetEntity>();
  mask->PushMetadata(std::make_shared<RenderTargetFileMetadata>("ress:mask.fbo"));
  ASSERT_TRUE(mask->CreateResource());
  EXPECT_EQ(mask->GetSize(), maths::vector2(64, 32));
  EXPECT_EQ(mask->GetSwapTag(), ST_SWAP_B);
  EXPECT_EQ(mask->ColorAttachmentCount(), 2);
  EXPECT_TRUE(mask->HasDepthStencil());

  // The scale of 0.5 by 0.25 is applied to the view: 400 * 0.5 = 200 and 800 * 0.25 = 200. The
  // resolution is set before creation so that the first size is known.
  engine.GetFramework().SetResolution({400, 800});
  auto half = std::make_shared<RenderTargetEntity>();
  half->PushMetadata(std::make_shared<RenderTargetFileMetadata>("ress:half.fbo"));
  ASSERT_TRUE(half->CreateResource());
  EXPECT_EQ(half->GetSize(), maths::vector2(200, 200));
  engine.GetFramework().SetResolution({800, 400});  // a fraction of the view follows it
  // 800 * 0.5 = 400 and 400 * 0.25 = 100, without creating the target again. The target with a
  // fixed size in its file does not move.
  EXPECT_EQ(half->GetSize(), maths::vector2(400, 100));
  EXPECT_EQ(mask->GetSize(), maths::vector2(64, 32));

  // Three separate reasons to fail: valid JSON without a size or scale, text that is not JSON, and
  // a file that is not there. Each has its own message below.
  for (const char* name : {"ress:neither.fbo", "ress:broken.fbo", "ress:missing.fbo"}) {
    auto target = std::make_shared<RenderTargetEntity>();
    target->PushMetadata(std::make_shared<RenderTargetFileMetadata>(name));
    EXPECT_FALSE(target->CreateResource()) << name;
  }
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "either \"size\" or \"scale\""));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "ress:broken.fbo is not a JSON object"));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "cannot read the render-target file ress:missing.fbo"));
  files.SetResourcePath(before);
  std::filesystem::remove_all(dir);
}

// A host texture is described by an id and a size and is given no pixels, so both must come back
// just as they were pushed.
TEST_F(Resources, HostTexturesCarryTheirIdAndSize) {
  auto texture = std::make_shared<TextureEntity>();
  texture->PushMetadata(std::make_shared<TextureResourceMetadata>(maths::vector2(640, 480), 42u));
  ASSERT_TRUE(texture->CreateResource());
  EXPECT_EQ(texture->GetSource(), TextureEntity::Source::Host);
  EXPECT_EQ(texture->GetHostID(), 42u);
  EXPECT_EQ(texture->GetSize(), maths::vector2(640, 480));
}

// Goes through the ways a target gets its size and attachments: buffers described in metadata,
// attachments asked for by kind, following the view, and frame buffers or textures that belong to
// the host.
TEST_F(Resources, RenderTargetsHandOutTheirAttachmentsAsTextures) {
  auto target = std::make_shared<RenderTargetEntity>();
  const maths::vector2 size(128, 64);
  target->PushMetadata(std::make_shared<RenderTargetMetadata>(RT_RENDER_TARGET_2D, ST_SWAP_UNIQUE,
                                                              maths::vector4(0, 0, 128, 64), size));
  target->PushMetadata(std::make_shared<ColorRenderBufferMetadata>(size));
  target->PushMetadata(std::make_shared<DepthRenderBufferMetadata>(size));
  target->SetJobType(JT_SYNCHRONOUS);
  ASSERT_TRUE(target->CreateResource());
  TexturePtr colour = target->GetAttachment(TA_COLOR_0);
  ASSERT_NE(colour, nullptr);
  EXPECT_EQ(colour->GetSize(), size);
  // The attachment leads back to the target it belongs to, so code holding just the texture can
  // find that target.
  EXPECT_EQ(colour->GetRenderTarget(), target);
  EXPECT_NE(target->GetAttachment(TA_DEPTH_STENCIL), nullptr);
  // One colour buffer was described, so the second colour attachment is null.
  EXPECT_EQ(target->GetAttachment(TA_COLOR_1), nullptr);
  EXPECT_EQ(target->GetSwapTag(), ST_SWAP_UNIQUE);

  // A target that follows the view takes the new size; others keep theirs.
  auto follower = std::make_shared<RenderTargetEntity>();
  follower->PushMetadata(std::make_shared<RenderTargetMetadata>(
      RT_RENDER_TARGET_2D, ST_SWAP_A, maths::vector4(0, 0, 8, 8), maths::vector2(8, 8)));
  ASSERT_TRUE(follower->CreateResource());
  // Set after creation and before the resolution changes. The resize then reaches the colour
  // attachment as well, which must keep the same size as its target.
  follower->SetResizeviewFlag(true);
  engine.GetFramework().SetResolution({300, 200});
  EXPECT_EQ(follower->GetSize(), maths::vector2(300, 200));
  EXPECT_EQ(follower->GetAttachment(TA_COLOR_0)->GetSize(), maths::vector2(300, 200));
  EXPECT_EQ(target->GetSize(), size);

  // Attachments asked for by kind, before or after the target is made.
  auto asked = std::make_shared<RenderTargetEntity>();
  asked->PushMetadata(std::make_shared<RenderTargetMetadata>(
      RT_RENDER_TARGET_2D, ST_SWAP_UNIQUE, maths::vector4(0, 0, 4, 4), maths::vector2(4, 4)));
  // Asking for the second colour attachment before creation does not replace the first: both exist
  // afterwards, while depth stays null until it is asked for.
  EXPECT_TRUE(asked->MakeTextureAttachment(TA_COLOR_1));
  ASSERT_TRUE(asked->CreateResource());
  EXPECT_NE(asked->GetAttachment(TA_COLOR_0), nullptr);
  EXPECT_NE(asked->GetAttachment(TA_COLOR_1), nullptr);
  EXPECT_EQ(asked->GetAttachment(TA_DEPTH_STENCIL), nullptr);
  // On a target that is already made, the attachment appears at once, in the target's size, with
  // no second CreateResource.
  EXPECT_TRUE(asked->MakeTextureAttachment(TA_DEPTH_STENCIL));
  EXPECT_EQ(asked->GetAttachment(TA_DEPTH_STENCIL)->GetSize(), maths::vector2(4, 4));
  EXPECT_FALSE(asked->MakeTextureAttachment(static_cast<TargetAttachment>(7)));

  // The host's own target: its frame buffer, size and full viewport.
  auto host = std::make_shared<RenderTargetEntity>();
  host->PushMetadata(
      std::make_shared<RenderTargetResourceMetadata>(RT_RENDER_TARGET_MAIN, maths::vector2(720, 1280), 5u));
  host->MakeTextureAttachment(TA_COLOR_0);
  ASSERT_TRUE(host->CreateResource());
  EXPECT_EQ(host->GetHostFramebuffer(), 5u);
  // The metadata gives no viewport, so it is derived from the size and starts at the origin.
  EXPECT_EQ(host->GetViewport(), maths::vector4(0, 0, 720, 1280));
  EXPECT_EQ(host->GetAttachment(TA_COLOR_0)->GetSize(), maths::vector2(720, 1280));
  // No swap tag was given, so the host target falls back to ST_SWAP_UNIQUE. The next host target
  // passes a tag of its own.
  EXPECT_EQ(host->GetSwapTag(), ST_SWAP_UNIQUE);
  // A target that the host did not supply reports 0.
  EXPECT_EQ(target->GetHostFramebuffer(), 0u);
  // A host target of a swap tag, whose colour attachment is the host's texture.
  auto hostColour = std::make_shared<RenderTargetEntity>();
  hostColour->PushMetadata(std::make_shared<RenderTargetResourceMetadata>(
      RT_RENDER_TARGET_2D, maths::vector2(64, 32), 6u, ST_SWAP_D));
  hostColour->PushMetadata(std::make_shared<TextureResourceMetadata>(maths::vector2(64, 32), 11u));
  ASSERT_TRUE(hostColour->CreateResource());
  EXPECT_EQ(hostColour->GetSwapTag(), ST_SWAP_D);
  ASSERT_NE(hostColour->GetAttachment(TA_COLOR_0), nullptr);
  EXPECT_EQ(hostColour->GetAttachment(TA_COLOR_0)->GetSource(), TextureEntity::Source::Host);
  EXPECT_EQ(hostColour->GetAttachment(TA_COLOR_0)->GetHostID(), 11u);
  EXPECT_EQ(hostColour->ColorAttachmentCount(), 1);
  // The contrast with hostColour: here the colour attachment was asked for by kind, so the target
  // made it itself even though the frame buffer belongs to the host.
  EXPECT_EQ(host->GetAttachment(TA_COLOR_0)->GetSource(), TextureEntity::Source::Attachment);

  auto empty = std::make_shared<RenderTargetEntity>();
  corelib::LogCapture log;
  // A target needs an area, so a zero size makes creation fail.
  empty->PushMetadata(std::make_shared<RenderTargetMetadata>(RT_RENDER_TARGET_2D, ST_SWAP_A,
                                                             maths::vector4(0), maths::vector2(0)));
  EXPECT_FALSE(empty->CreateResource());
  // A path says nothing about a target, so this kind of metadata is refused when pushed.
  EXPECT_FALSE(empty->PushMetadata(std::make_shared<PathMetadata>("x")));
}

// Checks the two ways of counting in a vertex stream: attributes are numbered from zero in the
// order they were declared, vertices and flush ranges from one with both ends included.
TEST_F(Resources, VertexStreamsCountSingleVerticesAndRangesFromOne) {
  corelib::LogCapture log;
  VertexStream s;
  ASSERT_TRUE(s.SetVertexType(ATTRIBUTE_POSITION, DT_FLOAT, DT_HALF_FLOAT, 4));
  ASSERT_TRUE(s.SetVertexType(ATTRIBUTE_COORDNATE0, DT_FLOAT, DT_HALF_FLOAT, 2));
  // An attribute can be declared once; a second declaration is refused even though it names a
  // different storage type. The next line exceeds four components.
  EXPECT_FALSE(s.SetVertexType(ATTRIBUTE_POSITION, DT_FLOAT, DT_FLOAT, 4));
  EXPECT_FALSE(s.SetVertexType(ATTRIBUTE_NORMAL, DT_FLOAT, DT_FLOAT, 5));
  s.ReserveBuffer(3);
  for (int i = 0; i < 3; ++i) s.PushVertexData(ATTRIBUTE_POSITION, value::Value(maths::vector4(i, 0, 0, 1)));
  // A vertex counts when all its attributes have data. Three positions without coordinates make
  // zero vertices, and the space reserved above does not count either.
  EXPECT_EQ(s.GetVertexCount(), 0u);  // coordinates not filled yet
  for (int i = 0; i < 3; ++i) s.PushVertexData(ATTRIBUTE_COORDNATE0, value::Value(maths::vector2(i, 1)));
  EXPECT_EQ(s.GetVertexCount(), 3u);
  EXPECT_FALSE(s.PushVertexData(ATTRIBUTE_COORDNATE0, value::Value(maths::vector3(1, 1, 1))));  // wrong size

  const int position = s.GetAttributeIndex(ATTRIBUTE_POSITION);
  EXPECT_EQ(position, 0);
  EXPECT_EQ(s.GetAttributeIndex(ATTRIBUTE_NORMAL), -1);
  // Vertex 1 is the first, so its four values land at the start of the attribute's data.
  EXPECT_TRUE(s.ChangeVertexDataWithAttributeFast(position, 1, value::Value(maths::vector4(9, 9, 9, 1))));
  EXPECT_EQ(s.Find(ATTRIBUTE_POSITION)->data[0], 9.0f);
  // With three vertices the valid numbers are 1 to 3, so 0 and 4 are the nearest values outside
  // and both are refused.
  EXPECT_FALSE(s.ChangeVertexDataWithAttributeFast(position, 0, value::Value(maths::vector4(0))));
  EXPECT_FALSE(s.ChangeVertexDataWithAttributeFast(position, 4, value::Value(maths::vector4(0))));
  // Marks vertices 2 and 3, both included, as the range to flush. Ranges starting at 0 or ending
  // at 4 are refused by the same limits.
  EXPECT_TRUE(s.SetReflushInterval(2, 3));
  EXPECT_EQ(s.DirtyRange(), (std::pair<std::int64_t, std::int64_t>{2, 3}));
  EXPECT_FALSE(s.SetReflushInterval(0, 3));
  EXPECT_FALSE(s.SetReflushInterval(3, 4));
  s.Clear();
  EXPECT_EQ(s.GetVertexCount(), 0u);

  // Half-float storage keeps what half precision holds.
  VertexStream half;
  half.SetVertexType(ATTRIBUTE_POSITION, DT_FLOAT, DT_HALF_FLOAT, 2);
  half.SetVertexType(ATTRIBUTE_COORDNATE0, DT_FLOAT, DT_FLOAT, 2);
  // The same two numbers go into a half-float and a float attribute. In half precision 0.1 becomes
  // 0.0999755859375 and 2048.5 becomes 2048, while the float attribute keeps 2048.5.
  half.PushVertexData(ATTRIBUTE_POSITION, value::Value(maths::vector2(0.1f, 2048.5f)));
  half.PushVertexData(ATTRIBUTE_COORDNATE0, value::Value(maths::vector2(0.1f, 2048.5f)));
  EXPECT_NEAR(half.Find(ATTRIBUTE_POSITION)->data[0], 0.1f, 1e-4f);
  EXPECT_NE(half.Find(ATTRIBUTE_POSITION)->data[0], 0.1f);
  EXPECT_EQ(half.Find(ATTRIBUTE_POSITION)->data[1], 2048.0f);  // half floats step by 2 there
  EXPECT_EQ(half.Find(ATTRIBUTE_COORDNATE0)->data[1], 2048.5f);

  IndicesStream small(IT_UINT16);
  EXPECT_TRUE(small.PushIndicesData(0));
  EXPECT_TRUE(small.PushIndicesData(65535));
  // 65535 is the largest value 16 bits hold. A larger or negative index is refused rather than
  // wrapped, which would silently point at another vertex; the 32-bit stream below takes 65536.
  EXPECT_FALSE(small.PushIndicesData(65536));
  EXPECT_FALSE(small.PushIndicesData(-1));
  IndicesStream wide(IT_UINT32);
  EXPECT_TRUE(wide.PushIndicesData(65536));
}

// The index read-back hands the triangle list as it is held, 0-based, and nothing for an empty
// stream (a mesh drawn without indices), also after a clear.
TEST_F(Resources, TheIndexReadBackAnswersTheListOrNothing) {
  IndicesStream stream(IT_UINT32);
  EXPECT_FALSE(stream.GetIndicesData().has_value());
  // The 70000 does not fit in 16 bits, so it also shows that the read-back does not narrow the
  // values.
  for (std::int64_t i : {0, 1, 2, 2, 1, 70000}) ASSERT_TRUE(stream.PushIndicesData(i));
  const std::optional<std::vector<std::uint32_t>> indices = stream.GetIndicesData();
  // Has to be an ASSERT, because the next line dereferences the optional.
  ASSERT_TRUE(indices.has_value());
  EXPECT_EQ(*indices, (std::vector<std::uint32_t>{0, 1, 2, 2, 1, 70000}));
  stream.Clear();
  EXPECT_FALSE(stream.GetIndicesData().has_value());
}

// The vector4 write takes as many of its components as the attribute holds, keeps the stream's
// storage rounding and refuses what the value write refuses.
TEST_F(Resources, AVector4WriteFillsTheAttributesComponentsInPlace) {
  corelib::LogCapture log;
  VertexStream s;
  ASSERT_TRUE(s.SetVertexType(ATTRIBUTE_POSITION, DT_FLOAT, DT_FLOAT, 3));
  ASSERT_TRUE(s.SetVertexType(ATTRIBUTE_COORDNATE0, DT_FLOAT, DT_HALF_FLOAT, 2));
  // Two vertices of zeros give the writes something to change: writing replaces existing vertices
  // and does not add any.
  for (int i = 0; i < 2; ++i) {
    s.PushVertexData(ATTRIBUTE_POSITION, {0.0f, 0.0f, 0.0f});
    s.PushVertexData(ATTRIBUTE_COORDNATE0, {0.0f, 0.0f});
  }
  // Taken after the setup pushes, so that the difference at the end counts the writes from the
  // table and nothing else.
  const std::uint64_t before = s.Revision();
  struct Case {
    VertexAttribute attribute;
    // Counted from one. The stream has two vertices, so the 0 and 3 in the table lie just outside
    // on either side.
    std::int64_t vertex;
    maths::vector4 value;
    bool written;
    std::vector<float> data;  // the attribute's values after the write
  };
  // The rows run in order on one stream, so each expected list includes the writes before it.
  // Vertex 2 of the three-component position fills places 3 to 5, and the fourth component is
  // dropped. The coordinates take two components and round them to half precision. The last two
  // rows must leave the data as it was.
  const std::vector<Case> cases = {
      {ATTRIBUTE_POSITION, 2, {1.5f, -2.0f, 3.25f, 1.0f}, true, {0, 0, 0, 1.5f, -2.0f, 3.25f}},
      {ATTRIBUTE_POSITION, 1, {7.0f, 8.0f, 9.0f, 1.0f}, true, {7, 8, 9, 1.5f, -2.0f, 3.25f}},
      {ATTRIBUTE_COORDNATE0, 1, {0.1f, 2048.5f, 5.0f, 5.0f}, true, {0.0999755859375f, 2048.0f, 0, 0}},
      {ATTRIBUTE_POSITION, 0, {1.0f, 1.0f, 1.0f, 1.0f}, false, {7, 8, 9, 1.5f, -2.0f, 3.25f}},
      {ATTRIBUTE_POSITION, 3, {1.0f, 1.0f, 1.0f, 1.0f}, false, {7, 8, 9, 1.5f, -2.0f, 3.25f}},
  };
  for (const Case& c : cases) {
    // Names the row in failure messages, since all rows share the same two checks.
    SCOPED_TRACE(std::to_string(c.attribute) + " vertex " + std::to_string(c.vertex));
    EXPECT_EQ(s.ChangeVertexDataWithAttributeFast(s.GetAttributeIndex(c.attribute), c.vertex, c.value),
              c.written);
    EXPECT_EQ(s.Find(c.attribute)->data, c.data);
  }
  // Three of the five rows are written. The two refused ones must not raise the revision, or
  // unchanged data would look new.
  EXPECT_EQ(s.Revision(), before + 3) << "one revision a write";
  EXPECT_FALSE(s.ChangeVertexDataWithAttributeFast(2, 1, maths::vector4(0.0f))) << "no attribute at index 2";
}

// Fixes the corner order, texture coordinates and triangle split of the built-in quad, then the
// same quad with both of its flags set.
TEST_F(Resources, TheBuiltInQuadNumbersItsCornersAndSplitsAlongTheOneTwoDiagonal) {
  auto quad = RenderObjectMeshMetadata::Quad();
  const auto* position = quad->Vertices->Find(ATTRIBUTE_POSITION);
  const auto* uv = quad->Vertices->Find(ATTRIBUTE_COORDNATE0);
  ASSERT_TRUE(position && uv);
  // Four values a vertex: x, y, z and w. The corners run top left, bottom left, top right, bottom
  // right, and the coordinates and indices below rely on that numbering.
  const std::vector<float> corners{-1, 1, 0, 1, -1, -1, 0, 1, 1, 1, 0, 1, 1, -1, 0, 1};
  EXPECT_EQ(position->data, corners);
  EXPECT_EQ(uv->data, (std::vector<float>{0, 0, 0, 1, 1, 0, 1, 1}));  // the top row samples v = 0
  // The triangles 0, 1, 2 and 2, 1, 3 share the edge between corners 1 and 2 and turn the same
  // way, so culling treats both halves alike.
  EXPECT_EQ(quad->Indices->Indices(), (std::vector<std::uint32_t>{0, 1, 2, 2, 1, 3}));

  // With both flags set, each v becomes 1 - v while u stays, and the quad is laid flat: corner 0
  // moves from (-1, 1, 0) to (-1, 0, 1).
  auto flipped = RenderObjectMeshMetadata::Quad(true, true);
  EXPECT_EQ(flipped->Vertices->Find(ATTRIBUTE_COORDNATE0)->data,
            (std::vector<float>{0, 1, 0, 0, 1, 1, 1, 0}));
  const auto& flat = flipped->Vertices->Find(ATTRIBUTE_POSITION)->data;
  EXPECT_EQ(flat[1], 0.0f);  // y of vertex 0
  EXPECT_EQ(flat[2], 1.0f);  // the quad's y went to z
}

}  // namespace
}  // namespace glimmora::tamrixcore
