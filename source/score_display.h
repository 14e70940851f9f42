#ifndef DUNEHOWLER_SCORE_DISPLAY_H
#define DUNEHOWLER_SCORE_DISPLAY_H

// A 2D entity that shows the score in the top-left corner and the best
// score right-aligned in the top-right corner, both 20 pixels from the
// edges and fixed on the screen whatever the 2D camera does. Complete, but
// the game creates none yet. Main thread only.

#include "moonquill/game/entity.h"
#include "moonquill/graphics/text.h"

class ScoreDisplay : public Moonquill::Game::Entity
{
public:
  // Of the type "ScoreDisplay", with its two texts (empty, point size 25,
  // built-in font) as children.
  ScoreDisplay();
  ~ScoreDisplay() override;

  // The entity's update, then "Score: N" and "Best: N" from the counters.
  void OnUpdate(float deltaTime) override;

  const Moonquill::Graphics::Text& GetScoreText() const { return mScoreText; }
  const Moonquill::Graphics::Text& GetBestText() const { return mBestText; }

private:
  Moonquill::Graphics::Text mScoreText;
  Moonquill::Graphics::Text mBestText;
};

#endif
