/*
 * Records a frame as commands that point into shared vertex and index arrays, then plays them back
 * through SDL. Execute first plans from the last command to the first, gathering what later opaque
 * copies will cover, and then draws forward without the hidden parts. It may be called several
 * times as commands are added, each time going on from the first one not drawn. Reset starts the
 * next frame. The list keeps texture pointers without owning them, so a texture must live until
 * its commands have run.
 */
#include "platform/render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace halvik {

// Compares just the fields the kind uses. Geometry is matched by its place in the arrays, so the
// result only means equal drawing together with the array comparison in the list's own operator==.
bool DrawList::Command::operator==(const Command& o) const {
  if (kind != o.kind) return false;
  switch (kind) {
    case Kind::Clear:
      return color.r == o.color.r && color.g == o.color.g && color.b == o.color.b && color.a == o.color.a;
    case Kind::Clip: return rect.x == o.rect.x && rect.y == o.rect.y && rect.w == o.rect.w && rect.h == o.rect.h;
    case Kind::NoClip: return true;
    case Kind::Geometry:
      return texture == o.texture && firstVertex == o.firstVertex && vertexCount == o.vertexCount &&
             firstIndex == o.firstIndex && indexCount == o.indexCount;
  }
  return false;
}

void DrawList::Clear(SDL_Color color) { commands_.push_back(Command{Kind::Clear, nullptr, {}, color, 0, 0, 0, 0}); }

// The rectangle is copied, so the caller's may go away once this returns.
void DrawList::Clip(const SDL_Rect* rect) {
  commands_.push_back(Command{rect ? Kind::Clip : Kind::NoClip, nullptr, rect ? *rect : SDL_Rect{}, {}, 0, 0, 0, 0});
}

void DrawList::Geometry(SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                        int indexCount) {
  if (vertexCount <= 0) return;
  // The array sizes are the new command's offsets, so they must be read before the data is
  // appended. After one quad, the next starts at vertex 4 and index 6. Indices are stored as
  // given, counted from the command's own first vertex.
  commands_.push_back(Command{Kind::Geometry, texture, {}, {}, int(vertices_.size()), vertexCount, int(indices_.size()),
                              indices ? indexCount : 0});
  vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
  if (indices) indices_.insert(indices_.end(), indices, indices + indexCount);
}

void DrawList::DrawGeometry(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount,
                            const int* indices, int indexCount) {
  if (texture) {
    // Vertex colours tint; a modulation left on a shared sheet must not.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
  }
  // With no indices SDL takes the vertices in order, three to a triangle.
  SDL_RenderGeometry(renderer, texture, vertices, vertexCount, indexCount ? indices : nullptr, indexCount);
}

// Lets Execute drop a clear just before a backdrop. Doubt of any kind tested here, such as a
// failed blend mode query or one translucent vertex, answers false, which costs only a needless
// clear.
bool DrawList::HidesTheScreen(SDL_Renderer* renderer, size_t i) const {
  if (i >= commands_.size()) return false;
  const Command& c = commands_[i];
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
  if (c.kind != Kind::Geometry || !c.texture || c.vertexCount != 4 || SDL_GetTextureBlendMode(c.texture, &blend) != 0 ||
      blend != SDL_BLENDMODE_NONE)
    return false;
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer, &w, &h);
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (int v = 0; v < 4; ++v) {
    const SDL_Vertex& p = vertices_[size_t(c.firstVertex + v)];
    if (p.color.a != 255) return false;
    x0 = std::min(x0, p.position.x), x1 = std::max(x1, p.position.x);
    y0 = std::min(y0, p.position.y), y1 = std::max(y1, p.position.y);
  }
  int corners = 0;  // upright: the four vertices are the bounding box's four corners
  for (int v = 0; v < 4; ++v) {
    const SDL_FPoint p = vertices_[size_t(c.firstVertex + v)].position;
    if ((p.x != x0 && p.x != x1) || (p.y != y0 && p.y != y1)) return false;
    // Each corner has its own bit: 1 top-left, 2 top-right, 4 bottom-left, 8 bottom-right. Only
    // four different corners add up to 15.
    corners |= 1 << ((p.x == x1 ? 1 : 0) + (p.y == y1 ? 2 : 0));
  }
  return corners == 15 && x0 <= 0 && y0 <= 0 && x1 >= float(w) && y1 >= float(h);
}

namespace {

// Must differ from -1, drawn whole, and from the offsets into quadPlan_, which start at 0.
constexpr int kHiddenWhole = -2;
constexpr int kSplitPixels = 128 * 128;  // smaller copies are drawn whole where partly hidden
constexpr size_t kMostPieces = 32;

int Area(const SDL_Rect& r) { return r.w > 0 && r.h > 0 ? r.w * r.h : 0; }

// Rectangles that don't meet give one of zero size, so Area counts them as nothing.
SDL_Rect Intersect(const SDL_Rect& a, const SDL_Rect& b) {
  SDL_Rect out{0, 0, 0, 0};
  return SDL_IntersectRect(&a, &b, &out) ? out : SDL_Rect{0, 0, 0, 0};
}

// One quad (six indices) as SDL's software renderer draws it: two triangles sharing the
// top-left to bottom-right diagonal of an upright rectangle, in one colour, become a copy of
// `src` to `dst` as SDL rounds them; anything else is filled as triangles within `bounds`.
struct Quad {
  bool rect = false;
  SDL_Rect dst{0, 0, 0, 0}, src{0, 0, 0, 0};
  SDL_Rect bounds{0, 0, 0, 0};  // every pixel it may touch
  SDL_Color color{0, 0, 0, 0};
  bool unscaled = false;  // src lies in the texture and is as large as dst
};

// Starts from the cautious answer and sets rect only after every test has passed; an early return
// leaves a shape that is judged by its bounds alone.
Quad ReadQuad(const SDL_Vertex* vertices, const int* six, int texW, int texH, bool textured) {
  Quad q;
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (int k = 0; k < 6; ++k) {
    const SDL_FPoint p = vertices[six[k]].position;
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  if (!(x1 - x0 < 1e7f && y1 - y0 < 1e7f)) return q;  // nothing SDL draws sensibly: bounds left empty
  const int bx = int(std::floor(x0)) - 1, by = int(std::floor(y0)) - 1;
  // One spare pixel on each side allows for rounding: 10.2 to 20.7 gives a start of 9 and a width
  // of 13.
  q.bounds = {bx, by, int(std::ceil(x1)) + 1 - bx, int(std::ceil(y1)) + 1 - by};
  q.color = vertices[six[0]].color;
  const SDL_Vertex *a = nullptr, *b = nullptr;
  int corners = 0;
  bool rect = x1 > x0 && y1 > y0;
  for (int k = 0; k < 6 && rect; ++k) {
    const SDL_Vertex& v = vertices[six[k]];
    const SDL_Color c = v.color;
    // Exact comparison is right here, as the limits were picked from these same values. The single
    // colour is needed because a copy can carry just one tint.
    rect = (v.position.x == x0 || v.position.x == x1) && (v.position.y == y0 || v.position.y == y1) &&
           c.r == q.color.r && c.g == q.color.g && c.b == q.color.b && c.a == q.color.a;
    corners |= 1 << ((v.position.x == x1 ? 1 : 0) + (v.position.y == y1 ? 2 : 0));
    if (v.position.x == x0 && v.position.y == y0) a = &v;
    if (v.position.x == x1 && v.position.y == y1) b = &v;
  }
  if (!rect || corners != 15 || !a || !b) return q;
  // The triangles' shared edge must be that diagonal.
  auto isCorner = [&](int k, const SDL_Vertex* c) {
    // Compared by position, not by index, so triangles that repeat a corner as separate vertices
    // still match.
    return vertices[six[k]].position.x == c->position.x && vertices[six[k]].position.y == c->position.y;
  };
  for (const SDL_Vertex* c : {a, b}) {
    bool first = false, second = false;
    // Each end must occur in both triangles. With corners numbered clockwise from the top-left, 0
    // 1 2 0 2 3 passes, while 0 1 3 1 2 3 shares the other diagonal and fails.
    for (int k = 0; k < 3; ++k) first = first || isCorner(k, c), second = second || isCorner(k + 3, c);
    if (!first || !second) return q;
  }
  q.rect = true;
  // The size comes from the difference of the corners, not from their truncated positions: 10.5 to
  // 42.5 gives x 10 and width 32.
  q.dst = {int(a->position.x), int(a->position.y), int(b->position.x - a->position.x), int(b->position.y - a->position.y)};
  if (textured) {
    q.src.x = int(a->tex_coord.x * float(texW));
    q.src.y = int(a->tex_coord.y * float(texH));
    q.src.w = int(b->tex_coord.x * float(texW) - float(q.src.x));
    q.src.h = int(b->tex_coord.y * float(texH) - float(q.src.y));
    // One texel per pixel is what lets a copy be cut into pieces without resampling. Untextured
    // quads never get here, so they are neither split nor counted as cover.
    q.unscaled = q.src.w == q.dst.w && q.src.h == q.dst.h && q.src.w > 0 && q.src.h > 0 && q.src.x >= 0 &&
                 q.src.y >= 0 && q.src.x + q.src.w <= texW && q.src.y + q.src.h <= texH;
  }
  return q;
}

}  // namespace

// Fills plan_ for the commands from executed_ on. It changes nothing on the screen, and its result
// holds only until the list changes.
void DrawList::Plan(SDL_Renderer* renderer) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer, &w, &h);
  cover_.Reset(w, h);
  const size_t first = size_t(executed_);
  plan_.assign(commands_.size() - first, -1);
  quadPlan_.clear();
  pieces_.clear();
  hidden_ = 0;
  // The clip rectangle each command draws under.
  const SDL_Rect screen{0, 0, w, h};
  std::vector<SDL_Rect>& clips = clips_;
  // Worked out from the very first command, because a clip set by one already executed still
  // applies to those that follow.
  clips.assign(commands_.size(), screen);
  SDL_Rect clip = screen;
  for (size_t i = 0; i < commands_.size(); ++i) {
    if (commands_[i].kind == Kind::Clip) clip = Intersect(commands_[i].rect, screen);
    if (commands_[i].kind == Kind::NoClip) clip = screen;
    clips[i] = clip;
  }
  std::vector<SDL_Rect>& parts = parts_;
  // Backwards, so that cover_ holds just what is painted after the command being judged.
  for (size_t i = commands_.size(); i-- > first;) {
    const Command& c = commands_[i];
    if (c.kind != Kind::Geometry) continue;
    int texW = 0, texH = 0;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    if (c.texture) {
      SDL_QueryTexture(c.texture, nullptr, nullptr, &texW, &texH);
      SDL_GetTextureBlendMode(c.texture, &blend);
    }
    const SDL_Vertex* v = vertices_.data() + c.firstVertex;
    const int* idx = indices_.data() + c.firstIndex;
    bool drawn = true;  // SDL refuses a whole command with a texel outside its texture
    for (int k = 0; k < c.vertexCount && c.texture && drawn; ++k)
      drawn = v[k].tex_coord.x >= 0 && v[k].tex_coord.y >= 0 && v[k].tex_coord.x <= 1 && v[k].tex_coord.y <= 1;
    // Such a command paints nothing, so it must not hide what lies below; its plan stays -1.
    if (!drawn) continue;
    // Quads, each with four vertices of its own, as QuadBatch makes them; otherwise the
    // command is one shape that may only be hidden whole.
    const int quads = c.indexCount > 0 && c.indexCount % 6 == 0 ? c.indexCount / 6 : 0;
    // Quad g may use only vertices 4g to 4g + 3, so quad 2 has 8 to 11. The bound also keeps
    // ReadQuad inside the command's vertices.
    bool own = quads > 0;
    for (int g = 0; g < quads && own; ++g)
      for (int k = 0; k < 6 && own; ++k) own = idx[g * 6 + k] >= g * 4 && idx[g * 6 + k] < g * 4 + 4 && g * 4 + 4 <= c.vertexCount;
    if (!own) {
      float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
      for (int k = 0; k < c.vertexCount; ++k)
        x0 = std::min(x0, v[k].position.x), x1 = std::max(x1, v[k].position.x),
        y0 = std::min(y0, v[k].position.y), y1 = std::max(y1, v[k].position.y);
      if (x1 - x0 < 1e7f && y1 - y0 < 1e7f) {
        const int bx = int(std::floor(x0)) - 1, by = int(std::floor(y0)) - 1;
        const SDL_Rect bounds{bx, by, int(std::ceil(x1)) + 1 - bx, int(std::ceil(y1)) + 1 - by};
        if (cover_.Covers(Intersect(bounds, clips[i]))) plan_[i - first] = kHiddenWhole;
      }
      continue;
    }
    const size_t at = quadPlan_.size();
    quadPlan_.resize(at + size_t(quads), 0);
    bool any = false;
    // Quads of one command overlap in order too, so the last is judged first.
    for (int g = quads; g-- > 0;) {
      const Quad q = ReadQuad(v, idx + g * 6, texW, texH, c.texture != nullptr);
      // A copy's exact rectangle is known; any other shape has to be hidden over its whole padded
      // bounds.
      const SDL_Rect region = Intersect(q.rect ? q.dst : q.bounds, clips[i]);
      if (q.bounds.w == 0) continue;  // not a shape to reason about: drawn
      int& decided = quadPlan_[at + size_t(g)];
      if (cover_.Covers(region)) {
        decided = -1;
        hidden_ += q.rect ? Area(cover_.Clip(region)) : 0;
        any = true;
      } else if (q.rect && q.unscaled && Area(region) >= kSplitPixels && cover_.Uncovered(region, parts, kMostPieces)) {
        int shown = 0;
        for (const SDL_Rect& p : parts) shown += Area(p);
        // Splitting pays only if the pieces cover fewer pixels than the copy; otherwise the entry
        // stays 0 and the quad is drawn whole.
        if (shown < Area(cover_.Clip(region))) {
          // Stored one higher because 0 means drawn. A first copy in two pieces fills entries 0 to
          // 4 with its end mark, so the next one gets 6.
          decided = int(pieces_.size()) + 1;
          for (const SDL_Rect& p : parts) {
            pieces_.push_back(p);
            // The piece keeps its offset within the copy: with dst.x 100 and src.x 0, a piece at x
            // 300 reads from texel 200.
            pieces_.push_back({q.src.x + p.x - q.dst.x, q.src.y + p.y - q.dst.y, p.w, p.h});
          }
          pieces_.push_back({0, 0, 0, 0});
          hidden_ += Area(cover_.Clip(region)) - shown;
          any = true;
        }
      }
      // Unblended and unscaled, it paints every pixel of its rectangle whatever was below.
      if (q.rect && q.unscaled && blend == SDL_BLENDMODE_NONE && q.color.a == 255) cover_.Cover(region);
    }
    // With no quad hidden or cut, the entries are dropped and the command goes out as a single
    // call.
    if (any) plan_[i - first] = int(at);
    else quadPlan_.resize(at);
  }
}

void DrawList::DrawPlanned(SDL_Renderer* renderer, size_t i) {
  const Command& c = commands_[i];
  // plan_ begins at the first command of this Execute, not at the start of the list.
  const int plan = plan_[i - planned_];
  if (plan == kHiddenWhole) return;
  const SDL_Vertex* v = vertices_.data() + c.firstVertex;
  const int* idx = c.indexCount ? indices_.data() + c.firstIndex : nullptr;
  if (plan < 0) {
    DrawGeometry(renderer, c.texture, v, c.vertexCount, idx, c.indexCount);
    return;
  }
  kept_.clear();
  // Neighbouring quads that are kept whole gather in kept_ and go out in one call.
  auto flush = [&] {
    if (!kept_.empty()) DrawGeometry(renderer, c.texture, v, c.vertexCount, kept_.data(), int(kept_.size()));
    kept_.clear();
  };
  for (int g = 0; g < c.indexCount / 6; ++g) {
    const int decided = quadPlan_[size_t(plan + g)];
    if (decided == 0) kept_.insert(kept_.end(), idx + g * 6, idx + g * 6 + 6);
    if (decided <= 0) continue;
    flush();  // drawing order kept
    // SDL_RenderCopy knows no vertex colours, so the tint goes in as modulation; one vertex speaks
    // for all, since ReadQuad demanded a single colour. DrawGeometry sets the modulation back to
    // white before its own draw.
    const SDL_Color col = v[idx[g * 6]].color;
    SDL_SetTextureColorMod(c.texture, col.r, col.g, col.b);
    SDL_SetTextureAlphaMod(c.texture, col.a);
    for (size_t k = size_t(decided - 1); pieces_[k].w > 0; k += 2) SDL_RenderCopy(renderer, c.texture, &pieces_[k + 1], &pieces_[k]);
  }
  flush();
}

void DrawList::Execute(SDL_Renderer* renderer) {
  if (executed_ == 0) SDL_RenderSetClipRect(renderer, nullptr);  // a list starts unclipped
  // Fixed before the loop because executed_ moves on while DrawPlanned still needs the start:
  // planned from 5, command 7 reads plan_[2].
  planned_ = size_t(executed_);
  Plan(renderer);
  for (; executed_ < int(commands_.size()); ++executed_) {
    const Command& c = commands_[size_t(executed_)];
    switch (c.kind) {
      case Kind::Clear:
        if (HidesTheScreen(renderer, size_t(executed_) + 1)) break;  // a backdrop paints every pixel anyway
        SDL_SetRenderDrawColor(renderer, c.color.r, c.color.g, c.color.b, c.color.a);
        SDL_RenderClear(renderer);
        break;
      case Kind::Clip: SDL_RenderSetClipRect(renderer, &c.rect); break;
      case Kind::NoClip: SDL_RenderSetClipRect(renderer, nullptr); break;
      case Kind::Geometry: DrawPlanned(renderer, size_t(executed_)); break;
    }
  }
}

// While this is true, changing or destroying the texture would affect drawing that is still to
// come.
bool DrawList::Pending(const SDL_Texture* texture) const {
  for (size_t i = size_t(executed_); i < commands_.size(); ++i)
    if (commands_[i].kind == Kind::Geometry && commands_[i].texture == texture) return true;
  return false;
}

void DrawList::Reset() {
  commands_.clear();
  vertices_.clear();
  indices_.clear();
  executed_ = 0;
  hidden_ = 0;
}

// The planning buffers stay behind, since Execute refills them before reading them.
void DrawList::Swap(DrawList& other) noexcept {
  commands_.swap(other.commands_);
  vertices_.swap(other.vertices_);
  indices_.swap(other.indices_);
  std::swap(executed_, other.executed_);
  std::swap(hidden_, other.hidden_);
}

// The executed count is left out, so a frame already drawn can equal one just recorded. Textures
// are compared by pointer, so equality says nothing about their pixels.
bool DrawList::operator==(const DrawList& other) const {
  // SDL_Vertex is three packed pairs of floats and bytes: compared as bytes, exactly.
  static_assert(sizeof(SDL_Vertex) == 20);
  return commands_ == other.commands_ && indices_ == other.indices_ && vertices_.size() == other.vertices_.size() &&
         (vertices_.empty() ||
          std::memcmp(vertices_.data(), other.vertices_.data(), vertices_.size() * sizeof(SDL_Vertex)) == 0);
}

}  // namespace halvik
