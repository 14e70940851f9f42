// The dialog registry: rows, areas and rectangles of the grid, the value
// encodings, reading and changing values per control type, and the reports
// for bad input, after which nothing is read or written out of range.

#include "moonquill/application/application_dialog.h"

#include "support/recording_error_handler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Moonquill::Application;
using mqImplementation::DialogControl;

// Dialogs 40 and 41 and control 900 exist only for these tests, and TearDown removes all three
// from the shared registry.
constexpr std::uint16_t kDialog = 40;
constexpr std::uint16_t kSafe = 900;

// A dialog of its own and a recording error handler; the registry is put
// back afterwards.
class ApplicationDialogTest : public ::testing::Test
{
protected:
  // The registry holds its dialogs and the duplicate-safe set by identifier, across tests.
  // Removing dialogs 40 and 41 and the duplicate-safe mark keeps one test's controls from showing
  // up in the next.
  void TearDown() override
  {
    mqImplementation::RemoveDialog(kDialog);
    mqImplementation::RemoveDialog(kDialog + 1);
    mqImplementation::RemoveDuplicateSafeControl(kSafe);
  }

  std::vector<std::string> Reports() const { return mErrors.Messages(); }

  // A missing control records a failure and returns a static default control. The caller's field
  // checks still run, and no null pointer is dereferenced.
  const DialogControl& Control(std::uint16_t identifier)
  {
    const DialogControl* control = mqImplementation::FindDialogControl(kDialog, identifier);
    EXPECT_NE(control, nullptr) << identifier;
    static const DialogControl none;
    return control == nullptr ? none : *control;
  }

  TestSupport::RecordingErrorHandler mErrors;
  ApplicationDialog mDialog{kDialog};
};

TEST_F(ApplicationDialogTest, ControlsTakeTheNextFreeRowOfTheirColumn)
{
  mDialog.AddLabelControl(1, "a", 0);
  mDialog.AddLabelControl(2, "b", 0);
  mDialog.AddLabelControl(3, "c", 0);
  mDialog.AddLabelControl(4, "d", 1);
  EXPECT_EQ(Control(1).row, 0);
  EXPECT_EQ(Control(2).row, 1);
  EXPECT_EQ(Control(3).row, 2);
  EXPECT_EQ(Control(4).row, 0);
  // Judging by the next check, the last argument is the row: control 2 moves to row 7 of column 0.
  mDialog.SetControlArea(2, 0, 0, 100, 7);
  mDialog.AddLabelControl(5, "e", 0);
  // A new control takes the row after the highest row used in its column, which is 8 here. The
  // gaps left at rows 2 to 6 are not filled.
  EXPECT_EQ(Control(5).row, 8);
  // A row of -1 leaves control 5 at row 8, while its left and width percentages still change.
  mDialog.SetControlArea(5, 0, 10, 20, -1);
  EXPECT_EQ(Control(5).row, 8);
  EXPECT_EQ(Control(5).leftPercent, 10);
  EXPECT_TRUE(Reports().empty()) << mErrors.AllMessages();
}

TEST_F(ApplicationDialogTest, AreaCountsColumnsVisibleRowsAndFilledRows)
{
  // A first argument of 0 still gives one column. Width is 294 + 14 = 308. Height for 5 visible
  // rows is 10 + 5 × 35 + 10 = 195. An empty dialog fills only the two margins, 10 + 10 = 20.
  mDialog.SetDialogArea(0, 5, false);
  mqImplementation::DialogArea area;
  ASSERT_TRUE(mqImplementation::GetDialogArea(kDialog, area));
  EXPECT_EQ(area.width, 308);
  EXPECT_EQ(area.height, 195);
  EXPECT_EQ(area.filledHeight, 20);
  // Six buttons fill rows 0 to 5 of column 0.
  for (std::uint16_t control = 1; control <= 6; ++control) {
    mDialog.AddButtonControl(control, "b", 0);
  }
  // The first argument acts as the last column index, so 2 gives three columns: 3 × 294 + 14.
  // Three visible rows give 10 + 3 × 35 + 10 = 125. Six filled rows give 10 + 6 × 35 + 10 = 230,
  // taller than the visible area.
  mDialog.SetDialogArea(2, 3, true);
  ASSERT_TRUE(mqImplementation::GetDialogArea(kDialog, area));
  EXPECT_EQ(area.width, 3 * 294 + 14);
  EXPECT_EQ(area.height, 125);
  EXPECT_EQ(area.filledHeight, 230);
}

TEST_F(ApplicationDialogTest, ControlRectangleFollowsColumnRowAndPercentages)
{
  struct Case
  {
    std::int32_t column, row, leftPercent, widthPercent;
    int left, top, width;
  };
  // In these cases, left is 14 + column × 294 + leftPercent of 280, top is 10 + row × 35, and
  // width is widthPercent of 280. For example, column 1, row 2 at 50/50 gives 448, 80 and 140. 33%
  // of 280 is 92.4, cut down to 92.
  const std::vector<Case> cases = {
    {0, 0, 0, 100, 14, 10, 280},
    {1, 2, 50, 50, 448, 80, 140},
    {0, 1, 33, 33, 14 + 92, 45, 92},
    {2, 5, 100, 0, 2 * 294 + 280 + 14, 185, 0},
  };
  for (const Case& c : cases) {
    DialogControl control;
    control.column = c.column;
    control.row = c.row;
    control.leftPercent = c.leftPercent;
    control.widthPercent = c.widthPercent;
    const mqImplementation::ControlArea area = mqImplementation::GetControlArea(control);
    EXPECT_EQ(area.left, c.left) << c.column << "," << c.row;
    EXPECT_EQ(area.top, c.top) << c.column << "," << c.row;
    EXPECT_EQ(area.width, c.width) << c.column << "," << c.row;
    // A control is 25 pixels high whatever its row or percentages, which leaves 10 pixels before
    // the next row at 35.
    EXPECT_EQ(area.height, 25);
  }
}

TEST_F(ApplicationDialogTest, ValuesReadPerControlType)
{
  mDialog.AddLabelControl(1, "Speed", 0);
  mDialog.AddButtonControl(2, "Reset", 0);
  mDialog.AddCheckboxControl(3, "Sound", true, 0);
  mDialog.AddTextControl(4, "12.5", 0);
  mDialog.AddDropdownControl(5, {"red", "green", "blue"}, 0);
  mDialog.AddTextControl(6, "", 0);
  // A checkbox stores its checked flag as a leading '1' or '0' followed by its caption. A dropdown
  // stores the selected index, then each option after a ':'.
  EXPECT_EQ(Control(3).value, "1Sound");
  EXPECT_EQ(Control(5).value, "0:red:green:blue");

  struct Row
  {
    std::uint16_t control;
    float asFloat;
    std::int32_t asInteger;
    std::string asString;
  };
  // Labels and buttons read as 0 in both number forms. A checkbox reads its flag as an integer and
  // its caption as a string. The text "12.5" reads as 12.5 and as 12. A dropdown reads its index
  // as an integer and the chosen option as a string. Empty text reads as zeros.
  const std::vector<Row> rows = {
    {1, 0.0f, 0, "Speed"}, {2, 0.0f, 0, "Reset"}, {3, 0.0f, 1, "Sound"},
    {4, 12.5f, 12, "12.5"}, {5, 0.0f, 0, "red"},  {6, 0.0f, 0, ""},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(mDialog.GetValueAsFloat(row.control), row.asFloat) << row.control;
    EXPECT_EQ(mDialog.GetValueAsInteger(row.control), row.asInteger) << row.control;
    EXPECT_EQ(mDialog.GetValueAsString(row.control), row.asString) << row.control;
  }
  // Writing the stored encoding directly moves the selection to index 2, so the dropdown then
  // reads as "blue" and 2.
  mqImplementation::FindDialogControl(kDialog, 5)->value = "2:red:green:blue";
  EXPECT_EQ(mDialog.GetValueAsString(5), "blue");
  EXPECT_EQ(mDialog.GetValueAsInteger(5), 2);
  EXPECT_TRUE(Reports().empty()) << mErrors.AllMessages();
}

TEST_F(ApplicationDialogTest, SetValueChangesWhatEachTypeAllowsAndReportsTheRest)
{
  mDialog.AddLabelControl(1, "Speed", 0);
  mDialog.AddCheckboxControl(3, "Sound", true, 0);
  mDialog.AddTextControl(4, "x", 0);
  mDialog.AddDropdownControl(5, {"red", "green"}, 0);

  struct Step
  {
    std::function<void()> set;
    std::uint16_t control;
    std::string value;
    std::vector<std::string> reports;
  };
  // Checkbox: 0 clears the flag and keeps the caption, a string replaces the caption and keeps the
  // flag, and 5 or a float is refused with the value kept. Text: the float 2.6 is stored as "3". A
  // label takes a string but not an integer. A dropdown takes neither. The type numbers in the
  // messages are label 0, checkbox 2, dropdown 4.
  const std::vector<Step> steps = {
    {[&] { mDialog.SetValue(3, std::int32_t{0}); }, 3, "0Sound", {}},
    {[&] { mDialog.SetValue(3, std::string("Music")); }, 3, "0Music", {}},
    {[&] { mDialog.SetValue(3, std::int32_t{5}); },
     3,
     "1Music",
     {"mqExternalError: Invalid input for paramater controlValue(5), expected 1 (checked) or 0 (unchecked)."}},
    {[&] { mDialog.SetValue(3, 1.0f); }, 3, "1Music", {"mqExternalError: Value cannot be set as float for type: (2)"}},
    {[&] { mDialog.SetValue(4, 2.6f); }, 4, "3", {}},
    {[&] { mDialog.SetValue(4, std::int32_t{-17}); }, 4, "-17", {}},
    {[&] { mDialog.SetValue(4, std::string("hello")); }, 4, "hello", {}},
    {[&] { mDialog.SetValue(1, std::string("Fast")); }, 1, "Fast", {}},
    {[&] { mDialog.SetValue(1, std::int32_t{1}); },
     1,
     "Fast",
     {"mqExternalError: Value cannot be set as integer for type: (0)"}},
    {[&] { mDialog.SetValue(5, std::int32_t{1}); }, 5, "0:red:green", {"mqInternalError: This is not yet implemented!"}},
    {[&] { mDialog.SetValue(5, std::string("green")); },
     5,
     "0:red:green",
     {"mqExternalError: Value cannot be set as string for type: (4)", "mqInternalError: This is not yet implemented!"}},
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    // Clearing the recorder before each step makes its expected reports cover that step alone.
    mErrors.Clear();
    steps[i].set();
    EXPECT_EQ(Control(steps[i].control).value, steps[i].value) << "step " << i;
    EXPECT_EQ(Reports(), steps[i].reports) << "step " << i;
  }
}

TEST_F(ApplicationDialogTest, DuplicatesAreReportedAndStillAddedUnlessDuplicateSafe)
{
  mDialog.AddButtonControl(1, "first", 0);
  mDialog.AddButtonControl(1, "second", 0);
  EXPECT_EQ(Reports(),
            std::vector<std::string>{"mqExternalError: controlIdentifier(1) already exists and is not safe to duplicate."});
  // The duplicate is reported yet still stored, so the dialog holds two controls. Reading
  // identifier 1 finds the first one, "first".
  EXPECT_EQ(mqImplementation::GetDialogControlCount(kDialog), 2u);
  EXPECT_EQ(mDialog.GetValueAsString(1), "first");

  mErrors.Clear();
  // Once 900 is marked duplicate-safe, it can be added twice to this dialog and once to dialog 41
  // with no report. That brings dialog 40 to four controls.
  ApplicationDialog::SetDuplicateSafe(kSafe);
  ApplicationDialog other(kDialog + 1);
  mDialog.AddLabelControl(kSafe, "a", 0);
  mDialog.AddLabelControl(kSafe, "b", 0);
  other.AddLabelControl(kSafe, "c", 0);
  EXPECT_TRUE(Reports().empty()) << mErrors.AllMessages();
  EXPECT_EQ(mqImplementation::GetDialogControlCount(kDialog), 4u);
  // Reading a duplicate-safe control gives "" and one report, and setting it gives a second
  // report. The recorder is not cleared in between, so both reports appear in order.
  EXPECT_EQ(mDialog.GetValueAsString(kSafe), "");
  mDialog.SetValue(kSafe, std::string("x"));
  const std::string safeMessage = "mqExternalError: Cannot access the dialog control with id: (900) as it is safe to duplicate.";
  EXPECT_EQ(Reports(), (std::vector<std::string>{safeMessage, safeMessage}));
}

TEST_F(ApplicationDialogTest, BadControlsAreReportedAndNotAdded)
{
  // 65 items is one more than the 64 accepted at the end of this test.
  const std::vector<std::string> sixtyFive(65, "x");
  struct Case
  {
    std::function<void()> add;
    std::string report;
  };
  // A dropdown needs from 2 to 64 non-empty options, and none may contain ':', since ':' separates
  // them in the stored value. A checkbox needs a non-empty caption.
  const std::vector<Case> cases = {
    {[&] { mDialog.AddDropdownControl(1, {"only"}, 0); },
     "mqExternalError: Expected at least 2 items to create a dropdown control."},
    {[&] { mDialog.AddDropdownControl(1, sixtyFive, 0); },
     "mqExternalError: Expected less than 64 items to create a dropdown control."},
    {[&] { mDialog.AddDropdownControl(1, {"a", ""}, 0); },
     "mqExternalError: Expected each value to be a valid, non empty string."},
    {[&] { mDialog.AddDropdownControl(1, {"a", "b:c"}, 0); },
     "mqInternalError with input of dropdown control values, don't use : in values."},
    {[&] { mDialog.AddCheckboxControl(1, "", true, 0); },
     "mqExternalError: Expected controlName to be a valid, non-empty string."},
  };
  for (const Case& c : cases) {
    mErrors.Clear();
    c.add();
    EXPECT_EQ(Reports(), std::vector<std::string>{c.report});
    // Every refused control leaves nothing behind, so identifier 1 stays free for the next case.
    EXPECT_EQ(mqImplementation::FindDialogControl(kDialog, 1), nullptr) << c.report;
  }
  mErrors.Clear();
  mDialog.AddDropdownControl(1, std::vector<std::string>(64, "x"), 0);
  EXPECT_TRUE(Reports().empty()) << mErrors.AllMessages();
}

TEST_F(ApplicationDialogTest, MissingDialogsAndControlsAreReportedAndReadAsNothing)
{
  const std::uint16_t missing = kDialog + 1;
  mqImplementation::DialogArea area;
  EXPECT_FALSE(mqImplementation::GetDialogArea(missing, area));
  EXPECT_EQ(mqImplementation::GetDialogControlCount(missing), 0u);
  EXPECT_EQ(mqImplementation::GetDialogControl(missing, 0), nullptr);
  EXPECT_EQ(mDialog.GetValueAsInteger(7), 0);
  mDialog.SetValue(7, 1.0f);
  mDialog.SetEnabled(7, false);
  // GetDialogControlCount and GetDialogControl each report the missing dialog 41 once. The integer
  // read, the float set and the enable change each report control 7 once, and the read returns 0.
  EXPECT_EQ(Reports(), (std::vector<std::string>{
                           "mqInternalError: Dialog not found for identifier: 41",
                           "mqInternalError: Trying to count controls for dialog that does not exist: 41",
                           "mqInternalError: Trying to count controls for dialog that does not exist: 41",
                           "mqExternalError: Dialog Control id (7) was not found.",
                           "mqExternalError: Dialog Control id (7) was not found.",
                           "mqExternalError: Dialog Control id (7) was not found.",
                       }));
}

TEST(DialogValueEncoding, DecodesWellFormedValuesAndReportsBrokenOnes)
{
  struct Case
  {
    std::string value;
    bool decodes;
    std::int32_t selected;
    std::size_t optionCount;
    std::string report;
  };
  // With one more ":o" appended below, sixtyFive holds 65 options after the index and sixtySix
  // holds 66.
  std::string sixtyFive = "0";
  std::string sixtySix = "0";
  for (int i = 0; i < 65; ++i) {
    sixtyFive += ":o";
    sixtySix += ":o";
  }
  sixtySix += ":o";
  // "0:a:" decodes to two options, the second one empty. 65 options still decode, while 66 are
  // refused. "2" has no ':' after the index. "2:red" is refused because the first option needs a
  // ':' after it.
  const std::vector<Case> cases = {
    {"2:red:green:blue", true, 2, 3, ""},
    {"0:a:", true, 0, 2, ""},
    {sixtyFive, true, 0, 65, ""},
    {"2", false, 0, 0, "mqInternalError: Expected to find delimiter to separate selectedIndex."},
    {"2:red", false, 0, 0, "mqInternalError: Expected to find delimiter to separate first dropdown option."},
    {sixtySix, false, 0, 0, "mqInternalError: Expected dropdown size to be less than maximum available items: 64"},
  };
  for (const Case& c : cases) {
    TestSupport::RecordingErrorHandler errors;
    // Starting at -5 shows whether a successful decode really wrote the selected index.
    std::int32_t selected = -5;
    std::vector<std::string> options;
    EXPECT_EQ(mqImplementation::DecodeDropdownValue(c.value, selected, options), c.decodes) << c.value;
    if (c.decodes) {
      EXPECT_EQ(selected, c.selected);
      EXPECT_EQ(options.size(), c.optionCount);
      EXPECT_TRUE(errors.Messages().empty()) << errors.AllMessages();
    }
    else {
      EXPECT_EQ(errors.Messages(), std::vector<std::string>{c.report});
    }
  }

  // A new recorder collects only the reports from the encode and checkbox checks below.
  TestSupport::RecordingErrorHandler errors;
  EXPECT_EQ(mqImplementation::EncodeDropdownValue(1, {"a", "b"}), "1:a:b");
  EXPECT_EQ(mqImplementation::EncodeCheckboxValue(false, "Sound"), "0Sound");
  bool checked = false;
  std::string caption;
  // Any first character other than '0', here 'x', reads as checked. The rest of the value is the
  // caption.
  EXPECT_TRUE(mqImplementation::DecodeCheckboxValue("xSound", checked, caption));
  EXPECT_TRUE(checked);
  EXPECT_EQ(caption, "Sound");
  // A checkbox value needs at least two characters, a flag and a caption. Both "" and "1" fail
  // with the same report.
  EXPECT_FALSE(mqImplementation::DecodeCheckboxValue("", checked, caption));
  EXPECT_FALSE(mqImplementation::DecodeCheckboxValue("1", checked, caption));
  const std::string shortValue = "mqInternalError: Expected input length to contain a char and a string.";
  EXPECT_EQ(errors.Messages(), (std::vector<std::string>{shortValue, shortValue}));
}

}  // namespace
