#pragma once

#include "calc/CalcProgress.h"

#include <QString>
#include <functional>

class QAccessibleInterface;
class QObject;
class QWidget;

// Runs Work on a thread of its own. Most work ends in a blink and shows nothing; work still running
// after about 0.3 s gets a progress dialog with an "Отмена" button, and the windows behind it keep
// repainting. "Отмена", Escape and the dialog's close button (never Enter) ask Work to stop through
// Progress, and the dialog stays, saying so, until Work has returned: Work then throws
// ECalcCancelled, which comes out of here like anything else Work throws, on the calling thread,
// after Work has finished. Work must not touch widgets, and nothing may change what it reads until it
// returns: while it runs, no window but the dialog takes input and BackgroundWorkRunning() tells every
// handler to stay out. A close request reaches its window meanwhile (whose handler may ask for the
// stop); a quit of the program asks Work to stop and is made once Work has returned. Should the event
// loop be left meanwhile (exit()), Work is asked to stop and awaited; no way out of here leaves its
// thread running. The keyboard focus goes back where it was before the dialog took it.
void RunInBackground(QWidget* Parent, const QString& Title, TCalcProgress& Progress,
                     const std::function<void()>& Work);

// True while RunInBackground runs work (on the window's thread).
bool BackgroundWorkRunning();
// Asks the running work, if any, to stop, as "Отмена" does.
void RequestBackgroundWorkStop();

// Runs Action now when no work runs, otherwise from the event loop once the work has returned, in the
// order given: what comes from other threads meanwhile (a report) must not open over the work's
// dialog, whose end would then wait for it.
void RunWhenNoBackgroundWork(std::function<void()> Action);

// Called with the progress of every work just before it starts; empty but in tests, which use it to
// stop work the way "Отмена" does without racing a dialog, or to make work last (the program itself
// with QF_WORK_LASTS_MS, for the screen-reader test).
std::function<void(TCalcProgress&)>& BackgroundWorkStartHook();
// Called with the same progress once the work has returned, on the window's thread; empty but in the
// benchmark, which times stops from the request to here.
std::function<void(TCalcProgress&)>& BackgroundWorkEndHook();

// A factory for QAccessible::installFactory: the interface of the progress dialog's line (role
// notification, named by the percentage the bar shows: what a reader is told of the work as it runs),
// null for anything else.
QAccessibleInterface* AccessibleWorkProgressFactory(const QString& ClassName, QObject* Object);
