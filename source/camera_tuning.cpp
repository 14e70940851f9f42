/*
 * The chase camera's starting tuning, and a panel whose sliders write straight into
 * theCameraTuning while the game runs.
 */
#include "camera_tuning.h"

#include <imgui.h>

CameraTuning theCameraTuning = {
  Moonquill::Math::Vector3(0.0f, 2.2f, 4.495f),
  Moonquill::Math::Vector3(0.0f, 1.75f, 0.0f),
  0.104f,
};

void ShowCameraTuningPanel()
{
  // Each three-value slider writes three floats starting at x, relying on y and z following it in
  // the vector.
  ImGui::SliderFloat3("Car Offset CS", &theCameraTuning.carOffset.x, -5.0f, 15.0f, "%.3f", ImGuiSliderFlags_None);
  ImGui::SliderFloat3("LookAt Offset WS", &theCameraTuning.lookAtOffset.x, -10.0f, 15.0f, "%.3f", ImGuiSliderFlags_None);
  ImGui::SliderFloat("Camera Spring", &theCameraTuning.springFactor, 0.0f, 1.0f, "%.3f", ImGuiSliderFlags_None);
}
