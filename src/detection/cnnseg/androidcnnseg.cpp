#include "detection/cnnseg/androidcnnseg.h"

#include <string>

#include "core/global_flags.h"
#include "detection/ml/mask_texture.h"
#include "detection_defined/defined.h"
#include "platform/corelib/file_system.h"
#include "platform/host/dovrapp.h"
#include "platform/mlservice/cnnseg_shell.h"

namespace glimmora::detection {
namespace {

// mlcnnseg's CnnSegShell as the service the shell talks to.
class CnnSegShellService : public host::UpperSegService {
 public:
  explicit CnnSegShellService(std::shared_ptr<mlservice::CnnSegShell> shell) : shell_(std::move(shell)) {}
  bool OffersSetType() const override { return true; }
  void SetType(std::int64_t type) override { shell_->SetType(type); }
  std::int64_t Init(int width, int height, const std::string& modelPath) override {
    return shell_->Init(width, height, modelPath);
  }
  tamrixcore::PixelStreamPtr GetConstTexStream(int width, int height, int value) override {
    return shell_->GetConstTexStream(width, height, value);
  }
  void SetSpeedId(int speed) override { shell_->SetSpeedId(speed); }
  void SetThreshold(double threshold) override { shell_->SetThreshold(threshold); }
  tamrixcore::PixelStreamPtr Run(const tamrixcore::PixelStreamPtr& stream) override {
    return shell_->Run(stream);
  }

 private:
  std::shared_ptr<mlservice::CnnSegShell> shell_;
};

androidcnnseg::Binding LookUpBinding(runtime::Runtime& runtime) {
  if (core::Flags().On(core::Platform::Windows)) {
    if (core::IsFlagSet("_X64")) return {};
    mlservice::CnnSegModule& module = runtime.Get<mlservice::CnnSegModule>();
    if (!module.State().loaded) return {};
    return [&module]() -> std::shared_ptr<host::UpperSegService> {
      auto shell = module.Create();
      return shell ? std::make_shared<CnnSegShellService>(std::move(shell)) : nullptr;
    };
  }
  // A host without the class makes no service object: the shell then never initialises.
  host::Dovrapp* bridge = runtime.Get<host::BridgeModule>().Require();
  if (!bridge) return {};
  return [bridge] { return bridge->NewUpperSegService(); };
}

std::string ModelPath(runtime::Runtime& runtime) {
  const std::string path =
      std::string(detection_defined::cnnseg_path) + std::string(detection_defined::cnnseg_modle_use);
  return runtime.Get<corelib::IFileSystem>().PathAssembly(path).value_or(path);
}

}  // namespace

androidcnnseg::androidcnnseg(runtime::Runtime& runtime)
    : runtime_(runtime), binding_(LookUpBinding(runtime)) {}

tamrixcore::PixelStreamPtr androidcnnseg::FirstMask(host::UpperSegService& service, int w, int h) {
  const int n = w > 0 ? h * maskOutW / w / 2 : 0;
  return service.GetConstTexStream(maskOutW, 2 * n, 0);
}

void androidcnnseg::InitCnnSeg(int width, int height) {
  if (!binding_) binding_ = LookUpBinding(runtime_);
  if (!binding_) return;
  cnnsegInit = false;
  newupd = false;
  cnnseg = binding_();
  if (!cnnseg) return;
  if (cnnseg->OffersSetType()) cnnseg->SetType(segType);
  const std::int64_t status = cnnseg->Init(width, height, ModelPath(runtime_));
  tsPara = cnnseg->GetConstTexStream(4, 4, 0);
  cnnseg->SetSpeedId(1);
  cnnseg->SetThreshold(-1);
  if (status == detection_defined::cnnsegFlag::SUCCESS) {
    cnnsegInit = true;
    w = width;
    h = height;
  }
  cnnsegts = FirstMask(*cnnseg, width, height);
  cnnsegtexture = cnnsegts ? MakeMaskTexture(*cnnsegts) : nullptr;
}

void androidcnnseg::OnResizeView(int width, int height) {
  if (!binding_ || (width == w && height == h)) return;
  cnnsegInit = false;
  cnnseg.reset();
}

tamrixcore::TexturePtr androidcnnseg::Update(const tamrixcore::PixelStreamPtr& stream, double) {
  if (!binding_) return nullptr;
  Run(stream);
  return cnnsegtexture;
}

void androidcnnseg::Run(const tamrixcore::PixelStreamPtr& stream) {
  if (!newupd || !cnnSegMark || !cnnsegInit || !cnnseg) return;
  tamrixcore::PixelStreamPtr mask = cnnseg->Run(stream ? stream : tsPara);
  if (!mask || !cnnsegtexture || !PutMask(*cnnsegtexture, *mask)) return;
  cnnsegts = std::move(mask);
  newupd = false;
}

}  // namespace glimmora::detection
