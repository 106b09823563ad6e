// The program information window: the program's name in large letters, the maker's contact
// lines (mail and web), the system information and, on request, the usage statistics.
#pragma once

#include <QColor>
#include <QDialog>
#include <QFont>
#include <QPoint>
#include <string>
#include <utility>

#include "platform/clock.h"

class QLabel;
class QPushButton;

namespace windows {

// Fixed contact texts of this build ("~" is a line break).
inline constexpr const char* kKontaktName =
    "Beispiel-Software Erika Mustermann, Musterweg 1, 12345 Musterstadt";
inline constexpr const char* kKontaktEmail = "info@memorato.example";
inline constexpr const char* kKontaktHinweis =
    "Memorato ist Freeware und darf unverändert weitergegeben werden.~"
    "Anregungen und Fehlerberichte sind jederzeit willkommen.";

// "Info über " and the title; a screen saver's "SCRNSAVE " reads "Bildschirmschoner ".
std::string InfoTitel(const std::string& titel);
// The name drawn large: the display name without a leading "SCRNSAVE ".
std::string GrosserTitel(const std::string& anzeigename);
// The large title's size in points: as wide as the window less 1800 twips, at most 45.
double TitelGroesse(int fensterbreite, double textbreite, double groesse);
// Shadow and title colour of the large title, by the display's number of colours.
std::pair<QColor, QColor> TitelFarben(double farbanzahl);

// A folder as the system information shows it: lower case, its own "~" turned into "|".
std::string OrdnerText(const std::string& ordner);
// The build's version, "." and the build number with four digits when it is positive.
std::string VersionText(const std::string& version, int buildNummer);
// "mailto:" address "?subject=" and the subject, percent-encoded as UTF-8.
std::string MailAdresse(const std::string& adresse, const std::string& betreff);

// The usage statistics text ("~" for line breaks) from the stored values of "Stat_Starts",
// "Stat_StartFirst" and "Stat_RunMinutes"; empty when no start was counted. On the day of
// the first start (or with an unreadable date) the text is the first sentence alone.
std::string StatistikText(const std::string& starts, const std::string& ersterStart,
                          const std::string& minuten, const platform::LocalTime& heute);

class Info : public QDialog {
    Q_OBJECT

  public:
    explicit Info(QWidget* trainingsfenster);

  public slots:
    void reject() override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* objekt, QEvent* event) override;

  private:
    void ControlsBauen();
    void Laden();
    void TitelBerechnen();
    void SchreibeMail();
    void StatistikZeigen();

    QLabel* Emblem = nullptr;
    QLabel* KontaktName = nullptr;
    QLabel* KontaktEmail = nullptr;
    QLabel* KontaktWww = nullptr;
    QLabel* KontaktHinweis = nullptr;
    QLabel* SysInfo = nullptr;
    QPushButton* befAbbrechen = nullptr;

    QFont titelSchrift_;
    QString titel_;
    QPoint titelOrt_;
    QColor schatten_, titelFarbe_;
    bool titelBereit_ = false;
    bool linienBereit_ = false;
};

}  // namespace windows
