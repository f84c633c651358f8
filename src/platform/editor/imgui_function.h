#pragma once
// imguifunction: the effect editor's immediate-mode UI binding as the behaviours see it (a service
// of the runtime): the mouse buttons held, the mouse position and the content region of a window by
// name, in mouse coordinates. The editor host (or a test) sets what it answers. Outside the editor
// the binding does not exist for behaviours: the behaviour files that need it refuse to load.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "maths/maths.h"

namespace glimmora::editor {

class imguifunction {
 public:
  bool IsMouseDown(int button) const { return down_.count(button) > 0; }
  maths::vector2 GetMousePos() const { return mouse_; }
  // Left, top, right, bottom; nothing for a window the editor does not show.
  std::optional<maths::vector4> GetContentsRegionRectbyName(std::string_view window) const {
    const auto it = regions_.find(std::string(window));
    if (it == regions_.end()) return std::nullopt;
    return it->second;
  }

  void SetMouseDown(int button, bool down) {
    if (down)
      down_.insert(button);
    else
      down_.erase(button);
  }
  void SetMousePos(maths::vector2 position) { mouse_ = position; }
  void SetContentsRegionRect(const std::string& window, maths::vector4 rect) { regions_[window] = rect; }

 private:
  std::set<int> down_;
  maths::vector2 mouse_{0.0f};
  std::map<std::string, maths::vector4> regions_;
};

}  // namespace glimmora::editor
