#pragma once

#include "calc/CalcProgress.h"

#include <QString>
#include <functional>

class QWidget;

// Runs Work on a thread of its own. Most work ends in a blink and shows nothing; work still running
// after about 0.3 s gets a modal progress dialog with an "Отмена" button, and the windows behind it
// keep repainting. "Отмена" asks Work to stop through Progress: Work then throws ECalcCancelled,
// which comes out of here like anything else Work throws, on the calling thread, after Work has
// finished. Work must not touch widgets, and nothing may change what it reads until it returns.
void RunInBackground(QWidget* Parent, const QString& Title, TCalcProgress& Progress,
                     const std::function<void()>& Work);

// Called with the progress of every work just before it starts; empty but in tests, which use it to
// stop work the way "Отмена" does without racing a dialog.
std::function<void(TCalcProgress&)>& BackgroundWorkStartHook();
