#ifndef DUNEHOWLER_FREE_CAMERA_H
#define DUNEHOWLER_FREE_CAMERA_H

// The free-flying developer camera: W and S move along the view, A and D
// sideways, I and K pitch, J and L turn, R looks along +z again, and with
// the middle mouse button or Space held (or always, when asked) the mouse
// turns the view. It runs once per frame, scaled by the frame time.

#include "bwk/camera.h"

// Moves the system cursor to the screen's centre.
void CenterMouseCursor();

// One frame of the free camera: speed in metres per second; keys turn the
// view by 180 degrees a second, the mouse by 0.45 degrees a pixel. In the
// frame the look key goes down only the cursor is centred, so the view
// turns from the next frame on.
void UpdateFreeCamera(Brasswick::bwkCamera& camera, float deltaTime, float speed, bool alwaysLook);

#endif
