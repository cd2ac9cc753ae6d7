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

std::size_t TResultsTableModel::TCountsHash::operator()(const ALongInts& Counts) const noexcept {
    std::size_t Hash = Counts.size();
    for (const std::int32_t Count : Counts) {
        Hash ^= static_cast<std::size_t>(static_cast<std::uint32_t>(Count)) + 0x9e3779b97f4a7c15ULL +
                (Hash << 6) + (Hash >> 2);
    }
    return Hash;
}

TResultsTableModel::TResultsTableModel(QObject* Parent) : QAbstractTableModel(Parent) {}

TResultsTableModel::~TResultsTableModel() = default;

void TResultsTableModel::Clear() {
    beginResetModel();
    FResults = nullptr;
    FKept.clear();
    FShown.clear();
    FHeaders.clear();
    FLimits.clear();
    FSortColumn = -1;
    FSortDescending = false;
    FIndexByCounts.clear();
    FIndexBuilt = false;
    endResetModel();
}

void TResultsTableModel::Fill(const ACraftCalcResults& Results, const ARecipeRegs& Regs,
                              const ALongInts& Limits, bool ShowBad) {
    beginResetModel();
    FResults = &Results;
    // Whatever was kept for a failed calculation is of no more use once the engine has a list again.
    if (&Results != &FKept) {
        FKept.clear();
    }
    FShown.clear();
    FShown.reserve(Results.size());
    for (std::size_t I = 0; I < Results.size(); ++I) {
        if (ShowBad || !Results[I]->IsBad) {
            FShown.push_back(I);
        }
    }
    FHeaders = {QStringLiteral("Количество"), QStringLiteral("Стоимость"), QStringLiteral("Потери %")};
    for (const RRecipeRegInfo& Reg : Regs) {
        FHeaders.push_back(QString::fromStdString(Reg.RegName));
    }
    FLimits = Limits;
    FSortColumn = -1;
    FSortDescending = false;
    FIndexByCounts.clear();
    FIndexBuilt = false;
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

QString TResultsTableModel::NonOptimalReason(const TCraftCalcResult& Result) const {
    if (!FIndexBuilt) {
        FIndexByCounts.reserve(FResults->size());
        for (std::size_t I = 0; I < FResults->size(); ++I) {
            FIndexByCounts.try_emplace((*FResults)[I]->RegCounts, I);
        }
        FIndexBuilt = true;
    }
    // The same one-unit moves towards a weaker reagent that made the engine mark the variant.
    const ALongInts& Counts = Result.RegCounts;
    const std::size_t N = std::min(Counts.size(), FLimits.size());
    ALongInts Candidate = Counts;
    for (std::size_t J = 0; J + 1 < N; ++J) {
        if (Counts[J] == 0) {
            continue;
        }
        for (std::size_t K = J + 1; K < N; ++K) {
            if (Counts[K] >= FLimits[K]) {
                continue;
            }
            Candidate[J] = static_cast<std::int32_t>(static_cast<std::uint32_t>(Counts[J]) - 1U);
            Candidate[K] = Counts[K] + 1;
            if (FIndexByCounts.contains(Candidate)) {
                QStringList Parts;
                for (std::size_t R = 0; R < N; ++R) {
                    Parts.push_back(FHeaders.value(static_cast<int>(R) + FixedColumns) +
                                    QStringLiteral(": ") + QString::number(Candidate[R]));
                }
                return QStringLiteral("Неоптимальный вариант: замена одной единицы «%1» на «%2» даёт вариант "
                                      "из списка (%3).")
                    .arg(FHeaders.value(static_cast<int>(J) + FixedColumns),
                         FHeaders.value(static_cast<int>(K) + FixedColumns),
                         Parts.join(QStringLiteral(", ")));
            }
            Candidate[J] = Counts[J];
            Candidate[K] = Counts[K];
        }
    }
    return QStringLiteral("Неоптимальный вариант.");
}

QVariant TResultsTableModel::data(const QModelIndex& Index, int Role) const {
    if (!Index.isValid() || FResults == nullptr || Index.row() >= rowCount() ||
        Index.column() >= columnCount()) {
        return {};
    }
    const TCraftCalcResult& Result = *(*FResults)[FShown[static_cast<std::size_t>(Index.row())]];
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
            return NonOptimalReason(Result);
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
        const TCraftCalcResult& Result = *(*FResults)[FShown[static_cast<std::size_t>(Row)]];
        QStringList Cells;
        for (int Column = 0; Column < columnCount(); ++Column) {
            Cells.push_back(CellText(Result, Column));
        }
        Text += Cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    return Text;
}
