/*
 * Turns text into escaped, non-wrapping HTML, so that Qt shows its characters literally.
 */
#include "ui/PlainText.h"

QString PlainTextForQt(const QString& Text) {
    return QStringLiteral("<p style='white-space:pre'>") + Text.toHtmlEscaped() + QStringLiteral("</p>");
}

QString PlainTextForQt(const std::string& Text) {
    return PlainTextForQt(QString::fromStdString(Text));
}
