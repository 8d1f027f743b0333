// Process-wide set-up of the window toolkit and the window thread's message
// loop. The thread that calls Initialize is the window thread: every window,
// dialog and message box lives on it.
#pragma once

#include <filesystem>
#include <string>

namespace toolkit {

// Opens the display. False when there is none.
bool Initialize(int* argc = nullptr, char*** argv = nullptr);
// Skin source: folder and archive name inside it (see skin_resources.h).
void SetResourcePath(const std::filesystem::path& folder);
void SetResourceZip(const std::string& archiveName);

// Runs the window thread's loop until QuitMessageLoop; returns its code.
// Nested loops (modal dialogs, message boxes) keep dispatching everything.
int RunMessageLoop();
// Ends RunMessageLoop with the code. Called inside a modal loop, the outer
// loop ends once the modal loop has returned.
void QuitMessageLoop(int exitCode = 0);
// Releases images, fonts and the opened archive.
void Terminate();

bool IsWindowThread();

}  // namespace toolkit
