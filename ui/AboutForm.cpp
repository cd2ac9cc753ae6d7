/*
 * Fills the About dialog in two steps. The constructor loads the generated form, fixes its size
 * and calls FormCreate, which needs the widgets to exist for its colours and button connections.
 * The first showEvent then centres the dialog and has FormShow write the labels, and FirstShowDone
 * keeps later shows from repeating either.
 */
#include "ui/AboutForm.h"

#include "core/ProgramVersion.h"
#include "core/QFR_LogicClass.h"
#include "platform/ProcessStart.h"
#include "ui/GuardedHandler.h"
#include "ui/WindowPlacement.h"
#include "ui_AboutForm.h"

#include <QShowEvent>

namespace {

constexpr int ClientWidth = 453;
constexpr int ClientHeight = 348;
// VerLab follows the caption "Версия:" at this distance whatever width the font gives the caption.
constexpr int VersionGap = 3;

} // namespace

TAboutF::TAboutF(const TQFR_LogicClass& Logic, QWidget* Parent)
    : QDialog(Parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      FLogic(Logic), m_ui(std::make_unique<Ui::TAboutF>()) {
    m_ui->setupUi(this);
    setFixedSize(ClientWidth, ClientHeight);
    FormCreate();
}

TAboutF::~TAboutF() = default;

void TAboutF::FormCreate() {
    FirstShowDone = false;
    // The credits sit on the dialog's face rather than in a white input box.
    QPalette Palette = m_ui->UsedLibsMemo->palette();
    Palette.setColor(QPalette::Base, Palette.color(QPalette::Button));
    m_ui->UsedLibsMemo->setPalette(Palette);
    m_ui->VerCaptLab->adjustSize();

    connect(m_ui->CloseBut, &QPushButton::clicked, this, Guarded(this, &TAboutF::CloseButClick));
    connect(m_ui->LicenseBut, &QPushButton::clicked, this, Guarded(this, &TAboutF::LicenseButClick));
}

void TAboutF::showEvent(QShowEvent* Event) {
    QDialog::showEvent(Event);
    // Centring must come before FormShow: FormShow sets FirstShowDone, and after that the test
    // here would skip the centring.
    RunGuarded([this] {
        if (!FirstShowDone) {
            CentreOnScreen(*this);
        }
        FormShow();
    });
}

void TAboutF::FormShow() {
    if (FirstShowDone) {
        return;
    }
    FirstShowDone = true;
    m_ui->AppNameLab->setText(QStringLiteral("quillforge"));
    m_ui->DescrLab->setText(QString::fromUtf8(ProgramDescription));
    m_ui->VerLab->setText(QString::fromStdString(FLogic.VerInfo->FullText()));
    m_ui->CopyrightLab->setText(QStringLiteral("© 2026 quillforge developers"));
    for (QLabel* Label : {m_ui->AppNameLab, m_ui->DescrLab, m_ui->VerLab, m_ui->CopyrightLab}) {
        Label->adjustSize();
    }
    // QRect::right() is left + width - 1, so the + 1 leads to the first pixel after the caption. A
    // caption at 10 that is 50 wide has its right() at 59, and VerLab goes to 59 + 1 + 3 = 63. The
    // width is the one adjustSize gave it in FormCreate.
    const QRect Caption = m_ui->VerCaptLab->geometry();
    m_ui->VerLab->move(Caption.right() + 1 + VersionGap, Caption.top());
}

void TAboutF::CloseButClick() {
    close();
}

void TAboutF::LicenseButClick() {
    OpenDocument(FLogic.AppDir, "License.txt");
}
