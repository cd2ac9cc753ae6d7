#pragma once

class QAbstractItemView;

// A view that selects whole rows still has a current cell, which the keyboard moves left and right
// and which "this column" of the context menu means; most styles show it faintly or not at all. This
// gives the view a delegate that paints its cells as the plain styled one does, with a clear frame
// around the current cell while the view has the focus.
void FrameTheCurrentCell(QAbstractItemView& View);
