#ifndef MOONQUILL_APPLICATION_APPLICATION_DIALOG_H
#define MOONQUILL_APPLICATION_APPLICATION_DIALOG_H

// Developer dialogs: small panels of labels, buttons, checkboxes, text fields
// and drop-down lists laid out on a grid, through which a developer changes
// values while the game runs. An ApplicationDialog describes one dialog by
// its identifier; the controls, their places and their values live in a
// process-wide registry that knows nothing of any window system. The window
// layer builds a panel from the registry when the dialog is opened, writes
// every change the user makes back into it and reports it as OnDialogAction;
// the handler then reads the new value through an ApplicationDialog of that
// identifier. Main thread only.
//
// Every report goes through the error path; when the handler returns, the
// operation stops without touching a missing record and a getter yields 0,
// 0.0 or an empty string.

#include "moonquill/core/noncopyable.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Moonquill::Application {

enum DialogControlType : std::int32_t
{
  LabelControl = 0,     // value: the text shown
  ButtonControl = 1,    // value: the caption
  CheckboxControl = 2,  // value: "1" or "0" (checked or not), then the caption
  TextControl = 3,      // value: the text in the field
  DropdownControl = 4,  // value: the selected index, then ":" and each option
};

class ApplicationDialog : public Moonquill::Core::Noncopyable
{
public:
  // Stores the identifier; the record comes with the first control or
  // SetDialogArea, and stays when this object goes.
  explicit ApplicationDialog(const std::uint16_t& dialogIdentifier);

  const std::uint16_t& GetDialogIdentifier() const;

  // Each add puts the control in the next free row of its column, across the
  // whole column width. An identifier already in the dialog is reported (and
  // the control still added) unless it is duplicate-safe. A checkbox without
  // a caption, a dropdown of fewer than 2 or more than 64 options, an empty
  // option or one holding ":" are reported and add nothing: such a value
  // could not be read back.
  void AddLabelControl(const std::uint16_t& controlIdentifier, std::string text, const std::int32_t& column);
  void AddButtonControl(const std::uint16_t& controlIdentifier, std::string caption, const std::int32_t& column);
  void AddCheckboxControl(const std::uint16_t& controlIdentifier, std::string caption, bool checked,
                          const std::int32_t& column);
  void AddTextControl(const std::uint16_t& controlIdentifier, std::string text, const std::int32_t& column);
  void AddDropdownControl(const std::uint16_t& controlIdentifier, std::vector<std::string> options,
                          const std::int32_t& column);

  // A text field's number (0 when empty), a checkbox's 1 or 0, a dropdown's
  // selected index; 0 for labels and buttons.
  float GetValueAsFloat(const std::uint16_t& controlIdentifier) const;
  std::int32_t GetValueAsInteger(const std::uint16_t& controlIdentifier) const;

  // A label's or button's text, a checkbox's caption, a text field's text, a
  // dropdown's selected option.
  std::string GetValueAsString(const std::uint16_t& controlIdentifier) const;

  // Changes the registry only: an open panel shows it when opened again. A
  // float goes into a text field with no decimals (2.6 gives "3"); 0 or 1
  // set a checkbox (any other number is reported and checks it); a string
  // replaces a label's, button's or field's text or a checkbox's caption.
  // The rest is reported.
  void SetValue(const std::uint16_t& controlIdentifier, float value);
  void SetValue(const std::uint16_t& controlIdentifier, std::int32_t value);
  void SetValue(const std::uint16_t& controlIdentifier, std::string value);

  // Moves the control to a column and row (-1 keeps its row) and sizes it in
  // percent of the column's control area.
  void SetControlArea(const std::uint16_t& controlIdentifier, const std::int32_t& column, std::int32_t leftPercent,
                      std::int32_t widthPercent, const std::int32_t& row);

  // The right-most column and the rows shown without scrolling; creates the
  // record when absent.
  void SetDialogArea(const std::int32_t& lastColumn, std::int32_t visibleRows, bool dialogFlag);

  // An enabled control takes input; takes effect when the dialog opens.
  void SetEnabled(const std::uint16_t& controlIdentifier, bool enabled);

  // Lets the identifier be added any number of times, to any dialog; such
  // controls can then not be looked up.
  static void SetDuplicateSafe(const std::uint16_t& controlIdentifier);

private:
  void AddControl(const std::uint16_t& controlIdentifier, DialogControlType type, std::string value,
                  const std::int32_t& column);

  std::uint16_t mDialogIdentifier;
};

}  // namespace Moonquill::Application

namespace mqImplementation {

// The separator of a dropdown's value: ":".
extern const std::string kDropdownDelimiter;

// A dropdown holds from 2 to this many options.
constexpr std::size_t kMaximumDropdownOptions = 64;

// Layout of the dialog grid, in client pixels.
constexpr int kDialogColumnWidth = 294;
constexpr int kDialogControlAreaWidth = 280;
constexpr int kDialogControlHeight = 25;
constexpr int kDialogRowHeight = 35;
constexpr int kDialogLeftMargin = 14;
constexpr int kDialogTopMargin = 10;

struct DialogControl
{
  std::uint16_t controlIdentifier = 0;
  std::int32_t column = 0;
  Moonquill::Application::DialogControlType type = Moonquill::Application::LabelControl;
  std::string value;
  std::int32_t leftPercent = 0;
  std::int32_t widthPercent = 100;
  std::int32_t row = 0;
  bool secondFlag = true;
  bool enabled = true;
};

struct CommonDialogInformation
{
  std::vector<DialogControl> controls;  // in the order added
  std::int32_t lastColumn = 0;
  std::int32_t visibleRows = 5;
  bool dialogFlag = false;
};

// A dialog's client size and the height its rows fill.
struct DialogArea
{
  int width = 0;
  int height = 0;
  int filledHeight = 0;
};

// A control's rectangle in its dialog's client area.
struct ControlArea
{
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

// The first control of the dialog with the identifier, in the order added;
// nullptr when the dialog or the control is missing. A duplicate-safe
// identifier is reported and gives nullptr.
DialogControl* FindDialogControl(std::uint16_t dialogIdentifier, std::uint16_t controlIdentifier);

// The number of controls; a missing dialog is reported and gives 0.
std::size_t GetDialogControlCount(std::uint16_t dialogIdentifier);

// The control at index in the order added; a missing dialog or an index
// past the end is reported and gives nullptr.
const DialogControl* GetDialogControl(std::uint16_t dialogIdentifier, std::size_t index);

// The dialog's area; false, reported, for a missing dialog.
bool GetDialogArea(std::uint16_t dialogIdentifier, DialogArea& area);

ControlArea GetControlArea(const DialogControl& control);

// "1" or "0" and the caption; an empty caption is reported.
std::string EncodeCheckboxValue(bool checked, const std::string& caption);

// False, reported, for a value shorter than 2 characters.
bool DecodeCheckboxValue(const std::string& value, bool& checked, std::string& caption);

// The index, then ":" and each option; an empty option or one holding ":"
// is reported.
std::string EncodeDropdownValue(std::int32_t selectedIndex, const std::vector<std::string>& options);

// False, reported, for a value without the two first delimiters or with
// more than 64 options before the last one.
bool DecodeDropdownValue(const std::string& value, std::int32_t& selectedIndex, std::vector<std::string>& options);

// Forgets the dialog's record with its controls (nothing in the framework
// removes one; tests put the registry back with it).
void RemoveDialog(std::uint16_t dialogIdentifier);

// Makes a duplicate-safe identifier an ordinary one again (tests put the
// registry back with it).
void RemoveDuplicateSafeControl(std::uint16_t controlIdentifier);

}  // namespace mqImplementation

#endif
