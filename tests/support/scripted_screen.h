// A screen for tests: answers queued in advance, every call recorded, so a test asserts the
// exact text, title, buttons and icon of every box.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/screen.h"

namespace testing_support {

class ScriptedScreen : public platform::Screen {
  public:
    struct InputCall {
        std::string prompt, title, proposal;
    };

    ScriptedScreen() { platform::setScreen(this); }
    ~ScriptedScreen() override { platform::setScreen(nullptr); }

    // Answers for the next message boxes; without one a box answers its first button.
    void answerNext(int answer) { answers_.push_back(answer); }
    // Answers for the next input boxes; std::nullopt is a cancel.
    void typeNext(std::optional<std::string> text) { inputs_.push_back(std::move(text)); }

    int messageBox(const platform::MessageBox& box) override {
        boxes.push_back(box);
        if (!answers_.empty()) {
            const int a = answers_.front();
            answers_.pop_front();
            return a;
        }
        switch (box.buttons) {
            case platform::Buttons::AbortRetryIgnore:
                return platform::IdAbort;
            case platform::Buttons::YesNo:
            case platform::Buttons::YesNoCancel:
                return platform::IdYes;
            case platform::Buttons::RetryCancel:
                return platform::IdRetry;
            default:
                return platform::IdOk;
        }
    }
    std::optional<std::string> inputBox(const std::string& prompt, const std::string& title,
                                        const std::string& proposal) override {
        inputCalls.push_back({prompt, title, proposal});
        if (inputs_.empty()) return std::nullopt;
        auto a = inputs_.front();
        inputs_.pop_front();
        return a;
    }
    int pointer() const override { return pointer_; }
    void setPointer(int p) override {
        pointer_ = p;
        pointerHistory.push_back(p);
    }
    void processEvents() override { ++eventsProcessed; }

    std::vector<platform::MessageBox> boxes;
    std::vector<InputCall> inputCalls;
    std::vector<int> pointerHistory;
    int eventsProcessed = 0;

  private:
    std::deque<int> answers_;
    std::deque<std::optional<std::string>> inputs_;
    int pointer_ = platform::PointerDefault;
};

}  // namespace testing_support
