/*
 * Bends the picture on a render component with lenses described by components on the child nodes.
 * The first update builds the mesh, material and picture; later updates read the face landmarks,
 * choose a subject and write each lens to numbered shader parameters. Lens n uses slot n, and its
 * mirror image uses slot n + kMaxLens. The subject, human or cat, is shared by the whole runtime,
 * so a change made through one editor is seen by the others.
 */
#include "behaviors/tressel3/face_editor_behavior.h"

#include <cmath>

#include "behaviors/members.h"
#include "behaviors/recognition/camera_pixels.h"
#include "core/behavior/behavior_loader.h"
#include "core/global_flags.h"
#include "core/logging.h"
#include "platform/corelib/file_system.h"
#include "platform/editor/face_liquify_manager.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/material_entity.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "platform/tamrixcore/texture_entity.h"
#include "runtime/runtime.h"
#include "value/class_builder.h"
#include "value/class_table.h"

namespace glimmora::behaviors::tressel3 {

using T = FaceEditor;
using tamrixcore::FaceLiquifyComponent;

namespace {

// The subject every FaceEditor of the runtime shares.
std::string& SharedSubject(runtime::Runtime& runtime) {
  // The address of this static is the key, and its value does not matter. The string is made as
  // "cat" on first use.
  static const char key = 0;
  return runtime.Local<std::string>(&key, [] { return std::string("cat"); });
}

bool EditorMode() {
  return core::Flags().editor;
}

maths::vector2 V2(const glm::dvec2& v) {
  return {static_cast<float>(v.x), static_cast<float>(v.y)};
}

value::Value Num2(const glm::dvec2& v) {
  return value::Value(V2(v));
}

}  // namespace

value::ClassPtr MakeFaceEditorClass(runtime::Runtime& runtime, value::ClassTable& classes) {
  value::ClassPtr cls = core::DefineRuntimeClass<T>(runtime, core::OrvelBehavior::Class(classes),
                                                    "FaceEditor", [&runtime](T&, const value::Values&) {
                                                      // Constructing an editor puts the shared subject
                                                      // back to "cat" for the editors that already exist
                                                      // too.
                                                      SharedSubject(runtime) = "cat";
                                                      core::LOG("Face Editor new is executed!");
                                                    });
  FilePathMember(cls, "Texture", {"png", "jpg", "jpeg", "tga", "bmp", "fbo"},
                 Setter<T>([](T& self, const value::Value& v) { self.SetTexture(v); }), {},
                 Getter<T>([](const T& self) { return value::Value(self.GetTexture()); }));
  ComboMember(cls, "Subject",
              value::Value(ChoiceList({{"human", value::Value("human")}, {"cat", value::Value("cat")}})),
              Setter<T>([](T& self, const value::Value& v) { self.SetFaceType(v); }), {},
              Getter<T>([](const T& self) { return value::Value(self.FaceType()); }));
  value::ClassBuilder<T>(classes, cls)
      .Method("GetTexture", [](const T& self) { return self.GetTexture(); })
      .Method("SetTexture", [](T& self, const value::Value& v) { self.SetTexture(v); })
      .Method("GetFaceType", [](const T& self) { return self.FaceType(); })
      .Method("SetFaceType", [](T& self, const value::Value& v) { self.SetFaceType(v); })
      .Method("Init", &T::Init);
  return cls;
}

// Gives a reference to a name built beforehand, so writing the lenses each frame joins no strings.
// For example, "UNIFORM_POINT" with slot 7 gives "UNIFORM_POINT7". An unknown prefix or a slot out
// of range gives an empty name.
const std::string& LensParameterName(std::string_view prefix, int slot) {
  // The 72 names, made once.
  static const std::array<std::array<std::string, 2 * kMaxLens>, 6> names = [] {
    std::array<std::array<std::string, 2 * kMaxLens>, 6> all;
    const char* prefixes[] = {"UNIFORM_RADIUS_RATIO", "UNIFORM_FACEDIR_X",   "UNIFORM_POINT",
                              "UNIFORM_SCALERATIOX",  "UNIFORM_SCALERATIOY", "UNIFORM_RADIUS"};
    for (std::size_t p = 0; p < 6; ++p)
      for (int n = 0; n < 2 * kMaxLens; ++n)
        all[p][static_cast<std::size_t>(n)] = prefixes[p] + std::to_string(n);
    return all;
  }();
  static const std::string none;
  // Must keep the order of the list above, because the index found here selects the row of names.
  // Whole prefixes are compared, which tells "UNIFORM_RADIUS" from "UNIFORM_RADIUS_RATIO".
  const std::string_view prefixes[] = {"UNIFORM_RADIUS_RATIO", "UNIFORM_FACEDIR_X",   "UNIFORM_POINT",
                                       "UNIFORM_SCALERATIOX",  "UNIFORM_SCALERATIOY", "UNIFORM_RADIUS"};
  if (slot < 0 || slot >= 2 * kMaxLens) return none;
  for (std::size_t p = 0; p < 6; ++p)
    if (prefixes[p] == prefix) return names[p][static_cast<std::size_t>(slot)];
  return none;
}

FaceEditor::FaceEditor(runtime::Runtime& runtime) : runtime_(runtime) {}

void RegisterFaceEditor(runtime::Runtime& runtime, value::ClassTable& classes) {
  // Runtime and table are captured by reference, so both must live as long as the description can
  // be used.
  classes.DescribeScriptClass<FaceEditor>(
      [&runtime, &classes] { return MakeFaceEditorClass(runtime, classes); });
  core::RegisterBehaviorClassFile<FaceEditor>(kFaceEditorPath, classes);
}

// Texture is written through SetTexture, so a value set after Init also rebinds the picture.
// Subject is read from the shared string and not from a field of this object.
std::span<const BoundField<T>> FaceEditor::BoundFields() {
  static constexpr BoundField<T> kFields[] = {
      {"Texture", bound::Read<&T::texture_>, [](T& self, const value::Value& v) { self.SetTexture(v); }},
      {"Subject", [](const T& self) { return value::Value(self.FaceType()); },
       [](T& self, const value::Value& v) { self.SetFaceType(v); }}};
  return kFields;
}

tamrixcore::NodePtr FaceEditor::HostNode() const {
  return recognition::LiveAs<tamrixcore::Node>(rawget("Node"));
}

std::string FaceEditor::GetFaceType(runtime::Runtime& runtime) {
  return SharedSubject(runtime);
}

// Acts only in editor mode. A value that is no string or names no known subject returns before
// anything is changed; otherwise the shared subject and the editor manager are switched together,
// and the manager's mesh and picture follow if it has a render.
void FaceEditor::SetFaceType(const value::Value& subjectValue) {
  if (!EditorMode()) return;
  const std::string* name = subjectValue.asString();
  const LiquifySubject* subject = name ? SubjectNamed(*name) : nullptr;
  if (!subject) return;
  SharedSubject(runtime_) = *name;
  auto& manager = runtime_.Get<editor::FaceLiquifyManager>();
  manager.lens_type = *name;
  manager.landmarks.clear();
  for (const glm::dvec2& p : subject->landmarks) manager.landmarks.push_back(V2(p));
  manager.triangles.assign(subject->triangles.begin(), subject->triangles.end());
  manager.point_mirror = subject->point_mirror;
  manager.image_size = V2(subject->size);
  // Computed after the subject's landmarks, triangles and size are in place, so that it starts
  // from the new subject's data.
  manager.default_landmarks = manager.DefaultLandmarks();
  manager.ChangeSubject();
  // Without a render the manager still has the new subject's data; only the mesh, parameters and
  // picture are left out.
  if (!manager.render) return;
  const bool human = subject->name == "human";
  const maths::vector2 xrange = human ? maths::vector2(-0.1f, 0.1f) : maths::vector2(-0.128f, 0.128f);
  const maths::vector2 yrange = human ? maths::vector2(-0.12f, 0.18f) : maths::vector2(-0.133f, 0.191f);
  // Gives 75 rows for the human (50 * 1.5) and 64 for the cat (50 * 1.28). For the human, 1.5 is
  // the height of the ranges over their width, 0.3 / 0.2, which makes the cells square.
  const int rows = static_cast<int>(std::floor(50.0 * (human ? 1.5 : 1.28)));
  manager.TesslateGivenPart(50, rows, false, true, xrange, yrange);
  // These numbers follow from the ranges above and must change with them. The first two are one
  // over the widths, the last two the offsets: for the human, x * 5 + 0.5 takes -0.1..0.1 to 0..1,
  // and y * 3.333 + 0.4 takes -0.12..0.18 to about 0..1.
  manager.render->SetParameter("IMAGE_REMAP_PARAMS",
                               value::Value(human ? maths::vector4(5.0f, 3.333f, 0.5f, 0.4f)
                                                  : maths::vector4(3.906f, 3.086f, 0.5f, 0.41f)));
  auto picture = std::make_shared<tamrixcore::TextureEntity>();
  picture->PushMetadata(std::make_shared<tamrixcore::TextureFileMetadata>(
      tamrixcore::TU_STATIC, tamrixcore::PF_AUTO, 1, false, tamrixcore::TW_CLAMP_TO_EDGE,
      tamrixcore::TW_CLAMP_TO_EDGE, tamrixcore::TF_NEAREST, tamrixcore::TF_NEAREST,
      human ? editor::kStandardFacePicture : editor::kStandardCatPicture));
  // Set before CreateResource, since the job type governs how that call does its work.
  picture->SetJobType(tamrixcore::JT_SYNCHRONOUS);
  picture->CreateResource();
  if (const tamrixcore::MaterialPtr first = manager.render->GetMaterial(1))
    first->SetParameter("TEXTURE_DIFFUSE", value::Value(picture));
}

void FaceEditor::SetTexture(const value::Value& text) {
  const std::string* given = text.asString();
  texture_ = given ? *given : std::string();
  // Before Init there is no render, so the text is only stored and Init binds it later.
  if (render_) BindPicture();
}

// Turns the stored text into a picture and hands it to the render. Text ending in ".fbo" names a
// render-target file; other text is passed on as a texture reference. A render target that cannot
// be made is logged and ends the call before the render's parameters are touched.
void FaceEditor::BindPicture() {
  // Both are dropped first, so a failed load does not leave this object holding the former
  // picture.
  picture_ = nullptr;
  pictureTarget_ = nullptr;
  const std::string& text = texture_;
  // The length must exceed four, so ".fbo" alone is no target while "a.fbo" is. The comparison is
  // case-sensitive.
  const bool target = text.size() > 4 && text.compare(text.size() - 4, 4, ".fbo") == 0;
  if (target) {
    // A render-target file: prefixed paths stay in their folder, others are the package's own.
    auto& files = runtime_.Get<corelib::IFileSystem>();
    const std::optional<std::string> path =
        corelib::PathPrefixOf(text).empty() ? corelib::IFileSystem::PackagePath(files.GetResourcePath(), text)
                                            : files.PathAssembly(text);
    if (!path || !files.isFileExist(*path)) {
      core::ERROR("[FaceEditor] no render-target file " + text + (path ? " at " + *path : std::string()));
      return;
    }
    auto made = std::make_shared<tamrixcore::RenderTargetEntity>();
    made->PushMetadata(std::make_shared<tamrixcore::RenderTargetFileMetadata>(*path));
    if (!made->CreateResource()) {
      core::ERROR("[FaceEditor] the render-target file " + *path + " makes no target");
      return;
    }
    // Held in a member so that the target lives as long as its colour attachment is in use; it
    // also decides the bottom-up flag below.
    pictureTarget_ = made;
    picture_ = made->GetAttachment(tamrixcore::TA_COLOR_0);
  } else {
    picture_ = std::make_shared<tamrixcore::TextureEntity>();
    picture_->PushMetadata(std::make_shared<tamrixcore::TextureReferenceMetadata>(text));
    picture_->CreateResource();
  }
  if (!picture_ || !render_) return;
  render_->SetParameter("TEXTURE_DIFFUSE", value::Value(picture_));
  // Written on each bind, 0 included, because a change from a render target to a plain texture
  // must clear the flag.
  render_->SetParameter("UNIFORM_PICTURE_BOTTOM_UP", value::Num(pictureTarget_ ? 1.0 : 0.0));
}

// Forgetting the render and the flag makes the next update run Init again, and until then
// SetTexture only stores its text.
void FaceEditor::_OnAwake() {
  core::LOG("face editor on awake!");
  render_ = nullptr;
  inited_ = false;
}

void FaceEditor::_OnStart() {
  core::LOG("face editor On start is executed!");
}

// The first update after waking only sets up, and lenses are written from the second on. The flag
// is set whatever Init returns, so a host without a render component is not tried again;
// UpdateLenses then returns at its null check.
void FaceEditor::_OnUpdate(double /*frameTime*/) {
  core::LOG("on updating");
  if (!inited_) {
    Init();
    inited_ = true;
    return;
  }
  UpdateLenses();
}

bool FaceEditor::Init() {
  if (EditorMode()) runtime_.Get<editor::FaceLiquifyManager>().InitState();
  const tamrixcore::NodePtr node = HostNode();
  render_ = node ? node->GetComponentAs<tamrixcore::RenderComponent>(tamrixcore::CT_RENDER) : nullptr;
  camera_ = node ? node->GetComponentAs<tamrixcore::CameraComponent>(tamrixcore::CT_CAMERA) : nullptr;
  if (!render_) return false;
  const maths::vector2 framework = runtime_.Get<tamrixcore::Engine>().GetFramework().GetResolution();
  // Height over width, with 1 for a zero width. A 720 by 1280 frame gives 1.78 and a mesh of 60 by
  // 106, so the cells come out nearly square on screen.
  const double a = framework.x > 0 ? framework.y / framework.x : 1.0;
  if (auto grid = tamrixcore::TesslateGivenPart(60, static_cast<int>(std::floor(60.0 * a)), false, true,
                                                {-0.25f, 0.25f}, {-0.25f, 0.25f})) {
    render_->ChangeIndexBuffer(grid->indices);
    render_->ChangeVertexBuffer(grid->vertices);
  }
  // The material gets its metadata, then its resource and shader, and is attached before the
  // render's own CreateResource, which needs it.
  auto material = std::make_shared<tamrixcore::MaterialEntity>();
  material->PushMetadata(std::make_shared<tamrixcore::PathMetadata>(kLiquifyMaterial));
  material->CreateResource();
  material->ChangeShaderPath(kLiquifyShader);
  render_->ChangeMaterial(material, 1);
  render_->CreateResource();  // the render draws from now on: it has its material and its mesh
  // The mesh spans -0.25 to 0.25 and four times that is -1 to 1, so this scale and the mesh's
  // ranges must be changed together.
  render_->SetParameter("UNIFORM_ZOOMSCALE", value::Value(maths::Matrix33(4, 0, 0, 0, 4, 0, 0, 0, 0)));
  render_->SetParameter("UNIFORM_ASPECTRATIO", value::Num(a));
  // The default fills in only when no text was set before. Binding waits until here because
  // BindPicture writes to the render made above.
  if (texture_.empty()) texture_ = "DEVICE_CAPTURE";
  BindPicture();
  core::LOG("face editor script initialized!");
  return true;
}

// Flattens the recognition result into one run of points for all faces, each face taking num_lmks
// entries in turn. No result table or no face list gives an empty set, which still differs from
// having no recognition component at all.
LandmarkSet FaceEditor::GetHumanRecogResult(const vision::RecognitionComponent& recognition) const {
  LandmarkSet set;
  const value::Value results = recognition.GetResult();
  const value::Table* all = results.tablePointer();
  const value::Table* faces =
      all ? all->rawget(value::Int(vision::RecognitionComponent::cvFace)).tablePointer() : nullptr;
  if (!faces) return set;
  const maths::vector2 scale = recognition::CameraPixelScale(
      recognition, camera_ ? camera_->GetCameraResolution() : maths::vector2(0.0f));
  // Faces past kMaxFaceId are ignored, which bounds the work per frame.
  set.num_face = static_cast<int>(std::min<std::int64_t>(faces->length(), kMaxFaceId));
  for (int f = 1; f <= set.num_face; ++f) {
    const value::Table* face = faces->at(f).tablePointer();
    // A face that is no table, or an entry that is no number, reads as 0. The entry is still
    // appended, so the faces after it keep their offsets.
    auto number = [face](std::int64_t n) { return face ? face->at(n).asNumber().value_or(0.0) : 0.0; };
    // The face is a one-based flat list of x and y by turns: point 0 is at entries 1 and 2, point
    // 10 at 21 and 22. Each axis has its own scale.
    for (std::int64_t k = 0; k < HumanSubject().num_lmks; ++k)
      set.all_lmks.emplace_back(number(2 * k + 1) * scale.x, number(2 * k + 2) * scale.y);
    // Reads entries 217, 221 and 219, in that order, so each face adds three numbers to all_pry.
    for (std::int64_t pair : {109, 111, 110}) set.all_pry.push_back(number(2 * pair - 1));
  }
  return set;
}

// Reads the same flat layout as the human version, with the cat's own landmark count. It adds no
// angles, so all_pry stays empty for a cat.
LandmarkSet FaceEditor::GetCatRecogResult(const vision::CatFaceComponent& cat) const {
  LandmarkSet set;
  const value::Value results = cat.GetResult();
  const value::Table* all = results.tablePointer();
  const value::Table* faces =
      all ? all->rawget(value::Int(vision::CatFaceComponent::cvCatface)).tablePointer() : nullptr;
  if (!faces) return set;
  const maths::vector2 scale =
      recognition::CameraPixelScale(cat, camera_ ? camera_->GetCameraResolution() : maths::vector2(0.0f));
  set.num_face = static_cast<int>(std::min<std::int64_t>(faces->length(), kMaxFaceId));
  for (int f = 1; f <= set.num_face; ++f) {
    const value::Table* face = faces->at(f).tablePointer();
    auto number = [face](std::int64_t n) { return face ? face->at(n).asNumber().value_or(0.0) : 0.0; };
    for (std::int64_t k = 0; k < CatSubject().num_lmks; ++k)
      set.all_lmks.emplace_back(number(2 * k + 1) * scale.x, number(2 * k + 2) * scale.y);
  }
  return set;
}

// Sets all six parameters of one slot, so nothing of the lens that used it before remains. The
// caller must have checked render_, which is used here without a test.
void FaceEditor::Write(int slot, const LensParameters& lens) {
  render_->SetParameter(LensParameterName("UNIFORM_RADIUS_RATIO", slot), Num2(lens.radiusRatio));
  render_->SetParameter(LensParameterName("UNIFORM_FACEDIR_X", slot), Num2(lens.direction));
  render_->SetParameter(LensParameterName("UNIFORM_POINT", slot), Num2(lens.point));
  render_->SetParameter(LensParameterName("UNIFORM_SCALERATIOX", slot), value::Num(lens.scaleX));
  render_->SetParameter(LensParameterName("UNIFORM_SCALERATIOY", slot), value::Num(lens.scaleY));
  render_->SetParameter(LensParameterName("UNIFORM_RADIUS", slot), Num2(lens.radius));
}

// A radius of zero is how a lens is switched off; the slot's other parameters keep their last
// values and do not matter until the next full Write.
void FaceEditor::SetRadius(int slot, const glm::dvec2& radius) {
  render_->SetParameter(LensParameterName("UNIFORM_RADIUS", slot), Num2(radius));
}

void FaceEditor::SetPoint(int slot, const glm::dvec2& point) {
  render_->SetParameter(LensParameterName("UNIFORM_POINT", slot), Num2(point));
}

// Runs in two passes over the children: the first settles the subject, the second writes the
// lenses, so that they are all measured against the same landmarks.
void FaceEditor::UpdateLenses() {
  const tamrixcore::NodePtr node = HostNode();
  if (!render_ || !node) return;
  const maths::vector2 resolution = camera_
                                        ? camera_->GetCameraResolution()
                                        : runtime_.Get<tamrixcore::Engine>().GetFramework().GetResolution();
  const double hw = resolution.x / 2.0, hh = resolution.y / 2.0;
  const double a = hw > 0 ? hh / hw : 1.0;
  // An empty optional means that the node has no such component, while a set with num_face 0 means
  // that it has one but sees no face. FaceLens treats the two differently.
  std::optional<LandmarkSet> human, cat;
  if (auto recognition = node->GetComponentAs<vision::RecognitionComponent>(vision::CT_CV_RECOGNITION)) {
    core::LOG("HAVE HUMAN RECOG COM");
    human = GetHumanRecogResult(*recognition);
  }
  if (auto catFace = node->GetComponentAs<vision::CatFaceComponent>(vision::CT_CV_CATFACE)) {
    core::LOG("HAVE CAT RECOG COM");
    cat = GetCatRecogResult(*catFace);
  }
  const std::vector<tamrixcore::NodePtr>& children = node->GetChildrens();
  core::LOG("LENS NUM: " + std::to_string(children.size()));
  render_->SetParameter("UNIFORM_ASPECTRATIO", value::Num(a));
  // Only the first child with a lens component decides: if it is human and the second is cat, both
  // are treated as human. A FaceType other than 0 and 1 leaves the shared subject as it was.
  for (const tamrixcore::NodePtr& child : children) {
    auto lens = child->GetComponentAs<FaceLiquifyComponent>(tamrixcore::CT_FACELIQUIFY);
    if (!lens) continue;
    if (lens->FaceType == 0) SharedSubject(runtime_) = "human";
    if (lens->FaceType == 1) SharedSubject(runtime_) = "cat";
    break;
  }
  const LiquifySubject& subject = SharedSubject(runtime_) == "human" ? HumanSubject() : CatSubject();
  // Compared by address, which relies on HumanSubject returning the same object at each call.
  const std::optional<LandmarkSet>& set = &subject == &HumanSubject() ? human : cat;
  for (const tamrixcore::NodePtr& child : children) {
    auto lens = child->GetComponentAs<FaceLiquifyComponent>(tamrixcore::CT_FACELIQUIFY);
    if (!lens) continue;
    const int n = static_cast<int>(lens->Index), m = n + kMaxLens;
    if (n < 0 || n >= kMaxLens) continue;  // a slot the shader does not have
    // A hidden child switches off its mirror slot as well, since the mirror may have been on in an
    // earlier frame.
    if (!child->Active()) {
      SetRadius(n, glm::dvec2(0.0));
      SetRadius(m, glm::dvec2(0.0));
      continue;
    }
    // A cartesian lens is placed straight on the screen and needs no landmarks, so it is handled
    // before FaceLens can turn it away for want of a face.
    if (lens->CoorMode == "cartesian") {
      LensParameters p;
      // In a portrait view a coefficient is just halved; otherwise it shrinks with the aspect too.
      // A coefficient of 1 gives 0.5 at 720 by 1280, and 0.28125 at 1280 by 720, where a is
      // 0.5625.
      p.radiusRatio = a > 1 ? glm::dvec2(lens->CoefX / 2, lens->CoefY / 2)
                            : glm::dvec2(lens->CoefX * a / 2, lens->CoefY * a / 2);
      p.direction = {1.0, 0.0};
      p.point = {lens->CartesianCoor.x, -lens->CartesianCoor.y};
      p.scaleX = lens->IntensityX;
      p.scaleY = lens->IntensityY;
      p.radius = {1.0, 0.0};
      Write(n, p);
      if (lens->IsMirror) {
        // The mirror differs only in the sign of x: a lens at (0.3, 0.2) is written at (0.3, -0.2)
        // and its mirror at (-0.3, -0.2).
        p.point.x = -p.point.x;
        Write(m, p);
      }
      continue;
    }
    if (!FaceLens(*lens, subject, set, resolution)) return;
  }
}

// Places a lens that follows a face, by triangle or by plane, and its mirror if asked for. False
// comes back only when the subject has no landmark set; a face that is absent or a place that
// cannot be computed switches the lens off and returns true, so the remaining lenses are still
// handled.
bool FaceEditor::FaceLens(const FaceLiquifyComponent& lens, const LiquifySubject& subject,
                          const std::optional<LandmarkSet>& set, const maths::vector2& resolution) {
  const int n = static_cast<int>(lens.Index), m = n + kMaxLens;
  if (!set) {
    SetRadius(n, glm::dvec2(0.0));
    SetRadius(m, glm::dvec2(0.0));
    return false;
  }
  const double hw = resolution.x / 2.0, hh = resolution.y / 2.0;
  const int face = static_cast<int>(lens.FaceIndex);
  // FaceIndex counts from zero, so with one face found only index 0 passes.
  if (face >= set->num_face || face < 0) {
    // The slots are also moved to 200, far beyond the -1 to 1 that the screen covers in these
    // coordinates.
    SetPoint(n, glm::dvec2(200.0));
    SetPoint(m, glm::dvec2(200.0));
    SetRadius(n, glm::dvec2(0.0));
    SetRadius(m, glm::dvec2(0.0));
    return true;
  }
  const bool triangle = lens.CoorMode == "triangle";
  const std::array<int, 3> ids = {static_cast<int>(lens.CurrentTriangle.x),
                                  static_cast<int>(lens.CurrentTriangle.y),
                                  static_cast<int>(lens.CurrentTriangle.z)};
  const std::array<double, 3> weights = {lens.BaryCoef.x, lens.BaryCoef.y, lens.BaryCoef.z};
  const glm::dvec2 plane(lens.PlaneCoef.x, lens.PlaneCoef.y);
  const std::optional<LensFrame> frame =
      GetFaceDirXAndRadiusRatio(subject, face, lens.CoefX, lens.CoefY, hw, *set);
  // A mode that is neither triangle nor plane is computed as a plane here, and the test below then
  // rejects it.
  const std::optional<glm::dvec2> centre =
      triangle ? GetBarycentricCoor(subject, face, set->all_lmks, ids, weights)
               : GetPlaneCoor(subject, face, set->all_lmks, plane);
  if (!frame || !centre || (!triangle && lens.CoorMode != "plane")) {
    // Eyes in one place, ids outside the template or a mode of no kind: the lens is off this frame.
    SetRadius(n, glm::dvec2(0.0));
    SetRadius(m, glm::dvec2(0.0));
    return true;
  }
  // Takes pixels counted from the top left to -1..1 with y upwards. At 720 by 1280 the pixel (540,
  // 320) becomes (0.5, 0.5), from 180 / 360 and 320 / 640.
  auto toScreen = [hw, hh](const glm::dvec2& p) { return glm::dvec2((p.x - hw) / hw, (hh - p.y) / hh); };
  LensParameters p;
  p.radiusRatio = frame->radiusRatio;
  p.direction = frame->direction;
  const glm::dvec2 scale = GetScaleRatios(subject, face, lens.IntensityX, lens.IntensityY, *set);
  p.scaleX = scale.x;
  p.scaleY = scale.y;
  p.point = toScreen(*centre);
  p.radius = {lens.Radius, 0.0};
  Write(n, p);
  if (!lens.IsMirror) {
    // The mirror slot is cleared each frame, so switching IsMirror off takes effect at once.
    SetRadius(m, glm::dvec2(0.0));
    return true;
  }
  // Each corner is replaced by its mirror landmark and keeps its own weight, because ids and
  // weights are reversed alike. Mirroring flips the triangle's winding, and the reversal flips it
  // back. In plane mode only the sign of x changes.
  const std::optional<glm::dvec2> mirrored =
      triangle ? GetBarycentricCoor(subject, face, set->all_lmks,
                                    {subject.Mirror(ids[2]), subject.Mirror(ids[1]), subject.Mirror(ids[0])},
                                    {weights[2], weights[1], weights[0]})
               : GetPlaneCoor(subject, face, set->all_lmks, {-plane.x, plane.y});
  // The lens itself has been written by now, so only its mirror is lost.
  if (!mirrored) {
    SetRadius(m, glm::dvec2(0.0));
    return true;
  }
  // The mirror reuses the direction, ratios, scales and radius of the lens; only the point is
  // replaced.
  p.point = toScreen(*mirrored);
  Write(m, p);
  return true;
}

}  // namespace glimmora::behaviors::tressel3
