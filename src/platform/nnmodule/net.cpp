/*
 * Parses a network description into layers and blobs, fills in the weights, and evaluates the
 * layers in order. LoadParam must come before LoadModel, because the description fixes how many
 * floats the weight file holds. Blobs are referred to by their index in the network's list, and a
 * layer's inputs always have lower indices than its output, so one pass in order is enough.
 * Extractors share the Network object with the Net that made them and keep their own input values.
 */
#include "platform/nnmodule/net.h"

#include <Eigen/Core>
#include <algorithm>
#include <bit>
#include <cstring>
#include <sstream>

#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"

namespace glimmora::nnmodule {
namespace {

// Always false, so a loader can log and fail in one return statement.
bool Refuse(std::string_view path, const std::string& why) {
  corelib::LogError("Net: " + std::string(path) + " is refused: " + why);
  return false;
}

struct Kind {
  std::string_view word;
  Layer::Kind kind;
  int bottoms;
  bool sized;
};
// Per kind: how many blobs it reads and whether a size ends its line. ReadLayer takes the field
// count and positions from here.
constexpr Kind kKinds[] = {{"Input", Layer::Kind::Input, 0, true},
                           {"InnerProduct", Layer::Kind::InnerProduct, 1, true},
                           {"ReLU", Layer::Kind::ReLU, 1, false},
                           {"Add", Layer::Kind::Add, 2, false}};

// One layer line into the network; the fault as text, or empty.
std::string ReadLayer(const std::vector<std::string>& words, Network& network) {
  const Kind* kind = nullptr;
  for (const Kind& k : kKinds)
    if (k.word == words[0]) kind = &k;
  if (!kind) return "a layer of the unknown kind " + words[0];
  // The 3 are kind, name and output blob. InnerProduct expects 3 + 1 + 1 = 5 words, ReLU 4. The
  // message says one less, as the kind word is not a field.
  const std::size_t expected = 3 + static_cast<std::size_t>(kind->bottoms) + (kind->sized ? 1 : 0);
  if (words.size() != expected)
    return words[0] + " " + words[1] + " takes " + std::to_string(expected - 1) + " fields";
  Layer layer;
  layer.kind = kind->kind;
  layer.name = words[1];
  for (int b = 0; b < kind->bottoms; ++b) {
    // Only blobs of earlier lines are in the list yet, so this lookup also enforces the layer
    // order that Extract relies on.
    const std::optional<int> blob = network.FindBlob(words[2 + b]);
    if (!blob) return layer.name + " reads " + words[2 + b] + ", which no layer above makes";
    layer.bottoms.push_back(*blob);
  }
  const std::string& top = words[2 + kind->bottoms];
  if (network.FindBlob(top)) return layer.name + " makes " + top + ", which another layer makes";
  // ReLU and Add keep the size of their first input; a sized kind replaces it below.
  int size = layer.bottoms.empty() ? 0 : network.blobSizes[layer.bottoms[0]];
  if (kind->sized) {
    char* end = nullptr;
    const long n = std::strtol(words.back().c_str(), &end, 10);
    // The whole word must be a number, so \"12x\" is refused. A number too large for long comes
    // back as the largest long and fails the upper limit of 1048576.
    if (*end != '\0' || n <= 0 || n > (1 << 20)) return layer.name + " has no size of 1 or more";
    layer.inputs = size;
    size = static_cast<int>(n);
  }
  // The field count has already ensured that an Add has two inputs. Its size is still that of the
  // first one.
  if (layer.kind == Layer::Kind::Add && network.blobSizes[layer.bottoms[1]] != size)
    return layer.name + " adds blobs of different sizes";
  layer.outputs = size;
  // Taken before the push, so it is the index the new blob gets. Names and sizes grow together and
  // must stay the same length; nothing above this changes the network, so a refused line leaves it
  // as it was.
  layer.top = static_cast<int>(network.blobs.size());
  network.blobs.push_back(top);
  network.blobSizes.push_back(size);
  network.layers.push_back(std::move(layer));
  return {};
}

}  // namespace

std::optional<int> Network::FindBlob(std::string_view name) const {
  const auto found = std::find(blobs.begin(), blobs.end(), name);
  if (found == blobs.end()) return std::nullopt;
  return static_cast<int>(found - blobs.begin());
}

std::size_t Network::WeightCount() const {
  std::size_t count = 0;
  // The + 1 is the bias of each row: 3 inputs and 2 outputs need 2 * (3 + 1) = 8 floats, 6 for the
  // matrix and 2 for the bias.
  for (const Layer& layer : layers)
    if (layer.kind == Layer::Kind::InnerProduct)
      count += static_cast<std::size_t>(layer.outputs) * static_cast<std::size_t>(layer.inputs + 1);
  return count;
}

bool Net::LoadParam(std::string_view path) {
  // Dropped first, so a failed load leaves no network at all. The new one is built aside and put
  // in place only once every line is accepted.
  network_.reset();
  const std::optional<std::string> text = files_->ReadFile(path);  // logs a file it cannot read
  if (!text) return false;
  std::istringstream lines(*text);
  std::string line;
  bool header = false;
  auto network = std::make_shared<Network>();
  while (std::getline(lines, line)) {
    // Cuts from '#' to the end, so a comment may also follow a layer on its line.
    if (const std::size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream fields(line);
    std::vector<std::string> words;
    for (std::string word; fields >> word;) words.push_back(word);
    if (words.empty()) continue;
    if (!header) {
      if (words != std::vector<std::string>{"nnet", "1"}) return Refuse(path, "it does not begin \"nnet 1\"");
      header = true;
      continue;
    }
    // ReadLayer reads the first two words before it checks the count, so shorter lines must stop
    // here.
    if (words.size() < 3) return Refuse(path, "the line '" + line + "' is no layer");
    if (const std::string fault = ReadLayer(words, *network); !fault.empty()) return Refuse(path, fault);
  }
  // Also catches an empty file, which never reached the header check.
  if (network->layers.empty()) return Refuse(path, "it describes no layer");
  network_ = std::move(network);
  return true;
}

bool Net::LoadModel(std::string_view path) {
  if (!network_) return Refuse(path, "no network description is loaded");
  // Cleared before reading, so a failed load leaves the network not ready even if it had weights.
  network_->weighted = false;
  const std::optional<std::vector<std::uint8_t>> bytes = files_->ReadFileBytes(path);
  if (!bytes) return false;
  const std::size_t floats = network_->WeightCount();
  // This exact match is what lets take copy below without checking bounds.
  if (bytes->size() != floats * 4)
    return Refuse(path, std::to_string(bytes->size()) + " bytes where the description asks " +
                            std::to_string(floats * 4));
  static_assert(std::endian::native == std::endian::little, "the weights are read as stored");
  std::size_t at = 0;
  const auto take = [&](std::size_t count) {
    std::vector<float> values(count);
    if (count > 0) std::memcpy(values.data(), bytes->data() + at * 4, count * 4);
    at += count;
    return values;
  };
  // Walks the layers in the order WeightCount summed them, matrix before bias; each take moves the
  // shared position on.
  for (Layer& layer : network_->layers) {
    if (layer.kind != Layer::Kind::InnerProduct) continue;
    layer.weights = take(static_cast<std::size_t>(layer.outputs) * static_cast<std::size_t>(layer.inputs));
    layer.bias = take(static_cast<std::size_t>(layer.outputs));
  }
  network_->weighted = true;
  return true;
}

// A later LoadParam makes a new Network and leaves this extractor on the old one, while LoadModel
// writes into the shared object.
Extractor Net::CreateExtractor() const {
  return Extractor(network_);
}

bool Extractor::Input(std::string_view blob, const Mat& values) {
  // Without a network the index is absent, and the call fails as for an unknown blob.
  const std::optional<int> index = network_ ? network_->FindBlob(blob) : std::nullopt;
  const Layer* input = nullptr;
  if (index)
    for (const Layer& layer : network_->layers)
      if (layer.top == *index && layer.kind == Layer::Kind::Input) input = &layer;
  if (!input) {
    corelib::LogError("Extractor: the network has no input blob " + std::string(blob));
    return false;
  }
  if (values.size() != static_cast<std::size_t>(input->outputs)) {
    corelib::LogError("Extractor: the input " + std::string(blob) + " takes " +
                      std::to_string(input->outputs) + " values, not " + std::to_string(values.size()));
    return false;
  }
  // One slot per blob; the slots of blobs not given stay absent, which Extract tests.
  inputs_.resize(network_->blobs.size());
  inputs_[static_cast<std::size_t>(*index)] = values.Values();
  return true;
}

bool Extractor::Extract(std::string_view blob, Mat& out) {
  // Emptied first, so every failure below leaves no old values in it.
  out.Clear();
  if (!network_ || !network_->weighted) {
    corelib::LogError("Extractor: the network is not loaded: nothing is extracted");
    return false;
  }
  const std::optional<int> wanted = network_->FindBlob(blob);
  if (!wanted) {
    corelib::LogError("Extractor: the network has no blob " + std::string(blob));
    return false;
  }
  // Made anew on each call: nothing computed is kept between extractions, only the inputs are.
  std::vector<Eigen::VectorXf> values(network_->blobs.size());
  // Makes the slots exist even if Input was never called.
  inputs_.resize(network_->blobs.size());
  for (const Layer& layer : network_->layers) {
    Eigen::VectorXf& top = values[static_cast<std::size_t>(layer.top)];
    switch (layer.kind) {
      case Layer::Kind::Input: {
        const auto& given = inputs_[static_cast<std::size_t>(layer.top)];
        if (!given) {
          corelib::LogError("Extractor: the input " + network_->blobs[static_cast<std::size_t>(layer.top)] +
                            " was not given");
          return false;
        }
        top = Eigen::Map<const Eigen::VectorXf>(given->data(), layer.outputs);
        break;
      }
      case Layer::Kind::InnerProduct: {
        // Eigen stores by columns unless told otherwise; the file is row by row, so RowMajor is
        // needed to read the matrix untransposed.
        const Eigen::Map<const Eigen::Matrix<float, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>> w(
            layer.weights.data(), layer.outputs, layer.inputs);
        // With rows (1, 2) and (3, 4), input (1, 1) and bias (0, 1), the output is (3, 8).
        top = w * values[static_cast<std::size_t>(layer.bottoms[0])] +
              Eigen::Map<const Eigen::VectorXf>(layer.bias.data(), layer.outputs);
        break;
      }
      case Layer::Kind::ReLU:
        top = values[static_cast<std::size_t>(layer.bottoms[0])].cwiseMax(0.0f);
        break;
      case Layer::Kind::Add:
        top = values[static_cast<std::size_t>(layer.bottoms[0])] +
              values[static_cast<std::size_t>(layer.bottoms[1])];
        break;
    }
    // Layers below the wanted blob do not run, so an Input listed only there may be missing.
    if (layer.top == *wanted) break;
  }
  const Eigen::VectorXf& result = values[static_cast<std::size_t>(*wanted)];
  out.Fill(std::vector<float>(result.data(), result.data() + result.size()));
  return true;
}

}  // namespace glimmora::nnmodule
