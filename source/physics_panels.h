#ifndef DUNEHOWLER_PHYSICS_PANELS_H
#define DUNEHOWLER_PHYSICS_PANELS_H

// The developer panels of the physics, drawn with Dear ImGui into whatever
// window is current (a frame must be open). They edit theGravity, which
// acts from the next step, and theCarPhysicalParameters, which act at the
// next world creation (the engine force at once). Main thread only.

// "World Physical Parameters": the "gravity" slider, 0 to 20.
void ShowWorldPhysicalParametersPanel();

// "Car Physical Parameters": mass, the chassis shapes ("Car Bounding
// Area"), the centre of mass, the engine force and both suspensions.
void ShowCarPhysicalParametersPanel();

#endif
