#pragma once
// Net: a small feed-forward network of named blobs and dense layers, read from a description text
// of ours (LoadParam) and a weight file (LoadModel), run by an Extractor: its inputs given by blob
// name (Input), a blob computed on demand (Extract), a forward pass on Eigen.
//
// The description (docs/formats.md): a first line "nnet 1", then one layer a line, '#' comments
// and blank lines aside, each "KIND NAME BLOBS... [SIZE]":
//   Input         NAME TOP SIZE             a blob of SIZE values handed in by the extractor's Input
//   InnerProduct  NAME BOTTOM TOP SIZE      TOP = W BOTTOM + b, W of SIZE rows and BOTTOM's size columns
//   ReLU          NAME BOTTOM TOP           TOP = max(BOTTOM, 0)
//   Add           NAME BOTTOM1 BOTTOM2 TOP  TOP = BOTTOM1 + BOTTOM2 (of one size)
// A layer reads only blobs made above it, and makes a blob no other layer makes. The weight file:
// little-endian 32-bit floats, for each InnerProduct in the description's order its W row by row,
// then its b; exactly as many as the description asks.
//
// A description or weight file that breaks these rules is refused with one logged error naming the
// file; a network without both loaded extracts nothing.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/corelib/file_system_fwd.h"
#include "platform/nnmodule/mat.h"

namespace glimmora::nnmodule {

// The network as read: its layers in order, with their blob sizes and weights.
struct Layer {
  enum class Kind : std::uint8_t { Input, InnerProduct, ReLU, Add };
  Kind kind = Kind::Input;
  std::string name;
  std::vector<int> bottoms;  // blob indices
  int top = 0;
  int inputs = 0, outputs = 0;  // sizes (an InnerProduct's columns and rows)
  std::vector<float> weights, bias;
};

struct Network {
  std::vector<Layer> layers;
  std::vector<std::string> blobs;
  std::vector<int> blobSizes;
  bool weighted = false;  // LoadModel took its weights
  std::optional<int> FindBlob(std::string_view name) const;
  std::size_t WeightCount() const;  // floats the weight file must hold
};

class Extractor;

class Net {
 public:
  explicit Net(const corelib::IFileSystem& files) : files_(&files) {}

  // The description; false (logged, naming the file) for one that cannot be read or breaks the rules.
  // A new description drops the weights.
  bool LoadParam(std::string_view path);
  // The weights for the description loaded; false (logged, naming the file) without a description, or
  // for a file that cannot be read or whose length does not match.
  bool LoadModel(std::string_view path);
  bool Ready() const { return network_ && network_->weighted; }

  // An extractor over the network as loaded now (it keeps it).
  Extractor CreateExtractor() const;
  std::shared_ptr<const Network> Described() const { return network_; }

 private:
  const corelib::IFileSystem* files_;
  std::shared_ptr<Network> network_;
};

class Extractor {
 public:
  explicit Extractor(std::shared_ptr<const Network> network) : network_(std::move(network)) {}

  // The threads a forward pass may use (at least 1); the dense layers of these sizes run on one.
  void SetNumThreads(int count) { threads_ = count > 0 ? count : 1; }
  int NumThreads() const { return threads_; }
  // The values of an Input blob; false (logged) for a blob that is no input or a size that differs.
  bool Input(std::string_view blob, const Mat& values);
  // The blob's values into `out` after a forward pass; false (logged) with `out` emptied when the
  // network is not ready, the blob is unknown or an input it needs was not given.
  bool Extract(std::string_view blob, Mat& out);

 private:
  std::shared_ptr<const Network> network_;
  std::vector<std::optional<std::vector<float>>> inputs_;
  int threads_ = 1;
};

}  // namespace glimmora::nnmodule
