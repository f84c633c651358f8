#pragma once
// editsystem: the effect editor's edit system as the runtime asks it, whether the editor is playing
// the scene. The editor host sets the state; elsewhere the editor never plays. A service of the runtime.
namespace glimmora::editor {

class EditSystem {
 public:
  bool IsPlay() const { return playing_; }
  void SetPlay(bool playing) { playing_ = playing; }

 private:
  bool playing_ = false;
};

}  // namespace glimmora::editor
