/*
 * Projects the point onto the segment's line, clamps that projection to the segment's ends and
 * returns the straight-line distance to it.
 */
#include "ui/geometry.h"

#include <algorithm>
#include <cmath>

namespace vorbel {

double distance_to_segment(Point p, Point a, Point b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    double t = length2 == 0 ? 0 : ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

}  // namespace vorbel
