#pragma once
#include <cmath>
#include <vector>

namespace tenstack {

class AngleCalculator {
 public:
  // Circular mean of angles in degrees, in (-180, 180]; 0 for none.
  static double CalculateCenterDegree(const std::vector<double>& angles) {
    constexpr double kPi = 3.14159265358979323846;
    double sines = 0, cosines = 0;
    for (double a : angles) {
      sines += std::sin(a * kPi / 180.0);
      cosines += std::cos(a * kPi / 180.0);
    }
    if (angles.empty()) return 0.0;
    double mean = std::atan2(sines, cosines) * 180.0 / kPi;
    // atan2 gives [-180, 180]; fold -180 onto 180.
    return mean <= -180.0 ? 180.0 : mean;
  }
};

}  // namespace tenstack
