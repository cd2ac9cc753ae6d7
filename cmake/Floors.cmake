# The Qt-free code stands in floors, from the ground up; ui and cli sit on top of them all. The build's
# libraries, the include check and the test suites all take the folders from here.
set(QF_FLOORS platform support recipes calc presentation core)
set(QF_TOPS ui cli)
