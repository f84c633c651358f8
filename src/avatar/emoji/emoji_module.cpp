#include "avatar/emoji/emoji_module.h"

#include "core/json/orvel_json.h"
#include "core/logging.h"
#include "detection/pose/trans_posture.h"
#include "detection_sources/videodecet.h"
#include "feature/expression_avatar.h"
#include "platform/corelib/file_system.h"
#include "runtime/runtime.h"
#include "value/table.h"

namespace glimmora::avatar::emoji {

std::optional<std::string> PackageFolderOf(const std::string& configPath) {
  const std::size_t slash = configPath.rfind('/');
  if (slash == std::string::npos || slash == 0) return std::nullopt;
  const std::string name = configPath.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == name.size()) return std::nullopt;
  return configPath.substr(0, slash);
}

emoji::emoji(runtime::Runtime& runtime) : feature::FeatureModule("blendshape"), runtime_(runtime) {}

void emoji::Mirror() {
  // The other features only ask whether a head is held: a marker record stands for it.
  if (emoji3d) {
    value::TablePtr marker = value::Table::Make();
    marker->rawset("class", value::Value("orvelemoji"));
    runtime_.Get<feature::ExpressionAvatar>().emoji3d = value::Value(marker);
  } else {
    runtime_.Get<feature::ExpressionAvatar>().emoji3d = value::Value();
  }
}

bool emoji::LoadConfig(const std::string& path) {
  const value::Value config = runtime_.Get<core::OrvelJson>().LaodJsonFile(path);
  const value::TablePtr table = config.asTable();
  if (!table || !table->has("blendshape")) return true;
  const std::optional<std::string> folder = PackageFolderOf(path);
  if (!folder) {
    core::ERROR("blendshape: no package folder in the config path " + path);
    return false;
  }
  runtime_.Get<corelib::IFileSystem>().SetResourcePath(*folder + "/");
  return LoadEmojiConfig(table->rawget("blendshape"));
}

bool emoji::LoadEmojiConfig(const value::Value& block) {
  ReleaseResource();
  auto head = std::make_shared<orvelemoji>(HeadServices::Of(runtime_));
  if (!head->ParseConfig(block)) return false;
  emoji3d = std::move(head);
  Mirror();
  return true;
}

std::optional<detection::Posture> emoji::GetPosition(const detection::CameraView* camera) {
  // The detection source and the estimator are taken when first used: the source is chosen when it
  // is first asked for, after the host has set the entry up.
  const detection::FaceList& faces = runtime_.Get<detection_sources::videodecet>().Source().GetFaces();
  auto& posture = runtime_.Get<detection::transposture>();
  posture.Update(faces, camera);
  const detection::PostureList& postures = posture.GetPostures();
  if (postures.empty()) return std::nullopt;
  return postures.front();
}

bool emoji::Positioning() {
  if (!emoji3d) return false;
  const std::optional<detection::Posture> posture = GetPosition();
  if (!posture) return false;
  emoji3d->SetPosition(posture);
  return true;
}

std::optional<EmojiData> emoji::GetEmojiData() {
  if (!emoji3d) return std::nullopt;
  return emoji3d->ReceiveInputDatas();
}

void emoji::_UpdateExpression(double def) {
  std::optional<EmojiData> record = GetEmojiData();
  if (!record) return;
  emoji3d->UpdateData(*record);
  emoji3d->UpdateModel(&*record, def);
}

void emoji::Update(double def) {
  // A head without a face has nothing to show or track.
  if (!emoji3d || !emoji3d->face_model) return;
  if (Positioning()) {
    _UpdateExpression(def);
    emoji3d->SetShow(true);
  } else {
    emoji3d->SetShow(false);
  }
}

void emoji::UpdateExp(double def) {
  if (!emoji3d) return;
  emoji3d->trans->SetWorldScale(maths::vector3(0.9f));
  if (emoji3d->face_model) _UpdateExpression(def);
  emoji3d->SetShow(true);
}

bool emoji::ReleaseResource() {
  if (emoji3d) emoji3d->Release();
  emoji3d.reset();
  Mirror();
  return true;
}

}  // namespace glimmora::avatar::emoji
