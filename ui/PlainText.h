#pragma once

#include <QString>
#include <string>

// A text from the configuration (a reagent's or recipe's name, or a message quoting one) for a place
// where Qt guesses whether a text is plain or rich, as tooltips do: a name such as "<b>Руда</b>"
// would be drawn bold there. Escaped and set in a paragraph that keeps its lines and never wraps,
// it shows exactly as written, laid out as a plain text would be.
QString PlainTextForQt(const QString& Text);
QString PlainTextForQt(const std::string& Text);
