#pragma once
// A receiver that hears every event of the avatar vocabulary (but those it is told to pass over) and
// records what it heard, with the resource folder as it stood at that moment; the stand-in for the
// loaders in the facade's tests, the witness of the loaders' events in theirs.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "avatar/halvine3d/defined.h"
#include "avatar/halvine3d/event_observer.h"
#include "avatar/halvine3d/receivers.h"
#include "avatar/halvine3d/utility.h"
#include "platform/corelib/file_system.h"
#include "value/value.h"

namespace glimmora::avatar::halvine3d::testing {

struct Heard {
  std::string event;
  value::Values payload;
  std::string resourceFolder;
};

class RecordingReceiver : public Receiver {
 public:
  explicit RecordingReceiver(corelib::IFileSystem& files, std::vector<Heard>& log,
                             std::vector<std::string_view> passedOver = {})
      : files_(files), log_(log), passedOver_(std::move(passedOver)) {}

  void Register(EventObserver& observer) override {
    ++registrations_;
    for (const EventName& event : kEvents) {
      if (std::find(passedOver_.begin(), passedOver_.end(), event.text) != passedOver_.end()) continue;
      auto hear = CreateInovation(this, &RecordingReceiver::Hear);
      observer.Register(event.text, [hear, name = std::string(event.text)](const value::Values& payload) {
        hear(name, payload);
      });
    }
  }
  int Registrations() const { return registrations_; }

 private:
  void Hear(const std::string& event, const value::Values& payload) {
    log_.push_back({event, payload, files_.GetResourcePath()});
  }

  corelib::IFileSystem& files_;
  std::vector<Heard>& log_;
  std::vector<std::string_view> passedOver_;
  int registrations_ = 0;
};

// The events the loaders fire while they build an item or a skeleton.
inline std::vector<std::string_view> LoaderEvents() {
  return {Event::ON_CREATE_MATERIAL, Event::ON_CREATE_BLENDSHAPE_NODE, Event::ON_CREATE_MESH_NODE,
          Event::ON_CREATE_MESH_NODE_FINISHED, Event::ON_CREATE_SKELETON_FINISHED};
}

// The names of what was heard, in order.
inline std::vector<std::string> Names(const std::vector<Heard>& log) {
  std::vector<std::string> names;
  for (const Heard& heard : log) names.push_back(heard.event);
  return names;
}

}  // namespace glimmora::avatar::halvine3d::testing
