// The video page's entries of its services: the audio stretch and record nodes and the smart
// enhancement (src/pages/cutter).
#include <cstdint>
#include <string>

#include "camera/video/entry_arguments.h"
#include "camera/video/video_page_entry.h"
#include "core/logging.h"
#include "pages/cutter/audio_record.h"
#include "pages/cutter/audio_stretch.h"
#include "pages/cutter/smart_enhance_proxy.h"
#include "platform/tamrixcore/camera_component.h"
#include "value/text_form.h"

namespace glimmora::camera {

// Fills entries_ with the callables that drive the page's audio stretch, audio record and smart
// enhancement objects by name. The audio lambdas pass straight through and return what the service
// answers, while EnableSmartEnhance holds logic of its own. The lambdas capture this and read
// page_ and mainCamera_ when called, so a camera set after binding is still seen, and the entries
// must not be called once this object is gone.
void VideoPageEntry::BindServiceEntries() {
  using Whole = std::int64_t;
  entries_["CreartAudioStretch"] =
      PageEntry("CreartAudioStretch", [this]() { return stretch_.CreartAudioStretch(page_); });
  entries_["AudioStretchSetParam"] =
      PageEntry("AudioStretchSetParam",
                [this](const std::string& path, double speed) { return stretch_.SetParam(path, speed); });
  entries_["AudioStretchStart"] = PageEntry("AudioStretchStart", [this]() { return stretch_.Start(); });
  entries_["AudioStretchStop"] = PageEntry("AudioStretchStop", [this]() { return stretch_.Stop(); });
  entries_["AudioStretchClear"] = PageEntry("AudioStretchClear", [this]() { return stretch_.Clear(page_); });
  entries_["CreartAudioRecord"] =
      PageEntry("CreartAudioRecord", [this]() { return record_.CreartAudioRecord(page_); });
  entries_["StartRecord"] = PageEntry("StartRecord", [this]() { return record_.StartRecord(); });
  entries_["StopRecord"] = PageEntry("StopRecord", [this]() { return record_.StopRecord(); });
  entries_["AudioRecordClear"] = PageEntry("AudioRecordClear", [this]() { return record_.Clear(page_); });
  entries_["EnableSmartEnhance"] =
      PageEntry("EnableSmartEnhance", [this](const value::Value& enable, Whole level, Whole shiftMs) {
        core::LOG("[main_cutter::EnableSmartEnhance]enable: " + value::ToText(enable) +
                  ", level: " + std::to_string(level) + ", shiftMs: " + std::to_string(shiftMs));
        // An empty optional compares unequal to optional true, so a value that asBoolean has no
        // answer for takes the Disable path, just as false does.
        if (enable.asBoolean() == std::optional<bool>(true)) {
          // Init waits for the first enabling that finds a main camera, and is skipped while
          // IsInit answers true.
          if (!proxy_.IsInit() && mainCamera_)
            proxy_.Init(mainCamera_->GetComponentAs<tamrixcore::CameraComponent>(tamrixcore::CT_CAMERA));
          proxy_.Enable(static_cast<double>(level), static_cast<double>(shiftMs));
        } else {
          proxy_.Disable();
        }
        // Both branches answer true, so the caller cannot read from it whether the enhancement is
        // on.
        return true;
      });
}

}  // namespace glimmora::camera
