/*
 * Each function adds widgets to the current ImGui window and edits the globals in place through
 * pointers, so a dragged value lands in theGravity or theCarPhysicalParameters in the same frame,
 * with no apply step. A collapsed header returns before any slider is drawn and leaves every value
 * as it was. Both axles use one suspension helper and are told apart only by their label prefix.
 */
#include "physics_panels.h"

#include "bullet_physical_world.h"
#include "car_physical_parameters.h"

#include <imgui.h>

#include <string>

namespace {

// Three decimals are shown, so 9.81 appears as 9.810.
constexpr const char* kFormat = "%.3f";

void Slider(const char* label, float* value, float minimum, float maximum)
{
  ImGui::SliderFloat(label, value, minimum, maximum, kFormat);
}

void ShowBoundingArea(CarPhysicalParameters& parameters)
{
  // This header is nested inside the car panel, so its sliders show only while both headers are
  // open.
  if (!ImGui::CollapsingHeader("Car Bounding Area")) {
    return;
  }
  Slider("capsuleX", &parameters.capsulePosition.x, -2, 2);
  Slider("capsuleY", &parameters.capsulePosition.y, -1, 1);
  Slider("capsuleZ", &parameters.capsulePosition.z, -1, 1);
  Slider("capsule radius", &parameters.capsuleSize.x, 0.1f, 2);
  Slider("capsule height", &parameters.capsuleSize.y, 0.1f, 3);
  Slider("mid capsuleX", &parameters.midCapsulePosition.x, -2, 2);
  Slider("mid capsuleY", &parameters.midCapsulePosition.y, -1, 1);
  Slider("mid capsuleZ", &parameters.midCapsulePosition.z, -1, 1);
  Slider("mid capsule radius", &parameters.midCapsuleSize.x, 0.1f, 2);
  Slider("mid capsule height", &parameters.midCapsuleSize.y, 0.1f, 3);
  Slider("sphereX", &parameters.spherePosition.x, -1, 1);
  Slider("sphereY", &parameters.spherePosition.y, -1, 1);
  Slider("sphereZ", &parameters.spherePosition.z, -1, 1);
  Slider("shere radius", &parameters.sphereRadius, 0.1f, 2);
}

// The six suspension sliders of one axle; labels start with prefix
// ("front" or "rear").
void ShowSuspension(const std::string& prefix, float* length, btRaycastVehicle::btVehicleTuning& tuning)
{
  ImGui::Separator();
  // ImGui derives widget IDs from labels, so the prefix keeps the front and rear sliders apart.
  // The temporary string lives until the call returns.
  Slider((prefix + " susp len").c_str(), length, 0, 1);
  // Travel is in centimetres, so the slider reaches 15 m.
  Slider((prefix + " susp travel").c_str(), &tuning.m_maxSuspensionTravelCm, 0, 1500);
  Slider((prefix + " susp force").c_str(), &tuning.m_maxSuspensionForce, 1000, 9000);
  Slider((prefix + " susp stiff").c_str(), &tuning.m_suspensionStiffness, 1, 15);
  Slider((prefix + " susp compr").c_str(), &tuning.m_suspensionCompression, 0.25f, 3);
  Slider((prefix + " susp damp").c_str(), &tuning.m_suspensionDamping, 0.25f, 3);
}

}  // namespace

void ShowWorldPhysicalParametersPanel()
{
  if (ImGui::CollapsingHeader("World Physical Parameters")) {
    Slider("gravity", &theGravity, 0, 20);
  }
}

void ShowCarPhysicalParametersPanel()
{
  if (!ImGui::CollapsingHeader("Car Physical Parameters")) {
    return;
  }
  CarPhysicalParameters& parameters = theCarPhysicalParameters;
  Slider("Car Mass (kg)", &parameters.mass, 50, 3000);
  ShowBoundingArea(parameters);
  // centerMass is edited as three floats (x, y and z), each from -1 to 1.
  ImGui::SliderFloat3("centerMass", static_cast<float*>(parameters.centerMass), -1, 1, kFormat);
  Slider("engineForce", &parameters.engineForce, 100, 2500);
  Slider("resistance", &parameters.resistance, 0, 1);
  ShowSuspension("front", &parameters.frontSuspensionLength, parameters.frontTuning);
  ShowSuspension("rear", &parameters.rearSuspensionLength, parameters.rearTuning);
}
