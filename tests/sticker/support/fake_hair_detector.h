#pragma once
// A hair detector whose answer the test sets: registered in the current runtime's detector registry
// under CNNSEG_FULL_HAIR (replacing the standard one), it keeps its judges and mark and answers
// GetSegTextureAndBox with `answer` (nothing while it is absent). Judges are held weakly, as the
// registry holds them.
#include <memory>
#include <optional>
#include <vector>

#include "detection/segment/faceseg.h"
#include "detection/segment/seg_detector.h"
#include "detection_defined/defined.h"
#include "runtime/runtime.h"
#include "value/function.h"

namespace glimmora::sticker::testing {

class FakeHairDetector : public detection::SegDetector {
 public:
  struct Judge {
    value::Value obj;
    std::weak_ptr<const value::FunctionObject> func;
  };

  static std::shared_ptr<FakeHairDetector> Install() {
    auto detector = std::make_shared<FakeHairDetector>();
    runtime::Current().Get<detection::faceseg>().RegisterSeg(detection_defined::faceSegType::CNNSEG_FULL_HAIR,
                                                             detector);
    return detector;
  }

  void SetType(std::int64_t key) override { type = key; }
  std::int64_t GetType() const override { return type; }
  void RegisterCnnSegJudgeFunc(const value::Value& obj, const value::FunctionPtr& func) override {
    judges.push_back({obj, func});
  }
  void Initialize(int, int) override {}
  bool IsInitialize() const override { return true; }
  void SetCnnSegMark(bool on) override { mark = on; }
  bool GetSegmentMark() const override { return mark; }
  void Update(const tamrixcore::PixelStreamPtr&, double) override {}
  void OnResizeView(int, int) override {}
  void RunSeg() override {}
  std::optional<detection::MaskAnswer> GetSegTextureAndBox() override {
    ++asked;
    return answer;
  }

  // What each judge that is still there answers when asked with its object.
  std::vector<value::Values> AskJudges() const {
    std::vector<value::Values> answers;
    for (const Judge& judge : judges)
      if (value::FunctionPtr func = judge.func.lock())
        answers.push_back(value::Call(value::Value(func), {judge.obj}));
    return answers;
  }

  std::int64_t type = detection_defined::faceSegType::CNNSEG_FULL_HAIR;
  std::vector<Judge> judges;
  bool mark = false;
  int asked = 0;
  std::optional<detection::MaskAnswer> answer;
};

}  // namespace glimmora::sticker::testing
