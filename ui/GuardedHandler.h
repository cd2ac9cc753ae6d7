#pragma once

#include <functional>
#include <utility>

// Every handler of a widget's signal or event runs through here. An error that leaves it goes to the
// general error report, and the program goes on. Nothing is thrown into Qt's own code, which is built
// without exceptions: an error unwinding through a signal emission would skip its clean-up.
// While background work runs, a handler reached anyhow (a click queued before the progress dialog
// showed, a timer) is dropped: it would change what the work reads or the grid its answer goes to.
void RunGuarded(const std::function<void()>& Handler);

// Handler of Object, for connect(): connect(Sender, &Signal, this, Guarded(this, &TMainF::Handler)).
template <class TObject, class... TArgs> auto Guarded(TObject* Object, void (TObject::*Handler)(TArgs...)) {
    return [Object, Handler](TArgs... Args) {
        RunGuarded([&] { (Object->*Handler)(std::forward<TArgs>(Args)...); });
    };
}
