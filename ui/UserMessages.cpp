#include "ui/UserMessages.h"

#include <QApplication>
#include <QMessageBox>
#include <QString>

namespace UserMessages {
namespace {

void ShowErrorBox(const std::string& Text) {
    QMessageBox Box(QMessageBox::Critical, QStringLiteral("Ошибка"), QString::fromStdString(Text),
                    QMessageBox::Ok, QApplication::activeWindow());
    Box.exec();
}

} // namespace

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
