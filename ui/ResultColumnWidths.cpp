#include "ui/ResultColumnWidths.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTableView>
#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <numeric>
#include <vector>

namespace {

constexpr int FixedColumnWidths[] = {75, 70, 60};
constexpr int FixedColumns = static_cast<int>(std::size(FixedColumnWidths));
constexpr int ReagentColumnWidth = 120;

class TResultColumnWidths final : public QObject {
public:
    explicit TResultColumnWidths(QTableView& Grid) : QObject(&Grid), FGrid(Grid), FViewport(Grid.viewport()) {
        QHeaderView& Header = *Grid.horizontalHeader();
        Header.setSectionResizeMode(QHeaderView::Interactive);
        connect(Grid.model(), &QAbstractItemModel::modelReset, this, [this] {
            FPlayersWidths = false;
            Fit();
        });
        connect(&Header, &QHeaderView::sectionResized, this, [this] {
            if (!FFitting) {
                FPlayersWidths = true;
            }
        });
        FViewport->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        // The event's type first: the viewport's last events come while the grid is being destroyed.
        if (Event->type() == QEvent::Resize && Watched == FViewport && !FPlayersWidths) {
            Fit();
        }
        return QObject::eventFilter(Watched, Event);
    }

private:
    void Fit() {
        QHeaderView& Header = *FGrid.horizontalHeader();
        const int Columns = Header.count();
        if (Columns == 0) {
            return;
        }
        FFitting = true;
        std::vector<int> Widths;
        for (int Column = 0; Column < Columns; ++Column) {
            Widths.push_back(LeastResultColumnWidth(Header, Column));
        }
        const int Fixed =
            std::accumulate(Widths.begin(), Widths.begin() + std::min(Columns, FixedColumns), 0);
        ShareAmongReagents(std::max(FGrid.viewport()->width() - Fixed, 0), Widths);
        for (int Column = 0; Column < Columns; ++Column) {
            Header.resizeSection(Column, Widths[static_cast<std::size_t>(Column)]);
        }
        FFitting = false;
    }

    // The reagents' columns as equal as their titles let them be within Room: a column whose title
    // needs more keeps its need, the others share what is left alike, and the last takes the pixels a
    // division leaves over, so that the columns end at the grid's edge. With too little room each has
    // its need, and the grid scrolls.
    static void ShareAmongReagents(int Room, std::vector<int>& Widths) {
        if (Widths.size() <= static_cast<std::size_t>(FixedColumns)) {
            return;
        }
        const auto First = Widths.begin() + FixedColumns;
        std::vector<int> Needs(First, Widths.end());
        if (std::accumulate(Needs.begin(), Needs.end(), 0) >= Room) {
            return;
        }
        // The widest needs go first: while one is wider than an equal share of what the rest leave,
        // it keeps its need and the rest share the remainder.
        std::vector<int> Sorted = Needs;
        std::sort(Sorted.begin(), Sorted.end(), std::greater<>());
        int Left = Room;
        auto Sharing = static_cast<int>(Sorted.size());
        for (const int Need : Sorted) {
            if (Need * Sharing <= Left) {
                break;
            }
            Left -= Need;
            --Sharing;
        }
        const int Share = Left / Sharing;
        int Spare = Left - Share * Sharing;
        for (auto It = Widths.rbegin(); It != Widths.rend() - FixedColumns; ++It) {
            if (*It <= Share) {
                *It = Share + Spare;
                Spare = 0;
            }
        }
    }

    QTableView& FGrid;
    QObject* const FViewport;
    bool FFitting = false;
    bool FPlayersWidths = false;
};

} // namespace

void FitResultColumns(QTableView& Grid) {
    new TResultColumnWidths(Grid);
}

int LeastResultColumnWidth(const QHeaderView& Header, int Column) {
    const int Laid = Column < FixedColumns ? FixedColumnWidths[Column] : ReagentColumnWidth;
    const QAbstractItemModel* Model = Header.model();
    if (Model == nullptr) {
        return Laid;
    }
    const QString Title = Model->headerData(Column, Qt::Horizontal).toString();
    // The style's own measure with the bold font, and the text's unrounded width besides: scaled to
    // 150 %, a title is laid out in device pixels, and its width in the widget's pixels has a fraction
    // that the whole-pixel measure may round away.
    QFont Bold = Header.font();
    Bold.setBold(true);
    QStyleOptionHeader Option;
    Option.initFrom(&Header);
    Option.orientation = Qt::Horizontal;
    Option.section = Column;
    Option.text = Title;
    Option.fontMetrics = QFontMetrics(Bold);
    const QStyle& Style = *Header.style();
    const int StyleWidth =
        Style.sizeFromContents(QStyle::CT_HeaderSection, &Option, QSize(), &Header).width();
    const int Margin = Style.pixelMetric(QStyle::PM_HeaderMargin, &Option, &Header);
    const auto TextWidth =
        static_cast<int>(std::ceil(QFontMetricsF(Bold).horizontalAdvance(Title))) + 2 * Margin + 1;
    return std::max({Laid, StyleWidth, TextWidth});
}
