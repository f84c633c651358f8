/*
 * Converts a Gaussian mixture prior from a JSON document to a tensor file. GMM_Json2Tensor first
 * checks that the three required keys exist, then turns their lists into typed values, and finally
 * walks the document's table to assemble the output record. Small helpers validate shapes and
 * raise an error naming the offending part; Carried converts the remaining keys recursively.
 */
#include "avatar/posefitting/utility.h"

#include <string>
#include <utility>
#include <vector>

#include "avatar/posefitting/tensorfile.h"
#include "core/json/orvel_json.h"
#include "core/logging.h"
#include "platform/corelib/file_system.h"
#include "value/error.h"
#include "value/table.h"

namespace glimmora::avatar::posefitting {
namespace {

[[noreturn]] void Fail(const std::string& why) {
  throw value::Error("GMM_Json2Tensor: " + why);
}

// Equal counts mean that no entry lies outside the sequence 1 … length(). An empty table passes as
// well, so Entries returns an empty vector for it.
bool IsList(const value::Table& t) {
  return static_cast<std::size_t>(t.length()) == t.count();
}

// The entries of a JSON list, or a failure naming what it should be.
std::vector<value::Value> Entries(const value::Value& v, const std::string& what) {
  const value::Table* t = v.tablePointer();
  if (!t || !IsList(*t)) Fail(what + " is not a list");
  std::vector<value::Value> out;
  for (std::int64_t i = 1; i <= t->length(); ++i) out.push_back(t->at(i));
  return out;
}

std::vector<double> Numbers(const value::Value& v, const std::string& what) {
  std::vector<double> out;
  for (const value::Value& entry : Entries(v, what)) {
    const std::optional<double> number = entry.asNumber();
    if (!number) Fail(what + " holds an entry that is no number");
    out.push_back(*number);
  }
  return out;
}

// Appends the rows one after another, giving row-major values. Each row must be as long as the
// number of rows: three rows of two numbers fail at the first row.
Tensor MatrixOf(const value::Value& v, const std::string& what) {
  const std::vector<value::Value> rows = Entries(v, what);
  std::vector<double> values;
  std::size_t width = 0;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const std::vector<double> row = Numbers(rows[r], what + " row " + std::to_string(r + 1));
    if (r == 0) width = row.size();
    if (row.size() != width || row.size() != rows.size()) Fail(what + " is not square");
    values.insert(values.end(), row.begin(), row.end());
  }
  const int d = static_cast<int>(rows.size());
  return Tensor::FromValues({d, d}, values);
}

// Tries the scalar types first, then tables, and calls itself for nested entries. Lists of numbers
// stay lists here; only "covars" and "means" are made into tensors, by GMM_Json2Tensor.
TensorFileValue Carried(const value::Value& v, int depth) {
  if (depth > 64) Fail("a key nested too deeply");
  if (const std::optional<double> number = v.asNumber()) return TensorFileValue::OfNumber(*number);
  // TensorFileValue has no boolean kind, so the flag is stored as a number and reads back as one.
  if (const std::optional<bool> flag = v.asBoolean()) return TensorFileValue::OfNumber(*flag ? 1.0 : 0.0);
  if (const std::string* text = v.asString()) return TensorFileValue::OfText(*text);
  if (const value::Table* t = v.tablePointer()) {
    if (IsList(*t)) {
      std::vector<TensorFileValue> items;
      for (std::int64_t i = 1; i <= t->length(); ++i) items.push_back(Carried(t->at(i), depth + 1));
      return TensorFileValue::OfList(std::move(items));
    }
    std::vector<std::pair<std::string, TensorFileValue>> fields;
    for (const auto& [key, field] : *t) {
      const std::string* name = key.asString();
      fields.emplace_back(name ? *name : std::string(), Carried(field, depth + 1));
    }
    return TensorFileValue::OfRecord(std::move(fields));
  }
  // A value of none of the types tested above becomes the default value, whose kind is Null.
  return TensorFileValue{};
}

// Formats the sizes for the log: a mean of 8 numbers, held as a 1 × 8 tensor, gives "[1, 8]".
std::string SizeText(const Tensor& t) {
  std::string out = "[";
  for (int d = 1; d <= t.Dim(); ++d) out += (d > 1 ? ", " : "") + std::to_string(t.Size(d));
  return out + "]";
}

}  // namespace

void GMM_Json2Tensor(core::OrvelJson& json, const corelib::IFileSystem& files, std::string_view jsonfile,
                     std::string_view tensorfile) {
  const value::Value document = json.LaodJsonFile(jsonfile);
  const value::Table* record = document.tablePointer();
  // A document that is no table fails here too, as a missing "weights". Past this loop `record` is
  // not null, which the dereferences below rely on.
  for (const char* key : {"weights", "covars", "means"})
    if (!record || !record->has(key)) Fail(std::string("no \"") + key + "\" in " + std::string(jsonfile));

  // The three lists are converted completely before anything is written. SaveTensorFile truncates
  // its target on opening, so a prior of the wrong shape raises its error while an existing tensor
  // file is still intact.
  std::vector<TensorFileValue> weights;
  for (double w : Numbers(record->rawget("weights"), "\"weights\""))
    weights.push_back(TensorFileValue::OfNumber(w));
  std::vector<TensorFileValue> covars;
  const std::vector<value::Value> covarEntries = Entries(record->rawget("covars"), "\"covars\"");
  for (std::size_t i = 0; i < covarEntries.size(); ++i)
    covars.push_back(
        TensorFileValue::OfTensor(MatrixOf(covarEntries[i], "covariance " + std::to_string(i + 1))));
  std::vector<TensorFileValue> means;
  const std::vector<value::Value> meanEntries = Entries(record->rawget("means"), "\"means\"");
  for (std::size_t i = 0; i < meanEntries.size(); ++i) {
    const std::vector<double> numbers = Numbers(meanEntries[i], "mean " + std::to_string(i + 1));
    Tensor mean = Tensor::FromValues({1, static_cast<int>(numbers.size())}, numbers);
    core::LOG(SizeText(mean));
    means.push_back(TensorFileValue::OfTensor(std::move(mean)));
  }

  std::vector<std::pair<std::string, TensorFileValue>> fields;
  // Fields enter the record in the table's iteration order. A table holds a key once, so each of
  // the prepared vectors is moved from at most once.
  for (const auto& [key, field] : *record) {
    const std::string* name = key.asString();
    if (!name) continue;  // a JSON object has text keys only
    if (*name == "weights") {
      fields.emplace_back(*name, TensorFileValue::OfList(std::move(weights)));
    } else if (*name == "covars") {
      fields.emplace_back(*name, TensorFileValue::OfList(std::move(covars)));
    } else if (*name == "means") {
      fields.emplace_back(*name, TensorFileValue::OfList(std::move(means)));
    } else {
      fields.emplace_back(*name, Carried(field, 0));
    }
  }
  // Resolved before saving because SaveTensorFile opens the path as it is given; without a
  // resolved path nothing is written.
  const std::optional<std::string> path = files.PathAssembly(tensorfile);
  if (!path) Fail("the path " + std::string(tensorfile) + " does not resolve");
  SaveTensorFile(*path, TensorFileValue::OfRecord(std::move(fields)));
  core::LOG("finish");
}

}  // namespace glimmora::avatar::posefitting
