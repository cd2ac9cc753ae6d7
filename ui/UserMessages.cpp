#include "ui/UserMessages.h"

#include <QApplication>
#include <QMessageBox>
#include <QString>

namespace UserMessages {
namespace {

void ShowErrorBox(const std::string& Text) {
    MakeErrorBox(Text)->exec();
}

} // namespace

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
    static TMessageSink Sink = ShowErrorBox;
    return Sink;
}

TMessageSink& ErrorReportSink() {
    static TMessageSink Sink = ShowErrorBox;
    return Sink;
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
