/*
 * Lets a test compare one list of text lines with the calls it expects, in order, even across
 * several modules, because each recorder appends to the Journal it was built with. InstallModule
 * builds a recorder, hands it to the entry's features and returns a reference through which the
 * test reads what else was kept. The makeup recorders also hold state, so their answers depend on
 * earlier loads and releases. The journal is held by reference and must outlive the last recorded
 * call.
 */
#pragma once
// Feature modules that record the calls of the entries' feature operations into a journal, with
// the answers a makeup loader, an editor makeup manager and the stylish loaders would give.
#include <map>
#include <set>

#include "../feature_recorder.h"
#include "feature/capabilities.h"
#include "feature/operations.h"
#include "value/text_form.h"

namespace glimmora::camera::entry_testing {

// The makeup loader: holds the types it loaded; a release answers the types left.
class RecordingMakeup : public feature::FeatureModule, public feature::MakeupOperations {
 public:
  explicit RecordingMakeup(Journal& journal) : feature::FeatureModule("glimmora_makeup"), journal_(journal) {}
  bool LoadMakeup(const value::Value& type, const std::string&, const value::Value& document,
                  const std::shared_ptr<render::CameraNode>& camera) override {
    journal_.push_back("LoadMakeup " + value::ToText(type));
    // Types are keyed by their text form. The type is held even when loads is false, so a later
    // release still finds it.
    types_.insert(value::ToText(type));
    lastDocument = document;
    lastCamera = camera;
    return loads;
  }
  // Tells an unknown type from the last one released. With a and b loaded, releasing a answers
  // {b}, releasing b then answers an empty list, and releasing a again answers nullopt.
  std::optional<std::vector<value::Value>> ReleaseMakeup(const value::Value& type) override {
    journal_.push_back("ReleaseMakeup " + value::ToText(type));
    if (types_.erase(value::ToText(type)) == 0) return std::nullopt;
    std::vector<value::Value> left;
    // The types left come back as strings in sorted order, whatever kind of value they were loaded
    // with.
    for (const std::string& each : types_) left.push_back(value::Value(each));
    return left;
  }
  // Noted even for a type that was never loaded; nothing is stored.
  void SetMakeupStrength(double strength, const value::Value& type) override {
    journal_.push_back("SetMakeupStrength " + value::ToText(type) + " " + value::NumberText(strength));
  }
  value::Value lastDocument;
  std::shared_ptr<render::CameraNode> lastCamera;
  bool loads = true;  // what LoadMakeup answers

 private:
  Journal& journal_;
  std::set<std::string> types_;
};

// The editor makeup manager: holds its types and their strengths.
class RecordingEditorMakeup : public feature::FeatureModule, public feature::EditorMakeupOperations {
 public:
  explicit RecordingEditorMakeup(Journal& journal)
      : feature::FeatureModule("editormakeupmanager"), journal_(journal) {}
  void LoadConfig(const std::string&, const value::Value& type, const value::Value&) override {
    journal_.push_back("EditorLoadConfig " + value::ToText(type));
    // A new type starts at 1.0, and loading a held type again resets it to 1.0.
    strengths_[value::ToText(type)] = 1.0;
  }
  bool ReleaseResource(const value::Value& type) override {
    journal_.push_back("EditorReleaseResource " + value::ToText(type));
    return strengths_.erase(value::ToText(type)) > 0;
  }
  bool IsExistMakeup() const override { return !strengths_.empty(); }
  // The call is journalled before the lookup, so a strength for an unknown type leaves a line but
  // answers false and stores nothing.
  bool SetMakeupStrength(double strength, const value::Value& type) override {
    journal_.push_back("EditorSetMakeupStrength " + value::ToText(type));
    auto held = strengths_.find(value::ToText(type));
    if (held == strengths_.end()) return false;
    held->second = strength;
    return true;
  }
  // Absent for a type not held, which keeps it apart from a strength of 0. The two queries leave
  // no line in the journal.
  value::Value GetMakeupStrengthByType(const value::Value& type) const override {
    auto held = strengths_.find(value::ToText(type));
    return held == strengths_.end() ? value::Value() : value::Num(held->second);
  }

 private:
  Journal& journal_;
  std::map<std::string, double> strengths_;
};

// A stylish loader or the background manager: a recording feature that also notes SetShow and the
// document loads.
class RecordingLoader : public RecordingFeature,
                        public feature::DocumentOperations,
                        public feature::FilterStrengthOperations,
                        public feature::Showing {
 public:
  // The base is initialized before the members, so it gets name while it is still whole; only then
  // is it moved into name_.
  RecordingLoader(std::string name, Journal& journal, bool loadAnswer)
      : RecordingFeature(name, journal, loadAnswer), name_(std::move(name)), journal_(journal) {}
  void SetShow(bool show) override { journal_.push_back(name_ + ":SetShow " + (show ? "true" : "false")); }
  // Noted as LoadDocument and answers true whatever loadAnswer was given. The using declaration
  // below keeps the base's LoadConfig overloads visible beside this one.
  bool LoadConfig(const std::string& path, const value::Value&) override {
    journal_.push_back(name_ + ":LoadDocument " + path);
    return true;
  }
  using RecordingFeature::LoadConfig;
  void SetFilterStrength(double strength) override {
    journal_.push_back(name_ + ":SetFilterStrength " + value::NumberText(strength));
  }

 private:
  std::string name_;
  Journal& journal_;
};

// The photo-to-video template manager: notes each element it is given by its texture id.
class RecordingPhotoTemplates : public feature::FeatureModule, public feature::PhotoTemplateOperations {
 public:
  explicit RecordingPhotoTemplates(Journal& journal)
      : feature::FeatureModule("quillmeremanager"), journal_(journal) {}
  void SetMaskVideoTexture(const value::Value& textureId, const value::Value&) override {
    journal_.push_back("SetMaskVideoTexture " + value::ToText(textureId));
  }
  // The lists as they arrived, noted by their texture ids.
  void SetLyric(const feature::TemplateTextLists& lists) override {
    journal_.push_back("SetLyric" + Ids(lists));
    lyrics.push_back(lists);
  }
  // Kept whole because the journal line holds only the ids; quotations are not kept.
  std::vector<feature::TemplateTextLists> lyrics;  // each lyric call's lists, in order
  void SetQuotation(const feature::TemplateTextLists& lists) override {
    journal_.push_back("SetQuotation" + Ids(lists));
  }
  void ShowLyric(bool show) override {
    journal_.push_back(std::string("ShowLyric ") + (show ? "true" : "false"));
  }
  void ClearLyric() override { journal_.push_back("ClearLyric"); }
  void ShowQuotation(bool show) override {
    journal_.push_back(std::string("ShowQuotation ") + (show ? "true" : "false"));
  }
  void ClearQuotation() override { journal_.push_back("ClearQuotation"); }

 private:
  // Puts a space before each id, so 201 and 202 give " 201 202" and the line reads "SetLyric 201
  // 202". With no elements the line is the bare call name.
  static std::string Ids(const feature::TemplateTextLists& lists) {
    std::string ids;
    for (std::int64_t i = 1; i <= lists.Count(); ++i) ids += " " + value::ToText(lists.Element(i).textureId);
    return ids;
  }
  Journal& journal_;
};

// The reference is taken before the move, which empties the local pointer but leaves the module
// where it is. It holds only while the entry keeps the module.
template <class Module, class... Args>
Module& InstallModule(CameraEntry& entry, const feature::ModuleSpec& feature, Args&&... args) {
  auto module = std::make_unique<Module>(std::forward<Args>(args)...);
  Module& ref = *module;
  entry.Features().Install(feature, std::move(module));
  return ref;
}

}  // namespace glimmora::camera::entry_testing
