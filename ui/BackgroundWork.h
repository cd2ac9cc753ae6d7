#pragma once

#include "calc/CalcProgress.h"

#include <QString>
#include <functional>

class QWidget;

// Runs Work on a thread of its own. Most work ends in a blink and shows nothing; work still running
// after about 0.3 s gets a modal progress dialog with an "Отмена" button, and the windows behind it
// keep repainting. "Отмена" asks Work to stop through Progress and the dialog stays, saying so, until
// Work has returned: Work then throws ECalcCancelled, which comes out of here like anything else Work
// throws, on the calling thread, after Work has finished. Work must not touch widgets, and nothing may
// change what it reads until it returns: while it runs, Parent's window takes no input and
// BackgroundWorkRunning() tells every handler to stay out. Should the program quit meanwhile, Work is
// asked to stop and awaited; no way out of here leaves its thread running.
void RunInBackground(QWidget* Parent, const QString& Title, TCalcProgress& Progress,
                     const std::function<void()>& Work);

// True while RunInBackground runs work (on the window's thread).
bool BackgroundWorkRunning();
// Asks the running work, if any, to stop, as "Отмена" does.
void RequestBackgroundWorkStop();

// Called with the progress of every work just before it starts; empty but in tests, which use it to
// stop work the way "Отмена" does without racing a dialog, or to make work last.
std::function<void(TCalcProgress&)>& BackgroundWorkStartHook();
