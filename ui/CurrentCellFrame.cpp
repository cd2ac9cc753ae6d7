/*
 * Paints cells as the styled delegate does, but swaps the style's focus mark for a frame. Both
 * functions install the same delegate: with a null Whole it reads the option's focus state,
 * otherwise it asks Whole. Nothing is cached between paints.
 */
#include "ui/CurrentCellFrame.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

class TCurrentCellDelegate final : public QStyledItemDelegate {
public:
    TCurrentCellDelegate(QObject* Parent, const QAbstractItemView* Whole)
        : QStyledItemDelegate(Parent), FWhole(Whole) {}

    void paint(QPainter* Painter, const QStyleOptionViewItem& Option,
               const QModelIndex& Index) const override {
        // The view marks the current cell of a focused view as having the focus.
        const bool Focus = FWhole != nullptr ? FWhole->hasFocus() && Index == FWhole->currentIndex()
                                             : (Option.state & QStyle::State_HasFocus) != 0;
        if (!Focus) {
            QStyledItemDelegate::paint(Painter, Option, Index);
            return;
        }
        // Without the focus state the style adds no focus mark under the frame.
        QStyleOptionViewItem Plain(Option);
        Plain.state &= ~QStyle::State_HasFocus;
        QStyledItemDelegate::paint(Painter, Plain, Index);
        // The current row is usually selected: the frame takes the colour of the selection's text.
        const bool Selected = (Option.state & QStyle::State_Selected) != 0;
        const QColor Colour = Option.palette.color(QPalette::Active, Selected ? QPalette::HighlightedText
                                                                              : QPalette::Highlight);
        Painter->save();
        Painter->setPen(QPen(Colour, 2));
        Painter->setBrush(Qt::NoBrush);
        // The pen reaches 1 past its path: for x from 0 to 100 the path runs 1 to 99.
        Painter->drawRect(QRectF(Option.rect).adjusted(1, 1, -1, -1));
        Painter->restore();
    }

private:
    const QAbstractItemView* const FWhole;
};

} // namespace

void FrameTheCurrentCell(QAbstractItemView& View) {
    // The view does not own its delegate; the parent deletes it.
    View.setItemDelegate(new TCurrentCellDelegate(&View, nullptr));
}

void FrameTheCurrentCellOf(QAbstractItemView& Part, const QAbstractItemView& Whole) {
    // Whole must outlive Part's painting, and indexes match only if both share one model.
    Part.setItemDelegate(new TCurrentCellDelegate(&Part, &Whole));
}
