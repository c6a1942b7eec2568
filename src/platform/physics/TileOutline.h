#pragma once
// Outlines of a grid of solid cells: closed loops along the cells' edges, with the solid on
// the left of each loop (outer outlines counter-clockwise, holes clockwise) and straight runs
// merged into single edges. Cells that only touch at a corner get separate outlines.
#include <glm/glm.hpp>

#include <functional>
#include <vector>

namespace halvik {

using Outline = std::vector<glm::ivec2>;

// `solid(x, y)` for cells in [0, width) x [0, height).
std::vector<Outline> TraceOutlines(int width, int height, const std::function<bool(int, int)>& solid);

}  // namespace halvik
