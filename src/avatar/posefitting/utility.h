#pragma once
// GMM_Json2Tensor: turns a mixture prior stored as JSON into the tensor file GaussianMixtureModel
// loads. The JSON object holds "weights" (n numbers), "covars" (n D × D nested lists) and "means" (n
// lists of D numbers); it is read with the JSON module's LaodJsonFile. Each covariance becomes a
// D × D tensor and each mean a 1 × D tensor (its size written through LOG); the weights stay a list
// of numbers, and every other key is carried as it stands (objects as records, lists as lists, true
// and false as 1 and 0). The tensor path is resolved with the file service's PathAssembly, the record
// saved, and "finish" written through LOG.
//
// A JSON file that is missing or not JSON has already logged its error; the conversion then raises
// a core::Error for the missing keys, as it does for lists of the wrong shape and a tensor path that
// does not resolve or cannot be written.
#include <string_view>
#include "core/core_fwd.h"
#include "platform/corelib/file_system_fwd.h"

namespace glimmora::avatar::posefitting {

void GMM_Json2Tensor(core::OrvelJson& json, const corelib::IFileSystem& files, std::string_view jsonfile,
                     std::string_view tensorfile);

}  // namespace glimmora::avatar::posefitting
