#ifndef DUNEHOWLER_SCORE_H
#define DUNEHOWLER_SCORE_H

// The player's score and best score, two counters that live for the whole
// process and start at 0. The game does not score yet; ScoreDisplay shows
// them. Main thread only.

#include <cstdint>

std::uint32_t GetScore();
std::uint32_t GetBestScore();

// Adds points (wrapping past 2^32 - 1); a score above the best becomes the
// best.
void AddToScore(const std::uint32_t& points);

// Score 0; with alsoBest the best score too.
void ResetScore(bool alsoBest);

void ResetBestScore();

#endif
