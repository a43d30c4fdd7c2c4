// The extent of the model the host holds: every plan coordinate, level and length lies
// within kModelRange metres of the origin. Doubles keep far better than the polygon
// library's 1e-8 m grid there, so outlines, frames and pictures stay exact; beyond it a
// frame's length can round to nothing or overflow. The project file's reader and the host's
// record checks refuse what lies outside it.
#pragma once
#include <cmath>

namespace host {

constexpr double kModelRange = 1e7;  // metres: 10,000 km

// Whether `v` is a finite number within the model's range.
inline bool within_model_range(double v) { return std::isfinite(v) && std::fabs(v) <= kModelRange; }

}  // namespace host
