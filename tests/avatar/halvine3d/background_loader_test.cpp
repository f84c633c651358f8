// The background loader as the facade reaches it: a package file's Background builds a plain quad or
// a cube-map sky published as the global SKY_BOX; the cube's faces read one file each or one file per
// mip level; paths that leave the package, unknown types and absent backgrounds build nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "avatar/halvine3d/background_loader.h"
#include "avatar/halvine3d/halvine3d.h"
#include "avatar/halvine3d/receivers.h"
#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "platform/gpu/image.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/tamrixcore/engine.h"
#include "render/defaults/defined.h"
#include "render/nodes/camera_node.h"
#include "runtime/runtime.h"
#include "testing/engine_scene.h"
#include "testing/gpu_device.h"
#include "testing/temp_dir.h"

namespace glimmora::avatar::halvine3d {
namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;
using tamrixcore::TextureEntity;
using tamrixcore::TextureFileMetadata;

// The order matters: the loader describes the cube's faces in this order, and the expected reads
// are built from the same list.
const Strings kFaces = {"front", "back", "top", "bottom", "left", "right"};

// Writes small packages into a temporary folder, loads them through the facade and looks at what
// the loader and the global material parameters hold afterwards. The images have to be written
// before Load, because writing them creates the package folder.
class BackgroundLoaderTest : public ::testing::Test {
 protected:
  // Members are initialised in the order of their declaration, so the facade is fetched before the
  // receivers are searched. That matters because the loader is installed with the facade; Find
  // gives null when there is none.
  BackgroundLoaderTest()
      : runtime_(runtime::Current()),
        facade_(runtime_.Get<halvine3D>()),
        materials_(runtime_.Get<tamrixcore::Engine>().GetMaterialSystem()),
        loader_(runtime_.Get<Receivers>().Find<BackgroundLoader>()) {}

  // A package folder with square single-colour images: each named file at its size.
  void Image(const std::string& name, int size, std::uint8_t red = 200) {
    // Creates the package folder too, along with subfolders such as sky.
    fs::create_directories((folder() / name).parent_path());
    gpu::Image image = gpu::MakeImage(size, size, 4, 255);
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) image.at(x, y)[0] = red;
    ASSERT_TRUE(gpu::WritePng((folder() / name).string(), image));
  }
  // Loads a package file whose Halvine3D holds the given Background text (none when empty).
  bool Load(const std::string& background) {
    // The comma belongs to the optional part, so the JSON stays valid without a background. The
    // text {"Type": "Normal"} ends up as {"Halvine3D": {"Version": "1", "Background": {"Type":
    // "Normal"}}}.
    const std::string body = background.empty() ? "" : R"(, "Background": )" + background;
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the facade reads it. It does not create the folder.
    std::ofstream(folder() / "case.json") << R"({"Halvine3D": {"Version": "1")" << body << "}}";
    return facade_.LoadBackground((folder() / "case.json").string());
  }
  // One level below the temporary folder, so a path starting with ../ leaves the package.
  fs::path folder() const { return dir_.path() / "pkg"; }
  // Null when the name SKY_BOX has no slot, when nothing has been published there or when the
  // value is not a texture.
  std::shared_ptr<TextureEntity> Sky() const {
    const int slot = materials_.FindParameterSlot("SKY_BOX");
    const value::Value* sky = slot ? materials_.GetGlobalParameter(slot) : nullptr;
    return sky ? sky->asHandleOf<TextureEntity>() : nullptr;
  }
  // The (file name, level) of each description the cube was made from, in order.
  std::vector<std::pair<std::string, int>> Reads(const TextureEntity& cube) const {
    // Paths are made relative to the package so they can be compared with the names in the JSON.
    // Descriptions that are not of a texture file are passed over.
    std::vector<std::pair<std::string, int>> reads;
    for (const auto& m : cube.Metadata())
      if (auto* face = dynamic_cast<const TextureFileMetadata*>(m.get()))
        reads.emplace_back(fs::path(face->Path).lexically_relative(folder()).string(), face->MipLevel);
    return reads;
  }
  void CubeFiles(const std::string& suffix, int size) {
    for (const std::string& face : kFaces) Image("sky/" + face + suffix, size);
  }
  // Builds the JSON object that maps each face to its path, for example "front": "sky/front.png"
  // for the suffix .png.
  static std::string CubeTexture(const std::string& suffix) {
    std::string text = "{";
    // The text holds only the opening brace before the first face, so its size of 1 means that no
    // comma is due yet.
    for (const std::string& face : kFaces)
      text += (text.size() > 1 ? ", \"" : "\"") + face + R"(": "sky/)" + face + suffix + "\"";
    return text + "}";
  }

  runtime::Runtime& runtime_;
  halvine3D& facade_;
  tamrixcore::IMaterialSystem& materials_;
  BackgroundLoader* loader_;
  glimmora::testing::TempDir dir_;
};

TEST_F(BackgroundLoaderTest, APlainBackgroundIsAQuadThatCastsNoShadowWithItsImageClampedToABorder) {
  ASSERT_NE(loader_, nullptr) << "installed with the facade";
  Image("back.png", 4);
  EXPECT_TRUE(Load(R"({"Type": "Normal", "Texture": "back.png"})"));
  const std::shared_ptr<render::QuadNode> quad = loader_->Quad();
  ASSERT_TRUE(quad);
  EXPECT_FALSE(quad->IsRenderProperty(tamrixcore::RP_SHADOW_CASTER));
  EXPECT_TRUE(quad->render->isReady());
  ASSERT_TRUE(quad->render->GetMaterial(1));
  const std::shared_ptr<TextureEntity> texture =
      quad->render->GetParameter(materials_.FindParameterSlot("TEXTURE_DIFFUSE")).asHandleOf<TextureEntity>();
  ASSERT_TRUE(texture);
  EXPECT_TRUE(texture->isReady());
  EXPECT_EQ(fs::path(texture->GetPath()), folder() / "back.png");
  EXPECT_EQ(texture->GetWrap(),
            std::make_pair(tamrixcore::TW_CLAMP_TO_BORDER, tamrixcore::TW_CLAMP_TO_BORDER));
  EXPECT_EQ(texture->GetFilter(), std::make_pair(tamrixcore::TF_LINEAR, tamrixcore::TF_LINEAR));
  EXPECT_FALSE(texture->GetMipmap());

  EXPECT_TRUE(Load(R"({"Type": "Normal", "Texture": "back.png"})"));
  ASSERT_TRUE(loader_->Quad());
  // The first quad is still held by the local pointer, so the second cannot reuse its address and
  // the comparison is meaningful.
  EXPECT_NE(loader_->Quad(), quad) << "a second background makes a second quad, kept as the newest";
  loader_->ReleaseResource();
  EXPECT_FALSE(loader_->Quad());
}

TEST_F(BackgroundLoaderTest, BackgroundsThatBuildNothing) {
  // The image of the quad cases and the files of all six faces exist, so a case builds nothing
  // because of its type, its path or its missing face, not because a valid path lacks its file.
  Image("back.png", 4);
  CubeFiles(".png", 4);
  const struct {
    const char* name;
    std::string background;  // empty: no Background at all
    std::string logged;      // an error holding this, when not empty
  } cases[] = {
      {"no Background", "", ""},
      {"an unknown type", R"({"Type": "Sphere", "Texture": "back.png"})", ""},
      {"no type", R"({"Texture": "back.png"})", ""},
      {"a quad image out of the package", R"({"Type": "Normal", "Texture": "../../outside.png"})",
       "the background image ../../outside.png is outside its package"},
      {"a cube face out of the package",
       R"({"Type": "CubMap", "Texture": {"front": "../x.png", "back": "sky/back.png", "top": "sky/top.png",
           "bottom": "sky/bottom.png", "left": "sky/left.png", "right": "sky/right.png"}})",
       "the background image ../x.png is outside its package"},
      {"a mip file out of the package",
       R"({"Type": "CubMap", "MipmapLevels": 2, "Texture": {"front": "sky/front.png", "back": "sky/back.png",
           "top": "sky/top.png", "bottom": "sky/bottom.png", "left": "sky/left.png", "right": "../../../right.png"}})",
       "is outside its package"},
      {"a cube without its left face",
       R"({"Type": "CubMap", "Texture": {"front": "sky/front.png", "back": "sky/back.png", "top": "sky/top.png",
           "bottom": "sky/bottom.png", "right": "sky/right.png"}})",
       "has no left face"},
  };
  for (const auto& c : cases) {
    // A new capture for each case keeps an error logged by one case from satisfying the next.
    corelib::LogCapture log;
    // A background that cannot be built does not fail the load: the facade still returns true, and
    // the fault shows only in the log.
    EXPECT_TRUE(Load(c.background)) << c.name;
    EXPECT_FALSE(loader_->Quad()) << c.name;
    EXPECT_FALSE(Sky()) << c.name;
    // Cases without an expected text leave the log unchecked.
    if (!c.logged.empty()) {
      EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, c.logged)) << c.name;
    }
  }
}

TEST_F(BackgroundLoaderTest, CubeFacesReadTheirOwnFileOrOneFilePerMipLevel) {
  CubeFiles(".png", 4);
  // The three levels halve from 4 to 2 to 1, a full mip chain for a face of 4 x 4.
  CubeFiles("_0.png", 4);
  CubeFiles("_1.png", 2);
  CubeFiles("_2.png", 1);
  // These files have no extension but hold PNG data like the others.
  CubeFiles("", 4);
  // Each face's own file, read once per level.
  const auto reads = [](const std::string& suffix, const std::vector<int>& levels) {
    // The levels run inside the faces: {0, 1} gives front 0, front 1, back 0, back 1 and so on, 12
    // reads in all.
    std::vector<std::pair<std::string, int>> out;
    for (const std::string& face : kFaces)
      for (int level : levels) out.emplace_back("sky/" + face + suffix, level);
    return out;
  };
  // An empty expected list stands for the three-level case, where the file name changes with the
  // level and the helper above cannot express it. In the case without .png there is nothing in the
  // path to number, so both levels read the same file.
  const struct {
    const char* name;
    std::string levels;  // the MipmapLevels entry, or empty
    std::string suffix;  // of the face paths
    std::vector<std::pair<std::string, int>> expected;
  } cases[] = {
      {"no MipmapLevels", "", ".png", reads(".png", {0})},
      {"MipmapLevels 1", R"("MipmapLevels": 1, )", ".png", reads(".png", {0})},
      {"MipmapLevels 0", R"("MipmapLevels": 0, )", ".png", reads(".png", {0})},
      {"three levels", R"("MipmapLevels": 3, )", ".png", {}},
      {"two levels of a path without .png", R"("MipmapLevels": 2, )", "", reads("", {0, 1})},
  };
  // The cases share one loader and one global sky, so each load replaces the cube of the case
  // before it.
  for (const auto& c : cases) {
    EXPECT_TRUE(Load(R"({"Type": "CubMap", )" + c.levels + R"("Texture": )" + CubeTexture(c.suffix) + "}"))
        << c.name;
    const std::shared_ptr<TextureEntity> sky = Sky();
    ASSERT_TRUE(sky) << c.name;
    EXPECT_TRUE(sky->isReady()) << c.name;
    EXPECT_EQ(sky->GetTextureType(), tamrixcore::TT_TEXTURECUBE) << c.name;
    // Mipmapping is on even when only level 0 is read from a file.
    EXPECT_TRUE(sky->GetMipmap()) << c.name;
    EXPECT_EQ(sky->GetWrap(), std::make_pair(tamrixcore::TW_CLAMP_TO_EDGE, tamrixcore::TW_CLAMP_TO_EDGE));
    EXPECT_EQ(sky->GetFilter(), std::make_pair(tamrixcore::TF_LINEAR_MIPMAP_LINEAR, tamrixcore::TF_LINEAR))
        << c.name << ": minifying through the mip levels";
    std::vector<std::pair<std::string, int>> expected = c.expected;
    // Fills in sky/front_0.png, sky/front_1.png, sky/front_2.png and the same for the other faces,
    // 18 reads in all.
    if (expected.empty())
      for (const std::string& face : kFaces)
        for (int level = 0; level < 3; ++level)
          expected.emplace_back("sky/" + face + "_" + std::to_string(level) + ".png", level);
    EXPECT_EQ(Reads(*sky), expected) << c.name;
  }
}

TEST_F(BackgroundLoaderTest, ASecondCubeMapReplacesTheGlobalSky) {
  CubeFiles(".png", 4);
  EXPECT_TRUE(Load(R"({"Type": "CubMap", "Texture": )" + CubeTexture(".png") + "}"));
  // Holding the first cube keeps it alive, so the new one cannot have the same address.
  const std::shared_ptr<TextureEntity> first = Sky();
  ASSERT_TRUE(first);
  EXPECT_TRUE(Load(R"({"Type": "CubMap", "Texture": )" + CubeTexture(".png") + "}"));
  ASSERT_TRUE(Sky());
  EXPECT_NE(Sky(), first);
  EXPECT_FALSE(loader_->Quad()) << "a sky builds no quad";
  loader_->ReleaseResource();
  // Unlike the quad, the sky is held by the global parameter, which the release does not clear.
  EXPECT_TRUE(Sky()) << "the release leaves the sky to the scene";
}

// Drawn through an orthographic camera whose view spans [-1, 1] on both axes, the quad (the engine's
// quad over [-1, 1], moved three units in front of the camera) covers the whole target: each quarter
// of the target shows one texel of a 2 x 2 image, the image's top row at the top, and the centre of
// a quarter lies on its texel's centre, so linear filtering gives the texel's colour exactly.
class BackgroundPixelsTest : public BackgroundLoaderTest {
 protected:
  static constexpr int kSize = 64;
  // Ties the render device to this object's lifetime: made in SetUp once a GPU is known to exist,
  // and uninstalled when the object is reset.
  struct GpuInstalled {
    explicit GpuInstalled(gpu::IDevice& device) : gpu(gpu_engine::GpuRenderDevice::Install(device)) {}
    ~GpuInstalled() { gpu_engine::GpuRenderDevice::Uninstall(); }
    std::shared_ptr<gpu_engine::GpuRenderDevice> gpu;
  };
  // Given to both the camera and the quad, so that the quad is drawn by this camera.
  static constexpr int kSequence = 40;
  void SetUp() override {
    render::SetDefaultSceneName("glimmoraScene");
    device = glimmora::testing::SharedDeviceIfAny();
    // A skip leaves SetUp here, but TearDown still runs, which is why it has to cope with a camera
    // and a device that were never made.
    GLIMMORA_SKIP_WITHOUT_GPU(device, "the background's pixels");
    installed = std::make_unique<GpuInstalled>(*device);
    ASSERT_TRUE(engine().GetFramework().SetResolution({kSize, kSize}));
    target = glimmora::testing::EngineTarget(kSize, kSize);
    camera = std::make_unique<render::CameraNode>(maths::vector2(kSize, kSize));
    camera->CreateOrthographiProjection(0.1f, 10.0f);
    camera->AttachRenderTarget(target);
    camera->SetSequence(kSequence);
    // Magenta matches none of the texels, so a pixel that the quad fails to cover stands out.
    camera->SetClearColor({1, 0, 1, 1});
    camera->Activate();
  }
  void TearDown() override {
    // The camera goes first, while the render device is still installed.
    if (camera) camera->Destroy();
    installed.reset();
  }
  tamrixcore::Engine& engine() { return runtime_.Get<tamrixcore::Engine>(); }
  gpu::Image Frame() {
    engine().GetFramework().Draw();
    EXPECT_TRUE(installed->gpu->LastFrameDrawn());
    // A failed read gives an empty image, which the test's check of the width catches before a
    // pixel is looked up.
    return device->ReadPixels(installed->gpu->TargetOf(*target)).value_or(gpu::Image{});
  }

  gpu::GlesDevice* device = nullptr;
  std::unique_ptr<GpuInstalled> installed;
  tamrixcore::RenderTargetPtr target;
  std::unique_ptr<render::CameraNode> camera;
};

TEST_F(BackgroundPixelsTest, TheQuadShowsItsImagesPixels) {
  const std::uint8_t texels[4][3] = {{250, 10, 10}, {10, 240, 10}, {10, 10, 230}, {240, 240, 20}};
  gpu::Image image = gpu::MakeImage(2, 2, 4, 255);
  // The texels are listed row by row: i = 0 and 1 are the top row, 2 and 3 the bottom row.
  for (int i = 0; i < 4; ++i)
    for (int c = 0; c < 3; ++c) image.at(i % 2, i / 2)[c] = texels[i][c];
  // The Image helper writes a single colour, so this test writes its own file and has to create
  // the folder itself.
  fs::create_directories(folder());
  ASSERT_TRUE(gpu::WritePng((folder() / "back.png").string(), image));
  ASSERT_TRUE(Load(R"({"Type": "Normal", "Texture": "back.png"})"));
  ASSERT_TRUE(loader_->Quad());
  // Three units ahead lies between the camera's near plane at 0.1 and its far plane at 10.
  loader_->Quad()->SetLocalPosition(0.0f, 0.0f, -3.0f);
  loader_->Quad()->SetSequence(kSequence);
  const gpu::Image frame = Frame();
  ASSERT_EQ(frame.width, kSize);
  // Bilinear filtering of the 2 x 2 texels at a pixel's centre; outside the image the border is
  // transparent black, so the outermost pixels blend towards black.
  const auto predict = [&](int x, int y, int c) {
    // Maps a pixel's centre to texel units in which texel centres are whole numbers. Pixel 16
    // gives 16.5 / 64 * 2 - 0.5 = 0.016, almost exactly texel 0, and pixel 31 gives 0.484, a
    // nearly even mix of both.
    const double tx = (x + 0.5) / kSize * 2.0 - 0.5, ty = (y + 0.5) / kSize * 2.0 - 0.5;
    // Left of the first texel centre tx is negative, and a plain cast would round it up to 0. At
    // pixel 0 tx is -0.484, so floor gives x0 = -1 and fx = 0.516.
    const int x0 = static_cast<int>(std::floor(tx)), y0 = static_cast<int>(std::floor(ty));
    const double fx = tx - x0, fy = ty - y0;
    const auto texel = [&](int i, int j) -> double {
      return (i < 0 || j < 0 || i > 1 || j > 1) ? 0.0 : texels[j * 2 + i][c];
    };
    // At the corner pixel 0, 0 only the first texel counts, with weight 0.516 * 0.516 = 0.266, so
    // its red of 250 is expected as about 66.
    return (texel(x0, y0) * (1 - fx) + texel(x0 + 1, y0) * fx) * (1 - fy) +
           (texel(x0, y0 + 1) * (1 - fx) + texel(x0 + 1, y0 + 1) * fx) * fy;
  };
  // The target's image is read top row first: the quarters' centres, their neighbours and the edges.
  const int points[][2] = {{16, 16}, {15, 15}, {48, 16}, {16, 48}, {48, 48}, {31, 40},
                           {32, 40}, {0, 16},  {63, 48}, {40, 0},  {20, 63}, {0, 0}};
  // Columns 31 and 32 lie on either side of the seam between the texels, where a shift or a wrong
  // filter shows most. Alpha is not compared.
  for (const auto& [x, y] : points)
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR(frame.at(x, y)[c], predict(x, y, c), 3) << "pixel " << x << ", " << y << " channel " << c;
}

TEST(BackgroundMipFile, EachPngBecomesTheLevelsFile) {
  const struct {
    const char* path;
    int level;
    const char* file;
  } cases[] = {
      {"sky/front.png", 0, "sky/front_0.png"}, {"sky/front.png", 2, "sky/front_2.png"},
      {"sky/front", 1, "sky/front"},           {"sky/front.jpg", 1, "sky/front.jpg"},
      {"a.png/b.png", 1, "a_1.png/b_1.png"},
  };
  // Every .png in the path gets the level, even in a folder name, and level 0 is numbered as well.
  // A path without .png comes back unchanged.
  for (const auto& c : cases) EXPECT_EQ(BackgroundLoader::MipFile(c.path, c.level), c.file) << c.path;
}

}  // namespace
}  // namespace glimmora::avatar::halvine3d
