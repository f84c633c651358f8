#pragma once
// skeletonfit_pos: the skeleton fit of the pose-driving test entry ("avatar.skeletonfit.skeletonfit_pos"),
// which that entry initialises and never asks: Initialize(lengths, pairs, viewmat) keeps the bone
// lengths (millimetres), the joint pairs (joints counted from 1) and the camera's view matrix. Lists of
// different lengths are refused (false, logged) and keep what was held.
#include <utility>
#include <vector>

#include <Eigen/Core>

namespace glimmora::posepipeline {

class skeletonfit_pos {
 public:
  bool Initialize(std::vector<double> lengths, std::vector<std::pair<int, int>> pairs,
                  const Eigen::Matrix4d& viewmat);

  bool Initialized() const { return initialized_; }
  const std::vector<double>& Lengths() const { return lengths_; }
  const std::vector<std::pair<int, int>>& Pairs() const { return pairs_; }
  const Eigen::Matrix4d& ViewMatrix() const { return view_; }

 private:
  bool initialized_ = false;
  std::vector<double> lengths_;
  std::vector<std::pair<int, int>> pairs_;
  Eigen::Matrix4d view_ = Eigen::Matrix4d::Identity();
};

}  // namespace glimmora::posepipeline
