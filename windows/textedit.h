// The text editor window: loads one text file of at most 32000 bytes, edits, searches,
// replaces, sorts, prints and saves it. The caller sets the hidden inputs `Datei`,
// `StarteAmEnde` and `SucheNach` and shows the window modally; closing hides it.
#pragma once

#include <QDialog>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace windows {

namespace editortext {
struct Ladung;
}
namespace druckmodul {
class Drucker;
}

class TextEdit : public QDialog {
    Q_OBJECT

  public:
    explicit TextEdit(QWidget* parent = nullptr);
    ~TextEdit() override;

    // Inputs: the file to edit, caret to the end after loading, a text to show after loading.
    QLabel* Datei;
    QCheckBox* StarteAmEnde;
    QLabel* SucheNach;

    // The session ends: the window goes without a question, as a box could hold up the end.
    // Unsaved changes are written to a copy beside the file ("<name>.gerettet", numbered
    // when that exists); returns its name, or an empty text when there was nothing to keep.
    QString Retten();

    int Geaendert() const { return geaendert_; }
    const std::string& Suchtext() const { return suchtext_; }
    int WeiterSuchen() const { return weiterSuchen_; }
    int NichtGefunden() const { return nichtGefunden_; }
    int Geladen() const { return geladen_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* objekt, QEvent* event) override;
    void reject() override;

  private:
    void createControls();
    void createToolbar();
    void createMenu();
    void createTimer();
    QAction* neuerBefehl(QMenu* menu, const char* name, const char* text,
                         void (TextEdit::*befehl)(), const QKeySequence& kurz = {});

    void Laden();
    void TextLaden(const std::string& name);
    bool TextSpeichern();
    bool GrosseDateiBestaetigt(std::size_t groesse);
    void Schliessen();

    void Ausschneiden();
    void Kopieren();
    void Einfuegen();
    void DateinameEinfuegen();
    void DosZuAnsi();
    void AllesKopieren();
    void Kleinschrift();
    void Sortieren();
    void Suchen();
    void WeiterSuchenBefehl();
    void Ersetzen();
    void Drucken();
    void DruckerEinrichten();
    void Anleitung();
    void Speichern() { TextSpeichern(); }
    void BearbeitenZeigen();
    void MarkierungZeigen();
    void StatusZeigen();
    void Anordnen();

    void SymbolBefehl(int element, void (TextEdit::*befehl)());
    QString AnzeigeText() const;
    // The line end of each line but the last (the block states), and their restoring.
    std::vector<int> Zeilenenden() const;
    void ZeilenendenSetzen(const std::vector<int>& enden);
    // Runs a change that keeps the number of lines; every line keeps its line end.
    void ZeilenendenBehalten(const std::function<void()>& aenderung);
    void Auswaehlen(std::size_t start, std::size_t laenge);
    std::size_t CaretPosition() const;
    bool Schreibbar() const;
    // The printer of this window, from the printing module; nullptr when that cannot be
    // loaded (the user has been told).
    druckmodul::Drucker* Drucker(const char* wozu);

    QMenuBar* menuLeiste_;
    QWidget* flaeche_;
    QLabel* BezTxtInfo;
    QPlainTextEdit* Text;
    std::array<QPushButton*, 11> Symbol{};
    QTimer* Zeit;
    QMenu* mnuMark;
    QAction *PulAusschneiden, *PulKopieren, *PulEinfuegen;
    std::unique_ptr<druckmodul::Drucker> drucker_;
    std::unique_ptr<editortext::Ladung> ladung_;  // what was loaded, for saving

    QString dateiPfad_;  // the name as the caller gave it, for the file system
    int geaendert_ = 0;
    std::string suchtext_;
    int weiterSuchen_ = 0;
    int nichtGefunden_ = 0;
    int geladen_ = 0;
    bool zuGross_ = false;
    std::size_t auswahlStart_ = 0;  // program position of the last selection made by a command
    bool platziert_ = false;
    QString statusText_;
    bool statusRot_ = false;
};

}  // namespace windows
