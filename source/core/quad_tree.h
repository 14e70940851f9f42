#ifndef CORE_QUAD_TREE_H
#define CORE_QUAD_TREE_H

// A quad tree over a triangle mesh such as the track, for the first triangle
// a segment hits and the ground height under a point. The mesh's triangles
// are stored once, in the QuadTree; the nodes are columns of space, split in
// x and z and spanning the whole height, that list the triangles touching
// them. Every node keeps every triangle that reached it, so the root lists
// them all and a triangle across a border is in both neighbours.
//
// The nodes and the triangle lists live in two global stores, addressed by
// MagicIndex, and the root is global too: there is one tree at a time, and
// a new build replaces it whichever QuadTree object builds it. The node
// store never grows beyond kMaximumNodeCount, so a node stays where it is
// while its children are appended. The game carries the tree and one global
// QuadTree (theQuadTree) but builds none: its collisions go through the
// physics. Main thread only.

#include "core/magic_index.h"
#include "core/track_geometry.h"

#include "moonquill/core/noncopyable.h"
#include "moonquill/math/mq_vector.h"

#include <cstdint>
#include <vector>

namespace Brasswick {
class Visualization;
}

namespace Core {

class QuadTreeNode;

using Moonquill::Math::Vector3;
using NodeIndex = MagicIndex<QuadTreeNode>;
using TriangleIndex = MagicIndex<Collision::Triangle>;
using TriangleList = std::vector<TriangleIndex>;
using TriangleListIndex = MagicIndex<TriangleList>;

// The room of the node store; a build that needs more stops splitting there.
constexpr std::size_t kMaximumNodeCount = 0x4000;

// A build splits every node that lists more triangles than this.
constexpr std::size_t kMaximumLeafTriangleCount = 250;

class QuadTreeNode
{
public:
  // A leaf without triangles spanning the box of the two corners (taken
  // component by component, so any two opposite corners will do). Registers
  // the node store and the list store as the stores of their indices.
  QuadTreeNode(const Vector3& cornerA, const Vector3& cornerB);

  // Lists the triangle here and, unless this is a leaf, in every child whose
  // column it overlaps, and so on down.
  void AddTriangle(TriangleIndex triangle);

  // Gives a leaf four children (x low/z low, x low/z high, x high/z high,
  // x high/z low, each of the full height) and deals its triangles out to
  // them; a node that has children keeps them. When the node store has no
  // room for four more nodes this is reported, nothing changes and the
  // answer is false.
  bool Subdivide();

  // Splits this node while it lists more than limit triangles, then its
  // children likewise. A child left with all of the node's triangles, each
  // reaching beyond it, is not split further: no split can part triangles
  // that all meet at one point (the middle of a fan), stacked copies, or
  // triangles larger than the child. A child that holds some of them whole
  // is, since smaller nodes may part a dense cluster. False when the node
  // store ran out, which ends the splitting with a tree that still answers
  // queries.
  bool SplitByTriangleCount(std::size_t limit);

  // Splits until no node is wider than size in x or z. False when the node
  // store ran out, as above.
  bool SplitBySize(float size);

  // Shrinks the height of every node with triangles to the heights of their
  // corners; x and z stay.
  void FitHeights();

  // The first triangle the segment from start to end hits (one-sided, see
  // IntersectSegmentTriangle), searching the children in order: the first
  // hit found, not necessarily the one nearest to start. On a hit, sets
  // *hitPoint and, when given, *hitTriangle.
  bool IntersectSegment(const Vector3& start, const Vector3& end, Vector3& hitPoint,
                        Collision::Triangle* hitTriangle) const;

  // The height of the first triangle found under or over (x, z) of position
  // whose normal faces up, searching nodes within 1 m of the point in x and
  // z. On a hit sets height.
  bool FindHeight(const Vector3& position, float& height) const;

  // 1 for a leaf, else 1 + the depth of child 0.
  int GetDepth() const;
  // 4 to the power (depth - 1): the leaves a full tree of this depth has.
  std::uint64_t GetMaximumLeafCount() const;

  // Over the leaves below: adds 1 to leafCount and each leaf's triangle
  // count to total, and lowers minimum and raises maximum to it.
  void GatherLeafStatistics(int& total, int& minimum, int& maximum, int& leafCount) const;

  // Logs the depth, the counts of leaves, nodes and triangles, and the
  // average, smallest and largest leaf.
  void PrintStatistics() const;

  // Adds each leaf's rectangle at height 0 to the persistent layer.
  void DebugDraw(Brasswick::Visualization& visualization) const;

  // Checks the triangle indices below: each one that is not valid is logged
  // and replaced by the invalid index, and the answer is false.
  bool Validate();

  bool IsLeaf() const { return !mChildren[0].IsValid(); }
  NodeIndex GetChild(int child) const { return mChildren[child]; }
  const Vector3& GetMinimum() const { return mMinimum; }
  const Vector3& GetMaximum() const { return mMaximum; }
  const Vector3& GetCenter() const { return mCenter; }
  float GetSizeX() const { return mMaximum.x - mMinimum.x; }
  float GetSizeY() const { return mMaximum.y - mMinimum.y; }
  float GetSizeZ() const { return mMaximum.z - mMinimum.z; }

  // The triangles listed here; empty before the first arrives.
  const TriangleList& GetTriangles() const;

private:
  bool HasTriangleList() const;
  // Whether splitting this node, a child of one listing parentCount
  // triangles, could still leave its children fewer of them.
  bool MaySeparate(std::size_t parentCount) const;
  // Whether the triangle lies within this node's x and z bounds.
  bool HoldsWhole(const Collision::Triangle& triangle) const;

  NodeIndex mChildren[4];
  Vector3 mMinimum;
  Vector3 mMaximum;
  Vector3 mCenter;
  TriangleListIndex mTriangleList;  // 0: none yet
};

// Empties the tree: no root, no nodes, and of the triangle lists only the
// dummy list 0.
void ResetNodePool();

// ResetNodePool, then a root spanning the two corners.
void CreateRootNode(const Vector3& minimum, const Vector3& maximum);

// Appends a node spanning the two corners and gives its index. When the
// store is full this is reported and the invalid index comes back.
NodeIndex CreateNode(const Vector3& cornerA, const Vector3& cornerB);

// The root; invalid until a build.
NodeIndex GetRootNode();

class QuadTree : public Moonquill::Core::Noncopyable
{
public:
  // Registers its (empty) triangles as the store of triangle indices.
  QuadTree();
  // Withdraws its triangles from the index type when they are registered.
  ~QuadTree();

  // Builds the tree over the triangles (consecutive triples of indices into
  // positions): the root spans the positions' bounds grown by 10 m, and
  // nodes split while they list more than kMaximumLeafTriangleCount. An
  // index count that is no multiple of 3 is reported and the extra indices
  // are ignored. No positions, or an index beyond them, is reported and
  // leaves an empty tree.
  void Build(const std::vector<Vector3>& positions, const std::vector<std::uint32_t>& indices);

  // The root's FindHeight; false while this tree is not the one built.
  bool GetGroundHeight(const Vector3& position, float& height) const;

  // The root's IntersectSegment; false while this tree is not the one built.
  bool IntersectSegment(const Vector3& start, const Vector3& end, Vector3& hitPoint,
                        Collision::Triangle* hitTriangle) const;

  const std::vector<Collision::Triangle>& GetTriangles() const { return mTriangles; }

private:
  bool IsBuilt() const;
  void LeaveEmpty();

  std::vector<Collision::Triangle> mTriangles;
};

// The program's one quad tree, never built by the game.
extern QuadTree theQuadTree;

}  // namespace Core

#endif
