#pragma once

class QAbstractItemView;

// A view that selects whole rows still has a current cell, which the keyboard moves left and right
// and which "this column" of the context menu means; most styles show it faintly or not at all. This
// gives the view a delegate that paints its cells as the plain styled one does, with a clear frame
// around the current cell while the view has the focus.
void FrameTheCurrentCell(QAbstractItemView& View);
// The same for Part, a view that shows some of Whole's columns and never takes the focus itself: the
// frame is on Whole's current cell while Whole has the focus.
void FrameTheCurrentCellOf(QAbstractItemView& Part, const QAbstractItemView& Whole);
