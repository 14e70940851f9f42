// The dialog registry, its value encodings and the ApplicationDialog
// operations over it.
//
// [SECTION] Registry
// [SECTION] Value encodings
// [SECTION] Reading and changing values
// [SECTION] ApplicationDialog

#include "moonquill/application/application_dialog.h"

#include "moonquill/core/error.h"
#include "moonquill/core/string_conversion.h"

#include <algorithm>
#include <map>
#include <set>

namespace {

using Moonquill::Application::DialogControlType;
using mqImplementation::CommonDialogInformation;
using mqImplementation::DialogControl;

// [SECTION] Registry

std::map<std::uint16_t, CommonDialogInformation>& Registry()
{
  // Every dialog's controls, keyed by dialog identifier and built on first use. Registry()[id]
  // below creates an empty dialog for an unknown identifier.
  static std::map<std::uint16_t, CommonDialogInformation> registry;
  return registry;
}

// Control identifiers that may appear more than once, across all dialogs. Such controls can be
// added, but FindDialogControl refuses any lookup by their identifier.
std::set<std::uint16_t>& DuplicateSafeControls()
{
  static std::set<std::uint16_t> controls;
  return controls;
}

bool IsDuplicateSafe(std::uint16_t controlIdentifier)
{
  return DuplicateSafeControls().count(controlIdentifier) != 0;
}

CommonDialogInformation* FindDialog(std::uint16_t dialogIdentifier)
{
  // Uses find rather than operator[], so a lookup never adds an empty dialog.
  auto found = Registry().find(dialogIdentifier);
  return found == Registry().end() ? nullptr : &found->second;
}

// The row below the lowest control of the column; 0 for an empty column.
std::int32_t NextFreeRow(const CommonDialogInformation& dialog, std::int32_t column)
{
  // A column holding rows 0 and 3 gives 4; the free rows 1 and 2 are not reused.
  std::int32_t next = 0;
  for (const DialogControl& control : dialog.controls) {
    if (control.column == column) {
      next = std::max(next, control.row + 1);
    }
  }
  return next;
}

// The control behind an ApplicationDialog operation; a missing one is
// reported here, so callers only stop.
DialogControl* FindReportedControl(std::uint16_t dialogIdentifier, std::uint16_t controlIdentifier)
{
  DialogControl* control = mqImplementation::FindDialogControl(dialogIdentifier, controlIdentifier);
  // A duplicate-safe identifier was already reported inside FindDialogControl, so it is not
  // reported a second time.
  if (control == nullptr && !IsDuplicateSafe(controlIdentifier)) {
    mq_error_if(true, "mqExternalError: Dialog Control id (%d) was not found.", controlIdentifier);
  }
  return control;
}

void ReportUnhandledType(DialogControlType type)
{
  mq_error_if(true, "mqInternalError: Unhandled DialogControlType: (%d)", static_cast<int>(type));
}

// [SECTION] Value encodings

bool IsValidOption(const std::string& option)
{
  if (option.empty()) {
    mq_error_if(true, "mqExternalError: Expected each value to be a valid, non empty string.");
    return false;
  }
  // The delimiter separates options in the encoded value, so an option containing it would split
  // on decoding: "a:b" would read back as two options, "a" and "b".
  if (option.find(mqImplementation::kDropdownDelimiter) != std::string::npos) {
    mq_error_if(true, "mqInternalError with input of dropdown control values, don't use : in values.");
    return false;
  }
  return true;
}

bool IsValidCaption(const std::string& caption)
{
  mq_error_if(caption.empty(), "mqExternalError: Expected controlName to be a valid, non-empty string.");
  return !caption.empty();
}

bool IsValidOptionCount(std::size_t count)
{
  if (count < 2) {
    mq_error_if(true, "mqExternalError: Expected at least 2 items to create a dropdown control.");
    return false;
  }
  // A count equal to kMaximumDropdownOptions passes this check.
  if (count > mqImplementation::kMaximumDropdownOptions) {
    mq_error_if(true, "mqExternalError: Expected less than %d items to create a dropdown control.",
                static_cast<int>(mqImplementation::kMaximumDropdownOptions));
    return false;
  }
  return true;
}

// The selected option of a dropdown value; empty when the value cannot be
// read or its index names no option.
std::string SelectedOption(const std::string& value)
{
  std::int32_t selected = 0;
  std::vector<std::string> options;
  // The decoder reports its own failures, so only the empty result is returned here.
  if (!mqImplementation::DecodeDropdownValue(value, selected, options)) {
    return std::string();
  }
  // The decoder does not compare the index with the number of options, so the range is checked
  // here before indexing.
  if (selected < 0 || static_cast<std::size_t>(selected) >= options.size()) {
    mq_error_if(true, "mqInternalError: Dropdown value \"%s\" selects option %d of %d.", value.c_str(), selected,
                static_cast<int>(options.size()));
    return std::string();
  }
  return options[static_cast<std::size_t>(selected)];
}

// [SECTION] Reading and changing values

std::int32_t CheckboxState(const std::string& value)
{
  bool checked = false;
  std::string caption;
  // A value that does not decode reads as unchecked (0) instead of failing.
  return mqImplementation::DecodeCheckboxValue(value, checked, caption) && checked ? 1 : 0;
}

std::string CheckboxCaption(const std::string& value)
{
  bool checked = false;
  std::string caption;
  // If decoding fails, the caption stays empty and the empty string is returned.
  mqImplementation::DecodeCheckboxValue(value, checked, caption);
  return caption;
}

std::int32_t DropdownSelection(const std::string& value)
{
  std::int32_t selected = 0;
  std::vector<std::string> options;
  // An unreadable value gives selection 0, the same as choosing the first option.
  return mqImplementation::DecodeDropdownValue(value, selected, options) ? selected : 0;
}

// A field's number; an empty field reads 0 and is no error.
template<typename T>
T TextNumber(const std::string& text)
{
  // A cleared text field reads as 0 without ever reaching FromString.
  return text.empty() ? T{} : Moonquill::Core::FromString<T>(text);
}

void SetCheckboxState(DialogControl& control, std::int32_t value)
{
  // After the report the value is still applied, with any non-zero value taken as checked: 5
  // stores "1" followed by the caption.
  mq_error_if(value != 0 && value != 1,
              "mqExternalError: Invalid input for paramater controlValue(%d), expected 1 (checked) or 0 (unchecked).",
              value);
  bool checked = false;
  std::string caption;
  // The caption is kept and only the state changes; a value that does not decode is left as it is.
  if (mqImplementation::DecodeCheckboxValue(control.value, checked, caption)) {
    control.value = mqImplementation::EncodeCheckboxValue(value != 0, caption);
  }
}

void SetCheckboxCaption(DialogControl& control, const std::string& caption)
{
  bool checked = false;
  std::string oldCaption;
  // Both conditions must hold: the current value must decode and the new caption must be
  // non-empty. Otherwise the control keeps its old value.
  if (mqImplementation::DecodeCheckboxValue(control.value, checked, oldCaption) && IsValidCaption(caption)) {
    control.value = mqImplementation::EncodeCheckboxValue(checked, caption);
  }
}

}  // namespace

namespace mqImplementation {

// A single character, so the +1 steps in DecodeDropdownValue skip exactly the delimiter.
const std::string kDropdownDelimiter = ":";

DialogControl* FindDialogControl(std::uint16_t dialogIdentifier, std::uint16_t controlIdentifier)
{
  // Duplicate-safe controls may share an identifier, so a lookup by that identifier could match
  // more than one control; such lookups are refused outright.
  if (IsDuplicateSafe(controlIdentifier)) {
    mq_error_if(true, "mqExternalError: Cannot access the dialog control with id: (%d) as it is safe to duplicate.",
                controlIdentifier);
    return nullptr;
  }
  CommonDialogInformation* dialog = FindDialog(dialogIdentifier);
  if (dialog == nullptr) {
    return nullptr;
  }
  // The first control with the identifier is returned; for identifiers that are not
  // duplicate-safe, AddControl reports a second one.
  for (DialogControl& control : dialog->controls) {
    if (control.controlIdentifier == controlIdentifier) {
      return &control;
    }
  }
  return nullptr;
}

std::size_t GetDialogControlCount(std::uint16_t dialogIdentifier)
{
  const CommonDialogInformation* dialog = FindDialog(dialogIdentifier);
  if (dialog == nullptr) {
    mq_error_if(true, "mqInternalError: Trying to count controls for dialog that does not exist: %d",
                dialogIdentifier);
    return 0;
  }
  return dialog->controls.size();
}

const DialogControl* GetDialogControl(std::uint16_t dialogIdentifier, std::size_t index)
{
  const CommonDialogInformation* dialog = FindDialog(dialogIdentifier);
  if (dialog == nullptr) {
    mq_error_if(true, "mqInternalError: Trying to count controls for dialog that does not exist: %d",
                dialogIdentifier);
    return nullptr;
  }
  if (index >= dialog->controls.size()) {
    mq_error_if(true, "mqInternalError: Dialog %d has no control at index %d.", dialogIdentifier,
                static_cast<int>(index));
    return nullptr;
  }
  return &dialog->controls[index];
}

bool GetDialogArea(std::uint16_t dialogIdentifier, DialogArea& area)
{
  const CommonDialogInformation* dialog = FindDialog(dialogIdentifier);
  if (dialog == nullptr) {
    mq_error_if(true, "mqInternalError: Dialog not found for identifier: %d", dialogIdentifier);
    return false;
  }
  // lastColumn 1 gives two columns: width = 2 * kDialogColumnWidth + kDialogLeftMargin. Height
  // counts visibleRows, while filledHeight below counts the rows the controls actually reach, so
  // the two differ when those counts differ.
  area.width = (dialog->lastColumn + 1) * kDialogColumnWidth + kDialogLeftMargin;
  area.height = dialog->visibleRows * kDialogRowHeight + 2 * kDialogTopMargin;
  std::int32_t rows = 0;
  for (const DialogControl& control : dialog->controls) {
    rows = std::max(rows, control.row + 1);
  }
  // Uses the same margins as height, so filledHeight exceeds height exactly when the controls
  // reach past visibleRows.
  area.filledHeight = rows * kDialogRowHeight + 2 * kDialogTopMargin;
  return true;
}

ControlArea GetControlArea(const DialogControl& control)
{
  // Percentages are of kDialogControlAreaWidth, computed in float and truncated: 50 percent of an
  // area 101 wide gives 50.
  const float areaWidth = static_cast<float>(kDialogControlAreaWidth);
  ControlArea area;
  // The column's start plus the percent offset plus the margin; leftPercent 0 in column 2 sits at
  // 2 * kDialogColumnWidth + kDialogLeftMargin.
  area.left = control.column * kDialogColumnWidth +
              static_cast<int>(static_cast<float>(control.leftPercent) * areaWidth / 100.0f) + kDialogLeftMargin;
  area.top = control.row * kDialogRowHeight + kDialogTopMargin;
  area.width = static_cast<int>(static_cast<float>(control.widthPercent) * areaWidth / 100.0f);
  area.height = kDialogControlHeight;
  return area;
}

std::string EncodeCheckboxValue(bool checked, const std::string& caption)
{
  // The caption check only reports. An empty caption is still encoded, giving a one-character
  // value that DecodeCheckboxValue then rejects.
  IsValidCaption(caption);
  // The state is the first character, so checked "Go" encodes as "1Go".
  return (checked ? "1" : "0") + caption;
}

bool DecodeCheckboxValue(const std::string& value, bool& checked, std::string& caption)
{
  // The value needs at least the state character and one caption character.
  if (value.size() < 2) {
    mq_error_if(true, "mqInternalError: Expected input length to contain a char and a string.");
    return false;
  }
  // Any first character other than '0' reads as checked.
  checked = value[0] != '0';
  caption = value.substr(1);
  return true;
}

std::string EncodeDropdownValue(std::int32_t selectedIndex, const std::vector<std::string>& options)
{
  // Index 1 with the options "Low" and "High" encodes as "1:Low:High".
  std::string value = std::to_string(selectedIndex);
  for (const std::string& option : options) {
    // The check only reports; an invalid option is still appended.
    IsValidOption(option);
    value += kDropdownDelimiter + option;
  }
  return value;
}

bool DecodeDropdownValue(const std::string& value, std::int32_t& selectedIndex, std::vector<std::string>& options)
{
  // The first delimiter ends the index text, so "1:Low:High" gives the index text "1".
  const std::size_t first = value.find(kDropdownDelimiter);
  if (first == std::string::npos) {
    mq_error_if(true, "mqInternalError: Expected to find delimiter to separate selectedIndex.");
    return false;
  }
  std::size_t start = first + 1;
  std::size_t next = value.find(kDropdownDelimiter, start);
  // A second delimiter is required, so a value needs at least two options; "0:Only" fails here.
  if (next == std::string::npos) {
    mq_error_if(true, "mqInternalError: Expected to find delimiter to separate first dropdown option.");
    return false;
  }
  std::vector<std::string> found;
  // Each option runs up to the next delimiter; the last one, which follows the final delimiter, is
  // pushed after the loop.
  while (next != std::string::npos) {
    found.push_back(value.substr(start, next - start));
    if (found.size() > kMaximumDropdownOptions) {
      mq_error_if(true, "mqInternalError: Expected dropdown size to be less than maximum available items: %d",
                  static_cast<int>(kMaximumDropdownOptions));
      return false;
    }
    start = next + 1;
    next = value.find(kDropdownDelimiter, start);
  }
  found.push_back(value.substr(start));
  // The index is parsed last, and an empty index text reads as 0.
  selectedIndex = TextNumber<std::int32_t>(value.substr(0, first));
  // The outputs are written only on success, so a failed decode leaves the caller's index and
  // options as they were.
  options = std::move(found);
  return true;
}

void RemoveDialog(std::uint16_t dialogIdentifier)
{
  // Erasing the dialog drops all of its controls; the duplicate-safe set is left unchanged.
  Registry().erase(dialogIdentifier);
}

void RemoveDuplicateSafeControl(std::uint16_t controlIdentifier)
{
  DuplicateSafeControls().erase(controlIdentifier);
}

}  // namespace mqImplementation

namespace Moonquill::Application {

// [SECTION] ApplicationDialog

ApplicationDialog::ApplicationDialog(const std::uint16_t& dialogIdentifier) :
  mDialogIdentifier(dialogIdentifier)
{
}

const std::uint16_t& ApplicationDialog::GetDialogIdentifier() const
{
  return mDialogIdentifier;
}

void ApplicationDialog::AddControl(const std::uint16_t& controlIdentifier, DialogControlType type, std::string value,
                                   const std::int32_t& column)
{
  // A duplicate is reported but still added. Duplicate-safe identifiers skip this check because
  // FindDialogControl would report them.
  if (!IsDuplicateSafe(controlIdentifier)) {
    mq_error_if(mqImplementation::FindDialogControl(mDialogIdentifier, controlIdentifier) != nullptr,
                "mqExternalError: controlIdentifier(%d) already exists and is not safe to duplicate.",
                controlIdentifier);
  }
  // operator[] creates the dialog when its first control is added, so no separate creation step is
  // needed.
  CommonDialogInformation& dialog = Registry()[mDialogIdentifier];
  DialogControl control;
  control.controlIdentifier = controlIdentifier;
  control.column = column;
  control.type = type;
  control.value = std::move(value);
  // The control goes below the lowest one already in its column: with rows 0 and 1 in use it gets
  // row 2.
  control.row = NextFreeRow(dialog, column);
  dialog.controls.push_back(std::move(control));
}

void ApplicationDialog::AddLabelControl(const std::uint16_t& controlIdentifier, std::string text,
                                        const std::int32_t& column)
{
  AddControl(controlIdentifier, LabelControl, std::move(text), column);
}

void ApplicationDialog::AddButtonControl(const std::uint16_t& controlIdentifier, std::string caption,
                                         const std::int32_t& column)
{
  AddControl(controlIdentifier, ButtonControl, std::move(caption), column);
}

void ApplicationDialog::AddCheckboxControl(const std::uint16_t& controlIdentifier, std::string caption, bool checked,
                                           const std::int32_t& column)
{
  // An empty caption adds no control.
  if (IsValidCaption(caption)) {
    AddControl(controlIdentifier, CheckboxControl, mqImplementation::EncodeCheckboxValue(checked, caption), column);
  }
}

void ApplicationDialog::AddTextControl(const std::uint16_t& controlIdentifier, std::string text,
                                       const std::int32_t& column)
{
  AddControl(controlIdentifier, TextControl, std::move(text), column);
}

void ApplicationDialog::AddDropdownControl(const std::uint16_t& controlIdentifier, std::vector<std::string> options,
                                           const std::int32_t& column)
{
  // Any failure means no control is added. all_of stops at the first invalid option, so only that
  // option is reported.
  if (!IsValidOptionCount(options.size()) || !std::all_of(options.begin(), options.end(), IsValidOption)) {
    return;
  }
  // A new dropdown starts with its first option selected.
  AddControl(controlIdentifier, DropdownControl, mqImplementation::EncodeDropdownValue(0, options), column);
}

float ApplicationDialog::GetValueAsFloat(const std::uint16_t& controlIdentifier) const
{
  const DialogControl* control = FindReportedControl(mDialogIdentifier, controlIdentifier);
  if (control == nullptr) {
    return 0.0f;
  }
  // Only a text field has a float reading; every other type gives 0.0.
  switch (control->type) {
  case LabelControl:
  case ButtonControl:
  case CheckboxControl:
  case DropdownControl:
    return 0.0f;
  case TextControl:
    return TextNumber<float>(control->value);
  }
  // Reached only with a type value outside the listed enumerators, since every case returns.
  ReportUnhandledType(control->type);
  return 0.0f;
}

std::int32_t ApplicationDialog::GetValueAsInteger(const std::uint16_t& controlIdentifier) const
{
  const DialogControl* control = FindReportedControl(mDialogIdentifier, controlIdentifier);
  if (control == nullptr) {
    return 0;
  }
  switch (control->type) {
  case LabelControl:
  case ButtonControl:
    return 0;
  // A checkbox reads 1 or 0, a text field is parsed, and a dropdown gives its selected index.
  case CheckboxControl:
    return CheckboxState(control->value);
  case TextControl:
    return TextNumber<std::int32_t>(control->value);
  case DropdownControl:
    return DropdownSelection(control->value);
  }
  ReportUnhandledType(control->type);
  return 0;
}

std::string ApplicationDialog::GetValueAsString(const std::uint16_t& controlIdentifier) const
{
  const DialogControl* control = FindReportedControl(mDialogIdentifier, controlIdentifier);
  if (control == nullptr) {
    return std::string();
  }
  switch (control->type) {
  case LabelControl:
  case ButtonControl:
  case TextControl:
    // Plain types give their raw value, a checkbox its caption, and a dropdown its selected
    // option's text.
    return control->value;
  case CheckboxControl:
    return CheckboxCaption(control->value);
  case DropdownControl:
    return SelectedOption(control->value);
  }
  ReportUnhandledType(control->type);
  return std::string();
}

void ApplicationDialog::SetValue(const std::uint16_t& controlIdentifier, float value)
{
  DialogControl* control = FindReportedControl(mDialogIdentifier, controlIdentifier);
  if (control == nullptr) {
    return;
  }
  // Only a text field takes a float; other types are reported and left unchanged.
  if (control->type == TextControl) {
    control->value = Moonquill::Core::ToString(value, 0);
    return;
  }
  mq_error_if(true, "mqExternalError: Value cannot be set as float for type: (%d)", static_cast<int>(control->type));
}

void ApplicationDialog::SetValue(const std::uint16_t& controlIdentifier, std::int32_t value)
{
  DialogControl* control = FindReportedControl(mDialogIdentifier, controlIdentifier);
  if (control == nullptr) {
    return;
  }
  switch (control->type) {
  case LabelControl:
  case ButtonControl:
    mq_error_if(true, "mqExternalError: Value cannot be set as integer for type: (%d)",
                static_cast<int>(control->type));
    return;
  case CheckboxControl:
    SetCheckboxState(*control, value);
    return;
  case TextControl:
    // The number is stored as decimal text, so GetValueAsInteger reads back the same number.
    control->value = std::to_string(value);
    return;
  case DropdownControl:
    mq_error_if(true, "mqInternalError: This is not yet implemented!");
    return;
  }
  ReportUnhandledType(control->type);
}

void ApplicationDialog::SetValue(const std::uint16_t& controlIdentifier, std::string value)
{
  DialogControl* control = FindReportedControl(mDialogIdentifier, controlIdentifier);
  if (control == nullptr) {
    return;
  }
  switch (control->type) {
  case LabelControl:
  case ButtonControl:
  case TextControl:
    control->value = std::move(value);
    return;
  case CheckboxControl:
    // For a checkbox the string replaces only the caption and keeps the checked state.
    SetCheckboxCaption(*control, value);
    return;
  case DropdownControl:
    mq_error_if(true, "mqExternalError: Value cannot be set as string for type: (%d)",
                static_cast<int>(control->type));
    mq_error_if(true, "mqInternalError: This is not yet implemented!");
    return;
  }
  ReportUnhandledType(control->type);
}

void ApplicationDialog::SetControlArea(const std::uint16_t& controlIdentifier, const std::int32_t& column,
                                       std::int32_t leftPercent, std::int32_t widthPercent, const std::int32_t& row)
{
  DialogControl* control = FindReportedControl(mDialogIdentifier, controlIdentifier);
  if (control == nullptr) {
    return;
  }
  control->column = column;
  control->leftPercent = leftPercent;
  control->widthPercent = widthPercent;
  // A row of -1 keeps the row that AddControl assigned. Any other value moves the control, which
  // can leave two controls in the same cell.
  if (row != -1) {
    control->row = row;
  }
}

void ApplicationDialog::SetDialogArea(const std::int32_t& lastColumn, std::int32_t visibleRows, bool dialogFlag)
{
  // Like AddControl, this creates the dialog entry if it does not exist yet, so it may be called
  // before any control is added.
  CommonDialogInformation& dialog = Registry()[mDialogIdentifier];
  dialog.lastColumn = lastColumn;
  dialog.visibleRows = visibleRows;
  dialog.dialogFlag = dialogFlag;
}

void ApplicationDialog::SetEnabled(const std::uint16_t& controlIdentifier, bool enabled)
{
  DialogControl* control = FindReportedControl(mDialogIdentifier, controlIdentifier);
  if (control != nullptr) {
    control->enabled = enabled;
  }
}

void ApplicationDialog::SetDuplicateSafe(const std::uint16_t& controlIdentifier)
{
  // Applies to this identifier in every dialog. Controls already added stay in place, but every
  // later lookup by this identifier is refused.
  DuplicateSafeControls().insert(controlIdentifier);
}

}  // namespace Moonquill::Application
