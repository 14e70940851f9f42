/*
 * Keeps the two counters as file-scope statics. AddToScore keeps the best score at or above the
 * current one, and ResetScore clears the best score only through ResetBestScore.
 */
#include "score.h"

namespace {

std::uint32_t sScore = 0;
std::uint32_t sBestScore = 0;

}  // namespace

std::uint32_t GetScore()
{
  return sScore;
}

std::uint32_t GetBestScore()
{
  return sBestScore;
}

void AddToScore(const std::uint32_t& points)
{
  sScore += points;
  // The best score moves only upwards here; only a reset lowers it.
  if (sScore > sBestScore) {
    sBestScore = sScore;
  }
}

void ResetScore(bool alsoBest)
{
  sScore = 0;
  if (alsoBest) {
    ResetBestScore();
  }
}

void ResetBestScore()
{
  sBestScore = 0;
}
