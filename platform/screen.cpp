/*
 * Holds one process-wide pointer to the active screen, initially the built-in silent one, so
 * screen() can be called before setScreen().
 */
#include "platform/screen.h"

namespace platform {
namespace {

class SilentScreen : public Screen {
  public:
    int messageBox(const MessageBox& box) override {
        // box.defaultButton plays no part: YesNo with defaultButton 2 still gives IdYes (6).
        switch (box.buttons) {
            case Buttons::Ok:
            case Buttons::OkCancel:
                return IdOk;
            case Buttons::AbortRetryIgnore:
                return IdAbort;
            case Buttons::YesNoCancel:
            case Buttons::YesNo:
                return IdYes;
            case Buttons::RetryCancel:
                return IdRetry;
        }
        // Reached only by a value outside the Buttons enumerators.
        return IdCancel;
    }
    std::optional<std::string> inputBox(const std::string&, const std::string&,
                                        const std::string&) override {
        return std::nullopt;
    }
    int pointer() const override { return pointer_; }
    void setPointer(int p) override { pointer_ = p; }
    void processEvents() override {}

  private:
    int pointer_ = PointerDefault;
};

SilentScreen silent;
Screen* current = &silent;

}  // namespace

Screen& screen() {
    return *current;
}
void setScreen(Screen* s) {
    // Ownership stays with the caller, who must install another screen or nullptr before
    // destroying s.
    current = s ? s : &silent;
}

}  // namespace platform
