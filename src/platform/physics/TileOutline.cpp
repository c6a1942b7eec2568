/*
 * Turns a grid of solid cells into closed corner loops in three passes: collect a directed edge
 * for each cell side that faces an empty or outside cell, chain the edges end to start through
 * byStart, then drop the points inside straight runs. The used flag puts each edge in a single
 * loop.
 */
#include "platform/physics/TileOutline.h"

#include <unordered_map>

namespace halvik {
namespace {

struct Edge {
  glm::ivec2 from, to;
  bool used = false;
};

// The uint32_t cast keeps a negative y from sign-extending into the half that holds x.
int64_t KeyOf(glm::ivec2 p) { return (int64_t(p.x) << 32) ^ int64_t(uint32_t(p.y)); }

int Cross(glm::ivec2 a, glm::ivec2 b) { return a.x * b.y - a.y * b.x; }

}  // namespace

std::vector<Outline> TraceOutlines(int width, int height, const std::function<bool(int, int)>& solid) {
  auto at = [&](int x, int y) { return x >= 0 && y >= 0 && x < width && y < height && solid(x, y); };
  std::vector<Edge> edges;
  std::unordered_multimap<int64_t, size_t> byStart;
  auto add = [&](glm::ivec2 a, glm::ivec2 b) {
    byStart.emplace(KeyOf(a), edges.size());
    edges.push_back({a, b});
  };
  // Each exposed side of a solid cell, walked with the cell on the left.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      if (!at(x, y)) continue;
      if (!at(x, y - 1)) add({x, y}, {x + 1, y});
      if (!at(x + 1, y)) add({x + 1, y}, {x + 1, y + 1});
      if (!at(x, y + 1)) add({x + 1, y + 1}, {x, y + 1});
      if (!at(x - 1, y)) add({x, y + 1}, {x, y});
    }
  std::vector<Outline> out;
  for (size_t first = 0; first < edges.size(); ++first) {
    if (edges[first].used) continue;
    std::vector<glm::ivec2> loop;
    size_t cur = first;
    while (!edges[cur].used) {
      Edge& e = edges[cur];
      e.used = true;
      loop.push_back(e.from);
      glm::ivec2 dir = e.to - e.from;
      // Where two outlines meet at a corner, turn left: that keeps each cell group's outline its own.
      size_t next = cur;
      int best = -2;
      auto range = byStart.equal_range(KeyOf(e.to));
      for (auto it = range.first; it != range.second; ++it) {
        const Edge& cand = edges[it->second];
        // The first edge stays a candidate although it is used: choosing it ends the while loop
        // and closes the outline.
        if (cand.used && it->second != first) continue;
        glm::ivec2 d = cand.to - cand.from;
        int turn = Cross(dir, d);  // 1 left, 0 straight, -1 right
        int score = turn > 0 ? 2 : (turn == 0 ? 1 : 0);
        if (score > best) {
          best = score;
          next = it->second;
        }
      }
      if (next == cur) break;
      cur = next;
    }
    // Merge straight runs.
    Outline merged;
    size_t n = loop.size();
    for (size_t i = 0; i < n; ++i) {
      glm::ivec2 prev = loop[(i + n - 1) % n], p = loop[i], nxt = loop[(i + 1) % n];
      // A zero cross product means the point lies on a straight run. Two cells side by side give
      // six points; (1, 0) and (1, 1) drop out and four corners remain.
      if (Cross(p - prev, nxt - p) != 0) merged.push_back(p);
    }
    if (merged.size() >= 3) out.push_back(std::move(merged));
  }
  return out;
}

}  // namespace halvik
