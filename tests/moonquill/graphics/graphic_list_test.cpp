// The graphic tree without drawing anything: order, ownership, switches,
// camera factors and origins. Graphics here record what they are asked to
// do instead of touching GL.

#include "moonquill/graphics/graphic_list.h"

#include "support/recording_error_handler.h"
#include "moonquill/math/math_printers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Moonquill::Graphics;
using Moonquill::Math::Vector2;

// Records "push", "draw <name>", "pop" and "update <name>" into a shared
// journal, and "deleted <name>" when it goes.
class JournalGraphic : public Graphic
{
public:
  // Depth goes through SetDepth, as for any graphic, so that lists order these by it; width and
  // height default to 0 and matter only for anchoring the origin.
  JournalGraphic(std::vector<std::string>& journal, std::string name, float depth = 0.0f,
                 PixelSpace width = 0, PixelSpace height = 0) :
    mJournal(journal), mName(std::move(name)), mWidth(width), mHeight(height)
  {
    SetDepth(depth);
  }
  // Lets a test see exactly when a list deletes a graphic it owns. The journal is a reference, so
  // it must outlive every graphic writing to it; each test declares its journal first for that
  // reason.
  ~JournalGraphic() override { mJournal.push_back("deleted " + mName); }

  PixelSpace GetPixelWidth() const override { return mWidth; }
  PixelSpace GetPixelHeight() const override { return mHeight; }
  void OnUpdate(float) override { mJournal.push_back("update " + mName); }
  void OnRender() override { mJournal.push_back("draw " + mName); }
  // The transform overrides only journal and touch no GL, so a list's push, draw and pop order can
  // be checked without a context.
  void ApplyTransform() override { mJournal.push_back("push"); }
  void PopTransform() override { mJournal.push_back("pop"); }

private:
  std::vector<std::string>& mJournal;
  std::string mName;
  PixelSpace mWidth;
  PixelSpace mHeight;
};

// A list whose own transform is journalled too.
class JournalList : public GraphicList
{
public:
  // The list may journal into its own vector, which keeps "push list" and "pop list" out of a
  // journal compared entry by entry.
  explicit JournalList(std::vector<std::string>& journal) : mJournal(journal) {}
  void ApplyTransform() override { mJournal.push_back("push list"); }
  void PopTransform() override { mJournal.push_back("pop list"); }

private:
  std::vector<std::string>& mJournal;
};

// Keeps only the draw entries, without their 5-character "draw " prefix: "draw 1a" becomes "1a".
// rfind from position 0 is a prefix test.
std::vector<std::string> Draws(const std::vector<std::string>& journal)
{
  std::vector<std::string> draws;
  for (const std::string& entry : journal) {
    if (entry.rfind("draw ", 0) == 0) {
      draws.push_back(entry.substr(5));
    }
  }
  return draws;
}

// Added as 2, 1a, 1b, 3 but drawn by depth, with 1a before 1b because it was added first. The
// journal opens with "push list", then each child runs push, draw, pop, so the first child's push
// and pop are entries 1 and 3.
TEST(GraphicList, DrawsByDepthAndEqualDepthsInTheOrderAdded)
{
  std::vector<std::string> journal;
  JournalList list(journal);
  JournalGraphic two(journal, "2", 2.0f);
  JournalGraphic oneFirst(journal, "1a", 1.0f);
  list.AddGraphic(two);
  list.AddGraphic(oneFirst);
  list.AddGraphic(new JournalGraphic(journal, "1b", 1.0f));
  list.AddGraphic(new JournalGraphic(journal, "3", 3.0f));

  // A depth changed later keeps the place.
  two.SetDepth(10.0f);
  list.Render();
  EXPECT_EQ(Draws(journal), (std::vector<std::string>{"1a", "1b", "2", "3"}));
  // The list's own transform wraps all of its children's.
  EXPECT_EQ(journal.front(), "push list");
  EXPECT_EQ(journal.back(), "pop list");
  EXPECT_EQ(journal[1], "push");
  EXPECT_EQ(journal[3], "pop");
}

// Invisible graphics are neither pushed nor drawn but still update; inactive ones still draw but
// do not update. A list that is both invisible and inactive reaches none of its children.
TEST(GraphicList, SkipsInvisibleGraphicsEntirelyAndUpdatesOnlyActiveOnes)
{
  std::vector<std::string> journal;
  std::vector<std::string> listJournal;
  JournalList list(listJournal);
  JournalGraphic hidden(journal, "hidden");
  JournalGraphic resting(journal, "resting");
  hidden.SetVisible(false);
  resting.SetActive(false);
  list.AddGraphic(hidden);
  list.AddGraphic(resting);

  list.Render();
  EXPECT_EQ(journal, (std::vector<std::string>{"push", "draw resting", "pop"}));
  journal.clear();
  list.Update(0.1f);
  EXPECT_EQ(journal, std::vector<std::string>{"update hidden"});

  journal.clear();
  list.SetVisible(false);
  list.SetActive(false);
  list.Render();
  list.Update(0.1f);
  EXPECT_TRUE(journal.empty());
}

// Graphics added by pointer are owned and deleted on removal, those added by reference are
// borrowed. Removing a graphic that was never added, or a borrowed one, deletes nothing. borrowed
// and stranger are declared outside the inner scope so that they outlive the list.
TEST(GraphicList, DeletesWhatItOwnsAndLeavesTheRestAlive)
{
  std::vector<std::string> journal;
  JournalGraphic borrowed(journal, "borrowed");
  JournalGraphic stranger(journal, "stranger");
  {
    GraphicList list;
    JournalGraphic* owned = new JournalGraphic(journal, "owned");
    list.AddGraphic(borrowed);
    list.AddGraphic(owned);

    list.RemoveGraphic(&stranger);
    list.RemoveGraphic(&borrowed);
    EXPECT_TRUE(journal.empty());
    list.RemoveGraphic(owned);
    EXPECT_EQ(journal, std::vector<std::string>{"deleted owned"});

    list.AddGraphic(borrowed);
    list.AddGraphic(new JournalGraphic(journal, "older"));
    list.AddGraphic(new JournalGraphic(journal, "newer"));
    // Cleared so that only the entries written by the list's destruction remain.
    journal.clear();
  }
  // The list's destruction deletes owned graphics newest first.
  EXPECT_EQ(journal, (std::vector<std::string>{"deleted newer", "deleted older"}));
}

TEST(GraphicList, ClearingEmptiesTheListAndAddingNullIsReported)
{
  std::vector<std::string> journal;
  TestSupport::RecordingErrorHandler errors;
  GraphicList list;
  // The cast picks the pointer overload; the null is reported as an external error and not added.
  list.AddGraphic(static_cast<Graphic*>(nullptr));
  EXPECT_EQ(errors.Messages(),
            std::vector<std::string>{"mqExternalError: Expected a graphic to add to the GraphicList, got null."});
  JournalGraphic borrowed(journal, "borrowed");
  list.AddGraphic(borrowed);
  list.AddGraphic(new JournalGraphic(journal, "owned"));
  // Only the owned graphic is deleted, and since the following Update journals nothing, the
  // borrowed one has left the list as well.
  list.ClearGraphics();
  EXPECT_EQ(journal, std::vector<std::string>{"deleted owned"});
  journal.clear();
  list.Update(0.1f);
  EXPECT_TRUE(journal.empty());
}

// Setting a list's factor hands it to each direct child and leaves the list's own at (0, 0). The
// nested list takes (1, 0.5) as its own without passing it on, so the grandchild keeps 0.25 on
// both axes.
TEST(GraphicList, HandsCameraFactorsToItsChildrenAndKeepsItsOwnAtZero)
{
  std::vector<std::string> journal;
  GraphicList list;
  EXPECT_EQ(list.GetCameraFactor(), Vector2(0.0f, 0.0f));
  JournalGraphic child(journal, "child");
  GraphicList nested;
  JournalGraphic grandchild(journal, "grandchild");
  grandchild.SetCameraFactor(0.25f);
  nested.AddGraphic(grandchild);
  list.AddGraphic(child);
  list.AddGraphic(nested);

  list.SetCameraFactor(1.0f, 0.5f);
  EXPECT_EQ(list.GetCameraFactor(), Vector2(0.0f, 0.0f));
  EXPECT_EQ(child.GetCameraFactor(), Vector2(1.0f, 0.5f));
  EXPECT_EQ(nested.GetCameraFactor(), Vector2(1.0f, 0.5f));
  EXPECT_EQ(grandchild.GetCameraFactor(), Vector2(0.25f, 0.25f));

  // Through a Graphic reference only the list's own factor changes.
  static_cast<Graphic&>(list).SetCameraFactor(2.0f);
  EXPECT_EQ(list.GetCameraFactor(), Vector2(2.0f, 2.0f));
  EXPECT_EQ(child.GetCameraFactor(), Vector2(1.0f, 0.5f));
}

TEST(GraphicList, RecoloursEveryChild)
{
  std::vector<std::string> journal;
  GraphicList list;
  JournalGraphic child(journal, "child");
  list.AddGraphic(child);
  // Unlike the camera factor, the colour is set on the list itself as well as on its child.
  list.SetColor(Color(0x80102030u));
  EXPECT_EQ(child.GetColor().GetColorARGB(), 0x80102030u);
  EXPECT_EQ(list.GetColor().GetColorARGB(), 0x80102030u);
}

// An anchor with the origin expected on a 64 x 32 box before the offset is added.
struct AnchorCase
{
  AnchorLocation anchor;
  Vector2 origin;
};

TEST(Graphic, AnchorsTheOriginOnItsPixelBoxPlusTheOffset)
{
  std::vector<std::string> journal;
  JournalGraphic graphic(journal, "box", 0.0f, 64, 32);
  // The value 9 names no anchor and gives (0, 0), the same as TopLeft.
  const AnchorCase cases[] = {
      {AnchorLocation::Center, {32, 16}},       {AnchorLocation::TopLeft, {0, 0}},
      {AnchorLocation::TopCenter, {32, 0}},     {AnchorLocation::TopRight, {64, 0}},
      {AnchorLocation::CenterLeft, {0, 16}},    {AnchorLocation::CenterRight, {64, 16}},
      {AnchorLocation::BottomLeft, {0, 32}},    {AnchorLocation::BottomCenter, {32, 32}},
      {AnchorLocation::BottomRight, {64, 32}},  {static_cast<AnchorLocation>(9), {0, 0}},
  };
  for (const AnchorCase& test : cases) {
    // The offset is added to the anchored point: Center gives (32, 16) + (1, -2) = (33, 14).
    graphic.SetOrigin(test.anchor, Vector2(1.0f, -2.0f));
    EXPECT_EQ(graphic.GetOrigin(), Vector2(test.origin.x + 1.0f, test.origin.y - 2.0f))
        << static_cast<int>(test.anchor);
  }
}

// A negative scale is reported as an external error but is stored anyway; the one-argument
// SetScale sets both axes to -1.
TEST(Graphic, ReportsANegativeScaleAndStoresItAllTheSame)
{
  std::vector<std::string> journal;
  TestSupport::RecordingErrorHandler errors;
  JournalGraphic graphic(journal, "g");
  graphic.SetScale(2.0f, 3.0f);
  EXPECT_TRUE(errors.Messages().empty());
  graphic.SetScale(-1.0f);
  EXPECT_EQ(errors.Messages(),
            std::vector<std::string>{"mqExternalError: Cannot set negative scales, perhaps use SetFlipped on the Sprite?"});
  EXPECT_EQ(graphic.GetScale(), Vector2(-1.0f, -1.0f));
}

}  // namespace
