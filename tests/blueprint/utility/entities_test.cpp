/*
 * Tests how textures, cube maps and render targets are made from a path, an extension and optional
 * settings, and how description files beside images are found, written and read. Input files go
 * into a temporary directory, and their paths go to BlueUtility or to the Rtti factory together
 * with what the call needs. The tests then check the entity, its metadata or the returned path.
 * Failure shows as an empty optional, an entity that is not ready, or a line in the captured log.
 */
#include <gtest/gtest.h>

#include "blueprint/core/type_queries.h"
#include "blueprint/support/blueprint_fixture.h"
#include "blueprint/utility/blue_utility.h"
#include "core/json/orvel_json.h"
#include "platform/corelib/file_system.h"
#include "platform/gpu/image.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "platform/tamrixcore/texture_entity.h"
#include "runtime/runtime.h"
#include "testing/temp_dir.h"

namespace glimmora::blueprint {
namespace {

using value::Value;
namespace tx = tamrixcore;

// GoogleTest builds a new fixture object for each test, so the directory starts fresh and names
// such as sky.hdr can be reused between tests without clashing.
class Entities : public testing::BlueprintTest {
 protected:
  Entities() { InitBlueSingle(); }

  // A picture of one colour, written as PNG bytes (stb reads the bytes whatever the file's name).
  std::string Picture(const std::string& name, std::array<std::uint8_t, 4> rgba, int side = 2) {
    // Four channels match the four bytes of rgba, so one copy per pixel fills it exactly; a side
    // of 2 gives 2 * 2 * 4 = 16 bytes.
    gpu::Image image = gpu::MakeImage(side, side, 4);
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x) std::copy(rgba.begin(), rgba.end(), image.at(x, y));
    const std::string path = dir / name;
    // The name may hold a folder, as in faces/out_posz.tga, and that folder must exist before the
    // file is written.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // EXPECT is used because ASSERT needs a function returning void; a failed write is recorded as
    // a test failure and the path is still returned.
    EXPECT_TRUE(gpu::WritePng(path, image));
    return path;
  }
  // Gives null both for a null entity and for one of another kind, so callers assert the result
  // before they dereference it.
  std::shared_ptr<tx::TextureEntity> Texture(const value::NativePtr& entity) {
    return std::dynamic_pointer_cast<tx::TextureEntity>(entity);
  }
  // Writes the description alone: sky.hdr itself is not created, and the cube tests work from this
  // file and the face images. The returned path is that of the .meta file, so callers ignore it
  // and pass the path of sky.hdr.
  std::string Cube(int convolveType) {
    return dir.Write("sky.hdr.meta", R"({"fileType": "CubemapSource", "convolveType": )" +
                                         std::to_string(convolveType) + R"(, "targetPath": ")" +
                                         (dir / "faces") + "\"}");
  }
  ::glimmora::testing::TempDir dir;
};

TEST_F(Entities, ADeviceNameShowsTheDeviceTexture) {
  auto camera = std::make_shared<tx::TextureEntity>();
  camera->PushMetadata(std::make_shared<tx::TextureBufferMetadata>(
      maths::vector2(1, 1), std::vector<std::uint8_t>{200, 10, 20, 255}));
  ASSERT_TRUE(camera->CreateResource());
  engine::DeviceResource::PushDeviceResource("DEVICE_CAPTURE", Value(camera));
  EXPECT_EQ(BlueUtility::GetDevResourceType("DEVICE_CAPTURE"), std::optional<std::string>("refs"));
  // One letter is missing at the end, which shows that the name must match in full and that a
  // prefix is not enough.
  EXPECT_EQ(BlueUtility::GetDevResourceType("DEVICE_CAPTUR"), std::nullopt);
  auto texture =
      Texture(BlueUtility::CreateEntity(rt->Get<corelib::IFileSystem>(), "DEVICE_CAPTURE", "refs"));
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->GetJobType(), tx::JT_SYNCHRONOUS);
  // The created entity stands in front of the pushed camera texture, so the pixels are read from
  // what Resolve returns.
  auto shown = texture->Resolve();
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->Pixels(), (std::vector<std::uint8_t>{200, 10, 20, 255}));
}

TEST_F(Entities, AnImageWithoutDescriptionTakesTheDefaults) {
  const std::string path = Picture("a.png", {0, 255, 0, 255});
  auto texture = Texture(BlueUtility::CreateEntity(rt->Get<corelib::IFileSystem>(), path, "png"));
  ASSERT_TRUE(texture && texture->isReady());
  EXPECT_TRUE(log.Contains("missing meta file for " + path + ", using default"));
  // The metadata built from the file is the last entry of the list, hence back().
  auto m = std::dynamic_pointer_cast<const tx::TextureFileMetadata>(texture->Metadata().back());
  ASSERT_TRUE(m);
  EXPECT_EQ(m->Kind, tx::TT_TEXTURE2D);
  EXPECT_EQ(m->Usage, tx::TU_STATIC);
  EXPECT_EQ(m->Format, tx::PF_AUTO);
  EXPECT_EQ(m->Anisotropy, 1);
  EXPECT_FALSE(m->Mipmap);
  EXPECT_EQ(m->MipLevel, 0);
  EXPECT_EQ(texture->GetWrap(), std::make_pair(tx::TW_REPEAT, tx::TW_REPEAT));
  EXPECT_EQ(texture->GetFilter(), std::make_pair(tx::TF_NEAREST, tx::TF_NEAREST));
  ASSERT_EQ(texture->Pixels().size(), 16u);
  // Index 1 is the green byte of the first pixel, the channel the picture was filled with.
  EXPECT_EQ(texture->Pixels()[1], 255);
}

TEST_F(Entities, ADescriptionBesideTheImageIsUsedUnlessATypeIsGiven) {
  const std::string path = Picture("b.png", {0, 0, 255, 255});
  dir.Write("b.png.meta", R"({"wrapS": "TW_CLAMP_TO_EDGE", "wrapT": "TW_CLAMP_TO_EDGE"})");
  EXPECT_EQ(BlueUtility::GetTextureMeta(rt->Get<corelib::IFileSystem>(), path),
            std::optional<std::string>(path + ".meta"));
  auto described = Texture(BlueUtility::CreateEntity(rt->Get<corelib::IFileSystem>(), path, "png"));
  ASSERT_TRUE(described && described->isReady());
  EXPECT_TRUE(std::dynamic_pointer_cast<const tx::TextureDescribeFileMetadata>(described->Metadata().back()));
  EXPECT_EQ(described->GetWrap().first, tx::TW_CLAMP_TO_EDGE);
  // The .meta file still lies beside the image here. The result has the mirrored S wrap from the
  // settings and the default repeat for T, not the clamp that the file gives for both, so nothing
  // was merged in from the file.
  BlueUtility::TextureSettings settings;
  settings.textureType = tx::TT_TEXTURE2D;
  settings.sWrap = tx::TW_MIRRORED_REPEAT;
  auto given = Texture(BlueUtility::CreateEntity(rt->Get<corelib::IFileSystem>(), path, "png", settings));
  ASSERT_TRUE(given && given->isReady());
  EXPECT_EQ(given->GetWrap(), std::make_pair(tx::TW_MIRRORED_REPEAT, tx::TW_REPEAT));
}

TEST_F(Entities, ARenderTargetFileMakesARenderTarget) {
  const std::string path = dir.Write("t.fbo", R"({"size": [4, 2]})");
  auto target = std::dynamic_pointer_cast<tx::RenderTargetEntity>(
      BlueUtility::CreateEntity(rt->Get<corelib::IFileSystem>(), path, "fbo"));
  ASSERT_TRUE(target && target->isReady());
  EXPECT_EQ(target->GetSize(), maths::vector2(4, 2));
}

// The list is 7 levels of 6 faces, 7 * 6 = 42. It is built from the description alone, since no
// face image is written in this test.
TEST_F(Entities, ConvolvedCubeMapsListFortyTwoFacesLevelByLevel) {
  Cube(1);
  auto faces = BlueUtility::CreateCubemapMeta(rt->Get<corelib::IFileSystem>(), dir / "sky.hdr");
  ASSERT_TRUE(faces);
  ASSERT_EQ(faces->size(), 42u);
  // This face order pairs with the file name order posz, negz, posy, negy, negx, posx; left comes
  // before right, so negx precedes posx.
  const tx::TextureType order[] = {tx::TT_TEXTURECUBE_FRONT, tx::TT_TEXTURECUBE_BACK,
                                   tx::TT_TEXTURECUBE_TOP,   tx::TT_TEXTURECUBE_BOTTOM,
                                   tx::TT_TEXTURECUBE_LEFT,  tx::TT_TEXTURECUBE_RIGHT};
  for (std::size_t i = 0; i < faces->size(); ++i) {
    auto m = std::dynamic_pointer_cast<const tx::TextureFileMetadata>((*faces)[i]);
    ASSERT_TRUE(m);
    // The face cycles fastest and the level steps after six entries: i = 7 is the back face of
    // level 1, and i = 41 is the right face of level 6.
    EXPECT_EQ(m->Kind, order[i % 6]);
    EXPECT_EQ(m->MipLevel, static_cast<int>(i / 6));
  }
  auto first = std::dynamic_pointer_cast<const tx::TextureFileMetadata>(faces->front());
  // The name carries face, level and size. The side halves per level, so 256 at level 0 becomes
  // 256 / 64 = 4 at level 6.
  EXPECT_EQ(first->Path, dir / "faces/out_posz_0_256x256.tga");
  auto last = std::dynamic_pointer_cast<const tx::TextureFileMetadata>(faces->back());
  EXPECT_EQ(last->Path, dir / "faces/out_posx_6_4x4.tga");
}

TEST_F(Entities, CubeMapsOfOneImagePerFaceAreDrawnFromTheirFaces) {
  Cube(0);
  const char* names[] = {"posz", "negz", "posy", "negy", "negx", "posx"};
  // Each face gets its own red value, 0, 40, 80, 120, 160 and 200, so swapped faces would be
  // noticed; the largest still fits in a byte.
  for (int i = 0; i < 6; ++i)
    Picture(std::string("faces/out_") + names[i] + ".tga", {static_cast<std::uint8_t>(40 * i), 0, 0, 255});
  auto cube = Texture(BlueUtility::CreateEntity(rt->Get<corelib::IFileSystem>(), dir / "sky.hdr", "hdr"));
  ASSERT_TRUE(cube && cube->isReady());
  EXPECT_EQ(cube->GetTextureType(), tx::TT_TEXTURECUBE);
  // The back face comes from negz, entry 1, so 40 * 1 = 40; the right face comes from posx, entry
  // 5, so 40 * 5 = 200.
  EXPECT_EQ(cube->GetFacePixels(tx::TT_TEXTURECUBE_BACK)[0], 40);
  EXPECT_EQ(cube->GetFacePixels(tx::TT_TEXTURECUBE_RIGHT)[0], 200);
}

TEST_F(Entities, TextureValuesTakeTheLowerCasedExtensionOfTheirPath) {
  dir.Write("SKY.HDR.meta",
            R"({"fileType": "CubemapSource", "convolveType": 0, "targetPath": ")" + (dir / "faces") + "\"}");
  for (const char* name : {"posz", "negz", "posy", "negy", "negx", "posx"})
    Picture(std::string("faces/out_") + name + ".tga", {9, 9, 9, 255});
  const Value textureType = NativeTypeValue(tx::TextureEntity::Type());
  // No extension is passed here, so it has to be derived from the path. HDR must be lower-cased to
  // select the cube map route, while the path keeps its case to find SKY.HDR.meta.
  auto cube = Rtti().Create(textureType, Value(dir / "SKY.HDR")).asHandleOf<tx::TextureEntity>();
  ASSERT_TRUE(cube && cube->isReady());
  EXPECT_EQ(cube->GetTextureType(), tx::TT_TEXTURECUBE);
  // Further arguments are the texture settings: a texture type given skips the description.
  const std::string path = Picture("d.png", {5, 6, 7, 255});
  dir.Write("d.png.meta", "{}");
  // The settings are positional: the texture type comes first and the S wrap seventh, with five
  // empty values between them for settings that are not given.
  auto plain = Rtti()
                   .Create(textureType, Value(path),
                           {value::Int(tx::TT_TEXTURE2D), Value(), Value(), Value(), Value(), Value(),
                            value::Int(tx::TW_CLAMP_TO_EDGE)})
                   .asHandleOf<tx::TextureEntity>();
  ASSERT_TRUE(plain && plain->isReady());
  EXPECT_EQ(plain->GetWrap().first, tx::TW_CLAMP_TO_EDGE);
  EXPECT_EQ(plain->Pixels()[2], 7);
}

TEST_F(Entities, UnusableCubeMapDescriptionsGiveNothing) {
  Cube(3);
  EXPECT_EQ(BlueUtility::CreateCubemapMeta(rt->Get<corelib::IFileSystem>(), dir / "sky.hdr"), std::nullopt);
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "unsupported convolveType: 3"));
  // Replaces the same description with one whose convolveType is usable, so the wrong fileType is
  // what makes this call return nothing.
  dir.Write("sky.hdr.meta", R"({"fileType": "Other", "convolveType": 0})");
  EXPECT_EQ(BlueUtility::CreateCubemapMeta(rt->Get<corelib::IFileSystem>(), dir / "sky.hdr"), std::nullopt);
  EXPECT_EQ(BlueUtility::CreateCubemapMeta(rt->Get<corelib::IFileSystem>(), dir / "none.hdr"), std::nullopt);
  EXPECT_TRUE(
      log.Contains(corelib::LogLevel::Error, "LoadMetaFile " + (dir / "none.hdr.meta") + " not exists"));
  // Creation without a description still returns an entity, so a null check is not enough to
  // detect the failure; isReady has to be asked.
  auto empty = Texture(BlueUtility::CreateEntity(rt->Get<corelib::IFileSystem>(), dir / "none.hdr", "hdr"));
  ASSERT_TRUE(empty);
  EXPECT_FALSE(empty->isReady());
}

TEST_F(Entities, PathsInsideTheProjectBecomeProjectPaths) {
  // The root has to be registered before the conversion, which replaces the directory part with
  // proj: and leaves paths outside it unchanged.
  ASSERT_TRUE(runtime::Current().Get<corelib::IFileSystem>().SetRoot("proj:", dir.path().string()));
  EXPECT_EQ(BlueUtility::ConverToRelativePath(rt->Get<corelib::IFileSystem>(), dir / "img/a.png"),
            "proj:img/a.png");
  EXPECT_EQ(BlueUtility::ConverToRelativePath(rt->Get<corelib::IFileSystem>(), "/elsewhere/img/a.png"),
            "/elsewhere/img/a.png");
}

TEST_F(Entities, TheDefaultDescriptionIsWrittenOnce) {
  ASSERT_TRUE(runtime::Current().Get<corelib::IFileSystem>().SetRoot("proj:", dir.path().string()));
  const std::string image = Picture("img/c.png", {1, 2, 3, 255});
  // A project path goes in and the real path of the description comes out, while the TexturePath
  // stored inside keeps the proj: form.
  auto meta = BlueUtility::GetTextureMetaCreated(rt->Get<corelib::IFileSystem>(), "proj:img/c.png");
  ASSERT_EQ(meta, std::optional<std::string>(image + ".meta"));
  value::TablePtr d = BlueUtility::ReadFileInfo(*meta).asTable();
  ASSERT_TRUE(d);
  EXPECT_EQ(d->rawget("Version"), value::Int(1));
  EXPECT_EQ(d->rawget("TextureType"), value::Int(2));
  EXPECT_EQ(d->rawget("TextureUseage"), value::Int(0));
  EXPECT_EQ(d->rawget("PixelFormat"), value::Int(-1));
  EXPECT_EQ(d->rawget("IsMipMap"), value::Bool(false));
  EXPECT_EQ(d->rawget("MinFilter"), value::Int(1));
  EXPECT_EQ(d->rawget("IsKeepSource"), value::Bool(false));
  EXPECT_EQ(d->rawget("TexturePath"), Value("proj:img/c.png"));
  // Version 9 differs from the written default of 1, so a second call that rewrote the file would
  // be caught by the read below.
  dir.Write("img/c.png.meta", R"({"Version": 9})");
  EXPECT_EQ(BlueUtility::GetTextureMetaCreated(rt->Get<corelib::IFileSystem>(), "proj:img/c.png"), meta);
  EXPECT_EQ(BlueUtility::GetMetaData(rt->Get<corelib::IFileSystem>(), "proj:img/c.png")
                .asTable()
                ->rawget("Version"),
            value::Int(9));
}

TEST_F(Entities, ExtensionsAreTheLowerCasedRunAfterTheLastDot) {
  // Registered first because the table below expects refs for this name, although it has no dot.
  engine::DeviceResource::PushDeviceResource("PHOTO_UPLOAD1", Value(std::make_shared<tx::TextureEntity>()));
  // A dot counts when it lies in the last path part with text on both sides: .png, a.b/c and a.
  // all give an empty extension, and x.tar.Gz2 gives the run after its second dot.
  const std::pair<std::string, std::string> cases[] = {
      {"a/B.PNG", "png"}, {"x.tar.Gz2", "gz2"}, {"PHOTO_UPLOAD1", "refs"},
      {"noext", ""},      {".png", ""},         {"a.b/c", ""},
      {"a.", ""}};
  for (const auto& [path, extension] : cases) EXPECT_EQ(BlueUtility::ExtensionOf(path), extension) << path;
}

}  // namespace
}  // namespace glimmora::blueprint
