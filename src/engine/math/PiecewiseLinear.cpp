/*
 * Evaluates a curve through points that the constructors and AddPoint keep sorted by x, the order
 * Evaluate's binary search depends on.
 */
#include "engine/math/PiecewiseLinear.h"

#include <algorithm>

namespace eng {

namespace {
bool ByX(const glm::vec2& a, const glm::vec2& b) { return a.x < b.x; }
} // namespace

PiecewiseLinear::PiecewiseLinear(std::initializer_list<glm::vec2> points)
    : PiecewiseLinear(std::vector<glm::vec2>(points)) {}

PiecewiseLinear::PiecewiseLinear(std::vector<glm::vec2> points) : _points(std::move(points)) {
    std::stable_sort(_points.begin(), _points.end(), ByX);
}

void PiecewiseLinear::AddPoint(float x, float y) {
    const glm::vec2 point(x, y);
    // upper_bound places a new point after those with the same x, as the stable sort does.
    _points.insert(std::upper_bound(_points.begin(), _points.end(), point, ByX), point);
}

float PiecewiseLinear::Evaluate(float x) const {
    if (_points.empty()) return 0.0f;
    if (x <= _points.front().x) return _points.front().y;
    if (x >= _points.back().x) return _points.back().y;
    // x now lies strictly between the end points, so right has a valid predecessor, and b.x > x >=
    // a.x keeps the divisor positive.
    const auto right = std::upper_bound(_points.begin(), _points.end(), glm::vec2(x, 0.0f), ByX);
    const glm::vec2& a = *(right - 1);
    const glm::vec2& b = *right;
    return a.y + (b.y - a.y) * ((x - a.x) / (b.x - a.x));
}

} // namespace eng
