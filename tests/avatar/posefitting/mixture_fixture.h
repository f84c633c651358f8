#pragma once
// Mixture priors written to a folder of their own: tensor files of given components, loaded into
// models that read through the folder's file service.
#include <memory>
#include <string>
#include <vector>

#include "avatar/posefitting/gaussianmixturemodel.h"
#include "avatar/posefitting/tensorfile.h"
#include "platform/corelib/file_system.h"
#include "testing/temp_dir.h"

namespace glimmora::avatar::posefitting {

struct Component {
  double weight;
  Tensor mean;        // D numbers
  Tensor covariance;  // D × D
};

inline TensorFileValue MixtureRecord(const std::vector<Component>& components) {
  std::vector<TensorFileValue> weights, means, covars;
  for (const Component& c : components) {
    weights.push_back(TensorFileValue::OfNumber(c.weight));
    means.push_back(TensorFileValue::OfTensor(c.mean));
    covars.push_back(TensorFileValue::OfTensor(c.covariance));
  }
  return TensorFileValue::OfRecord({{"means", TensorFileValue::OfList(means)},
                                    {"covars", TensorFileValue::OfList(covars)},
                                    {"weights", TensorFileValue::OfList(weights)}});
}

struct MixtureFolder {
  testing::TempDir dir;
  corelib::IFileSystem files{dir.path().string()};  // comm: is the folder

  // Writes the components as comm:<name> and loads them into a new model.
  std::shared_ptr<GaussianMixtureModel> Model(const std::vector<Component>& components,
                                              const std::string& name = "prior.tensor") {
    SaveTensorFile(dir / name, MixtureRecord(components));
    auto model = std::make_shared<GaussianMixtureModel>(files);
    model->Load("comm:" + name);
    return model;
  }
};

}  // namespace glimmora::avatar::posefitting
