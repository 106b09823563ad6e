// Preloaded into both programs of the offscreen start-up benchmark, where no X server sees a
// window appear: writes one byte to the descriptor MEMORATO_SONDE_FD names as soon as a
// top-level window captioned MEMORATO_SONDE_TITEL is shown. Both sides carry the same probe.
#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <cstdlib>

#include <unistd.h>

namespace {

class Sonde : public QObject {
  public:
    Sonde(int fd, QString titel) : fd_(fd), titel_(std::move(titel)) {}

  protected:
    bool eventFilter(QObject* ziel, QEvent* ereignis) override {
        if (fd_ >= 0 && ereignis->type() == QEvent::Show && ziel->isWidgetType()) {
            auto* fenster = static_cast<QWidget*>(ziel);
            if (fenster->isWindow() && fenster->windowTitle() == titel_) {
                const char gezeigt = 1;
                (void)!::write(fd_, &gezeigt, 1);
                ::close(fd_);
                fd_ = -1;
            }
        }
        return false;
    }

  private:
    int fd_;
    QString titel_;
};

void Einsetzen() {
    const char* fd = std::getenv("MEMORATO_SONDE_FD");
    const char* titel = std::getenv("MEMORATO_SONDE_TITEL");
    if (fd == nullptr || titel == nullptr) return;
    auto* sonde = new Sonde(std::atoi(fd), QString::fromUtf8(titel));
    QCoreApplication::instance()->installEventFilter(sonde);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(Einsetzen)
