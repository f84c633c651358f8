/*
 * Gives scripts their handles on the runtime's estimator, camera correction, skeleton fit and
 * retargeting objects. Each registering function takes a plain pointer to one of these objects,
 * fills a new table with closures over it and hands the table to the ScriptHost. Script arguments
 * pass through converters that answer nullopt at the first misfit, so an object is called only
 * when its list arguments have converted; results go back as nested lists, vectors or booleans.
 * The working state lives in the objects and not in the closures, so scripts using the same module
 * share it.
 */
#include "platform/posepipeline/fitting_modules.h"

#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/logging.h"
#include "platform/posepipeline/camera_correction.h"
#include "platform/posepipeline/laplacianretarget.h"
#include "platform/posepipeline/script_modules.h"
#include "platform/posepipeline/skeletonfit_pos.h"
#include "platform/posepipeline/vnectdection_file.h"
#include "runtime/runtime.h"
#include "script/script_host.h"
#include "value/class_table.h"
#include "value/table.h"
#include "value/table_operation.h"

namespace glimmora::posepipeline {
namespace {

using Value = const value::Value&;

// Hands back a default Value after logging, so a caller can refuse in one expression. Closures
// that answer a boolean, several values or nothing drop it and return their own result.
value::Value Refused(const std::string& what) {
  core::ERROR(what);
  return {};
}

// Rows of exactly `width` numbers.
std::optional<Rows> RowsOfWidth(Value list, std::size_t width) {
  // RowsOf leaves the rows' lengths unchecked, hence the loop below. After it a caller may index
  // row[0] to row[width - 1] without a test of its own. An empty list passes, as it has no row
  // that could fail.
  std::optional<Rows> rows = RowsOf(list);
  if (!rows) return std::nullopt;
  for (const std::vector<double>& row : *rows)
    if (row.size() != width) return std::nullopt;
  return rows;
}

// All or nothing: one entry that is no number, or is NaN or infinite, rejects the whole list. An
// empty table is valid and gives an empty vector, which callers must keep apart from nullopt.
// Script lists count from 1, so {0.5, 2} is read at i = 1 and i = 2.
std::optional<std::vector<double>> Numbers(Value list) {
  const value::Table* table = list.tablePointer();
  if (!table) return std::nullopt;
  std::vector<double> out;
  for (std::int64_t i = 1, n = table->length(); i <= n; ++i) {
    const std::optional<double> number = table->at(i).asNumber();
    if (!number || !std::isfinite(*number)) return std::nullopt;
    out.push_back(*number);
  }
  return out;
}

// Script numbers are doubles, so each is rounded to the nearest integer, halves away from zero:
// 2.6 and 2.5 both give 3. No offset is applied, so 4 stays 4. Numbers has already turned away NaN
// and infinity, for which lround has no defined result.
std::optional<std::vector<int>> Joints(Value list) {
  const std::optional<std::vector<double>> numbers = Numbers(list);
  if (!numbers) return std::nullopt;
  std::vector<int> out;
  for (double n : *numbers) out.push_back(static_cast<int>(std::lround(n)));
  return out;
}

// The width of 2 is what makes row[0] and row[1] valid below. {{1, 2}, {2, 3}} becomes (1, 2), (2,
// 3), in the script's order, which matters where SetupBoneData matches lengths to pairs by
// position.
std::optional<std::vector<std::pair<int, int>>> Pairs(Value list) {
  const std::optional<Rows> rows = RowsOfWidth(list, 2);
  if (!rows) return std::nullopt;
  std::vector<std::pair<int, int>> out;
  for (const std::vector<double>& row : *rows)
    out.emplace_back(static_cast<int>(std::lround(row[0])), static_cast<int>(std::lround(row[1])));
  return out;
}

// Reads entries of the form {joint, {linked joints}}: {3, {4, 5}} becomes a BoneLink of joint 3
// with 4 and 5. RowsOf can't serve here, because the second element is itself a list.
std::optional<std::vector<optimization::BoneLink>> Links(Value list) {
  const value::Table* table = list.tablePointer();
  if (!table) return std::nullopt;
  std::vector<optimization::BoneLink> out;
  for (std::int64_t i = 1, n = table->length(); i <= n; ++i) {
    // Kept in a named local so that the value outlives the raw table pointer taken from it on the
    // next line.
    const value::Value entry = table->at(i);
    const value::Table* link = entry.tablePointer();
    // An entry that is no table leaves both optionals empty, so the single test below covers a
    // wrong entry, a missing joint and a bad inner list.
    const std::optional<double> joint = link ? link->at(1).asNumber() : std::nullopt;
    const std::optional<std::vector<int>> linked = link ? Joints(link->at(2)) : std::nullopt;
    if (!joint || !linked) return std::nullopt;
    out.push_back({static_cast<int>(std::lround(*joint)), *linked});
  }
  return out;
}

// Reads three numbers from each row without checking, so the rows must come from RowsOfWidth(...,
// 3), as they do in Correct and SetupInitPose.
optimization::Pose3 Pose(const Rows& rows) {
  optimization::Pose3 out;
  for (const std::vector<double>& row : rows) out.emplace_back(row[0], row[1], row[2]);
  return out;
}

// The reverse of Pose: one row of x, y, z per joint, in the same order.
Rows PoseRows(const optimization::Pose3& pose) {
  Rows out;
  for (const Eigen::Vector3d& p : pose) out.push_back({p.x(), p.y(), p.z()});
  return out;
}

// The outer list gets its size first, so a matrix with rows but no columns still answers that many
// empty rows. A 2 x 3 matrix gives two rows of three numbers.
Rows MatrixRows(const Eigen::MatrixXd& m) {
  Rows out(static_cast<std::size_t>(m.rows()));
  for (Eigen::Index r = 0; r < m.rows(); ++r)
    for (Eigen::Index c = 0; c < m.cols(); ++c) out[static_cast<std::size_t>(r)].push_back(m(r, c));
  return out;
}

// The components narrow from double to float here, so a script sees the correction with float
// precision only.
value::Value Vector3(const Eigen::Vector3d& v) {
  return value::Value(
      maths::vector3(static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())));
}

// Passes the table itself to fill besides the adder, since camera_correction also keeps a plain
// field in it. The adder is a local of this call: fill must finish its registrations before it
// returns and may not store the adder.
value::TablePtr Module(runtime::Runtime& runtime, const std::string& owner, auto&& fill) {
  value::TablePtr module = value::Table::Make();
  value::TableOperations add(runtime.Get<value::ClassTable>(), module, owner);
  fill(add, module);
  return module;
}

// The closures hold a raw pointer and don't own the estimator, so the runtime's object has to
// outlive the registered module. The same holds for the other three modules.
void RegisterEstimator(runtime::Runtime& runtime, script::ScriptHost& host) {
  auto* module = &runtime.Get<vnectdection_file>();
  host.RegisterModule("avatar.posedection.vnectdection_file",
                      value::Value(Module(runtime, "vnectdection_file", [module](auto& add, auto&) {
                        add("Initialize", [module](const std::string& model, const std::string& folder) {
                          return module->Initialize(model, folder);
                        });
                        add("Estimate", [module](std::optional<double> frame) -> value::Values {
                          std::optional<std::int64_t> number;
                          // Floor and not a bare cast, which would cut towards zero: 3.9 gives
                          // frame 3 either way, but -0.5 gives -1 here and would give 0 with the
                          // cast. Without a frame the optional stays empty and the estimator gets
                          // nullopt.
                          if (frame) number = static_cast<std::int64_t>(std::floor(*frame));
                          const std::optional<PoseEstimate> estimate = module->Estimate(number);
                          // Without an estimate the script receives no values at all, not three
                          // empty lists, so it can test the first result.
                          if (!estimate) return {};
                          Rows pose2d, pose3d;
                          for (const maths::vector2& p : estimate->pose2d) pose2d.push_back({p.x, p.y});
                          for (const maths::vector3& p : estimate->pose3d) pose3d.push_back({p.x, p.y, p.z});
                          value::TablePtr scores = value::Table::Make();
                          for (double s : estimate->scores) scores->push(value::Value::number(s));
                          return {RowsValue(pose2d), RowsValue(pose3d), value::Value(scores)};
                        });
                      })));
}

// The module's viewmat field is a copy of the object's matrix, written once at registration and
// again after each Initialize from this table. A call to the object's Initialize from C++ doesn't
// refresh it.
void RegisterCorrection(runtime::Runtime& runtime, script::ScriptHost& host) {
  auto* correction = &runtime.Get<camera_correction>();
  host.RegisterModule(
      "avatar.skeletonfit.camera_correction",
      value::Value(
          Module(runtime, "camera_correction", [correction](auto& add, const value::TablePtr& module) {
            // Set at registration so that a script can read the field before it has called
            // Initialize.
            module->rawset("viewmat", RowsValue(MatrixRows(correction->viewmat())));
            // The closure below is stored in this very table. A strong pointer in it would make
            // the table keep itself alive through its own operation, so it holds a weak one.
            std::weak_ptr<value::Table> weak = module;
            add("Initialize", [correction, weak](double heatmapHeight, double centreU, double focal) {
              correction->Initialize(heatmapHeight, centreU, focal);
              // If the table is gone, the correction is still initialised and only the refresh of
              // the field is dropped.
              if (const value::TablePtr self = weak.lock())
                self->rawset("viewmat", RowsValue(MatrixRows(correction->viewmat())));
            });
            add("Correct", [correction](Value pose2d, Value pose3d) -> value::Values {
              const std::optional<Rows> points = RowsOfWidth(pose2d, 2);
              const std::optional<Rows> joints = RowsOfWidth(pose3d, 3);
              // Both poses are checked before any conversion, so a refused call never reaches the
              // correction object. The script then gets no values, the same as when Correct has no
              // answer.
              if (!points || !joints) {
                Refused(
                    "camera_correction.Correct: a 2D pose (rows of two numbers) and a 3D pose (rows of "
                    "three) are needed");
                return {};
              }
              std::vector<Eigen::Vector2d> image;
              for (const std::vector<double>& row : *points) image.emplace_back(row[0], row[1]);
              const std::optional<CameraCorrection> answer = correction->Correct(image, Pose(*joints));
              if (!answer) return {};
              return {Vector3(answer->translation), Vector3(answer->rotation)};
            });
          })));
}

// Initialize takes its view matrix as rows of four, the form in which camera_correction publishes
// its viewmat field, so a script can pass that field straight on.
void RegisterSkeletonFit(runtime::Runtime& runtime, script::ScriptHost& host) {
  auto* fit = &runtime.Get<skeletonfit_pos>();
  host.RegisterModule(
      "avatar.skeletonfit.skeletonfit_pos",
      value::Value(Module(runtime, "skeletonfit_pos", [fit](auto& add, auto&) {
        add("Initialize", [fit](Value lengths, Value pairs, Value viewmat) {
          const std::optional<std::vector<double>> given = Numbers(lengths);
          const std::optional<std::vector<std::pair<int, int>>> joints = Pairs(pairs);
          const std::optional<Rows> view = RowsOfWidth(viewmat, 4);
          // RowsOfWidth vouches for the four columns only; the number of rows needs its own test,
          // or the copy loop below would index past the end of a shorter list.
          if (!given || !joints || !view || view->size() != 4) {
            Refused(
                "skeletonfit_pos.Initialize: bone lengths, joint pairs and a 4 x 4 view matrix are needed");
            return false;
          }
          // Copied element by element because Eigen stores a matrix by columns by default while
          // the script's list is by rows; a block copy would transpose it. The script's
          // viewmat[1][4] lands in m(0, 3).
          Eigen::Matrix4d m;
          for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) m(r, c) = (*view)[r][c];
          return fit->Initialize(*given, *joints, m);
        });
      })));
}

// The Setup operations leave their data in the one retarget object and Minimize solves with what
// is there. A refusal in these closures returns before the object is touched, so what an earlier
// call set up stays in force.
void RegisterRetarget(runtime::Runtime& runtime, script::ScriptHost& host) {
  auto* retarget = &runtime.Get<laplacianretarget>();
  host.RegisterModule(
      "avatar.retarget.laplacianretarget",
      value::Value(Module(runtime, "laplacianretarget", [retarget](auto& add, auto&) {
        add("SetupInitPose", [retarget](Value source, Value model) {
          const std::optional<Rows> s = RowsOfWidth(source, 3), m = RowsOfWidth(model, 3);
          // The cast keeps the lambda's return type void. Returning the Value itself would make
          // the type value::Value, while the path that succeeds returns nothing.
          if (!s || !m)
            return static_cast<void>(
                Refused("laplacianretarget.SetupInitPose: two poses of rows of three numbers are needed"));
          retarget->SetupInitPose(Pose(*s), Pose(*m));
        });
        add("SetupCollisionMat", [retarget](Value matrix, Value vector, double weight) {
          const std::optional<Rows> rows = RowsOf(matrix);
          const std::optional<std::vector<double>> values = Numbers(vector);
          if (!rows || !values) {
            Refused("laplacianretarget.SetupCollisionMat: a matrix (rows) and a vector are needed");
            return false;
          }
          // The first row sets the width for all. An empty list gives a 0 x 0 matrix, which
          // together with an empty vector means a frame without collision terms.
          const std::size_t columns = rows->empty() ? 0 : rows->front().size();
          Eigen::MatrixXd a(static_cast<Eigen::Index>(rows->size()), static_cast<Eigen::Index>(columns));
          for (std::size_t r = 0; r < rows->size(); ++r) {
            // RowsOf accepts rows of different lengths, which a matrix can't hold: {{1, 2, 3}, {4,
            // 5}} is refused at its second row, before the solver has seen anything.
            if ((*rows)[r].size() != columns) {
              Refused("laplacianretarget.SetupCollisionMat: the matrix's rows differ in length");
              return false;
            }
            for (std::size_t c = 0; c < columns; ++c)
              a(static_cast<Eigen::Index>(r), static_cast<Eigen::Index>(c)) = (*rows)[r][c];
          }
          // The Map only views the list's storage, but b is a VectorXd and so takes its own copy,
          // independent of the list.
          const Eigen::VectorXd b =
              Eigen::Map<const Eigen::VectorXd>(values->data(), static_cast<Eigen::Index>(values->size()));
          return retarget->SetupCollisionMat(std::move(a), b, weight);
        });
        add("SetupStaticAnchor", [retarget](Value joints, double weight) {
          const std::optional<std::vector<int>> given = Joints(joints);
          if (!given)
            return static_cast<void>(
                Refused("laplacianretarget.SetupStaticAnchor: a list of joints is needed"));
          retarget->SetupStaticAnchor(*given, weight);
        });
        add("SetupFrameLinkData", [retarget](double frames) {
          // Rounded to the nearest whole frame: 4.6 gives a window of 5.
          retarget->SetupFrameLinkData(static_cast<int>(std::lround(frames)));
        });
        add("CaculateWeightFromLink", [retarget](Value links, double weight) {
          const std::optional<std::vector<optimization::BoneLink>> given = Links(links);
          if (!given)
            return static_cast<void>(Refused(
                "laplacianretarget.CaculateWeightFromLink: a list of links {joint, {joints}} is needed"));
          retarget->CaculateWeightFromLink(*given, weight);
        });
        add("SetupBoneData", [retarget](Value pairs, Value lengths, double weight) {
          const std::optional<std::vector<std::pair<int, int>>> given = Pairs(pairs);
          const std::optional<std::vector<double>> measured = Numbers(lengths);
          // Lengths belong to pairs by position, so three pairs need exactly three lengths. Two
          // empty lists agree and pass.
          if (!given || !measured || given->size() != measured->size())
            return static_cast<void>(
                Refused("laplacianretarget.SetupBoneData: joint pairs and one length per pair are needed"));
          retarget->SetupBoneData(*given, *measured, weight);
        });
        add("Minimize", [retarget]() { return RowsValue(PoseRows(retarget->Minimize())); });
      })));
}

}  // namespace

// Each of the four functions fetches its object with runtime.Get, so the objects must be provided
// before this runs, as Install does.
void RegisterFittingModules(runtime::Runtime& runtime) {
  auto& host = runtime.Get<script::ScriptHost>();
  RegisterEstimator(runtime, host);
  RegisterCorrection(runtime, host);
  RegisterSkeletonFit(runtime, host);
  RegisterRetarget(runtime, host);
}

}  // namespace glimmora::posepipeline
