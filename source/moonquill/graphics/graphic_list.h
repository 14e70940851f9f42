#ifndef MOONQUILL_GRAPHICS_GRAPHIC_LIST_H
#define MOONQUILL_GRAPHICS_GRAPHIC_LIST_H

// A graphic that holds other graphics, drawn and updated in list order
// inside the list's own transform. Children are kept sorted by depth at
// insertion (lower first, equal depths in the order added); some are owned
// and deleted by the list. Scenes and entities derive from it, so a scene is
// a tree of graphics. Main thread only; children must not be added or
// removed while the list is updating or drawing them.

#include "moonquill/graphics/graphic.h"

#include <list>

namespace Moonquill::Graphics {

class GraphicList : public Graphic
{
public:
  // The list's own camera factor starts at (0, 0): its children apply the
  // camera offset, once.
  GraphicList();

  // Deletes the owned children.
  ~GraphicList() override;

  // A list holds raw pointers to what it owns; a copy would delete them
  // twice.
  GraphicList(const GraphicList&) = delete;
  GraphicList& operator=(const GraphicList&) = delete;

  // Inserts graphic; the caller keeps it alive while it is in the list.
  void AddGraphic(Graphic& graphic);

  // Inserts graphic and takes ownership of it; null is reported.
  void AddGraphic(Graphic* graphic);

  // Removes every occurrence of graphic and deletes it when the list owns
  // it. A graphic that is not in the list changes nothing.
  void RemoveGraphic(Graphic* graphic);

  // Deletes the owned children, newest first, and empties the list.
  void ClearGraphics();

  // Gives each direct child the factor and the list itself (0, 0). These
  // hide the graphic's setters: called through a Graphic reference they set
  // only the list's own factor.
  void SetCameraFactor(float x, float y);
  void SetCameraFactor(float factor);

  // Each child's SetColor in list order, then the list's own colour.
  void SetColor(const Color& color) override;

  // Each child's Update in list order.
  void OnUpdate(float deltaTime) override;

  // Each child's Render in list order: back to front by depth.
  void OnRender() override;

private:
  void Insert(Graphic* graphic);

  std::list<Graphic*> mChildren;
  std::list<Graphic*> mOwned;
};

}  // namespace Moonquill::Graphics

#endif
