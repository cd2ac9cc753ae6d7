#include "ui/QFApplication.h"

TQFApplication::TQFApplication(int& Argc, char** Argv) : QApplication(Argc, Argv) {}

TQFApplication::~TQFApplication() = default;
