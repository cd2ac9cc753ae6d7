#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TAboutF;
}
class TQFR_LogicClass;

// The About dialog: name, description, version and copyright above the credits, and the way to the
// licence text. A new one is made for every opening.
class TAboutF final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TAboutF)

public:
    // Logic gives the version text and the directory of the licence; it outlives the dialog.
    TAboutF(const TQFR_LogicClass& Logic, QWidget* Parent = nullptr);
    ~TAboutF() override;

    bool FirstShowDone = false;

    void FormCreate();
    void FormShow();
    void CloseButClick();
    void LicenseButClick();

protected:
    void showEvent(QShowEvent* Event) override;

private:
    const TQFR_LogicClass& FLogic;
    const std::unique_ptr<Ui::TAboutF> m_ui;
};
