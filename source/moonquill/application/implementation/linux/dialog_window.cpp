// Developer dialogs as ImGui windows of the overlay: built from the dialog
// registry when opened, laid out on the registry's grid, with every change
// the user makes written back into the registry and reported as
// OnDialogAction.

#include "moonquill/application/application_dialog.h"
#include "moonquill/application/implementation/developer_panels.h"
#include "moonquill/application/implementation/linux/developer_overlay.h"
#include "moonquill/application/implementation/linux/platform_window.h"
#include "moonquill/core/error.h"
#include "moonquill/graphics/screen.h"

#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

using Moonquill::Application::DialogControlType;
using mqImplementation::ControlArea;
using mqImplementation::DialogArea;

constexpr const char* kDefaultDialogTitle = "Moonquill Dialog";

// A control as the open panel shows it: what a native control would hold
// itself (check mark, field text, selection), apart from the registry.
struct ShownControl
{
  std::uint16_t controlIdentifier = 0;
  DialogControlType type = Moonquill::Application::LabelControl;
  ControlArea area;
  bool enabled = true;
  std::string text;  // label, caption or field text
  bool checked = false;
  std::vector<std::string> options;
  std::int32_t selected = 0;
  bool listOpen = false;
};

struct DialogWindowInformation
{
  std::uint16_t dialogIdentifier = 0;
  DialogArea area;
  std::vector<ShownControl> controls;
  // The control ImGui's keyboard focus was on in the last frame, or -1.
  int focusedControl = -1;
};

// Where the keyboard is: whether the pointer was over a dialog (or a list
// it opened) in the last frame, and whether the last press made it the
// dialogs'.
struct KeyboardFocus
{
  bool pointerOverDialog = false;
  bool dialogsHaveKeyboard = false;
};

KeyboardFocus& Focus()
{
  static KeyboardFocus focus;
  return focus;
}

// A change the user made, written back and reported once the panel is
// built: the handler may close panels while it reacts.
struct DialogAction
{
  std::uint16_t dialogIdentifier = 0;
  std::uint16_t controlIdentifier = 0;
  DialogControlType type = Moonquill::Application::LabelControl;
  bool checked = false;
  std::int32_t selected = 0;
  std::string text;
};

std::map<std::uint16_t, DialogWindowInformation>& OpenDialogs()
{
  static std::map<std::uint16_t, DialogWindowInformation> dialogs;
  return dialogs;
}

bool ShowControl(const mqImplementation::DialogControl& control, ShownControl& shown)
{
  shown.controlIdentifier = control.controlIdentifier;
  shown.type = control.type;
  shown.area = mqImplementation::GetControlArea(control);
  shown.enabled = control.enabled;
  switch (control.type) {
  case Moonquill::Application::LabelControl:
  case Moonquill::Application::ButtonControl:
  case Moonquill::Application::TextControl:
    shown.text = control.value;
    return true;
  case Moonquill::Application::CheckboxControl:
    mqImplementation::DecodeCheckboxValue(control.value, shown.checked, shown.text);
    return true;
  case Moonquill::Application::DropdownControl:
    mqImplementation::DecodeDropdownValue(control.value, shown.selected, shown.options);
    return true;
  }
  mq_error_if(true, "mqInternalError: Could not create dialog control.");
  return false;
}

// The dialog's controls as they are in the registry now; false when its
// record is missing (reported by the registry).
bool ShowDialog(std::uint16_t dialogIdentifier, DialogWindowInformation& dialog)
{
  dialog.dialogIdentifier = dialogIdentifier;
  if (!mqImplementation::GetDialogArea(dialogIdentifier, dialog.area)) {
    return false;
  }
  const std::size_t count = mqImplementation::GetDialogControlCount(dialogIdentifier);
  for (std::size_t index = 0; index < count; ++index) {
    const mqImplementation::DialogControl* control = mqImplementation::GetDialogControl(dialogIdentifier, index);
    ShownControl shown;
    if (control != nullptr && ShowControl(*control, shown)) {
      dialog.controls.push_back(std::move(shown));
    }
  }
  return true;
}

const char* SelectedText(const ShownControl& control)
{
  const bool inRange = control.selected >= 0 && static_cast<std::size_t>(control.selected) < control.options.size();
  return inRange ? control.options[static_cast<std::size_t>(control.selected)].c_str() : "";
}

DialogAction ActionOf(std::uint16_t dialogIdentifier, const ShownControl& control)
{
  return {dialogIdentifier, control.controlIdentifier, control.type, control.checked, control.selected, control.text};
}

// A native drop-down list reports when its list closes, chosen or not.
void BuildDropdown(std::uint16_t dialogIdentifier, ShownControl& control, std::vector<DialogAction>& actions)
{
  const bool open = ImGui::BeginCombo("##list", SelectedText(control));
  if (open) {
    for (std::size_t option = 0; option < control.options.size(); ++option) {
      const auto index = static_cast<std::int32_t>(option);
      if (ImGui::Selectable(control.options[option].c_str(), index == control.selected)) {
        control.selected = index;
      }
    }
    ImGui::EndCombo();
  }
  if (control.listOpen && !open) {
    actions.push_back(ActionOf(dialogIdentifier, control));
  }
  control.listOpen = open;
}

void BuildControl(std::uint16_t dialogIdentifier, ShownControl& control, std::vector<DialogAction>& actions)
{
  const ImVec2 size(static_cast<float>(control.area.width), static_cast<float>(control.area.height));
  ImGui::SetNextItemWidth(size.x);
  switch (control.type) {
  case Moonquill::Application::LabelControl:
    ImGui::TextUnformatted(control.text.c_str());
    break;
  case Moonquill::Application::ButtonControl:
    if (ImGui::Button(control.text.c_str(), size)) {
      actions.push_back(ActionOf(dialogIdentifier, control));
    }
    break;
  case Moonquill::Application::CheckboxControl:
    if (ImGui::Checkbox(control.text.c_str(), &control.checked)) {
      actions.push_back(ActionOf(dialogIdentifier, control));
    }
    break;
  case Moonquill::Application::TextControl:
    // Entering selects the whole text and reports nothing; leaving stores
    // the text and reports it.
    ImGui::InputText("##text", &control.text, ImGuiInputTextFlags_AutoSelectAll);
    if (ImGui::IsItemDeactivated()) {
      actions.push_back(ActionOf(dialogIdentifier, control));
    }
    break;
  case Moonquill::Application::DropdownControl:
    BuildDropdown(dialogIdentifier, control, actions);
    break;
  }
}

// As a native dialog's tab stops: every enabled control but a label.
bool TakesFocus(const ShownControl& control)
{
  return control.enabled && control.type != Moonquill::Application::LabelControl;
}

// The control that Tab (Shift+Tab backwards) pressed in the focused panel
// moves the focus to: the next one that takes it, round the end; -1 for
// none.
int TabTarget(const DialogWindowInformation& dialog)
{
  if (!ImGui::IsWindowFocused() || !ImGui::IsKeyPressed(SDL_SCANCODE_TAB)) {
    return -1;
  }
  const int count = static_cast<int>(dialog.controls.size());
  const int step = ImGui::GetIO().KeyShift ? -1 : 1;
  int index = dialog.focusedControl >= 0 ? dialog.focusedControl : (step > 0 ? -1 : count);
  for (int tried = 0; tried < count; ++tried) {
    index = (index + step + count) % count;
    if (TakesFocus(dialog.controls[static_cast<std::size_t>(index)])) {
      return index;
    }
  }
  return -1;
}

// Where the panel lies: centred when it appears, then where it was
// dragged; always inside the drawing area. ImGui moves a dragged panel
// before the panels are built, so its window holds the position to keep.
ImVec2 DialogPosition(const std::string& title, const ImVec2& size)
{
  const ImVec2 display = ImGui::GetIO().DisplaySize;
  ImVec2 position(std::floor((display.x - size.x) / 2.0f), std::floor((display.y - size.y) / 2.0f));
  if (const ImGuiWindow* window = ImGui::FindWindowByName(title.c_str()); window != nullptr && window->WasActive) {
    position = window->Pos;
  }
  return ImVec2(std::max(0.0f, std::min(position.x, display.x - size.x)),
                std::max(0.0f, std::min(position.y, display.y - size.y)));
}

// The panel: its content region exactly the dialog's area (the scroll bar,
// when the rows need one, outside it), each control at its rectangle. A
// panel larger than the drawing area is cut to it and its body scrolls
// both ways, so that every control can be reached.
void BuildDialogWindow(DialogWindowInformation& dialog, std::vector<DialogAction>& actions)
{
  const ImGuiStyle& style = ImGui::GetStyle();
  const ImVec2 display = ImGui::GetIO().DisplaySize;
  const float titleBar = ImGui::GetFrameHeight();
  const float shownHeight = std::max(0.0f, std::min(static_cast<float>(dialog.area.height), display.y - titleBar));
  const bool scrolls = static_cast<float>(dialog.area.filledHeight) > shownHeight;
  const float width = static_cast<float>(dialog.area.width) + (scrolls ? style.ScrollbarSize : 0.0f);
  const bool wide = width > display.x;
  const ImVec2 size(wide ? display.x : width, shownHeight + titleBar);
  const std::string title = std::string(kDefaultDialogTitle) + "###dialog" + std::to_string(dialog.dialogIdentifier);
  ImGui::SetNextWindowPos(DialogPosition(title, size), ImGuiCond_Always);
  ImGui::SetNextWindowSize(size, ImGuiCond_Always);
  ImGui::SetNextWindowContentSize(
      ImVec2(static_cast<float>(dialog.area.width), static_cast<float>(dialog.area.filledHeight)));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0.0f, 0.0f));
  ImGui::PushStyleVar(ImGuiStyleVar_FramePadding,
                      ImVec2(style.FramePadding.x, (static_cast<float>(mqImplementation::kDialogControlHeight) -
                                                    ImGui::GetFontSize()) / 2.0f));
  const ImGuiWindowFlags flags = ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse |
                                 ImGuiWindowFlags_NoSavedSettings |
                                 (wide ? ImGuiWindowFlags_HorizontalScrollbar : ImGuiWindowFlags_None) |
                                 (scrolls || wide ? ImGuiWindowFlags_None : ImGuiWindowFlags_NoScrollbar);
  if (ImGui::Begin(title.c_str(), nullptr, flags)) {
    Focus().pointerOverDialog =
        Focus().pointerOverDialog ||
        ImGui::IsWindowHovered(ImGuiHoveredFlags_RootAndChildWindows | ImGuiHoveredFlags_AllowWhenBlockedByPopup |
                               ImGuiHoveredFlags_AllowWhenBlockedByActiveItem);
    const int tabTarget = TabTarget(dialog);
    int focused = -1;
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    for (std::size_t index = 0; index < dialog.controls.size(); ++index) {
      ShownControl& control = dialog.controls[index];
      ImGui::PushID(static_cast<int>(index));
      ImGui::SetCursorScreenPos(ImVec2(origin.x + static_cast<float>(control.area.left),
                                       origin.y + static_cast<float>(control.area.top)));
      ImGui::BeginDisabled(!control.enabled);
      if (static_cast<int>(index) == tabTarget) {
        ImGui::SetKeyboardFocusHere();
      }
      BuildControl(dialog.dialogIdentifier, control, actions);
      if (ImGui::IsItemFocused() || ImGui::IsItemActive()) {
        focused = static_cast<int>(index);
      }
      ImGui::EndDisabled();
      ImGui::PopID();
    }
    dialog.focusedControl = focused;
  }
  ImGui::End();
  ImGui::PopStyleVar(2);
}

void WriteBack(const DialogAction& action, mqImplementation::DialogControl& control)
{
  bool checked = false;
  std::string caption;
  std::int32_t selected = 0;
  std::vector<std::string> options;
  switch (action.type) {
  case Moonquill::Application::CheckboxControl:
    if (mqImplementation::DecodeCheckboxValue(control.value, checked, caption)) {
      control.value = mqImplementation::EncodeCheckboxValue(action.checked, caption);
    }
    break;
  case Moonquill::Application::DropdownControl:
    if (mqImplementation::DecodeDropdownValue(control.value, selected, options)) {
      control.value = mqImplementation::EncodeDropdownValue(action.selected, options);
    }
    break;
  case Moonquill::Application::TextControl:
    control.value = action.text;
    break;
  default:
    break;
  }
}

void Perform(const DialogAction& action)
{
  mqImplementation::DialogControl* control =
      mqImplementation::FindDialogControl(action.dialogIdentifier, action.controlIdentifier);
  if (control == nullptr) {
    mq_error_if(true, "mqInternalError: Handling message for unknown dialog control.");
    return;
  }
  WriteBack(action, *control);
  if (Moonquill::Application::ApplicationHandlerInterface* handler = mqImplementation::ApplicationHandler()) {
    handler->OnDialogAction(action.dialogIdentifier, action.controlIdentifier);
  }
}

}  // namespace

namespace mqImplementation {

void OpenDialog(std::uint16_t dialogIdentifier)
{
  if (ApplicationWindow() == nullptr) {
    mq_error_if(true, "mqInternalError: OpenDialog cannot be called without a valid, running application.");
    return;
  }
  if (OpenDialogs().count(dialogIdentifier) != 0) {
    mq_error_if(true, "mqExternalError: OpenDialog can't open existing dialog: %d", dialogIdentifier);
    return;
  }
  DialogWindowInformation dialog;
  if (!ShowDialog(dialogIdentifier, dialog)) {
    return;
  }
  // Listed as open only once built: a dialog without a record never shows.
  StartDeveloperOverlay();
  OpenDialogs().emplace(dialogIdentifier, std::move(dialog));
}

void CloseDialog(std::uint16_t dialogIdentifier)
{
  if (OpenDialogs().erase(dialogIdentifier) == 0) {
    mq_error_if(true, "mqInternalError: CloseDialog found dialog did not exist: %d", dialogIdentifier);
    return;
  }
  Focus() = KeyboardFocus{};
  StopDeveloperOverlayWhenIdle();
}

bool HasOpenDialogs()
{
  return !OpenDialogs().empty();
}

void BuildDialogWindows()
{
  Focus().pointerOverDialog = false;
  std::vector<DialogAction> actions;
  for (auto& entry : OpenDialogs()) {
    BuildDialogWindow(entry.second, actions);
  }
  for (const DialogAction& action : actions) {
    Perform(action);
  }
}

void ForgetDialogWindows()
{
  OpenDialogs().clear();
  Focus() = KeyboardFocus{};
}

void MoveKeyboardOnPress()
{
  Focus().dialogsHaveKeyboard = Focus().pointerOverDialog;
}

bool DialogsHaveKeyboard()
{
  return Focus().dialogsHaveKeyboard;
}

}  // namespace mqImplementation
