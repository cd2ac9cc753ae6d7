#pragma once

#include <QString>
#include <string>

class QFontMetrics;
class QTableView;

// Text broken at blanks into lines of at most Width pixels of Metrics, its own line breaks kept; a
// word wider than that has a line of its own.
QString WrappedText(const QString& Text, const QFontMetrics& Metrics, int Width);

// The width a tooltip's lines wrap at: some sixty letters of the tooltip font, a line the eye follows
// back to its start, where a reason naming a dozen reagents on one line would run across the screen.
int ReadableToolTipWidth();

// Notes for a tooltip: wrapped at the readable width and shown exactly as written (PlainTextForQt).
QString ToolTipOfNotes(const std::string& Notes);

// Tooltips of View's cells just below the row they describe, or just above it where the screen ends
// below, instead of at the pointer, where a tooltip covers the row it is about.
void ShowToolTipsBesideTheirRow(QTableView& View);
