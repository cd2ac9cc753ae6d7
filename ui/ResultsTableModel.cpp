#include "ui/ResultsTableModel.h"

#include "platform/NumberConversion.h"

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <algorithm>
#include <utility>

namespace {

constexpr int FixedColumns = 3;

} // namespace

TResultsTableModel::TResultsTableModel(QObject* Parent) : QAbstractTableModel(Parent) {}

TResultsTableModel::~TResultsTableModel() = default;

void TResultsTableModel::Clear() {
    beginResetModel();
    FResults = nullptr;
    FKept.clear();
    FShown.Clear();
    FHeaders.clear();
    FSortColumn = -1;
    FSortDescending = false;
    endResetModel();
}

void TResultsTableModel::Fill(const ACraftCalcResults& Results, const ARecipeRegs& Regs, bool ShowBad) {
    beginResetModel();
    FResults = &Results;
    // Whatever was kept for a failed calculation is of no more use once the engine has a list again.
    if (&Results != &FKept) {
        FKept.clear();
    }
    FShown.Build(Results, ShowBad);
    FHeaders = {QStringLiteral("Количество"), QStringLiteral("Стоимость"), QStringLiteral("Потери %")};
    for (const RRecipeRegInfo& Reg : Regs) {
        FHeaders.push_back(QString::fromStdString(Reg.RegName));
    }
    FSortColumn = -1;
    FSortDescending = false;
    endResetModel();
}

void TResultsTableModel::KeepRows(ACraftCalcResults& Results) {
    if (FResults != &Results) {
        return;
    }
    FKept = std::move(Results);
    Results.clear();
    FResults = &FKept;
}

TResultId TResultsTableModel::IdOfRow(int Row) const {
    return FResults->IdAt(FShown.PositionOfRow(static_cast<std::size_t>(Row)));
}

void TResultsTableModel::SetSortMark(int Column, bool Descending) {
    FSortColumn = Column;
    FSortDescending = Descending;
    if (!FHeaders.isEmpty()) {
        emit headerDataChanged(Qt::Horizontal, 0, static_cast<int>(FHeaders.size()) - 1);
    }
}

int TResultsTableModel::rowCount(const QModelIndex& Parent) const {
    return Parent.isValid() ? 0 : static_cast<int>(FShown.size());
}

int TResultsTableModel::columnCount(const QModelIndex& Parent) const {
    return Parent.isValid() ? 0 : static_cast<int>(FHeaders.size());
}

QString TResultsTableModel::CellText(const TCraftCalcResult& Result, int Column) const {
    switch (Column) {
    case 0:
        return QString::number(Result.TotalCount);
    case 1:
        return QString::number(Result.Cost);
    case 2:
        return QString::fromStdString(FloatToStrGeneral(Result.LossPrcnt));
    default: {
        const auto Reg = static_cast<std::size_t>(Column - FixedColumns);
        return Reg < Result.RegCounts.size() ? QString::number(Result.RegCounts[Reg]) : QString();
    }
    }
}

QString TResultsTableModel::NonOptimalReason(TResultId Id) const {
    const auto Better = FResults->BetterOf(Id);
    if (!Better) {
        return QStringLiteral("Неоптимальный вариант.");
    }
    // The better variant is this one with a unit moved from reagent J to the weaker reagent K.
    const auto Counts = FResults->CountsOf(Id);
    const auto BetterCounts = FResults->CountsOf(*Better);
    std::size_t J = 0;
    std::size_t K = 0;
    QStringList Parts;
    for (std::size_t R = 0; R < BetterCounts.size(); ++R) {
        if (R < Counts.size() && BetterCounts[R] < Counts[R]) {
            J = R;
        } else if (R < Counts.size() && BetterCounts[R] > Counts[R]) {
            K = R;
        }
        Parts.push_back(FHeaders.value(static_cast<int>(R) + FixedColumns) + QStringLiteral(": ") +
                        QString::number(BetterCounts[R]));
    }
    return QStringLiteral("Неоптимальный вариант: замена одной единицы «%1» на «%2» даёт вариант "
                          "из списка (%3).")
        .arg(FHeaders.value(static_cast<int>(J) + FixedColumns),
             FHeaders.value(static_cast<int>(K) + FixedColumns), Parts.join(QStringLiteral(", ")));
}

QVariant TResultsTableModel::data(const QModelIndex& Index, int Role) const {
    if (!Index.isValid() || FResults == nullptr || Index.row() >= rowCount() ||
        Index.column() >= columnCount()) {
        return {};
    }
    const TResultId Id = IdOfRow(Index.row());
    const TCraftCalcResult Result = FResults->ById(Id);
    switch (Role) {
    case Qt::DisplayRole:
        return CellText(Result, Index.column());
    case Qt::ForegroundRole:
        if (Result.IsBad) {
            return QApplication::palette().brush(QPalette::Disabled, QPalette::Text);
        }
        return {};
    case Qt::ToolTipRole:
        if (Result.IsBad) {
            return NonOptimalReason(Id);
        }
        return {};
    default:
        return {};
    }
}

QVariant TResultsTableModel::headerData(int Section, Qt::Orientation Orientation, int Role) const {
    if (Orientation != Qt::Horizontal || Section < 0 || Section >= FHeaders.size()) {
        return QAbstractTableModel::headerData(Section, Orientation, Role);
    }
    if (Role == Qt::DisplayRole) {
        return FHeaders[Section];
    }
    if (Role == Qt::FontRole && Section == FSortColumn) {
        QFont Font = QApplication::font("QHeaderView");
        Font.setBold(!FSortDescending);
        Font.setUnderline(FSortDescending);
        return Font;
    }
    return {};
}

Qt::ItemFlags TResultsTableModel::flags(const QModelIndex& Index) const {
    if (!Index.isValid()) {
        return Qt::NoItemFlags;
    }
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

QString TResultsTableModel::RowsAsText(QList<int> Rows) const {
    std::sort(Rows.begin(), Rows.end());
    QString Text = FHeaders.join(QLatin1Char('\t')) + QLatin1Char('\n');
    for (const int Row : Rows) {
        if (Row < 0 || Row >= rowCount()) {
            continue;
        }
        const TCraftCalcResult Result = FResults->ById(IdOfRow(Row));
        QStringList Cells;
        for (int Column = 0; Column < columnCount(); ++Column) {
            Cells.push_back(CellText(Result, Column));
        }
        Text += Cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    return Text;
}
