/*
 * Passes messages for the user to replaceable sinks and supplies the dialogs they show by default.
 * Each Show function calls its own sink, and an empty sink drops the message. The default dialogs
 * are modal, so the caller goes on only after the user has closed them.
 */
#include "ui/UserMessages.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QString>
#include <QVBoxLayout>

namespace UserMessages {
namespace {

void ShowErrorBox(const std::string& Text) {
    // The temporary owner lives until the end of this statement, so the box is destroyed only
    // after exec() returns.
    MakeErrorBox(Text)->exec();
}

// Thousands of lines fit no message box: they go into a text that scrolls and can be copied.
void ShowProblemsDialog(const std::string& Text) {
    QDialog Dialog(QApplication::activeWindow());
    Dialog.setWindowTitle(QStringLiteral("config.ini не перечитан"));
    auto* Layout = new QVBoxLayout(&Dialog);
    auto* Intro = new QLabel(QStringLiteral("Файл не перечитан: в нём есть ошибки. Данные, ввод и ответ "
                                            "остались прежними. Исправьте файл и перечитайте снова."),
                             &Dialog);
    Intro->setWordWrap(true);
    Layout->addWidget(Intro);
    auto* Problems = new QPlainTextEdit(QString::fromStdString(Text), &Dialog);
    Problems->setReadOnly(true);
    // Keeps each problem on a single line; long ones are reached by scrolling sideways.
    Problems->setLineWrapMode(QPlainTextEdit::NoWrap);
    Problems->setAccessibleName(QStringLiteral("Проблемы config.ini"));
    Intro->setBuddy(Problems);
    Layout->addWidget(Problems);
    auto* Buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &Dialog);
    // The button box only emits a signal; this connection is what closes the dialog on OK.
    QObject::connect(Buttons, &QDialogButtonBox::accepted, &Dialog, &QDialog::accept);
    Layout->addWidget(Buttons);
    Dialog.resize(640, 320);
    // Puts the keyboard in the list at once, so it can be scrolled and copied without the mouse.
    Problems->setFocus();
    Dialog.exec();
}

} // namespace

// Returns the box unshown, so a caller can inspect it or run it.
std::unique_ptr<QMessageBox> MakeErrorBox(const std::string& Text) {
    auto Box = std::make_unique<QMessageBox>(QMessageBox::Critical, QStringLiteral("Ошибка"),
                                             QString::fromStdString(Text), QMessageBox::Ok,
                                             QApplication::activeWindow());
    // The texts quote the configuration's names and values as they are: a field named <b>Name</b>
    // must show its tags, not a bold word.
    Box->setTextFormat(Qt::PlainText);
    return Box;
}

TMessageSink& LoaderErrorSink() {
    // Created on the first call and shared from then on; assigning to the returned reference
    // replaces the sink for later messages.
    static TMessageSink Sink = ShowErrorBox;
    return Sink;
}

TMessageSink& ErrorReportSink() {
    static TMessageSink Sink = ShowErrorBox;
    return Sink;
}

TMessageSink& ReloadProblemsSink() {
    static TMessageSink Sink = ShowProblemsDialog;
    return Sink;
}

void ShowReloadProblems(const std::string& Text) {
    if (ReloadProblemsSink()) {
        ReloadProblemsSink()(Text);
    }
}

void ShowLoaderError(const std::string& Text) {
    if (LoaderErrorSink()) {
        LoaderErrorSink()(Text);
    }
}

void ShowErrorReport(const std::string& Text) {
    if (ErrorReportSink()) {
        ErrorReportSink()(Text);
    }
}

} // namespace UserMessages
