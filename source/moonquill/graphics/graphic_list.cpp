/*
 * Keeps child graphics in depth order and passes colour, camera factor, update and render on to
 * them in that order. Both AddGraphic overloads go through Insert. Only the pointer overload
 * records the child in mOwned, so RemoveGraphic, ClearGraphics and the destructor delete just
 * those children. mChildren holds borrowed and owned children alike.
 */
#include "moonquill/graphics/graphic_list.h"

#include "moonquill/core/error.h"

#include <algorithm>

namespace Moonquill::Graphics {

GraphicList::GraphicList()
{
  Graphic::SetCameraFactor(0.0f, 0.0f);
}

GraphicList::~GraphicList()
{
  ClearGraphics();
}

void GraphicList::AddGraphic(Graphic& graphic)
{
  Insert(&graphic);
}

void GraphicList::AddGraphic(Graphic* graphic)
{
  if (graphic == nullptr) {
    Core::Error::TriggerError(__FILE__, __LINE__, "mqExternalError: Expected a graphic to add to the GraphicList, got null.");
    return;
  }
  mOwned.push_back(graphic);
  Insert(graphic);
}

void GraphicList::Insert(Graphic* graphic)
{
  const float depth = graphic->GetDepth();
  // The comparison is strict, so a new child goes after every child of equal depth. For example,
  // depths 1, 2, 2, 3 plus a new 2 give 1, 2, 2, 2(new), 3.
  const auto deeper =
      std::find_if(mChildren.begin(), mChildren.end(), [depth](const Graphic* child) { return child->GetDepth() > depth; });
  mChildren.insert(deeper, graphic);
}

void GraphicList::RemoveGraphic(Graphic* graphic)
{
  mChildren.remove(graphic);
  const auto owned = std::find(mOwned.begin(), mOwned.end(), graphic);
  if (owned != mOwned.end()) {
    mOwned.erase(owned);
    delete graphic;
  }
}

void GraphicList::ClearGraphics()
{
  while (!mOwned.empty()) {
    // The owned pointers stay in mChildren until the clear below, but nothing reads them in
    // between.
    delete mOwned.back();
    mOwned.pop_back();
  }
  mChildren.clear();
}

void GraphicList::SetCameraFactor(float x, float y)
{
  for (Graphic* child : mChildren) {
    // The qualified call skips any override and sets only the child's own factor. A child that is
    // itself a GraphicList therefore does not pass the factor on to its own children.
    child->Graphic::SetCameraFactor(x, y);
  }
  // The list's own factor is set back to zero after the children's.
  Graphic::SetCameraFactor(0.0f, 0.0f);
}

void GraphicList::SetCameraFactor(float factor)
{
  SetCameraFactor(factor, factor);
}

void GraphicList::SetColor(const Color& color)
{
  for (Graphic* child : mChildren) {
    child->SetColor(color);
  }
  Graphic::SetColor(color);
}

void GraphicList::OnUpdate(float deltaTime)
{
  for (Graphic* child : mChildren) {
    child->Update(deltaTime);
  }
}

void GraphicList::OnRender()
{
  for (Graphic* child : mChildren) {
    child->Render();
  }
}

}  // namespace Moonquill::Graphics
