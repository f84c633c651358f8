#include "bundle_command.h"

#include <cstdio>
#include <exception>
#include <fstream>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "composition/composition.h"
#include "core/bundle/json_form.h"
#include "pages/behaviors/gift_packaging.h"
#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "runtime/runtime.h"

namespace glimmora::host {
namespace {

constexpr const char* kUsage =
    "usage: glimmora bundle dump FILE           print a scene bundle as JSON (memory-table form)\n"
    "       glimmora bundle encode FILE.json OUT write a scene bundle from that JSON form\n"
    "       glimmora bundle package FILE --gift DIR  package a gift scene's bundle: Package of each\n"
    "                                          behaviour, with DIR as the gift folder\n";

// A failure of one command: the file it concerns and why (empty: the last error logged meanwhile).
struct Failure {
  std::string file;
  std::string reason;
};

// The whole file through the runtime's file service: regular files only, within its read limit.
std::string ReadInput(const char* path) {
  std::optional<std::string> bytes = runtime::Current().Get<corelib::IFileSystem>().ReadFile(path);
  if (!bytes) throw Failure{path, {}};
  return *bytes;
}

// What went wrong, from the failure or else from the last error logged during the command.
std::string ReasonOf(const Failure& failure, const corelib::LogCapture& log) {
  if (!failure.reason.empty()) return failure.reason;
  const auto lines = log.Lines();
  if (lines.empty()) return "cannot read it";
  std::string reason = lines.back().text;
  if (reason.rfind("ReadFile: ", 0) == 0) reason.erase(0, 10);
  return reason;
}

void Dump(const char* path) {
  std::string error;
  std::optional<std::string> text = core::bundle::BundleToJsonText(ReadInput(path), 2, error);
  if (!text) throw Failure{path, error};  // the decoder's own errors stay quiet
  std::printf("%s\n", text->c_str());
}

void Encode(const char* input, const char* output) {
  const std::string text = ReadInput(input);
  const auto json = core::Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (json.is_discarded()) throw Failure{input, "not valid JSON"};
  std::string error;
  auto bytes = core::bundle::BundleFromJson(json, error);
  if (!bytes) throw Failure{input, error};
  std::ofstream out(output, std::ios::binary | std::ios::trunc);
  out.write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
  out.close();
  if (!out) throw Failure{output, "cannot write it"};
}

// Runs one command; every failure becomes one line on stderr naming the file, and the status 1. The
// errors logged meanwhile are held back: the line says what matters.
template <class Command>
int Guarded(const char* name, const char* file, Command command) {
  corelib::LogCapture log;
  try {
    command();
    return 0;
  } catch (const Failure& f) {
    std::fprintf(stderr, "glimmora bundle %s: %s: %s\n", name, f.file.c_str(), ReasonOf(f, log).c_str());
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "glimmora bundle %s: %s: out of memory\n", name, file);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "glimmora bundle %s: %s: %s\n", name, file, e.what());
  }
  return 1;
}

// Packages a gift: the runtime composed in editor mode (no device: nothing is drawn), the bundle read,
// then each file the behaviours name printed on a line of its own.
void PackageGift(const char* bundle, const char* giftFolder) {
  runtime::Runtime& runtime = runtime::Current();
  composition::Composition editor;
  editor.settings.editor = true;
  composition::Install(runtime, editor);
  const pages::behaviors::GiftPackaging packaged =
      pages::behaviors::PackageGiftBundle(runtime, bundle, giftFolder);
  composition::Uninstall(runtime);
  if (!packaged.ok) throw Failure{packaged.subject, packaged.error};
  for (const std::string& file : packaged.files) std::printf("%s\n", file.c_str());
}

}  // namespace

int RunBundleCommand(int argc, char** argv) {
  const std::string_view sub = argc > 0 ? argv[0] : "";
  if (sub == "dump" && argc == 2) return Guarded("dump", argv[1], [&] { Dump(argv[1]); });
  if (sub == "encode" && argc == 3) return Guarded("encode", argv[1], [&] { Encode(argv[1], argv[2]); });
  if (sub == "package" && argc == 4 && std::string_view(argv[2]) == "--gift")
    return Guarded("package", argv[1], [&] { PackageGift(argv[1], argv[3]); });
  std::fputs(kUsage, stderr);
  return 2;
}

}  // namespace glimmora::host
