#ifndef DUNEHOWLER_GAME_HELPERS_H
#define DUNEHOWLER_GAME_HELPERS_H

// Small helpers the game's entities share: the debug-drawing switch, the
// world's up direction and a transform built from a forward direction.

#include "moonquill/math/mq_matrix.h"
#include "moonquill/math/mq_vector.h"

// Whether entities draw their debug shapes; false unless switched on.
bool IsDebugDrawing();
void SetDebugDrawing(bool debugDrawing);

// (0, 1, 0): the game's world is y-up.
Moonquill::Math::Vector3 GetWorldUp();

// A transform whose rows are an orthonormal basis around forward: right =
// normalise(up x forward), up = forward x right, forward normalised, and
// the translation position. A forward parallel to the world's up takes
// right = (1, 0, 0). Forward (0, 0, 1) gives the identity basis.
Moonquill::Math::Matrix4 CreateTransformFromForward(const Moonquill::Math::Vector3& forward,
                                                    const Moonquill::Math::Vector3& position);

#endif
