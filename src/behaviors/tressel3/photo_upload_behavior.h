#pragma once
// PhotoUpload ("comm:script/tressel3/PhotoUploadBehavior"): lets an effect show a picture the user
// picks. At awake it publishes a picture under the device texture "PHOTO_UPLOAD1" (the one cached
// for this package folder by the last unload, else the first of DefaultTexturePathSet) and, outside
// the editor, asks the host through the transaction centre to let the user pick a photo, a video or
// either (TextureType) within the size, aspect and face restrictions of its members. Every answer
// {"path": absolute path} naming an existing file becomes the published picture, re-proportions the
// screen images and head-tracked stickers of the node tree (RecallImageChange) and pushes
// PhotoUploadResponse under the behaviour's host id (_hostID) on the event bus when it is listened
// to. At destroy the last picture's path is cached under the package folder for the next load.
//
// Stored members, in order: TextureType (choice: "photo" PHOTO, "video" VIDEO, "photovideo"
// PHOTO_VIDEO; default 0), SizeLimit (true), SizeRange (360, 99999, 480, 99999: width min, max,
// height min, max), AspectLimit (true), AspectRange (0.2, 5), FaceLimit (false), TextureNum (1, kept
// only), DefaultTexturePathSet (["comm:documents/texture/material/blank.jpg"]),
// RecommendTexturePathSet ([[]]: the first list holds "proj:" paths the host offers as suggestions).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "blueprint_events/transaction_center.h"
#include "core/behavior/described_behavior.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/texture_entity.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::behaviors::tressel3 {

inline constexpr const char* kPhotoUploadPath = "comm:script/tressel3/PhotoUploadBehavior";
inline constexpr const char* kPhotoUploadIdError = "[PhotoUpload] Can Not Create Appropriate ID";

class PhotoUpload final : public core::DescribedBehavior<PhotoUpload>,
                          public blueprint_events::TransactionWaiter {
 public:
  explicit PhotoUpload(runtime::Runtime& runtime);  // the runtime its class is described in

  // A static, clamped, linearly filtered texture of the picture file without mip-maps, keeping its
  // source pixels. A file that cannot be read gives a texture that samples black (and an error line).
  tamrixcore::TexturePtr CreateTexEntity(const std::string& path) const;
  // The request text the host receives ({"rec_source": [...], "restrictions": [...]}), also logged
  // as "PhotoUpload " + text at error level.
  std::string RequestData() const;
  // Tells `node` and its descendants (depth first) of the new picture `tex` published as
  // `redirectName`: the screen images' PhotoUploadRecall, and head-tracked stickers whose _MainTex
  // is known by that name get _TexAspect = width / height of `tex` (the sticker shader is the one the
  // behaviour's runtime defines).
  void RecallImageChange(const tamrixcore::NodePtr& node, const tamrixcore::TexturePtr& tex,
                         const std::string& redirectName) const;
  // Up to 10 draws of ceil(random x 1000000) until one is not pending in the centre; -1 after that.
  std::int64_t _CreateTransactionId() const;

  bool _IsTimeOut(double /*elapsedMs*/) override { return false; }
  void _TimeOut() override {}
  // Takes the host's answer; true always, so the request stays open for the user's next pick.
  bool _Ready(const std::string& json) override;

  // Each path of DefaultTexturePathSet and of the lists of RecommendTexturePathSet, each followed by
  // its ".meta" description when one lies beside it.
  value::Values GetResourceDependencies() override;

  const std::string& StickerPath() const { return stickerPath_; }
  const std::string& CachePath() const { return cachePath_; }
  std::optional<std::int64_t> TransactionId() const { return transactionId_; }
  bool NeedPushEvent() const { return needPushEvent_; }

 protected:
  void _OnAwake() override;
  void _OnStart() override;
  void _OnUpdate(double /*frameTime*/) override {}
  void _OnDestroy() override;

 private:
  tamrixcore::NodePtr HostNode() const;
  // Publishes the picture under "PHOTO_UPLOAD1" and answers it.
  tamrixcore::TexturePtr Publish(const std::string& path);
  // Pushes PhotoUploadResponse under the host id when the bus has a listener for it.
  bool PushResponseEvent();

  std::string stickerPath_;
  std::string cachePath_;
  std::optional<std::int64_t> transactionId_;
  bool needPushEvent_ = false;
  runtime::Runtime& runtime_;
};

// Describes the class in the runtime's class table and files its behaviour file.
void RegisterPhotoUpload(runtime::Runtime& runtime, value::ClassTable& classes);

}  // namespace glimmora::behaviors::tressel3
