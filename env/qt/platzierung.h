// Restores the stored placement of the training window ("Form_Höhe", ... with a prefix).
#pragma once

#include <string>

class QWidget;

namespace env {

void FensterPlatzieren(QWidget* hauptfenster, const std::string& praefix);

}  // namespace env
