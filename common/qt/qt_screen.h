// The screen seam on Qt: QMessageBox, QInputDialog, the override cursor.
#pragma once

#include "platform/screen.h"

namespace common {

class QtScreen : public platform::Screen {
  public:
    int messageBox(const platform::MessageBox& box) override;
    std::optional<std::string> inputBox(const std::string& prompt, const std::string& title,
                                        const std::string& proposal) override;
    int pointer() const override;
    void setPointer(int pointer) override;
    void processEvents() override;

  private:
    int pointer_ = platform::PointerDefault;
};

}  // namespace common
