#include "bundle_command.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/bundle/json_form.h"

namespace glimmora::host {
namespace {

constexpr const char* kUsage =
    "usage: glimmora bundle dump FILE           print a scene bundle as JSON (memory-table form)\n"
    "       glimmora bundle encode FILE.json OUT write a scene bundle from that JSON form\n";

std::optional<std::string> ReadWholeFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

int Dump(const char* path) {
  auto bytes = ReadWholeFile(path);
  if (!bytes) {
    std::fprintf(stderr, "glimmora bundle dump: cannot read %s\n", path);
    return 1;
  }
  auto json = core::bundle::BundleToJson(std::move(*bytes));
  if (!json) {
    std::fprintf(stderr, "glimmora bundle dump: %s is not a valid scene bundle\n", path);
    return 1;
  }
  const std::string text = json->dump(2);
  std::printf("%s\n", text.c_str());
  return 0;
}

int Encode(const char* input, const char* output) {
  auto text = ReadWholeFile(input);
  if (!text) {
    std::fprintf(stderr, "glimmora bundle encode: cannot read %s\n", input);
    return 1;
  }
  const auto json = nlohmann::ordered_json::parse(*text, nullptr, /*allow_exceptions=*/false);
  if (json.is_discarded()) {
    std::fprintf(stderr, "glimmora bundle encode: %s is not valid JSON\n", input);
    return 1;
  }
  std::string error;
  auto bytes = core::bundle::BundleFromJson(json, error);
  if (!bytes) {
    std::fprintf(stderr, "glimmora bundle encode: %s: %s\n", input, error.c_str());
    return 1;
  }
  std::ofstream out(output, std::ios::binary | std::ios::trunc);
  out.write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
  out.close();
  if (!out) {
    std::fprintf(stderr, "glimmora bundle encode: cannot write %s\n", output);
    return 1;
  }
  return 0;
}

}  // namespace

int RunBundleCommand(int argc, char** argv) {
  const std::string_view sub = argc > 0 ? argv[0] : "";
  if (sub == "dump" && argc == 2) return Dump(argv[1]);
  if (sub == "encode" && argc == 3) return Encode(argv[1], argv[2]);
  std::fputs(kUsage, stderr);
  return 2;
}

}  // namespace glimmora::host
