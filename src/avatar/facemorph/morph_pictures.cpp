/*
 * Supplies the face morph with pictures and landmark lists, and converts between image streams and
 * textures. FetchMorphPicture looks in the caller's two stores and turns to the host bridge only
 * for a missing key; the image it returns is what MakeSlotTexture builds a slot's texture from.
 * LoadMorphTexture and SourceStreamOf serve the other direction, from a file to a texture and from
 * a texture's kept pixels back to a stream.
 */
#include "avatar/facemorph/morph_pictures.h"

#include "core/logging.h"
#include "platform/tamrixcore/kept_texture.h"
#include "platform/tamrixcore/metadata.h"

namespace glimmora::avatar::facemorph {

MorphPicture FetchMorphPicture(host::BridgeModule& bridge, std::int64_t picture, MorphImages& images,
                               MorphLandmarks& landmarks, const std::string& who) {
  // Looked up on the first miss and shared by both lookups below, so a picture present in both
  // stores never calls RequireAI.
  host::AI* ai = nullptr;
  const auto askAI = [&]() {
    if (!ai) ai = bridge.RequireAI();
    return ai;
  };
  auto image = images.find(picture);
  if (image == images.end()) {
    tamrixcore::PixelStreamPtr answer;
    if (host::AI* host = askAI(); host && host->Offers(host::AIOperation::GetMorphTexture))
      answer = host->GetMorphTexture(picture);
    if (!answer) core::ERROR(who + ": the host has no image for picture " + std::to_string(picture));
    image = images.emplace(picture, std::move(answer)).first;
  }
  auto list = landmarks.find(picture);
  if (list == landmarks.end()) {
    std::vector<float> answer;
    if (host::AI* host = askAI(); host && host->Offers(host::AIOperation::GetMorphLandmarks)) {
      // An absent answer leaves the list empty, which ends in the same log line and stored entry
      // as a host that does not offer the operation.
      if (const std::optional<host::Numbers> numbers = host->GetMorphLandmarks(picture))
        answer.assign(numbers->begin(), numbers->end());
    }
    if (answer.empty())
      core::ERROR(who + ": the host has no landmarks for picture " + std::to_string(picture));
    list = landmarks.emplace(picture, std::move(answer)).first;
  }
  // The landmark list is copied, so the result outlives a later clearing of the stores.
  return {image->second, list->second};
}

tamrixcore::TexturePtr MakeSlotTexture(const tamrixcore::PixelStreamPtr& image) {
  if (!image || !tamrixcore::IsWellFormed(*image)) return nullptr;
  auto texture = std::make_shared<tamrixcore::TextureEntity>();
  texture->PushMetadata(std::make_shared<tamrixcore::TextureBufferMetadata>(
      tamrixcore::TU_WRITE, 1, false, tamrixcore::TW_CLAMP_TO_EDGE, tamrixcore::TW_CLAMP_TO_EDGE,
      tamrixcore::TF_LINEAR, tamrixcore::TF_LINEAR, image->GetSize(), tamrixcore::ToRGBA8(*image)));
  // The metadata and job type are both set before CreateResource, which builds the texture from
  // them.
  texture->SetJobType(tamrixcore::JT_SYNCHRONOUS);
  texture->CreateResource();
  return texture;
}

tamrixcore::TexturePtr LoadMorphTexture(const corelib::IFileSystem& files, const std::string& path) {
  if (path.empty()) return nullptr;
  const std::optional<std::string> file = files.PathAssembly(path);
  if (!file) return nullptr;
  return tamrixcore::LoadKeptTexture(*file);
}

tamrixcore::PixelStreamPtr SourceStreamOf(const tamrixcore::TexturePtr& texture) {
  if (!texture || texture->GetSourceStream().empty()) return nullptr;
  auto stream = std::make_shared<tamrixcore::PixelStream>();
  stream->size = texture->GetSize();
  // The format is stated here, not read from the texture, so the check below judges the kept
  // pixels as RGBA.
  stream->format = tamrixcore::PF_R8G8B8A8;
  stream->pixels = texture->GetSourceStream();
  if (!tamrixcore::IsWellFormed(*stream)) return nullptr;
  return stream;
}

}  // namespace glimmora::avatar::facemorph
