#pragma once
// VtuberFaceManager: the avatar manager's face manager (stand-in), what the avatar entry's face
// kneading reaches. LoadConfig keeps the face attributes; EnterEditFaceMode and ExitEditFaceMode
// switch the edit mode; SetFaceValue(key, value) records the value under the key and, when a
// blend-shape component below the avatar names a target `key`, sets that target's weight.
#include <map>
#include <memory>
#include <string>

#include "core/object_model.h"
#include "platform/tamrixcore/node.h"
#include "value/value.h"

namespace glimmora::avatarapp {

class VtuberFaceManager : public core::Object {
 public:
  void Attach(const tamrixcore::NodePtr& avatar) { avatar_ = avatar; }
  void LoadConfig(const value::Value& faceAttr) { config = faceAttr; }
  void EnterEditFaceMode() { editing = true; }
  void ExitEditFaceMode() { editing = false; }
  // Whether a blend-shape target took the value.
  bool SetFaceValue(const std::string& key, double value);

  value::Value config;
  bool editing = false;
  std::map<std::string, double> values;

 private:
  std::weak_ptr<tamrixcore::Node> avatar_;
};

}  // namespace glimmora::avatarapp
