#include "world/terrain/terrain.h"

#include <math.h>
#include <stdint.h>

#include <algorithm>
#include <set>

#include "world/conventions.h"

namespace {

// Serial numbers of cells; wraps within the positive ints.
uint32_t nextCellId = 0;

// Step (di, dj) of direction d (0..3): the cell in direction d of (i, j) is
// (i + di, j + dj).
void directionStep(int d, int& di, int& dj) {
  cellInDirection(d, 0, 0, di, dj);
}

bool isDirection(int d) { return d >= 0 && d < 4; }

// Cells of the ground table that no polygon touches, and cells whose points
// the tree must decide.
const int kNoGround = -1;
const int kAskTree = -2;

// Whether the polygon's corners are those of its ground box, in an order
// that goes round it, so that it holds exactly the points from its smaller
// x and z edges up to, but not on, its larger ones.
bool isGroundRectangle(const Polygon& p) {
  const Bounds& b = p.bounds;
  if (p.vertices.size() != 4 || !(b.min.x < b.max.x) || !(b.min.z < b.max.z)) return false;
  for (size_t k = 0; k < 4; k++) {
    const Vector3& v = p.vertices[k];
    const Vector3& next = p.vertices[(k + 1) % 4];
    if ((v.x != b.min.x && v.x != b.max.x) || (v.z != b.min.z && v.z != b.max.z)) return false;
    // Each side runs along one axis.
    if ((v.x == next.x) == (v.z == next.z)) return false;
    for (size_t m = 0; m < k; m++) {
      if (p.vertices[m].x == v.x && p.vertices[m].z == v.z) return false;
    }
  }
  return true;
}

}  // namespace

TerrainCell::TerrainCell()
    : id(static_cast<int>(nextCellId++ & 0x7fffffffu)) {}

Terrain::Terrain(kavra_ulong seed, int width, int depth, int maxElevation,
                 int minPlatform, int maxPlatform, int platforms,
                 int extraRamps, float blockSize)
    : seed(seed),
      random(new Random(seed)),
      width(width < 0 ? 0 : width),
      depth(depth < 0 ? 0 : depth),
      maxElevation(maxElevation),
      minPlatform(minPlatform),
      maxPlatform(maxPlatform),
      platforms(platforms),
      extraRamps(extraRamps),
      blockSize(blockSize) {
  generate();
}

Terrain::~Terrain() = default;

void Terrain::makeGrid(std::vector<std::vector<TerrainCell>>& grid) const {
  grid.clear();
  grid.reserve(width);
  // Each cell is made on its own, so each gets its own serial number.
  for (int i = 0; i < width; i++) grid.emplace_back(depth);
}

void Terrain::generate() {
  makeGrid(cells);
  labelRegions();
  makeGrid(backup);
  for (int n = 0; n < platforms; n++) tryPlatform();
  std::vector<std::pair<int, int>> pairs;
  std::vector<RampSite> sites;
  for (int n = 0; n < extraRamps; n++) {
    listRegionPairs(true, pairs);
    if (pairs.empty()) break;
    const std::pair<int, int> p = pairs[random->RAND_CHOICE(static_cast<int>(pairs.size()))];
    findRampSites(p.first, p.second, sites);
    const RampSite s = sites[random->RAND_CHOICE(static_cast<int>(sites.size()))];
    placeRamp(s.xi, s.xj, s.yi, s.yj);
    labelRegions();
  }
  build();
}

bool Terrain::tryPlatform() {
  addPlatform();
  if (connect()) return true;
  cells = backup;
  return false;
}

void Terrain::addPlatform() {
  const int span = maxPlatform - minPlatform + 1;
  const int si = random->RAND_CHOICE(span) + minPlatform;
  const int sj = random->RAND_CHOICE(span) + minPlatform;
  const int i0 = random->RAND_CHOICE(width - si + 1);
  const int j0 = random->RAND_CHOICE(depth - sj + 1);
  const int h = random->RAND_CHOICE(maxElevation + 1);
  for (int i = 0; i < width; i++) {
    for (int j = 0; j < depth; j++) {
      backup[i][j] = cells[i][j];
      cells[i][j].kind = PLAIN;
    }
  }
  for (int i = i0; i < i0 + si && i < width; i++) {
    for (int j = j0; j < j0 + sj && j < depth; j++) cells[i][j].height = h;
  }
  labelRegions();
}

void Terrain::labelRegions() {
  for (auto& column : cells) {
    for (TerrainCell& c : column) c.region = kNoIndex;
  }
  int r = 0;
  for (int i = 0; i < width; i++) {
    for (int j = 0; j < depth; j++) {
      if (cells[i][j].region != kNoIndex || cells[i][j].kind == RAMP) continue;
      cells[i][j].region = r;
      flood_.assign(1, {i, j});
      while (!flood_.empty()) {
        const auto [ci, cj] = flood_.back();
        flood_.pop_back();
        const TerrainCell& c = cells[ci][cj];
        if (c.kind == RAMP) continue;
        // Neighbours (i - 1, j), (i, j - 1), (i + 1, j), (i, j + 1).
        const int ni[4] = {ci - 1, ci, ci + 1, ci};
        const int nj[4] = {cj, cj - 1, cj, cj + 1};
        for (int k = 0; k < 4; k++) {
          if (!inside(ni[k], nj[k])) continue;
          TerrainCell& n = cells[ni[k]][nj[k]];
          if (n.region != kNoIndex || n.height != c.height) continue;
          if (n.kind == RAMP) {
            // A ramp cell belongs to the landing at its own end.
            if (c.kind != LANDING) continue;
            int li = -1, lj = -1, pi, pj, fi, fj;
            getRampEnds(ni[k], nj[k], li, lj, pi, pj, fi, fj);
            if (li != ci || lj != cj) continue;
          }
          n.region = r;
          flood_.push_back({ni[k], nj[k]});
        }
      }
      r++;
    }
  }
}

void Terrain::labelGroups() {
  for (auto& column : cells) {
    for (TerrainCell& c : column) c.group = kNoIndex;
  }
  for (int i = 0; i < width; i++) {
    for (int j = 0; j < depth; j++) {
      if (cells[i][j].group != kNoIndex || cells[i][j].kind == RAMP) continue;
      const int label = cells[i][j].region;
      cells[i][j].group = label;
      flood_.assign(1, {i, j});
      while (!flood_.empty()) {
        const auto [ci, cj] = flood_.back();
        flood_.pop_back();
        const TerrainCell& c = cells[ci][cj];
        if (c.kind == RAMP) {
          // Across the ramp to the landing beyond its partner.
          int li, lj, pi, pj, fi = -1, fj = -1;
          getRampEnds(ci, cj, li, lj, pi, pj, fi, fj);
          if (inside(fi, fj) && cells[fi][fj].group == kNoIndex) {
            cells[fi][fj].group = label;
            flood_.push_back({fi, fj});
          }
          continue;
        }
        const int ni[4] = {ci - 1, ci, ci + 1, ci};
        const int nj[4] = {cj, cj - 1, cj, cj + 1};
        for (int k = 0; k < 4; k++) {
          if (!inside(ni[k], nj[k])) continue;
          TerrainCell& n = cells[ni[k]][nj[k]];
          if (n.group != kNoIndex || n.region != c.region) continue;
          n.group = label;
          flood_.push_back({ni[k], nj[k]});
        }
      }
    }
  }
}

void Terrain::getRampEnds(int i, int j, int& nearI, int& nearJ, int& partnerI,
                          int& partnerJ, int& farI, int& farJ) const {
  if (!inside(i, j)) return;
  const int d = cells[i][j].rampDirection;
  if (!isDirection(d)) return;
  int di, dj;
  directionStep(d, di, dj);
  // The partner is the ramp neighbour along the axis: first looked for in
  // the ramp direction, otherwise it is the cell on the other side.
  if (!isRampCell(i + di, j + dj)) {
    di = -di;
    dj = -dj;
  }
  partnerI = i + di;
  partnerJ = j + dj;
  nearI = i - di;
  nearJ = j - dj;
  farI = i + 2 * di;
  farJ = j + 2 * dj;
}

bool Terrain::isUpperRampCell(int i, int j) const {
  if (!isRampCell(i, j)) return false;
  const int d = cells[i][j].rampDirection;
  if (!isDirection(d)) return false;
  int di, dj;
  directionStep(d, di, dj);
  return !isRampCell(i + di, j + dj);
}

template <typename Site>
void Terrain::forEachRampSite(int i, int j, Site site) const {
  const TerrainCell& x = cells[i][j];
  // Y = (i - 1, j), (i, j - 1), (i + 1, j), (i, j + 1), each where the cell
  // beyond Y and the cell behind X lie inside the grid.
  const struct {
    bool fits;
    int di, dj;
  } sides[4] = {
      {1 < i && i < width - 1, -1, 0},
      {1 < j && j < depth - 1, 0, -1},
      {0 < i && i < width - 2, 1, 0},
      {0 < j && j < depth - 2, 0, 1},
  };
  for (const auto& s : sides) {
    if (!s.fits) continue;
    const int yi = i + s.di, yj = j + s.dj;
    const TerrainCell& y = cells[yi][yj];
    const TerrainCell& beyond = cells[yi + s.di][yj + s.dj];
    const TerrainCell& behindX = cells[i - s.di][j - s.dj];
    if (y.kind != PLAIN) continue;
    if (beyond.region != y.region || beyond.kind == RAMP) continue;
    if (behindX.region != x.region || behindX.kind == RAMP) continue;
    if (x.height - y.height != 1 && y.height - x.height != 1) continue;
    site(yi, yj);
  }
}

bool Terrain::findRampSites(int a, int b, std::vector<RampSite>& out) const {
  out.clear();
  bool connected = false;
  for (int i = 0; i < width; i++) {
    for (int j = 0; j < depth; j++) {
      const TerrainCell& x = cells[i][j];
      if (x.region != a || x.kind == LANDING) continue;
      if (x.kind == RAMP) {
        int li, lj, pi = -1, pj = -1, fi, fj;
        getRampEnds(i, j, li, lj, pi, pj, fi, fj);
        if (inside(pi, pj) && cells[pi][pj].region == b) connected = true;
        continue;
      }
      forEachRampSite(i, j, [&](int yi, int yj) {
        if (cells[yi][yj].region == b) out.push_back({i, yi, j, yj});
      });
    }
  }
  return connected;
}

void Terrain::listRegionPairs(bool includeConnected,
                              std::vector<std::pair<int, int>>& out) const {
  // One scan gives, for every pair of regions a < b, whether a ramp joins
  // them and whether a site for one exists: the same as asking
  // findRampSites of every pair, in the same order.
  std::set<std::pair<int, int>> joined, withSites;
  for (int i = 0; i < width; i++) {
    for (int j = 0; j < depth; j++) {
      const TerrainCell& x = cells[i][j];
      if (x.kind == LANDING) continue;
      if (x.kind == RAMP) {
        int li, lj, pi = -1, pj = -1, fi, fj;
        getRampEnds(i, j, li, lj, pi, pj, fi, fj);
        if (inside(pi, pj) && x.region < cells[pi][pj].region) {
          joined.insert({x.region, cells[pi][pj].region});
        }
        continue;
      }
      forEachRampSite(i, j, [&](int yi, int yj) {
        if (x.region < cells[yi][yj].region) {
          withSites.insert({x.region, cells[yi][yj].region});
        }
      });
    }
  }
  out.clear();
  for (const std::pair<int, int>& p : withSites) {
    if (includeConnected || joined.count(p) == 0) out.push_back(p);
  }
}

void Terrain::placeRamp(int xi, int xj, int yi, int yj) {
  if (!inside(xi, xj) || !inside(yi, yj)) return;
  TerrainCell& x = cells[xi][xj];
  TerrainCell& y = cells[yi][yj];
  x.kind = RAMP;
  y.kind = RAMP;
  const int behindI = 2 * xi - yi, behindJ = 2 * xj - yj;
  const int beyondI = 2 * yi - xi, beyondJ = 2 * yj - xj;
  if (inside(behindI, behindJ)) cells[behindI][behindJ].kind = LANDING;
  if (inside(beyondI, beyondJ)) cells[beyondI][beyondJ].kind = LANDING;
  int direction;
  if (xj == yj) {
    const TerrainCell& larger = xi > yi ? x : y;
    const TerrainCell& smaller = xi > yi ? y : x;
    direction = larger.height > smaller.height ? 1 : 3;
  } else {
    const TerrainCell& larger = xj > yj ? x : y;
    const TerrainCell& smaller = xj > yj ? y : x;
    direction = larger.height > smaller.height ? 2 : 0;
  }
  x.rampDirection = direction;
  y.rampDirection = direction;
}

bool Terrain::oneGroup() const {
  if (width == 0 || depth == 0) return true;
  const int g = cells[0][0].group;
  for (const auto& column : cells) {
    for (const TerrainCell& c : column) {
      if (c.group != g) return false;
    }
  }
  return true;
}

bool Terrain::connect() {
  std::vector<std::pair<int, int>> pairs;
  std::vector<RampSite> sites;
  for (;;) {
    listRegionPairs(false, pairs);
    if (pairs.empty()) {
      labelGroups();
      return oneGroup();
    }
    const std::pair<int, int> p = pairs[random->RAND_CHOICE(static_cast<int>(pairs.size()))];
    findRampSites(p.first, p.second, sites);
    const RampSite s = sites[random->RAND_CHOICE(static_cast<int>(sites.size()))];
    // Two plain cells become ramp cells each time round, so this ends.
    placeRamp(s.xi, s.xj, s.yi, s.yj);
    labelRegions();
    labelGroups();
    if (oneGroup()) return true;
  }
}

void Terrain::build() {
  for (int i = 0; i < width; i++) {
    for (int j = 0; j < depth; j++) {
      TerrainCell& c = cells[i][j];
      c.letters.clear();
      // The top block of a ramp's higher cell is replaced by the slope.
      const int n = c.height - (isUpperRampCell(i, j) ? 1 : 0);
      for (int k = 0; k <= n; k++) c.letters.push_back(random->RAND_CHOICE(kLetterCount));
    }
  }
  const float b = blockSize;
  tree.reset(new PolygonTree(Bounds(Vector3(-0.1f * b, 0, -0.1f * b),
                                    Vector3(1.1f * width * b, 0, 1.1f * depth * b))));
  for (int i = 0; i < width; i++) {
    for (int j = 0; j < depth; j++) addSurface(i, j);
  }
  indexGround();
}

bool Terrain::gridLine(float v, int cells, int& k) const {
  // The surface's corners lie at k x blockSize, each rounded to a float.
  auto edge = [this](int line) { return static_cast<float>(line) * blockSize; };
  if (cells <= 0 || !(v >= 0.0f && v < edge(cells))) return false;
  k = static_cast<int>(v / blockSize);
  if (k >= cells) k = cells - 1;
  while (k > 0 && v < edge(k)) k--;
  while (k + 1 < cells && v >= edge(k + 1)) k++;
  return true;
}

void Terrain::indexGround() {
  ground_.clear();
  groundTree_ = tree.get();
  groundPolygons_ = tree->polygons.size();
  if (!(blockSize > 0.0f) || !isfinite(static_cast<float>(width) * blockSize) ||
      !isfinite(static_cast<float>(depth) * blockSize)) {
    groundTree_ = nullptr;
    return;
  }
  ground_.assign(static_cast<size_t>(width) * depth, kNoGround);
  auto mark = [this](int i0, int i1, int j0, int j1, int polygon) {
    for (int i = std::max(i0, 0); i < std::min(i1, width); i++) {
      for (int j = std::max(j0, 0); j < std::min(j1, depth); j++) {
        int& g = ground_[static_cast<size_t>(i) * depth + j];
        g = polygon >= 0 && g == kNoGround ? polygon : kAskTree;
      }
    }
  };
  // The grid line at exactly v, when there is one.
  auto lineAt = [this](float v, int& k) {
    const float q = nearbyintf(v / blockSize);
    if (!(q > -1e6f && q < 1e6f)) return false;
    k = static_cast<int>(q);
    return static_cast<float>(k) * blockSize == v;
  };
  for (size_t k = 0; k < tree->polygons.size(); k++) {
    const Polygon& p = *tree->polygons[k];
    const Bounds& b = p.bounds;
    int i0, i1, j0, j1;
    if (isGroundRectangle(p) && lineAt(b.min.x, i0) && lineAt(b.max.x, i1) &&
        lineAt(b.min.z, j0) && lineAt(b.max.z, j1)) {
      // It holds every point of the cells from (i0, j0) up to (i1, j1).
      mark(i0, i1, j0, j1, static_cast<int>(k));
    } else {
      // It may hold some points of the cells its box touches, and beside.
      auto line = [this](float v) {
        const float q = floorf(v / blockSize);
        if (!(q > -1e6f)) return -1000000;
        return q < 1e6f ? static_cast<int>(q) : 1000000;
      };
      mark(line(b.min.x) - 1, line(b.max.x) + 2, line(b.min.z) - 1, line(b.max.z) + 2, kAskTree);
    }
  }
}

const Polygon* Terrain::groundAt(float x, float z) const {
  if (tree == nullptr) return nullptr;
  int i, j;
  if (groundTree_ == tree.get() && groundPolygons_ == tree->polygons.size() &&
      gridLine(x, width, i) && gridLine(z, depth, j)) {
    const int g = ground_[static_cast<size_t>(i) * depth + j];
    if (g == kNoGround) return nullptr;
    if (g >= 0) return tree->polygons[g].get();
  }
  return tree->first(x, z);
}

void Terrain::addSurface(int i, int j) {
  const TerrainCell& c = cells[i][j];
  const float b = blockSize;
  const float h = static_cast<float>(c.height);
  const float top = (h + 1) * b, low = h * b;
  auto X = [b](int k) { return static_cast<float>(k) * b; };
  std::vector<Vector3> quad;
  if (c.kind != RAMP) {
    quad = {{X(i), top, X(j)}, {X(i), top, X(j + 1)},
            {X(i + 1), top, X(j + 1)}, {X(i + 1), top, X(j)}};
  } else if (isUpperRampCell(i, j)) {
    // The slope of the whole ramp, from its high edge to its low edge and
    // back; the lower ramp cell adds nothing.
    switch (c.rampDirection) {
      case 0:
        quad = {{X(i), top, X(j)}, {X(i), low, X(j + 2)},
                {X(i + 1), low, X(j + 2)}, {X(i + 1), top, X(j)}};
        break;
      case 1:
        quad = {{X(i + 1), top, X(j)}, {X(i - 1), low, X(j)},
                {X(i - 1), low, X(j + 1)}, {X(i + 1), top, X(j + 1)}};
        break;
      case 2:
        quad = {{X(i + 1), top, X(j + 1)}, {X(i + 1), low, X(j - 1)},
                {X(i), low, X(j - 1)}, {X(i), top, X(j + 1)}};
        break;
      default:
        quad = {{X(i), top, X(j + 1)}, {X(i + 2), low, X(j + 1)},
                {X(i + 2), low, X(j)}, {X(i), top, X(j)}};
        break;
    }
  } else {
    return;
  }
  std::unique_ptr<Polygon> polygon(new Polygon(quad));
  tree->insert(polygon);
}

bool Terrain::cellAt(float x, float z, int& i, int& j) const {
  if (!isfinite(x) || !isfinite(z)) return false;
  const float ci = x / blockSize, cj = z / blockSize;
  if (!(ci > -1.0f && ci < static_cast<float>(width))) return false;
  if (!(cj > -1.0f && cj < static_cast<float>(depth))) return false;
  i = static_cast<int>(ci);
  j = static_cast<int>(cj);
  return true;
}

void Terrain::getHeight(float x, float z, float& height, Vector3& normal) const {
  const Polygon* p = groundAt(x, z);
  if (p == nullptr) {
    height = 0.0f;
    normal.set(0, 1, 0);
    return;
  }
  normal = p->plane.normal;
  height = normal.y > 0 ? (-x * normal.x - z * normal.z - p->plane.d) / normal.y : 0.0f;
}

void Terrain::printMap(FILE* out) const {
  static const char kKindLetter[3] = {'p', 'l', 'r'};
  for (int j = 0; j < depth; j++) {
    for (int i = 0; i < width; i++) {
      const TerrainCell& c = cells[i][j];
      const char kind = (c.kind >= 0 && c.kind < 3) ? kKindLetter[c.kind] : '?';
      fprintf(out, "%c/%d/%d ", kind, c.region, c.height);
    }
    fprintf(out, "\n");
  }
}
