#pragma once
// WarpModule: what every warp module of the landmark face lift offers. A module warps one feature: it
// declares the uniform slots that carry its warp to the face-lift material, fills them on each
// face's warp quad every frame, and computes the same warp on the processor side as displacements of
// the face's landmarks (displacement_list.h), so that the driver can write reshaped landmarks back.
//
// Each module is one shared instance, a service of the runtime that the face-lift library provides:
// every driver that uses it sees the same strength, which outlasts a driver's Release, and the
// landmark tables of the latest _InitParams are the ones every user of the module reads.
//
// Calling order, in every driver:
// 1. set-up: _InitParams(tables) of each module; one ShaderParams record and SetParams(config,
//    record) of each module in the same order; then for each warp quad the driver makes,
//    _InitQuad(quad, record) of each module;
// 2. each frame, for each face: _Bbox of the modules that have it (the four-type and fifteen-type
//    drivers), _DrawQuad(quad, face) of each module with the face's landmarks not yet warped, then one
//    fresh DisplacementList and _getWarpedKeyPointsDisplacement(face, list) of each module; the
//    warped landmarks are the landmarks minus the list;
// 3. host levels go to SetCoef; 4. the editor reaches _Switch, _SetTempCoef, UpdateParaValue,
//    UpdateCoeff and GetParams; 5. release: Release of each module.
//
// Strength: a host level divided by its type's range, 0 meaning off; what the material and the
// landmark step work with is the strength times the face's rate (face_direction.h).
#include <cstddef>
#include <initializer_list>
#include <map>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "facelift/displacement_list.h"
#include "facelift/face_direction.h"
#include "facelift/landmark_tables.h"
#include "facelift/len.h"
#include "facelift/module_args.h"
#include "facelift/shader_params.h"
#include "maths/vector_arrays.h"
#include "platform/tamrixcore/tamrixcore_fwd.h"
#include "render/render_fwd.h"
#include "runtime/runtime_fwd.h"
#include "value/value.h"

namespace glimmora::facelift {

// A uniform slot of a module's slot table and what a new warp quad starts it with: the record's value
// of `entry`, or, without one, an empty triangle list (`triangles`) or strength 0 (a vector1).
struct WarpSlot {
  std::string_view name;
  std::string_view entry = {};
  bool triangles = false;
};

class WarpModule {
 public:
  // Takes the runtime's material system and slot vocabulary, where _InitParams registers its slots,
  // and the module's slot table where it has one (it outlives the module: the modules' are constants).
  explicit WarpModule(runtime::Runtime& runtime, std::span<const WarpSlot> slotTable = {});
  virtual ~WarpModule() = default;
  WarpModule(const WarpModule&) = delete;
  WarpModule& operator=(const WarpModule&) = delete;

  // The module's name ("NoseShin", ...).
  virtual std::string_view Name() const = 0;
  // Which fade the module's strength is multiplied by (module_args.h).
  virtual RateForm RateFormOf() const { return RateForm::Single; }

  // The strength (0: off), the editor's temporary strength and the editor's switch (unset until the
  // editor first switches).
  double coef = 0.0;
  double coef_temp = 1.0;
  std::optional<bool> on;
  // The tables of the latest _InitParams (null before the first).
  const LandmarkTables* defined() const { return defined_; }

  // Keeps the tables; the strength keeps its value; coef_temp = 1; registers the module's slots.
  void _InitParams(const LandmarkTables& defined);
  // Reads the module's keys of the configuration, builds its constant arrays into the record and,
  // for a module with lenses, rebuilds them (_InitLens).
  virtual void SetParams(const value::Value& config, ShaderParams& shaderParams);
  virtual void _InitLens(const value::Value& config);
  // Sets the module's slots on a new warp quad: strength 0, constant arrays, empty point arrays; by
  // default as its slot table says (nothing before _InitParams).
  virtual void _InitQuad(render::QuadNode& quadnode, const ShaderParams& shaderParams);
  // Sets the point slots from the landmarks and the strength slot to strength x rate.
  virtual void _DrawQuad(render::QuadNode& quadnode, const FaceArgs& face);
  // Adds the module's displacements at the points it moves; nothing at all while it is off. Never
  // changes the landmarks.
  void _getWarpedKeyPointsDisplacement(const FaceArgs& face, DisplacementList& keypointsDisplacement);
  // Host level: a missing value counts as 0.
  virtual void SetCoef(std::optional<double> coef);
  // Editor switch: on takes coef_temp, off sets the strength to 0.
  void _Switch(bool on);
  // Editor's temporary strength; while switched on the strength follows it.
  void _SetTempCoef(double coef);
  // Writes an editor value into the parameter entry its key selects, rebuilds the arrays and lenses
  // (SetParams with a fresh record) and re-sends the changed constant slots.
  virtual void UpdateParaValue(render::QuadNode& quadnode, const value::Value& config, const ParamEdit& edit,
                               const FaceArgs& face);
  // Editor full on (value 1: strength 1) or off (0), logged after CoefLog when the module has one,
  // sent as _DrawQuad would with the face's rate.
  virtual void UpdateCoeff(render::QuadNode& quadnode, const CoeffEdit& edit, const FaceArgs& face);
  // The module's parameter lists from the configuration, for the editor (one to three).
  virtual value::Values GetParams(const value::Value& config) const;
  // Empties the lenses; the strength, the temporary strength and the switch stay.
  virtual void Release();
  // Widens the face box by the reach of the module's lenses (modules that have it).
  virtual void _Bbox(const value::Value& config, const LandmarkList& keypoints, Bbox& bboxData) const;
  // The list indices the module moves in a list of that length (modules that have it).
  virtual std::vector<std::size_t> _getIndexRange(std::size_t num) const;

 protected:
  // The uniform slot names, registered by _InitParams in this order (by default the slot table's).
  virtual std::span<const std::string_view> SlotNames() const { return tableNames_; }
  // The slot of the name at that position of SlotNames (0 before _InitParams).
  int Slot(std::size_t position) const { return position < slots_.size() ? slots_[position] : 0; }
  // The start of UpdateCoeff's log line ("Nose Shin coef set to: "), none by default.
  virtual std::string_view CoefLog() const { return {}; }
  // Whether the landmark step has nothing to do (EyeAngDis: both strengths 0).
  virtual bool IsOff() const { return coef == 0.0; }
  // The landmark step proper, for a module that is on.
  virtual void AddDisplacements(const FaceArgs& face, DisplacementList& keypointsDisplacement) = 0;
  // Sends the strength slot for the face's fades (what _DrawQuad and UpdateCoeff send): by default
  // the slot at StrengthSlot of SlotNames gets a vector1 of Strength; nothing before _InitParams.
  virtual void SendStrength(render::QuadNode& quadnode, const Rates& rates);
  // Where the strength slot stands in SlotNames (the first by default).
  virtual std::size_t StrengthSlot() const { return 0; }
  // What the strength slot and the lenses work with: strength x rate (EyeBrow negates it).
  virtual float Strength(const Rates& rates) const { return EffectiveStrength(coef, RateOf(rates)); }
  // Called by _InitParams after it set coef_temp (a module with strengths of its own resets theirs).
  virtual void OnInitParams() {}
  // The fade of the module's RateForm (the first of a pair).
  float RateOf(const Rates& rates) const;
  // The module's slot table (empty for a module that names its slots by SlotNames).
  std::span<const WarpSlot> SlotTable() const { return slotTable_; }
  // A constant slot a parameter edit changes: its position in SlotNames and the record entry it takes.
  struct EditedSlot {
    std::size_t position;
    std::string_view entry;
  };
  // The end of a parameter edit: rebuilds the record from the configuration (SetParams with a fresh
  // record) and sends each slot its entry; sends nothing before _InitParams.
  void ResendEditedSlots(render::QuadNode& quadnode, const value::Value& config,
                         std::initializer_list<EditedSlot> slots);

 private:
  tamrixcore::IMaterialSystem& materials_;
  tamrixcore::ShaderEntity& vocabulary_;
  const LandmarkTables* defined_ = nullptr;
  std::span<const WarpSlot> slotTable_;
  std::vector<std::string_view> tableNames_;
  std::vector<int> slots_;
};

// A module whose material maps a triangle list from moved control points back to their rest places
// (EyeAngDis, LipScale). Its record holds an empty point list under each entry of its slot table; it
// draws by _UpdateTriPoint, which sends the strength slot with the points, so nothing else sends it
// (UpdateCoeff sets and logs the strength only).
class TriangleWarpModule : public WarpModule {
 public:
  using WarpModule::WarpModule;

  void SetParams(const value::Value& config, ShaderParams& shaderParams) override;
  void _DrawQuad(render::QuadNode& quadnode, const FaceArgs& face) override {
    _UpdateTriPoint(quadnode, face);
  }
  // The face's control points and triangles, and the strength slot.
  virtual void _UpdateTriPoint(render::QuadNode& quadnode, const FaceArgs& face) = 0;

 protected:
  void SendStrength(render::QuadNode&, const Rates&) override {}
};

// A module whose warp is a list of lenses (`lens`; FaceShin, ChinScale and HairLine call theirs
// `fastlens`), rebuilt by SetParams and emptied by Release.
template <class Lens>
class LensModule : public WarpModule {
 public:
  using WarpModule::WarpModule;
  void Release() override { lens.clear(); }
  std::vector<Lens> lens;
};

// A module of push lenses. Its landmark step: the face direction, each lens set up on the current
// source and target with strength x rate and evaluated at its own source, the result added there.
class LenModule : public LensModule<Len> {
 public:
  using LensModule::LensModule;

 protected:
  void AddDisplacements(const FaceArgs& face, DisplacementList& keypointsDisplacement) override;
  // Each lens's displacement at its own source, in lens order ((0, 0) for a lens whose points the
  // list does not hold).
  std::vector<Point> SourceDisplacements(const FaceArgs& face);
  // The same by source landmark id (a later lens with the same source replaces an earlier one).
  std::map<int, Point> RecordSourceMoves(const FaceArgs& face);
  // Per lens (source, target) of the list, (0, 0, 0, 0) for a lens whose points it does not hold.
  maths::vector4array LensPointArray(const LandmarkList& keypoints) const;
};

}  // namespace glimmora::facelift
