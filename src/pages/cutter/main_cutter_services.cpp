// The video page's entries of its services: the audio stretch and record nodes and the smart
// enhancement (src/pages/cutter).
#include <cstdint>
#include <string>

#include "core/logging.h"
#include "pages/cutter/audio_record.h"
#include "pages/cutter/audio_stretch.h"
#include "pages/cutter/entry_arguments.h"
#include "pages/cutter/main_cutter.h"
#include "pages/cutter/smart_enhance_proxy.h"
#include "platform/tamrixcore/camera_component.h"
#include "value/text_form.h"

namespace glimmora::pages::cutter {

void main_cutter::BindServiceEntries() {
  using Whole = std::int64_t;
  Offer("CreartAudioStretch",
        TypedEntry("CreartAudioStretch", [this]() { return stretch_.CreartAudioStretch(cutterScene); }));
  Offer("AudioStretchSetParam",
        TypedEntry("AudioStretchSetParam",
                   [this](const std::string& path, double speed) { return stretch_.SetParam(path, speed); }));
  Offer("AudioStretchStart", TypedEntry("AudioStretchStart", [this]() { return stretch_.Start(); }));
  Offer("AudioStretchStop", TypedEntry("AudioStretchStop", [this]() { return stretch_.Stop(); }));
  Offer("AudioStretchClear",
        TypedEntry("AudioStretchClear", [this]() { return stretch_.Clear(cutterScene); }));
  Offer("CreartAudioRecord",
        TypedEntry("CreartAudioRecord", [this]() { return record_.CreartAudioRecord(cutterScene); }));
  Offer("StartRecord", TypedEntry("StartRecord", [this]() { return record_.StartRecord(); }));
  Offer("StopRecord", TypedEntry("StopRecord", [this]() { return record_.StopRecord(); }));
  Offer("AudioRecordClear", TypedEntry("AudioRecordClear", [this]() { return record_.Clear(cutterScene); }));
  Offer("EnableSmartEnhance",
        TypedEntry("EnableSmartEnhance", [this](const value::Value& enable, Whole level, Whole shiftMs) {
          core::LOG("[main_cutter::EnableSmartEnhance]enable: " + value::ToText(enable) +
                    ", level: " + std::to_string(level) + ", shiftMs: " + std::to_string(shiftMs));
          if (enable.asBoolean() == std::optional<bool>(true)) {
            if (!proxy_.IsInit() && mainCamera)
              proxy_.Init(mainCamera->GetComponentAs<tamrixcore::CameraComponent>(tamrixcore::CT_CAMERA));
            proxy_.Enable(static_cast<double>(level), static_cast<double>(shiftMs));
          } else {
            proxy_.Disable();
          }
          return true;
        }));
}

}  // namespace glimmora::pages::cutter
