// Plane geometry for pictures drawn in code.
#pragma once

namespace vorbel {

struct Point {
    double x = 0;
    double y = 0;
};

// The distance from `p` to the nearest point of the segment from `a` to
// `b`; the distance to `a` when the segment has no length.
double distance_to_segment(Point p, Point a, Point b);

}  // namespace vorbel
