// The file service's package rule, reader by reader: while a package is loaded, every reader of a
// path that a package names (a bundle's texture, mesh or material, a material's include, a font, a
// glyph table, a description, a sound, a physics file, a particle's texture, a script's query) opens
// it inside the package or the runtime's own folders, or refuses it with a logged error naming the
// path. An outside file that the reader would take (a green picture, a font, a description...) is
// never taken, whether it is named by its full path, reached by climbing out of the package, linked
// from inside it or is a device; the same reader takes the package's own file. A file the host named
// itself is taken where it lies.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/services/callback_registry.h"
#include "platform/corelib/beneath_open.h"
#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "platform/corelib/services/services_system.h"
#include "platform/gpu/image.h"
#include "platform/gpu/material_source.h"
#include "platform/material_text/material_definition.h"
#include "platform/tamrixcore/description_files.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/material_entity.h"
#include "platform/tamrixcore/mesh_resources.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/text_set.h"
#include "platform/tamrixcore/texture_entity.h"
#include "render/nodes/particle_node.h"
#include "render/services/image_request.h"
#include "render/textures/textureloader.h"
#include "runtime/runtime.h"
#include "sound/soundplayer.h"
#include "sticker/physx/physicspaser.h"
#include "testing/temp_dir.h"

namespace glimmora::camera {
namespace {

namespace fs = std::filesystem;
using corelib::LogCapture;
using corelib::LogLevel;

// A green picture: where a reader would take it, it shows.
std::vector<std::uint8_t> GreenPng() {
  gpu::Image image = gpu::MakeImage(4, 4, 4, 255);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) image.at(x, y)[0] = image.at(x, y)[2] = 0;
  return gpu::EncodePng(image);
}

bool IsGreen(const tamrixcore::TexturePtr& texture) {
  if (!texture || texture->Pixels().size() < 4) return false;
  const std::vector<std::uint8_t>& p = texture->Pixels();
  return p[0] == 0 && p[1] == 255 && p[2] == 0;
}

void WriteBytes(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> BytesOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

const char* const kDescription = R"({"Type": "CPU", "Data": {"Passes": []}})";
const char* const kPhysics = R"({"cull": false, "rigidBody": [], "springJoint": []})";
const char* const kMaterialText =
    "#MATERIAL_DEFINE Flat\nVERTEX_SHADER = { \"TransformPosition\" }\nFRAGMENT_SHADER = { \"Flat\" "
    "}\n#END_DEFINE\n";

// One reader: the file it takes (written inside the package and outside it under the same name),
// and how it is asked for a path (true when it took the file).
struct Reader {
  const char* name;
  std::string file;
  std::function<std::vector<std::uint8_t>()> content;
  // True when the reader took the file; the log of the call is at hand for readers that say no more.
  std::function<bool(const std::string& path, const LogCapture& log)> read;
};

class PackageRule : public ::testing::Test {
 protected:
  void SetUp() override {
    files.AddPackageFolder(Package().string());
    files.SetResourcePath(Package().string() + "/");
  }
  fs::path Package() const { return dir.path() / "pkg"; }
  fs::path Outside() const { return dir.path() / "outside"; }
  void Write(const Reader& reader) {
    WriteBytes(Package() / reader.file, reader.content());
    WriteBytes(Outside() / reader.file, reader.content());
    const fs::path link = Package() / ("linked_" + fs::path(reader.file).filename().string());
    if (!fs::is_symlink(link)) fs::create_symlink(Outside() / reader.file, link);
  }

  std::vector<Reader> Readers() {
    const auto text = [](const std::string& t) {
      return [t] { return std::vector<std::uint8_t>(t.begin(), t.end()); };
    };
    const fs::path font = tamrixcore::DefaultFontFile();
    const fs::path mesh = fs::path(GLIMMORA_EXAMPLES_DIR) / "sticker3d/hat/hat.mesh";
    const std::string shader =
        (fs::path(GLIMMORA_RESOURCE_DIR) / "documents/material/shaders/outputs.shader").string();
    runtime::Runtime& rt = runtime::Current();
    return {
        {"texture (the post effects' look-up tables and glyph textures load so too)", "green.png", GreenPng,
         [](const std::string& path, const LogCapture&) {
           auto texture = std::make_shared<tamrixcore::TextureEntity>();
           texture->PushMetadata(std::make_shared<tamrixcore::TextureFileMetadata>(path));
           texture->SetJobType(tamrixcore::JT_SYNCHRONOUS);
           texture->SetKeepSource(true);
           return texture->CreateResource() && IsGreen(texture);
         }},
        {"particle texture (a material's texture slot)", "green.png", GreenPng,
         [](const std::string& path, const LogCapture&) {
           auto material = std::make_shared<tamrixcore::MaterialEntity>();
           material->PushMetadata(std::make_shared<tamrixcore::StringBufferMetadata>(kMaterialText));
           material->SetKeepSource(true);
           material->CreateResource();
           material->PushTextureMetadata(0, std::make_shared<tamrixcore::TextureFileMetadata>(path));
           return IsGreen(material->GetTexture(0));
         }},
        {"texture loaded on the texture-load service", "green.png", GreenPng,
         [&rt](const std::string& path, const LogCapture&) {
           render::textureloader::Initialize();
           tamrixcore::TexturePtr arrived;
           auto arrival = value::MakeFunction("arrived", [&](const value::Values& args) {
             arrived = args[2].asHandleOf<tamrixcore::TextureEntity>();
             return value::Values{};
           });
           const auto registration =
               runtime::Current().Get<core::CallbackRegistry>().RegisterCallback(arrival);
           render::textureloader::CreateTexture(registration.agent, registration.index, 1, 1, path, false,
                                                true);
           render::textureloader::Wait();
           rt.Get<corelib::IServicesSystem>().DeliverAnswers();
           return arrived && arrived->isReady() && IsGreen(arrived);
         }},
        {"image of the image-loading service", "green.png", GreenPng,
         [&rt](const std::string& path, const LogCapture&) {
           // The request is made on the script thread; the service then reads the file it names so.
           const std::optional<render::ImageRequest> request = render::MakeImageRequest(rt, path);
           std::string error;
           if (request && corelib::ReadConfined(request->file, 1 << 20, error)) return true;
           if (request) corelib::LogError("image service: cannot read " + path + ": " + error);
           return false;
         }},
        {"mesh", "hat.mesh", [mesh] { return BytesOf(mesh); },
         [](const std::string& path, const LogCapture&) {
           std::string error;
           if (tamrixcore::ReadMeshResource(path, error)) return true;
           corelib::LogError("mesh " + path + ": " + error);  // as the mesh render says it
           return false;
         }},
        {"skeleton", "a.skeleton", text("not a skeleton"),
         [](const std::string& path, const LogCapture&) {
           std::string error;
           tamrixcore::ReadSkeletonResource(path, error);  // not a skeleton: what counts is a refusal
           corelib::LogError("skeleton " + path + ": " + error);
           return error.find("refused") == std::string::npos && error.find("leads out") == std::string::npos;
         }},
        {"key frames", "a.animation", text("not key frames"),
         [](const std::string& path, const LogCapture&) {
           std::string error;
           tamrixcore::ReadKeyFramesResource(path, error);  // no key frames: what counts is a refusal
           corelib::LogError("key frames " + path + ": " + error);
           return error.find("refused") == std::string::npos && error.find("leads out") == std::string::npos;
         }},
        {"material", "flat.material", text(kMaterialText),
         [](const std::string& path, const LogCapture&) {
           auto material = std::make_shared<tamrixcore::MaterialEntity>();
           material->PushMetadata(std::make_shared<tamrixcore::PathMetadata>(path));
           return material->CreateResource();
         }},
        {"shader include of a material", "outputs.shader", [shader] { return BytesOf(shader); },
         [](const std::string& path, const LogCapture&) {
           const std::string material = "#include \"" + path + "\"\n" + kMaterialText;
           auto definition = material_text::ParseMaterial(material, "test material");
           return definition && gpu::AssembleShaderSources(*definition, definition->defines.front(), nullptr,
                                                           "test material", gpu::CurrentRuntimeServices())
                                    .has_value();
         }},
        {"font", "font.ttf", [font] { return BytesOf(font); },
         [](const std::string& path, const LogCapture&) {
           auto set = std::make_shared<tamrixcore::TextSetEntity>();
           set->PushMetadata(std::make_shared<tamrixcore::PathMetadata>(path));
           return set->CreateResource();
         }},
        {"glyph table (from a font)", "glyphs.ttf", [font] { return BytesOf(font); },
         [](const std::string& path, const LogCapture&) {
           return std::make_shared<tamrixcore::SDFTextSetEntity>()->ReadUVInfo(path);
         }},
        {"texture description", "green.png.meta", text(R"({"wrapS": "TW_REPEAT"})"),
         [](const std::string& path, const LogCapture&) {
           return tamrixcore::ReadTextureDescription(path) != nullptr;
         }},
        {"render-target file", "target.fbo", text(R"({"size": [8, 8]})"),
         [](const std::string& path, const LogCapture&) {
           return tamrixcore::ReadRenderTargetFile(path).has_value();
         }},
        {"particle description", "fx/spark.json", text(kDescription),
         [](const std::string& path, const LogCapture&) {
           render::ParticleNode node(runtime::Current().Get<tamrixcore::Engine>());
           node.CreateResource(path);
           return node.HasEmitter();
         }},
        {"sound", "clip.mp3", text("a clip"),
         [](const std::string& path, const LogCapture& log) {
           // A desktop build plays nothing: what counts is that the clip is not refused.
           const std::size_t before = log.Lines().size();
           sound::soundplayer().LoadSound(path);
           const std::vector<LogCapture::Line> lines = log.Lines();
           for (std::size_t i = before; i < lines.size(); ++i)
             if (lines[i].level == LogLevel::Error) return false;
           return true;
         }},
        {"physics file", "ears_physics.json", text(kPhysics),
         [&rt](const std::string& path, const LogCapture& log) {
           const std::size_t before = log.Lines().size();
           sticker::physicspaser physics(rt, path, nullptr, nullptr);
           const std::vector<LogCapture::Line> lines = log.Lines();
           for (std::size_t i = before; i < lines.size(); ++i)
             if (lines[i].text.find("physics file") != std::string::npos) return false;
           return true;
         }},
        {"a script's file query", "data.txt", text("data"),
         [this](const std::string& path, const LogCapture&) { return files.PackageFileExists(path); }},
    };
  }

  testing::TempDir dir;
  corelib::IFileSystem& files = runtime::Current().Get<corelib::IFileSystem>();
};

TEST_F(PackageRule, EveryReaderOfAPackagePathTakesThePackagesFileAndRefusesWhatLiesOutside) {
  for (const Reader& reader : Readers()) {
    SCOPED_TRACE(reader.name);
    Write(reader);
    {
      LogCapture log;
      EXPECT_TRUE(reader.read((Package() / reader.file).string(), log)) << "the package's own file";
      EXPECT_TRUE(reader.read("ress:" + reader.file, log)) << "the package's own file by its prefix";
      EXPECT_FALSE(log.Contains("lies outside the package"));
    }
    struct Hostile {
      const char* name;
      std::string path;
      const char* reason;  // in an error that also names the path
    };
    const Hostile hostile[] = {
        {"a full path outside", (Outside() / reader.file).string(), "lies outside the package"},
        {"a climb out of the package", (Package() / ".." / Outside().filename() / reader.file).string(),
         "lies outside the package"},
        {"a prefixed climb out", "ress:../outside/" + reader.file, "leaves the folder of ress:"},
        {"a link out of the package",
         (Package() / ("linked_" + fs::path(reader.file).filename().string())).string(),
         "leads out of its folder"},
        {"a device", "/dev/zero", "lies outside the package"},
        {"a file of the system", "/etc/passwd", "lies outside the package"},
    };
    for (const Hostile& h : hostile) {
      SCOPED_TRACE(h.name);
      LogCapture log;
      EXPECT_FALSE(reader.read(h.path, log));
      // An error names the path, and, when the reader's own checks let the path reach the file
      // service, the rule's reason (a particle description also wants a folder and an extension).
      bool named = false, reason = false;
      for (const auto& line : log.Lines()) {
        if (line.level != LogLevel::Error) continue;
        named = named || line.text.find(h.path) != std::string::npos;
        reason = reason || line.text.find(h.reason) != std::string::npos;
      }
      if (std::string(reader.name) != "particle description" || h.path.find('.') != std::string::npos) {
        EXPECT_TRUE(reason || std::string(reader.name) == "a script's file query") << h.reason;
      }
      // A script's query is told nothing, and says nothing either.
      if (std::string(reader.name) != "a script's file query") {
        EXPECT_TRUE(named) << h.path;
      }
    }
  }
}

TEST_F(PackageRule, AFileTheHostNamedIsTakenWhereItLies) {
  WriteBytes(Outside() / "host.png", GreenPng());
  const std::string path = (Outside() / "host.png").string();
  const auto read = [&] {
    auto texture = std::make_shared<tamrixcore::TextureEntity>();
    texture->PushMetadata(std::make_shared<tamrixcore::TextureFileMetadata>(path));
    texture->SetJobType(tamrixcore::JT_SYNCHRONOUS);
    texture->SetKeepSource(true);
    return texture->CreateResource() && IsGreen(texture);
  };
  LogCapture log;
  EXPECT_FALSE(read());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "texture: " + path + " lies outside the package"));
  files.NameHostFile(path);
  EXPECT_TRUE(read()) << "the host's own picture";
  EXPECT_FALSE(files.PackageFileExists(path)) << "a script is still told nothing of it";
  // Without a package loaded, paths are used as they stand.
  files.ForgetPackageFolders();
  files.SetResourcePath("");
  WriteBytes(Outside() / "other.png", GreenPng());
  auto texture = std::make_shared<tamrixcore::TextureEntity>();
  texture->PushMetadata(
      std::make_shared<tamrixcore::TextureFileMetadata>((Outside() / "other.png").string()));
  texture->SetJobType(tamrixcore::JT_SYNCHRONOUS);
  EXPECT_TRUE(texture->CreateResource());
}

}  // namespace
}  // namespace glimmora::camera
