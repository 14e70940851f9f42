// The developer status bar as an overlay strip along the bottom of the
// window, its parts placed as the status registry's part edges say.

#include "moonquill/application/application_status.h"
#include "moonquill/application/implementation/developer_panels.h"
#include "moonquill/application/implementation/linux/developer_overlay.h"
#include "moonquill/application/implementation/linux/platform_window.h"
#include "moonquill/core/error.h"

#include <map>
#include <vector>

namespace {

using Moonquill::Application::ApplicationHandlerInterface;
using mqImplementation::StatusItem;

// The leading "##" makes the whole string an ImGui ID with no visible label.
constexpr const char* kStatusBarName = "##statusbar";

// One item list per handler. Entries stay until ForgetStatusBars, and BuildStatusBar draws only
// the entry of the current application handler.
std::map<ApplicationHandlerInterface*, std::vector<StatusItem>>& StatusBarsByHandler()
{
  static std::map<ApplicationHandlerInterface*, std::vector<StatusItem>> bars;
  return bars;
}

// Part edges are offsets from the bar's left edge. Example: origin (0, 580), part 200 to 400,
// height 20 gives the rectangle (200, 580)-(400, 600), a separator at x 200, and text clipped to
// that rectangle and inset by the frame padding.
void BuildPart(const mqImplementation::StatusPart& part, const std::string& text, const ImVec2& origin, float height)
{
  ImDrawList& drawList = *ImGui::GetWindowDrawList();
  const ImVec2 min(origin.x + static_cast<float>(part.left), origin.y);
  const ImVec2 max(origin.x + static_cast<float>(part.right), origin.y + height);
  // The first part begins at the window edge and needs no separator.
  if (part.left > 0) {
    drawList.AddLine(min, ImVec2(min.x, max.y), ImGui::GetColorU32(ImGuiCol_Separator));
  }
  ImGui::PushClipRect(min, max, true);
  const ImGuiStyle& style = ImGui::GetStyle();
  ImGui::SetCursorScreenPos(ImVec2(min.x + style.FramePadding.x, min.y + style.FramePadding.y));
  ImGui::TextUnformatted(text.c_str());
  ImGui::PopClipRect();
}

}  // namespace

namespace mqImplementation {

void ShowStatusBar(const Moonquill::Application::ApplicationStatus& status, ApplicationHandlerInterface& handler)
{
  if (ApplicationWindow() == nullptr) {
    mq_error_if(true, "mqInternalError: Invalid parameter; windowHandle, expected a non-NULL HWND object.\n");
    return;
  }
  // Starts the overlay so that its frames build the bar.
  StartDeveloperOverlay();
  // A bar, once made for a handler, stays on the window.
  std::vector<StatusItem>& shown = StatusBarsByHandler()[&handler];
  std::vector<StatusItem> items;
  GetStatusItems(status.GetStatusIdentifier(), items);
  // At kMaximumStatusParts items or more, shown keeps its earlier items.
  if (items.size() >= kMaximumStatusParts) {
    mq_error_if(true, "mqInternalError: Allowed too many status items.");
    return;
  }
  shown = std::move(items);
}

bool HasStatusBars()
{
  return !StatusBarsByHandler().empty();
}

void BuildStatusBar()
{
  auto found = StatusBarsByHandler().find(ApplicationHandler());
  if (found == StatusBarsByHandler().end()) {
    return;
  }
  const std::vector<StatusItem>& items = found->second;
  // The bar is one frame high and spans the full width at the bottom of the display.
  const ImVec2 display = ImGui::GetIO().DisplaySize;
  const float height = ImGui::GetFrameHeight();
  const int width = static_cast<int>(display.x);
  ImGui::SetNextWindowPos(ImVec2(0.0f, display.y - height));
  ImGui::SetNextWindowSize(ImVec2(display.x, height));
  // With no padding or rounding, the part offsets line up with the bar's edges. Both pushes are
  // undone together after End.
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0.0f, 0.0f));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
  const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                 ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
                                 ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoNav;
  if (ImGui::Begin(kStatusBarName, nullptr, flags)) {
    const ImVec2 origin = ImGui::GetWindowPos();
    // Parts are recomputed from the current width on every frame, and the part at each index shows
    // the text of the item at that index.
    const std::vector<StatusPart> parts =
        ComputeStatusParts(ComputeStatusPartEdges(items, static_cast<float>(width)), width);
    for (std::size_t index = 0; index < parts.size(); ++index) {
      BuildPart(parts[index], items[index].text, origin, height);
    }
  }
  // ImGui requires End whether or not Begin returned true.
  ImGui::End();
  ImGui::PopStyleVar(2);
}

void ForgetStatusBars()
{
  StatusBarsByHandler().clear();
}

}  // namespace mqImplementation
