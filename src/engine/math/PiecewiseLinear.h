#pragma once
// A function given by (x, y) points, interpolated linearly between neighbours and held at
// the end values outside them.
#include <initializer_list>
#include <vector>

#include <glm/vec2.hpp>

namespace eng {

class PiecewiseLinear {
public:
    PiecewiseLinear() = default;
    // Points in any order; they are sorted by x (points sharing an x keep their order, so
    // the function jumps there).
    PiecewiseLinear(std::initializer_list<glm::vec2> points);
    explicit PiecewiseLinear(std::vector<glm::vec2> points);

    // Adds a point, keeping the points sorted by x.
    void AddPoint(float x, float y);
    const std::vector<glm::vec2>& Points() const { return _points; }

    // 0 with no points, the end values outside the range.
    float Evaluate(float x) const;

private:
    std::vector<glm::vec2> _points;
};

} // namespace eng
