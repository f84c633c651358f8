/*
 * Reads the asset's bytes once, measures how deep its JSON nests, and only then lets tinygltf
 * parse those same bytes from memory. The loader reaches further files through callbacks that
 * share one FolderFiles object, and the image callback leaves pictures undecoded. Failures found
 * here are thrown as ImportError with the file's path in the message.
 */
#include "meshimport/gltf_reading.h"

#include <tiny_gltf.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "meshimport/accessors.h"
#include "meshimport/folder_files.h"
#include "meshimport/json_depth.h"

namespace glimmora::meshimport {
namespace {

// Images are not converted: the loader is told every image loaded, so that none is decoded.
bool SkipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int,
               void*) {
  return true;
}

// The loader's file access, through the asset's folder.
bool FileExists(const std::string& path, void* files) {
  return static_cast<const FolderFiles*>(files)->Resolve(path).has_value();
}

std::string ExpandFilePath(const std::string& path, void*) {
  return path;  // no home folders or variables: a URI is a path inside the folder or nothing
}

bool ReadWholeFile(std::vector<unsigned char>* out, std::string* error, const std::string& path,
                   void* files) {
  std::string why;
  auto bytes = static_cast<const FolderFiles*>(files)->Read(path, why);
  if (!bytes) {
    if (error) *error = why;
    return false;
  }
  *out = std::move(*bytes);
  return true;
}

bool WriteWholeFile(std::string* error, const std::string&, const std::vector<unsigned char>&, void*) {
  if (error) *error = "an import writes no files through the loader";
  return false;
}

// The copy through memcpy lets the word sit at any alignment. A position whose four bytes do not
// all fit gives 0 instead of a read past the buffer.
std::uint32_t Word(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  std::uint32_t word = 0;
  if (at + 4 <= bytes.size()) std::memcpy(&word, bytes.data() + at, 4);
  return word;
}

// The JSON chunk of a .glb (empty when the container is malformed: the loader then refuses it).
std::string_view GlbJson(const std::vector<std::uint8_t>& bytes) {
  constexpr std::uint32_t kJsonChunk = 0x4E4F534A;  // "JSON"
  // The container's header takes 12 bytes, then come the chunk's length at 12 and its type at 16,
  // so the text starts at 20. The size is tested first so that the subtraction below cannot wrap:
  // a file of 100 bytes allows a length of at most 80.
  if (bytes.size() < 20 || Word(bytes, 16) != kJsonChunk) return {};
  const std::size_t length = Word(bytes, 12);
  if (length > bytes.size() - 20) return {};
  return {reinterpret_cast<const char*>(bytes.data()) + 20, length};
}

void CheckNesting(std::string_view json, const std::string& file) {
  // The scan stops one past the limit it is given, so 64 levels pass, while 65 or more come back
  // as 65 and throw.
  if (JsonNestingDepth(json, kMostNesting) > kMostNesting)
    throw ImportError(file + " nests its JSON deeper than " + std::to_string(kMostNesting) + " levels");
}

}  // namespace

tinygltf::Model ReadGltfModel(const std::string& file) {
  std::string error;
  const auto bytes = ReadAssetFile(file, error);
  if (!bytes) throw ImportError("cannot read " + file + ": " + error);
  const bool binary = std::filesystem::path(file).extension() == ".glb";
  // For a .glb only the JSON chunk is scanned, since binary data after it may hold bytes that look
  // like brackets or quotes.
  CheckNesting(binary ? GlbJson(*bytes)
                      : std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()),
               file);

  // Has to live until the load returns, because the callbacks receive its address as a bare
  // pointer. They cast it back to const, so the const_cast below lets nothing change it.
  const FolderFiles files(std::filesystem::path(file).parent_path().string());
  tinygltf::TinyGLTF loader;
  loader.SetImageLoader(SkipImage, nullptr);
  loader.SetFsCallbacks(
      {FileExists, ExpandFilePath, ReadWholeFile, WriteWholeFile, const_cast<FolderFiles*>(&files)});
  tinygltf::Model model;
  std::string err, warn;
  const auto size = static_cast<unsigned int>(bytes->size());
  const bool ok =
      binary ? loader.LoadBinaryFromMemory(&model, &err, &warn, bytes->data(), size, files.folder())
             : loader.LoadASCIIFromString(&model, &err, &warn, reinterpret_cast<const char*>(bytes->data()),
                                          size, files.folder());
  while (!err.empty() && std::isspace(static_cast<unsigned char>(err.back()))) err.pop_back();
  // Trailing whitespace is gone from err by now, so a message of nothing but line breaks counts as
  // empty and gets the fallback text.
  if (!ok) throw ImportError("cannot read " + file + ": " + (err.empty() ? "not a glTF 2.0 asset" : err));
  return model;
}

}  // namespace glimmora::meshimport
