#ifndef MOONQUILL_APPLICATION_IMPLEMENTATION_MESSAGE_BOX_H
#define MOONQUILL_APPLICATION_IMPLEMENTATION_MESSAGE_BOX_H

// Modal system dialogs owned by the application window: a message box with
// one or two buttons, and choosers for a file to open or to save. Each blocks
// until it is closed; the run loop does not run meanwhile. Main thread only.

#include <string>

namespace mqImplementation {

// Shows title and message with an OK button, plus a Cancel button when
// cancelLabel is not empty; the buttons carry the platform's own captions, so
// the labels are not shown. True only when the box was closed with OK.
bool ShowMessageBox(const std::string& title,
                    const std::string& message,
                    const std::string& okayLabel,
                    const std::string& cancelLabel);

// Answers message boxes in place of a user: while one is installed,
// ShowMessageBox shows nothing and returns what it returns. Tests install one
// because a real box blocks while nobody answers. Pass nullptr to remove it.
using MessageBoxResponder = bool (*)(const std::string& title, const std::string& message, bool hasCancel);
void SetMessageBoxResponder(MessageBoxResponder responder);

// Lets the user choose an existing regular file. On success filePath holds
// its path with forward slashes and the result is true; on cancel or failure
// filePath is left as it was. The other two arguments are not read.
bool ShowOpenFileDialog(std::string& filePath, const std::string& startPath, const std::string& filter);

// As ShowOpenFileDialog for a file to write; the chooser asks before an
// existing file is chosen. The file need not exist.
bool ShowSaveFileDialog(std::string& filePath, const std::string& startPath, const std::string& filter);

}  // namespace mqImplementation

#endif
