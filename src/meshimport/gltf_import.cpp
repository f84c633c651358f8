/*
 * Drives the import from one asset file to a folder of engine files. ImportGltf loads the model,
 * Convert turns skins, animations and meshes into encoded bytes held in an Output, and only then
 * does Output::Write touch the disk, so an asset that fails to convert leaves no files behind.
 * Node names are made once in Convert and handed to every converter, which is how skeleton joints,
 * animation tracks and mesh skins refer to the same joint. Errors travel as exceptions and become
 * a message in ImportGltf.
 */
#include "meshimport/gltf_import.h"

#include <tiny_gltf.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "meshimport/accessors.h"
#include "meshimport/convert.h"
#include "meshimport/gltf_reading.h"
#include "meshimport/model_items.h"
#include "platform/meshfile/mesh_file.h"

namespace glimmora::meshimport {
namespace {

tinygltf::Model Load(const std::string& file) {
  tinygltf::Model model = ReadGltfModel(file);
  if (model.meshes.empty()) throw ImportError(file + " holds no mesh");
  return model;
}

// The skin of every mesh: that of the first node that draws it with one (-1: none).
std::vector<int> SkinsOfMeshes(const tinygltf::Model& model) {
  std::vector<int> skins(model.meshes.size(), -1);
  for (const tinygltf::Node& node : model.nodes) {
    if (node.mesh < 0) continue;
    ItemAt(model.meshes, node.mesh, "mesh");
    // A node that draws the mesh without a skin decides nothing. If nodes draw mesh 0 with no
    // skin, skin 2 and skin 1 in turn, the result is 2.
    if (node.skin < 0) continue;
    ItemAt(model.skins, node.skin, "skin");
    int& skin = skins[static_cast<std::size_t>(node.mesh)];
    if (skin < 0) skin = node.skin;
  }
  return skins;
}

// Unique file names: a name met again gets its number.
std::string Unique(std::map<std::string, int>& taken, const std::string& name) {
  const int n = taken[name]++;
  return n == 0 ? name : name + "_" + std::to_string(n);
}

// The smallest bone count of the skinning materials that holds the joints.
int BoneCount(std::size_t joints) {
  for (int count : {30, 60, 90, 120})
    if (joints <= static_cast<std::size_t>(count)) return count;
  return static_cast<int>(joints);
}

// Holds the caller's report by reference, so it must not outlive it.
struct Output {
  std::filesystem::path folder;
  ImportReport& report;
  std::vector<std::pair<std::string, std::vector<std::uint8_t>>> files;
  void Add(std::string name, std::vector<std::uint8_t> bytes) {
    files.emplace_back(std::move(name), std::move(bytes));
  }
  void Write() {
    std::filesystem::create_directories(folder);
    for (const auto& [name, bytes] : files) {
      std::string error;
      if (!meshfile::WriteFileBytes((folder / name).string(), bytes, error)) throw ImportError(error);
      // Added after the write succeeds, so when a later file fails the report still lists those
      // already written.
      report.written.push_back(name);
    }
  }
};

nlohmann::ordered_json Vec(const maths::vector3& v) {
  return nlohmann::ordered_json::array({v.x, v.y, v.z});
}

void Convert(const tinygltf::Model& model, Output& out) {
  const std::vector<std::string> names = NodeNames(model);
  std::map<std::string, int> taken;
  nlohmann::ordered_json config = {{"version", 2}};
  std::vector<std::string> skeletons;
  for (std::size_t s = 0; s < model.skins.size(); ++s) {
    skeletons.push_back(
        Unique(taken, FileSafe(model.skins[s].name, "skin" + std::to_string(s)) + ".skeleton"));
    out.Add(skeletons.back(), meshfile::EncodeSkeleton(ConvertSkin(model, static_cast<int>(s), names)));
  }
  nlohmann::ordered_json animation;
  for (std::size_t a = 0; a < model.animations.size(); ++a) {
    meshfile::KeyFrames frames = ConvertAnimation(model, static_cast<int>(a), names, kSampleRate);
    const std::string file =
        Unique(taken, FileSafe(frames.name, "animation" + std::to_string(a)) + ".animation");
    // The config has room for one animation and names the first; the others are still written as
    // files.
    if (a == 0)
      animation = {{"name", file}, {"hasscale", frames.hasScale}, {"framecount", frames.frameCount}};
    out.Add(file, meshfile::EncodeKeyFrames(frames));
  }
  // The animation sits inside the skeleton entry, so without a skin the config mentions neither,
  // though the animation files are still written.
  if (!skeletons.empty()) {
    config["skeleton"] = {{"name", skeletons.front()}};
    if (!animation.is_null()) config["skeleton"]["animation"] = animation;
  }
  config["meshes"] = nlohmann::ordered_json::array();
  const std::vector<int> skins = SkinsOfMeshes(model);
  for (std::size_t m = 0; m < model.meshes.size(); ++m) {
    const int skin = skins[m];
    ConvertedMesh converted = ConvertMesh(model, static_cast<int>(m), skin, names);
    const std::string base = Unique(taken, FileSafe(model.meshes[m].name, "mesh" + std::to_string(m)));
    nlohmann::ordered_json entry = {
        {"name", base + ".mesh"},
        {"material", {{"alphamode", 0}, {"pbrmetallicroughness", nlohmann::ordered_json::object()}}},
        {"boundingbox",
         {{"min", Vec(converted.mesh.bindBox.min)}, {"max", Vec(converted.mesh.bindBox.max)}}}};
    // Counts the joints of the skin, not those the vertices use.
    if (skin >= 0) entry["maxbonecnt"] = BoneCount(converted.mesh.skin.joints.size());
    if (!converted.targets.empty()) {
      entry["blendshapes"] = nlohmann::ordered_json::array();
      for (auto& [name, target] : converted.targets) {
        entry["blendshapes"].push_back(name);
        out.Add(Unique(taken, base + "_" + name) + ".mesh", meshfile::EncodeMesh(target));
      }
    }
    out.Add(base + ".mesh", meshfile::EncodeMesh(converted.mesh));
    config["meshes"].push_back(entry);
  }
  const std::string text = config.dump(2) + "\n";
  // Added last, and files are written in the order they were added, so the config appears only
  // after the files it names.
  out.Add("config.json", std::vector<std::uint8_t>(text.begin(), text.end()));
}

}  // namespace

std::vector<std::string> NodeNames(const tinygltf::Model& model) {
  std::vector<std::string> names;
  std::map<std::string, int> taken;
  // Position n belongs to node n; the converters index this list by node number, so no node may be
  // skipped.
  for (std::size_t n = 0; n < model.nodes.size(); ++n)
    names.push_back(Unique(taken, FileSafe(model.nodes[n].name, "node" + std::to_string(n))));
  return names;
}

std::string FileSafe(const std::string& name, const std::string& fallback) {
  std::string out;
  // Dots and slashes become underscores too, so a name from the asset cannot add a folder or an
  // extension: a/b.c gives a_b_c. The cast is needed because isalnum is undefined for negative
  // values. The fallback serves only an empty name; one made of nothing but replaced characters
  // stays a row of underscores.
  for (char c : name) out += (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') ? c : '_';
  return out.empty() ? fallback : out;
}

bool ImportGltf(const std::string& file, const std::string& outdir, ImportReport& report,
                std::string& error) {
  try {
    tinygltf::Model model = Load(file);
    Output out{outdir, report, {}};
    Convert(model, out);
    out.Write();
    return true;
  } catch (const ImportError& e) {
    error = e.what();
    // Some messages, such as the one from Load, already name the file; the others get it put in
    // front.
    if (error.find(file) == std::string::npos) error = file + ": " + error;
  } catch (const std::exception& e) {
    error = std::string("cannot convert ") + file + ": " + e.what();
  }
  return false;
}

}  // namespace glimmora::meshimport
