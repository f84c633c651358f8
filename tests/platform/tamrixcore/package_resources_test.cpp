// Resources a package names (textures, mesh files, materials, glyph tables) are read inside the
// package folder: a link that leads out, a FIFO or an image whose header claims more pixels than the
// runtime decodes is refused with its reason, and the same files as plain package files load.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "engine_fixture.h"
#include "platform/corelib/file_system.h"
#include "platform/corelib/image_limits.h"
#include "platform/corelib/log.h"
#include "platform/meshfile/mesh_file.h"
#include "platform/tamrixcore/image_decoding.h"
#include "platform/tamrixcore/mesh_resources.h"
#include "runtime/runtime.h"
#include "testing/model_assets.h"
#include "testing/temp_dir.h"

namespace glimmora::tamrixcore {
namespace {
namespace fs = std::filesystem;

// Lays out a package folder with a neighbour file outside it for each kind of resource. The inner
// and outer files have the same content, so a link that is refused is refused for where it leads
// and not for what it holds.
class PackageResources : public EngineTest {
 protected:
  void SetUp() override {
    fs::create_directories(package());
    const std::uint8_t pixel[4] = {1, 2, 3, 255};
    ASSERT_NE(stbi_write_png((dir / "outside.png").c_str(), 1, 1, 4, pixel, 4), 0);
    ASSERT_NE(stbi_write_png((dir / "package/dot.png").c_str(), 1, 1, 4, pixel, 4), 0);
    std::string error;
    ASSERT_TRUE(
        meshfile::WriteFileBytes(dir / "outside.mesh", meshfile::EncodeMesh(testing::BoxMesh()), error));
    ASSERT_TRUE(
        meshfile::WriteFileBytes(dir / "package/box.mesh", meshfile::EncodeMesh(testing::BoxMesh()), error));
    fs::create_symlink(dir.path() / "outside.png", package() / "linked.png");
    fs::create_symlink(dir.path() / "outside.mesh", package() / "linked.mesh");
    // Opening a FIFO for reading normally waits until something opens it for writing. Nothing does
    // so here, so a loader that opened it like a plain file would hang the test.
    ASSERT_EQ(mkfifo((package() / "pipe.png").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo((package() / "pipe.mesh").c_str(), 0600), 0);
    // A 1 x 1 PNG whose header then claims 16384 x 16384 pixels.
    std::vector<std::uint8_t> giant(fs::file_size(package() / "dot.png"));
    std::ifstream(package() / "dot.png", std::ios::binary)
        .read(reinterpret_cast<char*>(giant.data()), giant.size());
    // PNG keeps width and height as big-endian 32-bit numbers at bytes 16 and 20, after the 8-byte
    // signature and the length and type of the first chunk. The bytes 00 00 40 00 read as 0x4000 =
    // 16384.
    const std::uint8_t side[4] = {0x00, 0x00, 0x40, 0x00};
    std::copy(side, side + 4, giant.begin() + 16);
    std::copy(side, side + 4, giant.begin() + 20);
    std::ofstream(package() / "giant.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(giant.data()), static_cast<std::streamsize>(giant.size()));
    runtime::Current().Get<corelib::IFileSystem>().AddPackageFolder(package().string());
  }
  void TearDown() override {
    // Package folders and the image budget are held by services of the runtime, not by this
    // fixture. Both are put back here because TearDown also runs when a test has stopped early at
    // a failed assertion.
    runtime::Current().Get<corelib::IFileSystem>().ForgetPackageFolders();
    runtime::Current().Get<corelib::ImageLimits>().SetPackageBudget(corelib::kDefaultImageBudget);
  }
  fs::path package() const { return dir.path() / "package"; }
  std::string In(const char* name) const { return (package() / name).string(); }

  bool LoadTexture(const std::string& path) {
    auto texture = std::make_shared<TextureEntity>();
    texture->PushMetadata(std::make_shared<TextureFileMetadata>(path));
    // With a synchronous job the value returned by CreateResource is the outcome of the load
    // itself, and any error has been logged by then.
    texture->SetJobType(JT_SYNCHRONOUS);
    return texture->CreateResource();
  }

  testing::TempDir dir;
};

TEST_F(PackageResources, FilesThatAreNotPlainPackageFilesAreRefusedWithTheirReason) {
  struct Case {
    const char* name;
    bool loads;
    const char* reason;
  };
  const Case textures[] = {
      {"dot.png", true, ""},
      {"linked.png", false, "it leads out of its folder"},
      {"pipe.png", false, "it is not a regular file"},
      {"giant.png", false, "16384 x 16384 pixels is larger than the largest side of 8192"}};
  for (const Case& c : textures) {
    // Each case has a capture of its own, so a reason logged for an earlier file cannot satisfy a
    // later one.
    corelib::LogCapture log;
    EXPECT_EQ(LoadTexture(In(c.name)), c.loads) << c.name;
    if (!c.loads) {
      EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, c.reason)) << c.name;
    }
  }
  const Case meshes[] = {{"box.mesh", true, ""},
                         {"linked.mesh", false, "it leads out of its folder"},
                         {"pipe.mesh", false, "it is not a regular file"}};
  for (const Case& c : meshes) {
    std::string error;
    // The mesh reader reports its reason through the error string and an empty result, where the
    // texture path above goes through the log.
    EXPECT_EQ(ReadMeshResource(In(c.name), error).has_value(), c.loads) << c.name;
    if (!c.loads) {
      EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
  }
}

TEST_F(PackageResources, TheDeviceAndTheBudgetBoundTheImagesThatAreDecoded) {
  auto& limits = runtime::Current().Get<corelib::ImageLimits>();
  const corelib::ConfinedPath dot{package().string(), "dot.png"};
  EXPECT_TRUE(DecodeImageFile(dot, limits.Bounds()).ok());
  // The bounds are a largest side and a byte budget. The single RGBA pixel needs 4 bytes, one more
  // than the 3 allowed, although its side is far below 8192.
  EXPECT_NE(DecodeImageFile(dot, {8192, 3}).error.find("more than the image budget of 3 bytes"),
            std::string::npos);
  // SetUp did write this file, so the error comes from the name climbing out of the folder and not
  // from a file that is absent.
  EXPECT_NE(DecodeImageFile({package().string(), "../outside.png"}, {}).error, "");
  // The budget set here applies to loads made later through a texture entity. The same file loads
  // again once the budget is restored, so a refusal is not remembered for the path.
  limits.SetPackageBudget(3);
  corelib::LogCapture log;
  EXPECT_FALSE(LoadTexture(In("dot.png")));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "more than the image budget of 3 bytes"));
  limits.SetPackageBudget(corelib::kDefaultImageBudget);
  EXPECT_TRUE(LoadTexture(In("dot.png")));
}

}  // namespace
}  // namespace glimmora::tamrixcore
