// The one seam through which shared operations reach the screen: message box, input box,
// mouse pointer and "process pending events". The Qt application installs its own
// implementation; tests install a scripted one. All texts are Windows-1252 bytes, exactly
// as the program builds them (line breaks as CR LF).
#pragma once

#include <optional>
#include <string>

namespace platform {

enum class Buttons { Ok, OkCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
enum class Icon { None, Critical, Question, Exclamation, Information };

// Answers carry the numbers the program's callers compare with.
enum Answer : int {
    IdOk = 1,
    IdCancel = 2,
    IdAbort = 3,
    IdRetry = 4,
    IdIgnore = 5,
    IdYes = 6,
    IdNo = 7
};

enum Pointer : int { PointerDefault = 0, PointerArrow = 1, PointerHourglass = 11 };

struct MessageBox {
    std::string text;
    std::string title;
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
    int defaultButton = 1;  // 1, 2 or 3: which button Enter presses
    bool systemModal = false;
};

class Screen {
  public:
    virtual ~Screen() = default;
    // Returns one of the Answer values; IdCancel when the box was closed without a button.
    virtual int messageBox(const MessageBox& box) = 0;
    // std::nullopt when the user cancelled.
    virtual std::optional<std::string> inputBox(const std::string& prompt, const std::string& title,
                                                const std::string& proposal) = 0;
    virtual int pointer() const = 0;
    virtual void setPointer(int pointer) = 0;
    virtual void processEvents() = 0;
};

// The installed screen. Until one is installed, a silent screen answers every box with its
// first button (cancel for input boxes), so that code without a display never blocks.
Screen& screen();
void setScreen(Screen* s);  // nullptr restores the silent screen

}  // namespace platform
