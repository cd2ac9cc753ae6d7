#include "ui/ResultsGrid.h"

#include "presentation/ResultsPresentation.h"
#include "ui/CurrentCellFrame.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>

// The frozen columns' view. It never takes the focus, and the grid takes its mouse (TResultsGrid::
// eventFilter). Qt's table view tells screen readers of its current cell and selection whether it has
// the focus or not; this one says nothing, as the grid says it all.
class TFrozenColumns final : public QTableView {
public:
    explicit TFrozenColumns(TResultsGrid& Grid) : QTableView(&Grid), FGrid(Grid) {
        setFocusPolicy(Qt::NoFocus);
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        verticalHeader()->hide();
        verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        horizontalHeader()->setHighlightSections(false);
        setContextMenuPolicy(Qt::CustomContextMenu);
        // The grid's context menu, at the same place.
        connect(this, &QWidget::customContextMenuRequested, &Grid, [this](const QPoint& Pos) {
            emit FGrid.customContextMenuRequested(
                FGrid.viewport()->mapFromGlobal(viewport()->mapToGlobal(Pos)));
        });
        // Rows scroll together, whichever view scrolls them.
        connect(verticalScrollBar(), &QScrollBar::valueChanged, Grid.verticalScrollBar(),
                &QScrollBar::setValue);
        connect(Grid.verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(),
                &QScrollBar::setValue);
        FrameTheCurrentCellOf(*this, Grid);
    }

protected:
    void updateGeometries() override {
        QTableView::updateGeometries();
        verticalScrollBar()->setValue(FGrid.verticalScrollBar()->value());
    }
    void currentChanged(const QModelIndex& Current, const QModelIndex& Previous) override {
        QAbstractItemView::currentChanged(Current, Previous);
    }
    void selectionChanged(const QItemSelection& Selected, const QItemSelection& Deselected) override {
        QAbstractItemView::selectionChanged(Selected, Deselected);
    }

private:
    TResultsGrid& FGrid;
};

TResultsGrid::TResultsGrid(QWidget* Parent) : QTableView(Parent), FFrozen(new TFrozenColumns(*this)) {
    // By pixels, so that a column scrolls under the frozen part as far as it goes and no further.
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    QHeaderView& Frozen = *FFrozen->horizontalHeader();
    // A title clicked, or a column's edge dragged, in the frozen part is one in the grid's header.
    Frozen.setSectionsClickable(true);
    connect(&Frozen, &QHeaderView::sectionClicked, horizontalHeader(), &QHeaderView::sectionClicked);
    connect(&Frozen, &QHeaderView::sectionResized, this, [this](int Column, int, int Size) {
        if (Column < FrozenColumnCount() && horizontalHeader()->sectionSize(Column) != Size) {
            horizontalHeader()->resizeSection(Column, Size);
        }
    });
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] { FollowTheGrid(); });
    FFrozen->viewport()->installEventFilter(this);
    FFrozen->hide();
}

bool TResultsGrid::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched != FFrozen->viewport()) {
        return QTableView::eventFilter(Watched, Event);
    }
    // The grid's own cells of the frozen columns lie under the frozen part, scrolled left by the
    // grid's offset: a press, a drag or a pointer at rest there is one on the grid's cell, so that
    // the grid keeps the anchor of Shift+click and Shift+arrows, its hover and its tooltips.
    const QPointF Shift(horizontalOffset(), 0);
    switch (Event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        setFocus(Qt::MouseFocusReason);
        [[fallthrough]];
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove: {
        const auto& Mouse = static_cast<const QMouseEvent&>(*Event);
        const QPointF Pos = Mouse.position() - Shift;
        QMouseEvent OnGrid(Mouse.type(), Pos, viewport()->mapToGlobal(Pos), Mouse.button(), Mouse.buttons(),
                           Mouse.modifiers(), Mouse.pointingDevice());
        QCoreApplication::sendEvent(viewport(), &OnGrid);
        return true;
    }
    case QEvent::ToolTip: {
        const auto& Help = static_cast<const QHelpEvent&>(*Event);
        const QPoint Pos = Help.pos() - Shift.toPoint();
        QHelpEvent OnGrid(QEvent::ToolTip, Pos, viewport()->mapToGlobal(Pos));
        QCoreApplication::sendEvent(viewport(), &OnGrid);
        return true;
    }
    default:
        return QTableView::eventFilter(Watched, Event);
    }
}

// The frozen part goes with the grid's children, after the grid is no longer a TResultsGrid.
TResultsGrid::~TResultsGrid() {
    FFrozen->viewport()->removeEventFilter(this);
}

void TResultsGrid::setModel(QAbstractItemModel* Model) {
    // The frozen part first: the grid's new selection is then shared with a view of the same model.
    FFrozen->setObjectName(objectName() + QStringLiteral("Frozen"));
    FFrozen->setModel(Model);
    QTableView::setModel(Model);
    if (Model != nullptr) {
        connect(Model, &QAbstractItemModel::modelReset, this, [this] { FollowTheGrid(); });
        connect(Model, &QAbstractItemModel::columnsInserted, this, [this] { FollowTheGrid(); });
    }
    FollowTheGrid();
}

void TResultsGrid::setSelectionModel(QItemSelectionModel* Selection) {
    QTableView::setSelectionModel(Selection);
    QItemSelectionModel* Own = FFrozen->selectionModel();
    if (Own != Selection) {
        FFrozen->setSelectionModel(Selection);
        // A view leaves the selection model it made to whoever replaces it.
        if (Own != nullptr && Own->parent() == FFrozen) {
            delete Own;
        }
    }
}

void TResultsGrid::scrollTo(const QModelIndex& Index, ScrollHint Hint) {
    QScrollBar& Bar = *horizontalScrollBar();
    const int Was = Bar.value();
    QTableView::scrollTo(Index, Hint);
    if (!Index.isValid() || FrozenColumnCount() == 0) {
        return;
    }
    if (Index.column() < FrozenColumnCount()) {
        // Always in view: only the rows scroll.
        Bar.setValue(Was);
        return;
    }
    const int Hidden = FrozenWidth() - columnViewportPosition(Index.column());
    if (Hidden > 0) {
        Bar.setValue(Bar.value() - Hidden);
    }
}

QTableView& TResultsGrid::FrozenPart() const {
    return *FFrozen;
}

int TResultsGrid::FrozenColumnCount() const {
    const int Columns = model() != nullptr ? model()->columnCount(rootIndex()) : 0;
    return std::min(Columns, static_cast<int>(FixedResultColumns));
}

int TResultsGrid::FrozenWidth() const {
    int Width = 0;
    for (int Column = 0; Column < FrozenColumnCount(); ++Column) {
        Width += columnWidth(Column);
    }
    return Width;
}

void TResultsGrid::updateGeometries() {
    QTableView::updateGeometries();
    FollowTheGrid();
}

void TResultsGrid::focusInEvent(QFocusEvent* Event) {
    QTableView::focusInEvent(Event);
    FFrozen->viewport()->update();
}

void TResultsGrid::focusOutEvent(QFocusEvent* Event) {
    QTableView::focusOutEvent(Event);
    FFrozen->viewport()->update();
}

void TResultsGrid::FollowTheGrid() {
    const int Frozen = FrozenColumnCount();
    if (Frozen == 0) {
        FFrozen->hide();
        return;
    }
    const int Columns = model()->columnCount(rootIndex());
    for (int Column = 0; Column < Columns; ++Column) {
        FFrozen->setColumnHidden(Column, Column >= Frozen);
        if (Column < Frozen && FFrozen->columnWidth(Column) != columnWidth(Column)) {
            FFrozen->setColumnWidth(Column, columnWidth(Column));
        }
    }
    QHeaderView& Rows = *FFrozen->verticalHeader();
    if (Rows.defaultSectionSize() != verticalHeader()->defaultSectionSize()) {
        Rows.setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    }
    FFrozen->setSelectionMode(selectionMode());
    FFrozen->setSelectionBehavior(selectionBehavior());
    FFrozen->setEditTriggers(editTriggers());
    FFrozen->setWordWrap(wordWrap());
    FFrozen->setShowGrid(showGrid());
    FFrozen->horizontalHeader()->setDefaultAlignment(horizontalHeader()->defaultAlignment());
    FFrozen->horizontalHeader()->setSortIndicatorShown(horizontalHeader()->isSortIndicatorShown());
    const int HeaderHeight = horizontalHeader()->isVisible() ? horizontalHeader()->height() : 0;
    FFrozen->horizontalHeader()->setFixedHeight(HeaderHeight);
    FFrozen->horizontalHeader()->setVisible(HeaderHeight > 0);
    FFrozen->setGeometry(viewport()->x(), viewport()->y() - HeaderHeight,
                         std::min(FrozenWidth(), viewport()->width()), HeaderHeight + viewport()->height());
    FFrozen->verticalScrollBar()->setValue(verticalScrollBar()->value());
    FFrozen->show();
}
