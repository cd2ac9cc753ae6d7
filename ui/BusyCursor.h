#pragma once

#include <QtGlobal>

// Shows the wait cursor for the life of the object, and restores the previous one on every way
// out, an exception included.
class TBusyCursor final {
    Q_DISABLE_COPY_MOVE(TBusyCursor)

public:
    TBusyCursor();
    ~TBusyCursor();
};
