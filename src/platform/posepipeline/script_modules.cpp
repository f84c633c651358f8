/*
 * Converts between script lists and C++ rows of numbers, and registers the estimator, filter,
 * debug view and collision modules on top of that. RowsOf and RowsValue are the two directions of
 * the conversion, and the fitting modules use them as well. Each module is a table of closures
 * over one runtime object, so the filters' history and the other state persist between calls and
 * are shared by the scripts that use them. Input that can't be read as rows never reaches an
 * object.
 */
#include "platform/posepipeline/script_modules.h"

#include <cmath>
#include <string>

#include "core/logging.h"
#include "platform/posepipeline/collisionhandler.h"
#include "platform/posepipeline/debug_views.h"
#include "platform/posepipeline/vnectdection.h"
#include "runtime/runtime.h"
#include "script/script_host.h"
#include "value/class_table.h"
#include "value/table.h"
#include "value/table_operation.h"

namespace glimmora::posepipeline {
namespace {

using Value = const value::Value&;

// A row may be a vector3, a vector2 or a list of numbers, so vector3(1, 2, 3) and {1, 2, 3} give
// the same result. Anything else, or a single entry that is not a finite number, gives nullopt. An
// empty list is a valid row without numbers.
std::optional<std::vector<double>> RowOf(Value entry) {
  if (const maths::vector3* v = entry.as<maths::vector3>()) return std::vector<double>{v->x, v->y, v->z};
  if (const maths::vector2* v = entry.as<maths::vector2>()) return std::vector<double>{v->x, v->y};
  const value::Table* list = entry.tablePointer();
  if (!list) return std::nullopt;
  std::vector<double> row;
  for (std::int64_t i = 1, n = list->length(); i <= n; ++i) {
    const std::optional<double> number = list->at(i).asNumber();
    if (!number || !std::isfinite(*number)) return std::nullopt;
    row.push_back(*number);
  }
  return row;
}

// Makes exactly one point per row whatever its length, so indices still match the script's: {1, 2}
// becomes (1, 2, 0), an empty row the origin, and numbers after the third are dropped.
std::vector<maths::vector3> Points3(const Rows& rows) {
  std::vector<maths::vector3> out;
  for (const std::vector<double>& row : rows)
    out.emplace_back(row.size() > 0 ? row[0] : 0.0, row.size() > 1 ? row[1] : 0.0,
                     row.size() > 2 ? row[2] : 0.0);
  return out;
}

Rows RowsOfPoints(const std::vector<maths::vector3>& points) {
  Rows rows;
  for (const maths::vector3& p : points) rows.push_back({p.x, p.y, p.z});
  return rows;
}

// Pushes in order, so numbers[0] becomes the script's element 1. An empty vector gives an empty
// list and not nil.
value::Value NumbersValue(const std::vector<double>& numbers) {
  value::TablePtr list = value::Table::Make();
  for (double n : numbers) list->push(value::Value::number(n));
  return value::Value(list);
}

// The default Value lets Filter log and answer in one expression; the Initialize of exp_moving_avg
// casts it to void.
value::Value Refused(const std::string& what) {
  core::ERROR(what);
  return {};
}

// fill runs at once, so the lambdas given to it may capture locals by reference. The operations
// they add outlive this call and must capture by value, as the pointers and names below do.
value::Value Module(runtime::Runtime& runtime, const std::string& owner, auto&& fill) {
  value::TablePtr module = value::Table::Make();
  value::TableOperations add(runtime.Get<value::ClassTable>(), module, owner);
  fill(add);
  return value::Value(module);
}

}  // namespace

// One unreadable row rejects the whole list, so a caller never works on part of a pose. Rows may
// differ in length, and a caller that needs a fixed width must check it. An empty list gives an
// empty Rows, which is not the same as nullopt.
std::optional<Rows> RowsOf(const value::Value& list) {
  const value::Table* table = list.tablePointer();
  if (!table) return std::nullopt;
  Rows rows;
  for (std::int64_t i = 1, n = table->length(); i <= n; ++i) {
    std::optional<std::vector<double>> row = RowOf(table->at(i));
    if (!row) return std::nullopt;
    rows.push_back(std::move(*row));
  }
  return rows;
}

// Rows go out as plain lists even where the script passed vectors, so a filtered pose of vector3s
// comes back as lists of three numbers.
value::Value RowsValue(const Rows& rows) {
  value::TablePtr list = value::Table::Make();
  for (const std::vector<double>& row : rows) list->push(NumbersValue(row));
  return value::Value(list);
}

// Needs the ScriptHost and the objects it wraps to be in the runtime already. The closures keep
// raw pointers to those objects, which therefore have to outlive the modules.
void RegisterScriptModules(runtime::Runtime& runtime) {
  auto& host = runtime.Get<script::ScriptHost>();
  host.RegisterModule("avatar.posedection.vnectdection", Module(runtime, "vnectdection", [&](auto& add) {
                        auto* module = &runtime.Get<vnectdection>();
                        add("Initialize", [module](const std::string& model, const std::string& folder) {
                          return module->Initialize(model, folder);
                        });
                        add("Estimate", [module]() -> value::Values {
                          const std::optional<PoseEstimate> estimate = module->Estimate(nullptr);
                          // No estimate means no return values, so the script's first result is
                          // nil.
                          if (!estimate) return {};
                          Rows pose2d;
                          for (const maths::vector2& p : estimate->pose2d) pose2d.push_back({p.x, p.y});
                          return {RowsValue(pose2d), RowsValue(RowsOfPoints(estimate->pose3d)),
                                  NumbersValue(estimate->scores)};
                        });
                      }));
  // The three filters have unrelated types, so this generic lambda writes their common Filter
  // operation once and leaves the differing Initialize to init.
  const auto filterModule = [&](const std::string& name, const std::string& owner, auto* filter,
                                auto&& init) {
    host.RegisterModule(name, Module(runtime, owner, [&](auto& add) {
                          init(add);
                          add("Filter", [filter, owner](Value rows) {
                            const std::optional<Rows> given = RowsOf(rows);
                            // A refused list doesn't touch the filter: its history stays as it
                            // was, and the next good list of the same shape carries on from there.
                            return given ? RowsValue(filter->Filter(*given))
                                         : Refused(owner + ".Filter: a list of rows is needed");
                          });
                        }));
  };
  auto* lowpass = &runtime.Get<lowpassfilter>();
  filterModule("avatar.filter.lowpassfilter", "lowpassfilter", lowpass, [lowpass](auto& add) {
    add("Initialize", [lowpass](double t0, double minCutoff, double beta, double derivativeCutoff) {
      lowpass->Initialize(t0, minCutoff, beta, derivativeCutoff);
    });
  });
  auto* fourier = &runtime.Get<fourier_filtering>();
  // The script's Initialize takes no arguments, so the defaults of the class apply: a window of 16
  // lists and 3 harmonics.
  filterModule("avatar.filter.fourier_filtering", "fourier_filtering", fourier,
               [fourier](auto& add) { add("Initialize", [fourier]() { fourier->Initialize(); }); });
  auto* average = &runtime.Get<exp_moving_avg>();
  filterModule("avatar.filter.exp_moving_avg", "exp_moving_avg", average, [average](auto& add) {
    add("Initialize", [average](Value weights) {
      // The weights are read as a single row, so a vector2 or vector3 serves as well as a list. An
      // empty list is accepted and means no weights, which passes the newest list unchanged.
      const std::optional<std::vector<double>> given = RowOf(weights);
      if (!given) return static_cast<void>(Refused("exp_moving_avg.Initialize: a list of weights is needed"));
      average->Initialize(*given);
    });
  });
  host.RegisterModule("avatar.posedection.debugske", Module(runtime, "debugske", [&](auto& add) {
                        auto* view = &runtime.Get<debugske>();
                        add("Initialize", [view]() { view->Initialize(); });
                        add("Draw", [view](Value pose) {
                          // A pose that can't be read is skipped without a log entry, and the view
                          // isn't called.
                          if (const std::optional<Rows> rows = RowsOf(pose)) view->Draw(Points3(*rows));
                        });
                      }));
  host.RegisterModule("avatar.posedection.debug2d", Module(runtime, "debug2d", [&](auto& add) {
                        auto* view = &runtime.Get<debug2d>();
                        add("Initialize", [view]() { view->Initialize(); });
                        add("Draw", [view](Value pose) {
                          const std::optional<Rows> rows = RowsOf(pose);
                          if (!rows) return;
                          std::vector<maths::vector2> points;
                          // Goes through Points3 so that short rows are padded with zeros; a third
                          // coordinate is left out, so a 3D pose can be drawn here too.
                          for (const maths::vector3& p : Points3(*rows)) points.emplace_back(p.x, p.y);
                          view->Draw(points);
                        });
                      }));
  host.RegisterModule(
      "avatar.retarget.collisionhandler", Module(runtime, "collisionhandler", [&](auto& add) {
        auto* handler = &runtime.Get<collisionhandler>();
        add("getCollisionBoneId", [handler]() {
          std::vector<double> ids;
          // Widened to double because script numbers are doubles; Joints in the fitting modules
          // rounds them back to integers.
          for (int id : handler->getCollisionBoneId()) ids.push_back(id);
          return NumbersValue(ids);
        });
        add("CaculatePD", [handler](Value pose) -> value::Values {
          // The argument selects the form. With nil the script gets the collision matrix and its
          // vector, the pair that laplacianretarget.SetupCollisionMat takes; with a pose it gets
          // depths and directions first.
          if (pose.isNil()) {
            const CollisionRows terms = handler->CaculatePD();
            // Without collision rows this stays an empty list, which SetupCollisionMat reads as a
            // frame without collision terms if the vector is empty too.
            Rows matrix(static_cast<std::size_t>(terms.matrix.rows()));
            for (Eigen::Index r = 0; r < terms.matrix.rows(); ++r)
              for (Eigen::Index c = 0; c < terms.matrix.cols(); ++c)
                matrix[static_cast<std::size_t>(r)].push_back(terms.matrix(r, c));
            return {RowsValue(matrix), NumbersValue(std::vector<double>(
                                           terms.vector.data(), terms.vector.data() + terms.vector.size()))};
          }
          const std::optional<Rows> rows = RowsOf(pose);
          // An unreadable pose and a handler without an answer end alike, in no return values.
          const std::optional<CollisionTerms> terms =
              rows ? handler->CaculatePD(Points3(*rows)) : std::nullopt;
          if (!terms) return {};
          value::Values out{NumbersValue(terms->depths), RowsValue(RowsOfPoints(terms->directions))};
          // The matrix and its target are of use only together, so the script receives either two
          // values or four, never three.
          if (terms->penetration && terms->target) {
            Rows matrix(static_cast<std::size_t>(terms->penetration->rows()));
            for (Eigen::Index r = 0; r < terms->penetration->rows(); ++r)
              for (Eigen::Index c = 0; c < terms->penetration->cols(); ++c)
                matrix[static_cast<std::size_t>(r)].push_back((*terms->penetration)(r, c));
            out.push_back(RowsValue(matrix));
            out.push_back(NumbersValue(
                std::vector<double>(terms->target->data(), terms->target->data() + terms->target->size())));
          }
          return out;
        });
      }));
}

}  // namespace glimmora::posepipeline
