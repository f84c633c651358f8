// Building a particle node from its description file.
#include <regex>

#include "core/json/orvel_json.h"
#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/engine.h"
#include "render/nodes/particle_description_values.h"
#include "render/nodes/particle_node.h"

namespace glimmora::render {
namespace {

namespace d = description;

void Error(const std::string& text) {
  corelib::LogError(text);
}

// The folder of a description path: what stands before its last "/", when the path ends in a file
// name with an extension of letters and digits.
std::optional<std::string> DescriptionFolder(const std::string& path) {
  // The form asks for a character other than "/" before the last "/". "effects/fire/spark.json"
  // gives "effects/fire"; "spark.json", "/spark.json" and "effects//spark.json" give nothing.
  static const std::regex kForm(R"(^(.*[^/])/[^/]+\.[A-Za-z0-9]+$)");
  std::smatch match;
  if (!std::regex_match(path, match, kForm)) return std::nullopt;
  return match[1].str();
}

}  // namespace

// Refusals come first, in order: the path's form, the package rule, the file's content. Until
// CreateEmitter runs the node is unchanged, so a description refused by these checks leaves no
// half-built emitter.
void ParticleNode::CreateResource(const std::string& path) {
  const std::optional<std::string> folder = DescriptionFolder(path);
  if (!folder) return Error("ParticleNode: \"" + path + "\" names no description file inside a folder");
  // A description is what a package names: read only where the file service's package rule admits it.
  if (!engine_.GetFileSystem().ConfinePackageFile(path, "particle description")) return;
  const value::TablePtr root = core::LoadJsonFile(path).asTable();
  if (!root) return Error("ParticleNode: no particle description at \"" + path + "\"");
  const std::optional<std::string> type = d::Text(root, "Type");
  const value::TablePtr data = d::Table(root, "Data");
  // The type is compared exactly, so "cpu" is refused. This check also matters because
  // CreateEmitter treats any other text as a request for a free-standing CPU emitter.
  if (!type || (*type != "CPU" && *type != "GPU") || !data)
    return Error("ParticleNode: \"" + path + "\" needs a Type of \"CPU\" or \"GPU\" and a Data object");
  CreateEmitter(*type);
  // The steps below all configure an emitter, so they are left out when none was made.
  if (!HasEmitter()) return;
  SetSpwanAndLifeType(d::Text(root, "SpwanType"), d::Text(root, "LifeType"));
  if (std::optional<double> w = d::Number(root, "ParticleWidth")) {
    // The accessors answer null for an emitter of the other class, so the size reaches whichever
    // one the node has. Without the key the emitter keeps its own size.
    if (auto cpu = CpuEmitter()) cpu->SetParticleWidth(*w);
    if (auto gpu = GpuEmitter()) gpu->SetParticleWidth(*w);
  }
  if (std::optional<double> h = d::Number(root, "ParticleHeight")) {
    if (auto cpu = CpuEmitter()) cpu->SetParticleHeight(*h);
    if (auto gpu = GpuEmitter()) gpu->SetParticleHeight(*h);
  }
  // This fills the textures and passes before the pass materials are set up, and SetUp closes the
  // sequence.
  ReadData(data, *folder);
  SetUpPassMaterials(*folder, data->get("AlphaMode"));
  SetUp();
}

void ParticleNode::ReadData(const value::TablePtr& data, const std::string& folder) {
  if (value::TablePtr transform = d::Table(data, "Transform")) {
    const auto p = d::FieldVector(transform->get("LocalPosition"), 3);
    const auto s = d::FieldVector(transform->get("LocalScale"), 3);
    const auto r = d::FieldVector(transform->get("LocalRotation"), 4);
    // The transform is taken whole or not at all. An absent part blocks all three, but a part that
    // is an object with a missing field passes, with 0 for that field.
    if (p && s && r) {
      SetLocalPosition(maths::vector3(*p));
      SetLocalScale(maths::vector3(*s));
      // The description's fields are read in the order x, y, z, w, while the quaternion takes w
      // first.
      SetLocalRotation(maths::Quaternion(r->w, r->x, r->y, r->z));
    } else {
      Error("ParticleNode: a Transform needs LocalPosition, LocalScale and LocalRotation; it is skipped");
    }
  }
  for (const value::TablePtr& entry : d::Entries(data->get("Affector"), "Affector"))
    ReadAffector(entry, folder);
  for (const value::TablePtr& entry : d::Entries(data->get("Textures"), "Textures")) {
    const std::optional<std::string> texture = d::Text(entry, "Path");
    // A missing slot is 0. The test is made on the real number, so the cast further down stays
    // within 0 to 31.
    const double slot = d::Number(entry, "Slot").value_or(0.0);
    if (slot < 0.0 || slot > 31.0) {
      Error("ParticleNode: texture slot " + std::to_string(slot) +
            " is not 0 to 31; the texture takes slot 0");
      // The texture is kept under slot 0 rather than dropped, so the textures after it keep their
      // positions in the list. A missing path is likewise stored as an empty text.
      textures.push_back({0, texture.value_or("")});
      continue;
    }
    textures.push_back({static_cast<int>(slot), texture.value_or("")});
  }
  for (const value::TablePtr& entry : d::Entries(data->get("Pass"), "Pass")) {
    // Type is kept as the raw value and is not checked here. Parameters is a null table when the
    // pass has none, and the three lists may be empty.
    passes.push_back({entry->get("Type"), d::Integers(entry->get("TextureIndex")),
                      d::Table(entry, "Parameters"), d::Texts(entry->get("VertexShaderParts")),
                      d::Texts(entry->get("FragmentShaderParts"))});
  }
}

}  // namespace glimmora::render
