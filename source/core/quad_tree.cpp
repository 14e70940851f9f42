/*
 * A quad tree over a terrain mesh's triangles, split in x and z only, that answers ground-height
 * and segment queries. Nodes live in one global pool reserved up front, triangle lists in a second
 * global store whose entry 0 is a dummy, and both, with the tree's own triangle vector, are
 * reached through MagicIndex. Build registers the triangles, makes a root beyond the mesh, adds
 * every face, splits by triangle count and then fits heights. Building resets the pool and the
 * shared root, so one node tree exists at a time.
 */
#include "core/quad_tree.h"

#include "bwk/visualization.h"

#include "moonquill/core/error.h"
#include "moonquill/core/log.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <iterator>

namespace Core {

using Collision::LineSegment;
using Collision::Triangle;
using Moonquill::Core::Log;
using Moonquill::Core::Error::TriggerError;

namespace {

// The vertical ray of the height search runs from this height down to its
// negative.
constexpr float kRayHeight = 10000.0f;

// The root reaches this far beyond the mesh on every side.
constexpr float kRootMargin = 10.0f;

// The height search looks into nodes this close to the point in x and z.
constexpr float kHeightSearchMargin = 1.0f;

constexpr std::uint32_t kLeafOutlineColor = 0xFFFF00FF;

// Reserved once and never grown beyond, so that nodes never move.
std::vector<QuadTreeNode>& NodePool()
{
  // Reserving the whole capacity up front, with the room check before each new node, keeps
  // emplace_back from reallocating, so a node's this stays valid while Subdivide creates its
  // children.
  static std::vector<QuadTreeNode> pool = [] {
    std::vector<QuadTreeNode> nodes;
    nodes.reserve(kMaximumNodeCount);
    return nodes;
  }();
  return pool;
}

// List 0 is a dummy that stands for "no list".
std::vector<TriangleList>& TriangleLists()
{
  static std::vector<TriangleList> lists;
  return lists;
}

NodeIndex sRootNode;

bool ReportIfNodePoolLacksRoom(std::size_t nodeCount)
{
  // Example: with 3 nodes in the pool and a maximum of 5, asking for 4 reports and gives true, and
  // the caller adds no node.
  const bool lacksRoom = NodePool().size() + nodeCount > kMaximumNodeCount;
  mq_error_if(lacksRoom, "Attempting to add a QuadTree node when all nodes have been used already.");
  return lacksRoom;
}

}  // namespace

QuadTreeNode::QuadTreeNode(const Vector3& cornerA, const Vector3& cornerB) :
    mMinimum(std::min(cornerA.x, cornerB.x), std::min(cornerA.y, cornerB.y), std::min(cornerA.z, cornerB.z)),
    mMaximum(std::max(cornerA.x, cornerB.x), std::max(cornerA.y, cornerB.y), std::max(cornerA.z, cornerB.z)),
    mCenter(mMinimum + (mMaximum - mMinimum) * 0.5f),
    mTriangleList(0)
{
  NodeIndex::SetStore(&NodePool());
  TriangleListIndex::SetStore(&TriangleLists());
}

void QuadTreeNode::AddTriangle(TriangleIndex triangle)
{
  // A node gets its list on its first triangle; the dummy list 0 is added first when the store is
  // empty, so the first real list has index 1.
  if (!HasTriangleList()) {
    std::vector<TriangleList>& lists = TriangleLists();
    if (lists.empty()) {
      lists.emplace_back();
    }
    mTriangleList = TriangleListIndex(std::uint32_t(lists.size()));
    lists.emplace_back();
  }
  // No reference into the list store is held across the children's calls:
  // their new lists may move every list.
  mTriangleList->push_back(triangle);
  // An index into no triangles (another tree's, or one Validate cleared)
  // has no place to go below.
  if (IsLeaf() || !triangle.IsValid()) {
    return;
  }
  // A triangle goes into every child whose box it overlaps, so one that straddles a split line is
  // listed in two to four children, and inner nodes keep their own full lists as well.
  for (const NodeIndex& child : mChildren) {
    if (Collision::TriangleOverlapsBox(child->mMinimum, child->mMaximum, *triangle)) {
      child->AddTriangle(triangle);
    }
  }
}

bool QuadTreeNode::Subdivide()
{
  // New children would leave the old ones and all below them unreachable,
  // holding their room in the node store.
  if (!IsLeaf()) {
    return true;
  }
  if (ReportIfNodePoolLacksRoom(4)) {
    return false;
  }
  // A copy, because the node's list is cleared and then refilled by AddTriangle below; iterating
  // the list itself would see it change.
  const TriangleList triangles = GetTriangles();
  if (HasTriangleList()) {
    mTriangleList->clear();
  }
  const Vector3& low = mMinimum;
  const Vector3& high = mMaximum;
  const Vector3& middle = mCenter;
  // Children are the four x-z quadrants, each spanning the node's full height: 0 low x low z, 1
  // low x high z, 2 high x high z, 3 high x low z.
  mChildren[0] = CreateNode(Vector3(low.x, low.y, low.z), Vector3(middle.x, high.y, middle.z));
  mChildren[1] = CreateNode(Vector3(low.x, low.y, middle.z), Vector3(middle.x, high.y, high.z));
  mChildren[2] = CreateNode(Vector3(middle.x, low.y, middle.z), Vector3(high.x, high.y, high.z));
  mChildren[3] = CreateNode(Vector3(middle.x, low.y, low.z), Vector3(high.x, high.y, middle.z));
  for (const TriangleIndex& triangle : triangles) {
    AddTriangle(triangle);
  }
  return true;
}

bool QuadTreeNode::SplitByTriangleCount(std::size_t limit)
{
  // Example: with limit 8, a node of 20 triangles subdivides; a child holding fewer than 20, or
  // holding some triangle whole, splits further, while a child keeping all 20 with none whole
  // stays a leaf.
  const std::size_t count = GetTriangles().size();
  if (!HasTriangleList() || count <= limit) {
    return true;
  }
  if (!Subdivide()) {
    // False only when the node pool is full; all_of stops at the first false, so later siblings
    // are not split and the false passes up to every caller.
    return false;
  }
  return std::all_of(std::begin(mChildren), std::end(mChildren), [limit, count](const NodeIndex& child) {
    return !child->MaySeparate(count) || child->SplitByTriangleCount(limit);
  });
}

bool QuadTreeNode::SplitBySize(float size)
{
  // Splits until both x and z sizes are at most size: a 32-wide square with size 8 goes 32, 16, 8,
  // two levels down.
  if (size >= GetSizeX() && size >= GetSizeZ()) {
    return true;
  }
  return Subdivide() && std::all_of(std::begin(mChildren), std::end(mChildren),
                                    [size](const NodeIndex& child) { return child->SplitBySize(size); });
}

void QuadTreeNode::FitHeights()
{
  float lowest = INFINITY;
  float highest = -INFINITY;
  for (const TriangleIndex& triangle : GetTriangles()) {
    for (int corner = 0; corner < 3 && triangle.IsValid(); ++corner) {
      const float height = triangle->GetVertex(corner).y;
      lowest = std::min(lowest, height);
      highest = std::max(highest, height);
    }
  }
  if (lowest > highest) {
    return;
  }
  // From here the y bounds hug the node's triangles, which narrows the box test in
  // IntersectSegment; the margin Build gave the root no longer applies in y.
  mMinimum.y = lowest;
  mMaximum.y = highest;
  mCenter.y = lowest + (highest - lowest) * 0.5f;
  if (IsLeaf()) {
    return;
  }
  for (const NodeIndex& child : mChildren) {
    child->FitHeights();
  }
}

bool QuadTreeNode::IntersectSegment(const Vector3& start, const Vector3& end, Vector3& hitPoint,
                                    Triangle* hitTriangle) const
{
  const Vector3 halfExtents = Vector3(GetSizeX(), GetSizeY(), GetSizeZ()) * 0.5f;
  if (!Collision::IntersectSegmentBox(start, end, mCenter, halfExtents)) {
    return false;
  }
  if (IsLeaf()) {
    const LineSegment segment(start, end);
    for (const TriangleIndex& triangle : GetTriangles()) {
      if (triangle.IsValid() && Collision::IntersectSegmentTriangle(segment, *triangle, hitPoint)) {
        if (hitTriangle != nullptr) {
          *hitTriangle = *triangle;
        }
        return true;
      }
    }
    return false;
  }
  for (const NodeIndex& child : mChildren) {
    if (child->IntersectSegment(start, end, hitPoint, hitTriangle)) {
      return true;
    }
  }
  return false;
}

bool QuadTreeNode::FindHeight(const Vector3& position, float& height) const
{
  // The search box is the node's x-z extent widened by kHeightSearchMargin on each side, and y is
  // ignored, so the vertical ray below is tried at any height.
  const float halfX = GetSizeX() * 0.5f + kHeightSearchMargin;
  const float halfZ = GetSizeZ() * 0.5f + kHeightSearchMargin;
  if (position.x < mCenter.x - halfX || position.x > mCenter.x + halfX || position.z < mCenter.z - halfZ ||
      position.z > mCenter.z + halfZ) {
    return false;
  }
  if (IsLeaf()) {
    // The ray runs from kRayHeight down to its negative, so only ground within that range is
    // found; the first triangle it hits in list order gives the height.
    const LineSegment ray(Vector3(position.x, kRayHeight, position.z), Vector3(position.x, -kRayHeight, position.z));
    Vector3 hit;
    for (const TriangleIndex& triangle : GetTriangles()) {
      if (triangle.IsValid() && Collision::IntersectSegmentTriangle(ray, *triangle, hit)) {
        height = hit.y;
        return true;
      }
    }
    return false;
  }
  for (const NodeIndex& child : mChildren) {
    if (child->FindHeight(position, height)) {
      return true;
    }
  }
  return false;
}

int QuadTreeNode::GetDepth() const
{
  return IsLeaf() ? 1 : 1 + mChildren[0]->GetDepth();
}

std::uint64_t QuadTreeNode::GetMaximumLeafCount() const
{
  const int depth = GetDepth();
  std::uint64_t count = 1;
  // 4 to the power of depth minus 1: depth 3 gives 16, the leaf count of a tree split fully to
  // that depth.
  for (int level = 1; level < depth; ++level) {
    count *= 4;
  }
  return count;
}

void QuadTreeNode::GatherLeafStatistics(int& total, int& minimum, int& maximum, int& leafCount) const
{
  if (!IsLeaf()) {
    for (const NodeIndex& child : mChildren) {
      child->GatherLeafStatistics(total, minimum, maximum, leafCount);
    }
    return;
  }
  // Callers start minimum at INT_MAX and the others at 0, as PrintStatistics does; a leaf with no
  // list counts 0 triangles.
  const int count = int(GetTriangles().size());
  leafCount += 1;
  total += count;
  maximum = std::max(maximum, count);
  minimum = std::min(minimum, count);
}

void QuadTreeNode::PrintStatistics() const
{
  int total = 0;
  int minimum = INT_MAX;
  int maximum = 0;
  int leafCount = 0;
  GatherLeafStatistics(total, minimum, maximum, leafCount);
  Log("QuadTree statistics:\n");
  Log("\tTree depth: %d\n", GetDepth());
  Log("\tLeaf nodes: %d\n", leafCount);
  Log("\tRootNode Triangle Count: %d\n", int(GetTriangles().size()));
  Log("\tNum nodes in tree: %d\n", int(NodePool().size()));
  Log("\ttotalTriangles: %d\n", total);
  Log("\taverageTriangles: %.2f\n", double(total) / double(leafCount));
  Log("\tminumum/maximum: %d / %d\n\n", minimum, maximum);
}

void QuadTreeNode::DebugDraw(Brasswick::Visualization& visualization) const
{
  if (!IsLeaf()) {
    for (const NodeIndex& child : mChildren) {
      child->DebugDraw(visualization);
    }
    return;
  }
  // Leaf outlines go flat at y = 0 into the persistent layer, so one call is enough, and a second
  // one draws them twice until that layer is cleared.
  const Vector3 corners[4] = {Vector3(mMinimum.x, 0.0f, mMinimum.z), Vector3(mMinimum.x, 0.0f, mMaximum.z),
                              Vector3(mMaximum.x, 0.0f, mMaximum.z), Vector3(mMaximum.x, 0.0f, mMinimum.z)};
  for (int corner = 0; corner < 4; ++corner) {
    visualization.PersistentLine(corners[corner], corners[(corner + 1) % 4], kLeafOutlineColor);
  }
}

bool QuadTreeNode::Validate()
{
  bool valid = true;
  if (!IsLeaf()) {
    for (int child = 0; child < 4; ++child) {
      if (!mChildren[child].IsValid()) {
        std::printf(" invalid child %d\n", child);
      } else if (valid) {
        valid = mChildren[child]->Validate();
      }
    }
  }
  if (!HasTriangleList()) {
    return valid;
  }
  for (TriangleIndex& triangle : *mTriangleList) {
    if (!triangle.IsValid()) {
      Log("invalid triangle: %d\n", int(triangle.GetIndex()));
      // The bad entry becomes the invalid index rather than being erased, so the list keeps its
      // size and the queries skip it.
      triangle = TriangleIndex();
      valid = false;
    }
  }
  return valid;
}

const TriangleList& QuadTreeNode::GetTriangles() const
{
  static const TriangleList kNoTriangles;
  return HasTriangleList() ? *mTriangleList : kNoTriangles;
}

bool QuadTreeNode::HasTriangleList() const
{
  return mTriangleList.GetIndex() != 0 && mTriangleList.IsValid();
}

// A child that kept all of its parent's triangles, none of them lying
// wholly inside it, sits where they all meet (the middle of a fan) or inside
// all of them, and so would each of its children on that spot, level after
// level, until the node store ran out. Triangles it holds whole may still
// part in smaller nodes, as a cluster does, down to the finest node that
// floats can split: triangles standing on one point stay whole in every
// node on it.
bool QuadTreeNode::MaySeparate(std::size_t parentCount) const
{
  // False once float precision no longer puts the centre strictly inside the x or z range, since a
  // split there would give a child as large as the node.
  const bool splittable = mCenter.x > mMinimum.x && mCenter.x < mMaximum.x && mCenter.z > mMinimum.z &&
                          mCenter.z < mMaximum.z;
  if (!splittable) {
    return false;
  }
  const TriangleList& triangles = GetTriangles();
  return triangles.size() < parentCount ||
         std::any_of(triangles.begin(), triangles.end(),
                     [this](const TriangleIndex& triangle) { return triangle.IsValid() && HoldsWhole(*triangle); });
}

bool QuadTreeNode::HoldsWhole(const Triangle& triangle) const
{
  for (int corner = 0; corner < 3; ++corner) {
    const Vector3& vertex = triangle.GetVertex(corner);
    if (vertex.x < mMinimum.x || vertex.x > mMaximum.x || vertex.z < mMinimum.z || vertex.z > mMaximum.z) {
      return false;
    }
  }
  return true;
}

void ResetNodePool()
{
  sRootNode = NodeIndex();
  NodePool().clear();
  // The lists belonged to the nodes just dropped; list 0 stays the dummy.
  std::vector<TriangleList>& lists = TriangleLists();
  // Keeps the dummy list 0 when it exists; an empty store stays empty, and AddTriangle adds the
  // dummy again.
  lists.resize(std::min<std::size_t>(lists.size(), 1));
}

void CreateRootNode(const Vector3& minimum, const Vector3& maximum)
{
  ResetNodePool();
  sRootNode = CreateNode(minimum, maximum);
}

NodeIndex CreateNode(const Vector3& cornerA, const Vector3& cornerB)
{
  if (ReportIfNodePoolLacksRoom(1)) {
    return NodeIndex();
  }
  std::vector<QuadTreeNode>& pool = NodePool();
  pool.emplace_back(cornerA, cornerB);
  return NodeIndex(std::uint32_t(pool.size() - 1));
}

NodeIndex GetRootNode()
{
  return sRootNode;
}

QuadTree::QuadTree()
{
  // Each tree made becomes the triangle store, replacing any earlier one; the destructor withdraws
  // it only while it is still the registered one.
  TriangleIndex::SetStore(&mTriangles);
}

QuadTree::~QuadTree()
{
  TriangleIndex::UnregisterStore(&mTriangles);
}

void QuadTree::Build(const std::vector<Vector3>& positions, const std::vector<std::uint32_t>& indices)
{
  // faceCount rounds down, so indices beyond the last whole face are never read.
  mq_error_if(indices.size() % 3 != 0, "Expected to have 3 indices per face.");
  const std::size_t faceCount = indices.size() / 3;
  // Emptied first, so every early return below leaves an empty tree that IsBuilt rejects.
  LeaveEmpty();
  if (positions.empty()) {
    TriggerError(__FILE__, __LINE__, "QuadTree: cannot build from a mesh without positions (%zu indices).", indices.size());
    return;
  }
  for (std::size_t index = 0; index < faceCount * 3; ++index) {
    if (indices[index] >= positions.size()) {
      TriggerError(__FILE__, __LINE__, "QuadTree: face %zu has the index %u, beyond the %zu positions; the tree stays empty.",
                   index / 3, indices[index], positions.size());
      return;
    }
  }

  Vector3 minimum = positions[0];
  Vector3 maximum = positions[0];
  for (const Vector3& position : positions) {
    for (int axis = 0; axis < 3; ++axis) {
      if (position[axis] < minimum[axis]) {
        minimum[axis] = position[axis];
      } else if (position[axis] > maximum[axis]) {
        maximum[axis] = position[axis];
      }
    }
  }
  // Example: positions spanning x from -50 to 50 give a root from -60 to 60 in x.
  const Vector3 margin(kRootMargin, kRootMargin, kRootMargin);
  CreateRootNode(minimum - margin, maximum + margin);

  mTriangles.reserve(faceCount);
  for (std::size_t face = 0; face < faceCount; ++face) {
    mTriangles.emplace_back(positions[indices[3 * face]], positions[indices[3 * face + 1]],
                            positions[indices[3 * face + 2]]);
    sRootNode->AddTriangle(TriangleIndex(std::uint32_t(face)));
  }
  // Its result is not checked: a full node pool is reported inside, and the tree keeps the splits
  // made so far.
  sRootNode->SplitByTriangleCount(kMaximumLeafTriangleCount);
  sRootNode->FitHeights();
}

bool QuadTree::GetGroundHeight(const Vector3& position, float& height) const
{
  return IsBuilt() && sRootNode->FindHeight(position, height);
}

bool QuadTree::IntersectSegment(const Vector3& start, const Vector3& end, Vector3& hitPoint,
                                Triangle* hitTriangle) const
{
  return IsBuilt() && sRootNode->IntersectSegment(start, end, hitPoint, hitTriangle);
}

bool QuadTree::IsBuilt() const
{
  // The node tree is global, so a tree whose triangles are no longer the registered store counts
  // as not built, even while a root exists.
  return sRootNode.IsValid() && TriangleIndex::GetStore() == &mTriangles;
}

// The nodes of an earlier build index triangles that are about to go, so
// they go first; this tree's triangles become the store of triangle indices.
void QuadTree::LeaveEmpty()
{
  ResetNodePool();
  mTriangles.clear();
  TriangleIndex::SetStore(&mTriangles);
}

QuadTree theQuadTree;

}  // namespace Core
