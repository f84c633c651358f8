#include "avatar/cartoon/loader.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>
#include <vector>

#include "avatar/cartoon/defined.h"
#include "core/global_flags.h"
#include "core/helpers/deep_copy.h"
#include "core/logging.h"
#include "runtime/runtime.h"
#include "value/table.h"

namespace glimmora::avatar::cartoon {
namespace {

using value::Table;
using value::TablePtr;
using value::Value;

Value Member(const Value& holder, std::string_view key) {
  const Table* table = holder.tablePointer();
  return table == nullptr ? Value() : table->rawget(key);
}

std::optional<std::string> TextMember(const Value& holder, std::string_view key) {
  const Value member = Member(holder, key);
  if (const std::string* text = member.asString()) return *text;
  return std::nullopt;
}

// The newest regular file below `folder` whose name begins with `stem` and ends with ".json".
std::optional<std::string> NewestStoredRecord(const std::filesystem::path& folder, const std::string& stem) {
  namespace fs = std::filesystem;
  std::error_code failed;
  fs::recursive_directory_iterator walk(folder, fs::directory_options::skip_permission_denied, failed);
  if (failed) return std::nullopt;
  std::optional<std::string> newest;
  long long newestSeconds = 0;
  for (; walk != fs::recursive_directory_iterator(); walk.increment(failed)) {
    if (failed) break;
    const fs::directory_entry& entry = *walk;
    std::error_code typeFailed;
    if (!fs::is_regular_file(entry.symlink_status(typeFailed))) continue;
    const std::string name = entry.path().filename().string();
    if (name.size() < 5 || name.compare(0, stem.size(), stem) != 0 || name.size() < stem.size() ||
        name.compare(name.size() - 5, 5, ".json") != 0)
      continue;
    struct stat status {};
    if (::lstat(entry.path().c_str(), &status) != 0) continue;
    const auto seconds = static_cast<long long>(status.st_mtime);
    if (!newest || seconds > newestSeconds) {
      newest = entry.path().string();
      newestSeconds = seconds;
    }
  }
  return newest;
}

}  // namespace

Value ColourOf(const Value& blueGreenRed) {
  const Table* triple = blueGreenRed.tablePointer();
  if (triple == nullptr || triple->length() != 3) return {};
  double channel[3];
  for (int i = 0; i < 3; ++i) {
    const std::optional<double> number = triple->rawget(std::int64_t{i + 1}).asNumber();
    if (!number) return {};
    channel[i] = *number / 255.0;
  }
  return Value(
      Table::List({value::Num(channel[2]), value::Num(channel[1]), value::Num(channel[0]), value::Num(1.0)}));
}

Loader::Loader(runtime::Runtime& runtime)
    : Loader(runtime.Get<corelib::IFileSystem>(), runtime.Get<core::OrvelJson>(), runtime.Get<Web>(),
             runtime.Get<ResLoader>()) {}

Loader::Loader(corelib::IFileSystem& files, core::OrvelJson& json, Web& web, ResLoader& resources)
    : files_(files), json_(json), web_(web), resources_(resources) {}

std::string Loader::OutputPath(const std::string& name) const {
  if (outputFolder_.empty()) return name;
  return (std::filesystem::path(outputFolder_) / name).string();
}

Value Loader::ReadNamedFile(const std::string& path) {
  const std::optional<std::string> resolved = files_.PathAssembly(path);
  if (!resolved || !files_.isFileExist(*resolved)) {
    core::ERROR("[CARTOON]: Can not find file" + resolved.value_or(path));
    return {};
  }
  return json_.LaodJsonFile(*resolved);
}

ImageResult Loader::OnImageChanged(const std::string& photo) {
  if (!clientReady_) return {};
  SendResult sent = web_.SendImage(photo);
  if (!sent.ok) {
    core::ERROR("[CARTOON]: Connect server error.");
    return {};
  }
  return {true, std::move(sent.result)};
}

std::string Loader::_GetDetailFile(const Value& configuration) {
  const std::optional<std::string> win = TextMember(configuration, "detail_win");
  const std::optional<std::string> android = TextMember(configuration, "detail_android");
  const std::optional<std::string> winPath = win ? files_.PathAssembly(*win) : std::nullopt;
  const std::optional<std::string> androidPath = android ? files_.PathAssembly(*android) : std::nullopt;
  std::string choice = winPath.value_or(std::string());

  if (core::Flags().On(core::Platform::Android) && androidPath) {
    const std::filesystem::path named(*androidPath);
    const std::string name = named.filename().string();
    if (name.size() >= 5) {
      const std::filesystem::path folder = named.has_parent_path() ? named.parent_path() : ".";
      if (std::optional<std::string> newest = NewestStoredRecord(folder, name.substr(0, name.size() - 5)))
        choice = *newest;
    }
  }
  core::LOG("use detail file: " + choice);
  return choice;
}

Value Loader::_ReplaceAssets(const Value& record) {
  const Value appearance = Member(record, "appearance");
  const Table* attributes = appearance.tablePointer();
  if (attributes == nullptr) {
    core::ERROR("[CARTOON]: the detail record has no appearance");
    return {};
  }
  const Value male = attributes->rawget("male");
  const std::string gender = (male.isNumeric() && male.asNumber() == 1.0) ? "male" : "female";

  const std::optional<std::string> templatePath = resources_.GetTemplate(gender);
  if (!templatePath) {
    core::ERROR("[CARTOON]: no " + gender + " template: the resource configuration names none");
    return {};
  }
  const Value read = ReadNamedFile(*templatePath);
  if (read.isAbsent()) return {};
  const Value copy = core::deepcopy(read);
  const Value description = Member(copy, "cartoon");
  if (!description.isTable()) {
    core::ERROR("[CARTOON]: the " + gender + " template has no cartoon description");
    return {};
  }
  Table& cartoon = *description.asTable();
  Value models = cartoon.rawget("models");
  if (!models.isTable()) {
    models = Value(Table::Make());
    cartoon.rawset("models", models);
  }

  std::vector<std::pair<Value, Value>> labels;
  for (const auto& entry : *attributes) labels.push_back(entry);
  for (const auto& [attribute, label] : labels) {
    if (!attribute.isString()) continue;
    FoundResource found = resources_.GetResource(*attribute.asString(), label, gender);
    if (found.model && *found.model == "face")
      cartoon.rawset("face", std::move(found.resource));
    else
      models.asTable()->rawset(*attribute.asString(), std::move(found.resource));
  }
  const Value weights = Member(record, "id_weights");
  if (!weights.isAbsent()) cartoon.rawset("id_weights", core::deepcopy(weights));
  return description;
}

Value Loader::Load(const std::optional<std::string>& path) {
  const Value configuration = json_.LaodJsonFile(path.value_or(std::string(defined::kDefaultConfig)));
  if (!configuration.isTable()) return {};
  if (const std::optional<std::string> resources = TextMember(configuration, "default")) {
    const std::optional<std::string> labels = TextMember(configuration, "labels");
    if (!labels) {
      core::ERROR("[CARTOON]: the loader configuration names default without labels");
      return {};
    }
    resources_.LoadLabels(*labels);
    resources_.LoadResources(*resources);
  }
  if (image.empty()) image = TextMember(configuration, "image").value_or(std::string());

  Value record;
  bool answered = false;  // a record came, whatever it holds
  if (!image.empty()) {
    if (web_.Initialize(Member(configuration, "host"), Member(configuration, "port"))) {
      clientReady_ = true;
      ImageResult analysed = OnImageChanged(image);
      answered = analysed.ok;
      record = std::move(analysed.record);
    } else {
      core::ERROR("[CARTOON]: the photo cannot be analysed: the loader configuration needs host and port");
    }
  } else {
    record = ReadNamedFile(_GetDetailFile(configuration));
    answered = !record.isAbsent();
  }
  if (!record.isTable()) {
    if (answered) core::ERROR("[CARTOON]: the detail record is no JSON object");
    return {};
  }

  Value description = _ReplaceAssets(record);
  if (description.isAbsent()) return {};
  json_.SaveJsonObject(record, OutputPath("detail.json"));

  TablePtr answer = Table::Make();
  answer->rawset("config", description);
  answer->rawset("hair_color", ColourOf(Member(Member(record, "appearance"), "hair_color")));
  answer->rawset("skin_color", ColourOf(Member(Member(record, "face_reconstruction"), "albedo_color")));
  const Value result(answer);
  json_.SaveJsonObject(result, OutputPath("res.json"));
  return result;
}

}  // namespace glimmora::avatar::cartoon
