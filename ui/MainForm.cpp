#include "ui/MainForm.h"

#include "calc/EffectiveLimits.h"
#include "platform/AsciiText.h"
#include "platform/NumberConversion.h"
#include "platform/NumberFormat.h"
#include "platform/ProcessStart.h"
#include "presentation/AnswerSummary.h"
#include "presentation/ResultsPresentation.h"
#include "recipes/RecipeLookup.h"
#include "ui/AboutForm.h"
#include "ui/AnswerLine.h"
#include "ui/BackgroundWork.h"
#include "ui/BusyCursor.h"
#include "ui/CurrentCellFrame.h"
#include "ui/FailedViewerReport.h"
#include "ui/GuardedHandler.h"
#include "ui/HeaderClick.h"
#include "ui/KeptContextMenu.h"
#include "ui/LimitsEditor.h"
#include "ui/PlainText.h"
#include "ui/ResultsTableModel.h"
#include "ui/ScreenReaderNames.h"
#include "ui/UserMessages.h"
#include "ui/WindowPlacement.h"
#include "ui_MainForm.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QScrollBar>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTableWidgetItem>
#include <algorithm>
#include <stdexcept>
#include <unordered_set>
#include <vector>

namespace {

constexpr int ClientWidth = 728;
constexpr int ClientHeight = 687;
// The limits editor's 482 pixels inside its frame: names of some 25 letters, the limit column its
// title with a few pixels to spare for a wider font, and the stock the rest (110 pixels, 96 beside a
// scroll bar: still ten digits).
constexpr int ReagentColumnWidth = 176;
constexpr int LimitColumnWidth = 196;
constexpr int ResultColumnWidths[] = {75, 70, 60};
constexpr int ReagentResultColumnWidth = 120;
// The longest list the window makes whole: it is worked out, marked and sorted within a click
// (468,044 variants of six reagents take about 0.15 s from the press to the rows), and held in some
// 30 MB. The same on every machine, so that the same inputs show the same answer everywhere.
constexpr std::uint64_t WindowWholeListRows = 500'000;
// A longer list shows its best variants a page at a time: the first page on a press, a header click
// or the check box, each next one when the player scrolls to the end. A page of this size takes a
// blink to find in every order, and fills many screens.
constexpr std::uint64_t WindowBestPage = 1000;

// Entries keep the configuration's bytes beside their display text, so lookups stay exact even
// for text that is not valid UTF-8.
void AddEntry(QComboBox& Box, const std::string& Text) {
    Box.addItem(QString::fromStdString(Text), QByteArray::fromStdString(Text));
}

QTableWidgetItem* ReadOnlyItem(const QString& Text) {
    auto* Item = new QTableWidgetItem(Text);
    Item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return Item;
}

// A progress lent to an engine for the life of the object: no way out of a work, a throw included,
// leaves the engine reporting to a progress that is gone.
class TLentProgress final {
    Q_DISABLE_COPY_MOVE(TLentProgress)

public:
    explicit TLentProgress(TCraftCalcEngine& Engine) : FEngine(Engine), FBefore(Engine.Progress) {
        FEngine.Progress = &FProgress;
    }
    ~TLentProgress() { FEngine.Progress = FBefore; }
    TCalcProgress& Progress() { return FProgress; }

private:
    TCraftCalcEngine& FEngine;
    TCalcProgress* const FBefore;
    TCalcProgress FProgress;
};

} // namespace

struct TMainF::TAnswerInputs {
    const TRecipeInfo* Recipe = nullptr;
    // As entered for a calculation, effective for a search of the best rows.
    ALongInts Limits;
    TExactDecimal AlreadyDone;
    // The units of each reagent the player has, 0 for none.
    ALongInts Stock;
};

std::string SelectedText(const QComboBox& Box) {
    const int Index = Box.currentIndex();
    return Index < 0 ? std::string() : Box.itemData(Index).toByteArray().toStdString();
}

TMainF::TMainF(const std::optional<std::string>& AppDirectory, QWidget* Parent)
    : QMainWindow(Parent),
      Logic(std::make_unique<TQFR_LogicClass>(
          [](const std::string& Text) { UserMessages::ShowLoaderError(Text); }, AppDirectory)),
      m_ui(std::make_unique<Ui::TMainF>()), FResultsModel(new TResultsTableModel(this)),
      FAnswerLab(new TAnswerLine(this)) {
    m_ui->setupUi(this);
    // The executable carries the icon on Windows only; the window carries it everywhere.
    Q_INIT_RESOURCE(quillforge);
    setWindowIcon(QIcon(QStringLiteral(":/quillforge/quillforge.png")));
    m_ui->DelimMenu1->setSeparator(true);
    m_ui->DelimMenu2->setSeparator(true);
    // The line about the answer goes below the page, which keeps its designed size at first: the window
    // grows by a line. A longer text takes more lines from the page, whose grid gives up the room.
    m_ui->MainFClientLayout->addWidget(FAnswerLab);
    resize(ClientWidth, ClientHeight + m_ui->MainF_Menu->sizeHint().height() + FAnswerLab->minimumHeight());

    QHeaderView& EditorHeader = *m_ui->RegsVLEditor->horizontalHeader();
    m_ui->RegsVLEditor->setColumnWidth(TLimitsEditor::NameColumn, ReagentColumnWidth);
    m_ui->RegsVLEditor->setColumnWidth(TLimitsEditor::LimitColumn, LimitColumnWidth);
    EditorHeader.setSectionsMovable(false);
    // The stock takes whatever width the names and limits leave, less the vertical scroll bar that
    // five or six reagents bring: the last column is never cut and never needs a horizontal scroll
    // bar. A stretched last column never shrinks below the width it had when the stretching began, so
    // it begins at the smallest.
    m_ui->RegsVLEditor->setColumnWidth(TLimitsEditor::StockColumn, EditorHeader.minimumSectionSize());
    EditorHeader.setStretchLastSection(true);
    m_ui->RegsVLEditor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The style's default rows are roomy; a line of text with a little air reads better in long lists.
    const int RowHeight = fontMetrics().height() + 8;
    m_ui->RegsVLEditor->verticalHeader()->setDefaultSectionSize(RowHeight);
    m_ui->ResultsGrid->verticalHeader()->setDefaultSectionSize(RowHeight);
    ShowEmptyReagentRow();

    m_ui->ResultsGrid->setModel(FResultsModel);
    FrameTheCurrentCell(*m_ui->ResultsGrid);
    FResultsModel->SetRowLoader([this] { return !FLoadQueued && CanLoadMoreRows(); },
                                [this] {
                                    FLoadQueued = true;
                                    QMetaObject::invokeMethod(
                                        this,
                                        [this] {
                                            FLoadQueued = false;
                                            RunGuarded([this] { LoadMoreRows(); });
                                        },
                                        Qt::QueuedConnection);
                                });
    m_ui->ResultsGrid->addAction(m_ui->CopyResultsMenu);
    OfferSortingFromTheContextMenu(*m_ui->ResultsGrid);
    ShowActionsInAKeptMenu(*m_ui->ResultsGrid);
    // The next page of best rows is asked for when the last screen of rows comes into view, by the
    // wheel, the keys or the bar alike.
    connect(m_ui->ResultsGrid->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int Value) {
        const QScrollBar& Bar = *m_ui->ResultsGrid->verticalScrollBar();
        if (Value >= Bar.maximum() - Bar.pageStep() && FResultsModel->canFetchMore(QModelIndex())) {
            FResultsModel->fetchMore(QModelIndex());
        }
    });
    QHeaderView* Header = m_ui->ResultsGrid->horizontalHeader();
    Header->setSectionsClickable(true);
    Header->setSortIndicatorShown(false);
    // The columns are narrow: a title cut on the right still shows its beginning.
    Header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_ui->ResultsGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);

    connect(m_ui->ServerTypeCB, &QComboBox::activated, this, Guarded(this, &TMainF::ServerTypeCBChange));
    connect(m_ui->RecipeCB, &QComboBox::activated, this, Guarded(this, &TMainF::RecipeCBChange));
    connect(m_ui->CalcBut, &QPushButton::clicked, this, Guarded(this, &TMainF::CalcButClick));
    // The box's state is followed however it changes (a click, Space, a screen reader's action, code):
    // the grid always shows what it says. While work runs it cannot change, as it takes no input then.
    connect(m_ui->ShowBadResultsChB, &QCheckBox::toggled, this, [this](bool Checked) {
        if (BackgroundWorkRunning()) {
            SetShowBadQuietly(!Checked);
            return;
        }
        RunGuarded([this] { ShowBadResultsChBClick(); });
    });
    // While work runs the percentage takes no typing, nor a screen reader's text: it keeps showing what
    // the work was started with.
    connect(m_ui->AlreadyDoneEd, &QLineEdit::textChanged, this, [this](const QString& Text) {
        if (BackgroundWorkRunning()) {
            const QSignalBlocker Quiet(m_ui->AlreadyDoneEd);
            m_ui->AlreadyDoneEd->setText(FAlreadyDoneText);
            return;
        }
        FAlreadyDoneText = Text;
        RunGuarded([this] { FollowInputs(); });
    });
    connect(m_ui->RegsVLEditor, &QTableWidget::itemChanged, this,
            [this] { RunGuarded([this] { FollowInputs(); }); });
    connect(Header, &QHeaderView::sectionClicked, this, Guarded(this, &TMainF::ResultsGridHeaderClick));
    connect(m_ui->DebugMenu, &QAction::triggered, this, Guarded(this, &TMainF::DebugMenuClick));
    connect(m_ui->ExitMenu, &QAction::triggered, this, Guarded(this, &TMainF::ExitMenuClick));
    // From the event loop: a screen reader's press of the entry returns before the dialog (or a report
    // that the viewer failed) waits for the player.
    connect(m_ui->ManualMenu, &QAction::triggered, this, Guarded(this, &TMainF::ManualMenuClick),
            Qt::QueuedConnection);
    connect(m_ui->AboutMenu, &QAction::triggered, this, Guarded(this, &TMainF::AboutMenuClick),
            Qt::QueuedConnection);
    connect(m_ui->CopyResultsMenu, &QAction::triggered, this, Guarded(this, &TMainF::CopyResultsMenuClick));

    // "Считать!" is the window's default button: Enter in the percentage field calculates, and so does
    // Enter that ends the typing of a limit or a stock, once it is in the editor.
    m_ui->CalcBut->setDefault(true);
    connect(m_ui->AlreadyDoneEd, &QLineEdit::returnPressed, m_ui->CalcBut, &QPushButton::click);
    connect(m_ui->RegsVLEditor, &TLimitsEditor::LimitEntered, m_ui->CalcBut, &QPushButton::click);

    // The rule in a paragraph, so that the tooltip wraps instead of running across the screen.
    m_ui->ShowBadResultsChB->setToolTip(
        QStringLiteral("<p>%1</p>").arg(QString::fromStdString(NonOptimalRule())));

    new TFailedViewerReport(this);
    NameControlsForScreenReaders(*this);
    ClearResults();
}

TMainF::~TMainF() {
    // The engine goes with Logic before the grid and its model do: the model must not point into it.
    FResultsModel->Clear();
}

bool TMainF::ConfigLoadFailed() const {
    return FConfigLoadFailed;
}

void TMainF::showEvent(QShowEvent* Event) {
    QMainWindow::showEvent(Event);
    RunGuarded([this] { FormShow(); });
}

void TMainF::FormShow() {
    if (FFirstShowDone) {
        return;
    }
    FFirstShowDone = true;
    CentreOnScreen(*this);
    if (!Logic->LoadConfig()) {
        FConfigLoadFailed = true;
        // The window is still on its way to the screen here; it can only be closed once that is done.
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return;
    }
    FillServerTypes();
    m_ui->AlreadyDoneEd->setText(QStringLiteral("0"));
}

void TMainF::FillServerTypes() {
    QComboBox& Box = *m_ui->ServerTypeCB;
    Box.clear();
    // Server types are told apart ignoring the case of the Latin letters only; every other byte,
    // Cyrillic letters included, must match exactly. A set of such keys keeps this linear on
    // configurations with many recipes and server types.
    std::unordered_set<std::string> Listed;
    for (const auto& Recipe : Logic->Settings->Recipes) {
        if (Listed.insert(AsciiLowerCase(Recipe->ServerType)).second) {
            AddEntry(Box, Recipe->ServerType);
        }
    }
    if (Box.count() > 0) {
        Box.setCurrentIndex(0);
        FillRecipes(SelectedText(Box));
    }
}

void TMainF::FillRecipes(const std::string& ServerType) {
    QComboBox& Box = *m_ui->RecipeCB;
    Box.clear();
    for (const auto& Recipe : Logic->Settings->Recipes) {
        if (Recipe->ServerType == ServerType) {
            AddEntry(Box, Recipe->Name);
        }
    }
    if (Box.count() > 0) {
        Box.setCurrentIndex(0);
        FillReagents(ServerType, SelectedText(Box));
    }
}

void TMainF::ShowEmptyReagentRow() {
    QTableWidget& Editor = *m_ui->RegsVLEditor;
    Editor.setRowCount(1);
    for (int Column = 0; Column < Editor.columnCount(); ++Column) {
        Editor.setItem(0, Column, ReadOnlyItem(QString()));
    }
}

void TMainF::FillReagents(const std::string& ServerType, const std::string& RecipeName) {
    QTableWidget& Editor = *m_ui->RegsVLEditor;
    Editor.setRowCount(0);
    const TRecipeInfo* Recipe = FindRecipe(Logic->Settings->Recipes, ServerType, RecipeName);
    if (Recipe == nullptr || Recipe->Regs.empty()) {
        ShowEmptyReagentRow();
    } else {
        const ARecipeRegs& Regs = Recipe->Regs;
        Editor.setRowCount(static_cast<int>(Regs.size()));
        for (int Row = 0; Row < static_cast<int>(Regs.size()); ++Row) {
            const QString Name = QString::fromStdString(Regs[static_cast<std::size_t>(Row)].RegName);
            QTableWidgetItem* NameItem = ReadOnlyItem(Name);
            NameItem->setData(Qt::AccessibleDescriptionRole, QStringLiteral("Реагент"));
            // A name longer than its column shows whole when the pointer rests on it.
            NameItem->setToolTip(PlainTextForQt(Name));
            Editor.setItem(Row, TLimitsEditor::NameColumn, NameItem);
            auto* Limit = new QTableWidgetItem(QStringLiteral("0"));
            Limit->setData(Qt::AccessibleDescriptionRole, LimitCellDescription(Name));
            Editor.setItem(Row, TLimitsEditor::LimitColumn, Limit);
            // Empty until the player says otherwise: with no stock the window answers as it did
            // before it had the column.
            auto* Stock = new QTableWidgetItem(QString());
            Stock->setData(Qt::AccessibleDescriptionRole, StockCellDescription(Name));
            Editor.setItem(Row, TLimitsEditor::StockColumn, Stock);
        }
    }
    ClearResults();
}

void TMainF::ServerTypeCBChange() {
    if (m_ui->ServerTypeCB->currentIndex() >= 0) {
        FillRecipes(SelectedText(*m_ui->ServerTypeCB));
    }
}

void TMainF::RecipeCBChange() {
    if (m_ui->RecipeCB->currentIndex() >= 0) {
        FillReagents(SelectedText(*m_ui->ServerTypeCB), SelectedText(*m_ui->RecipeCB));
    }
}

const QTableWidgetItem& TMainF::EditorCell(int Row, int Column, const char* What) const {
    // The editor shows the reagents of the recipe calculated, so the row is always there; a missing
    // cell is still reported rather than read through a null pointer.
    const QTableWidgetItem* Item = m_ui->RegsVLEditor->item(Row, Column);
    if (Item == nullptr) {
        throw std::runtime_error(std::string("TMainF.CalcButClick - no ") + What + " for reagent " +
                                 std::to_string(Row + 1) + " in the limits editor.");
    }
    return *Item;
}

std::int32_t TMainF::LimitOfRow(int Row) const {
    return StrToInt(EditorCell(Row, TLimitsEditor::LimitColumn, "limit").text().toStdString());
}

std::int32_t TMainF::StockOfRow(int Row) const {
    const QTableWidgetItem& Item = EditorCell(Row, TLimitsEditor::StockColumn, "stock");
    const QString Text = Item.text();
    // Cleared, or typed over with blanks: none, as the inputs on screen compare it.
    if (Text.trimmed().isEmpty()) {
        return 0;
    }
    const std::int32_t Stock = StrToInt(Text.toStdString());
    if (Stock < 0) {
        const QTableWidgetItem* Name = m_ui->RegsVLEditor->item(Row, TLimitsEditor::NameColumn);
        throw std::runtime_error(QStringLiteral("Запас реагента «%1» не может быть отрицательным: «%2».")
                                     .arg(Name != nullptr ? Name->text() : QString(), Text)
                                     .toStdString());
    }
    return Stock;
}

void TMainF::CalcButClick() {
    if (m_ui->RecipeCB->currentIndex() < 0 || m_ui->ServerTypeCB->currentIndex() < 0) {
        throw std::runtime_error("Не выбран тип сервера или рецепт.");
    }
    const std::string RecipeName = SelectedText(*m_ui->RecipeCB);
    const std::string ServerType = SelectedText(*m_ui->ServerTypeCB);
    // A malformed limit, stock or percentage is refused here, before any work, with the answer as it
    // was. They are read in the order Tab goes through them, so the first one reported is the first
    // on screen.
    TAnswerInputs Inputs;
    if (const TRecipeInfo* Recipe = FindRecipe(Logic->Settings->Recipes, ServerType, RecipeName)) {
        Inputs.Recipe = Recipe;
        for (std::size_t Row = 0; Row < Recipe->Regs.size(); ++Row) {
            Inputs.Limits.push_back(LimitOfRow(static_cast<int>(Row)));
            Inputs.Stock.push_back(StockOfRow(static_cast<int>(Row)));
        }
        Inputs.AlreadyDone = StrToExactDecimal(m_ui->AlreadyDoneEd->text().toStdString());
    }
    const bool WithNonOptimal = m_ui->ShowBadResultsChB->isChecked();
    const TScreenInputs OnScreen = InputsOnScreen();
    const bool Replaced = ReplaceAnswer(
        Inputs, QStringLiteral("Расчёт вариантов..."), [&Inputs, WithNonOptimal](TCraftCalcEngine& Next) {
            bool Whole = true;
            try {
                Next.Calculate(WindowWholeListRows);
            } catch (const ETooManyVariants&) {
                Whole = false;
            } catch (const ENotEnoughMemory&) {
                Whole = false;
            }
            if (!Whole) {
                // Too many to list within a click (or for this machine's memory), which only a
                // calculation with limits to work within can be: the best ones then, within those limits.
                Next.RegsMaxCount =
                    EffectiveLimits(*Inputs.Recipe, Inputs.Limits, Inputs.AlreadyDone).value();
                Next.CalculateBest(BestRowsOf(Next), TListOrder(), WithNonOptimal);
            }
        });
    if (!Replaced) {
        // Stopped: the answer on view stays, and the line says whether it is still the one asked for.
        if (FAnswerInputs) {
            ShowAnswerLine();
            FAnswerLab->Announce();
        }
        return;
    }
    FAnswerInputs = OnScreen;
    FillResultsGrid();
    FResultsModel->SetSortMark(0, false);
    FAnswerLab->Announce();
}

std::uint64_t TMainF::BestRowsOf(const TCraftCalcEngine& Engine) {
    const std::size_t Regs = Engine.Recipe != nullptr ? Engine.Recipe->Regs.size() : 0;
    return std::max<std::uint64_t>(std::min(WindowBestPage, Engine.MaxResultsCount(Regs)), 1);
}

bool TMainF::CanLoadMoreRows() const {
    const TCraftCalcEngine& Engine = *Logic->Engine;
    return Engine.BestOf && Engine.BestHasMore && Engine.Recipe != nullptr && !BackgroundWorkRunning() &&
           Engine.Results.size() < Engine.MaxResultsCount(Engine.Recipe->Regs.size());
}

void TMainF::LoadMoreRows() {
    if (!CanLoadMoreRows()) {
        return;
    }
    TCraftCalcEngine& Engine = *Logic->Engine;
    const std::uint64_t Room = Engine.MaxResultsCount(Engine.Recipe->Regs.size()) - Engine.Results.size();
    // The rows on view stay readable while the page is searched: the search only reads them, and they
    // change only here, once it is complete.
    TBestPage Page;
    if (!RunEngineWork(Engine, QStringLiteral("Загрузка вариантов..."),
                       [&] { Page = Engine.FindMoreBest(std::min(WindowBestPage, Room)); })) {
        return;
    }
    Engine.AppendBest(Page);
    FResultsModel->AppendRows();
    ShowAnswerLine();
}

bool TMainF::RecalculateBest(const TListOrder& Order, bool WithNonOptimal, const QString& Title) {
    const TCraftCalcEngine& Engine = *Logic->Engine;
    // The best rows on view were searched within the effective limits, which the engine keeps, and
    // with the stock of their calculation.
    return ReplaceAnswer({Engine.Recipe, Engine.RegsMaxCount, Engine.AlreadyDone, Engine.RegsStock}, Title,
                         [&Order, WithNonOptimal](TCraftCalcEngine& Next) {
                             Next.CalculateBest(BestRowsOf(Next), Order, WithNonOptimal);
                         });
}

bool TMainF::ReplaceAnswer(const TAnswerInputs& Inputs, const QString& Title,
                           const std::function<void(TCraftCalcEngine& Next)>& Work) {
    TCraftCalcEngine& Engine = *Logic->Engine;
    // The new answer is worked out beside the one on view, which stays whole, readable and sortable
    // until the new one is complete: a stop or a failure leaves the engine's recipe, limits, list,
    // order and marks as they were.
    TCraftCalcEngine Next;
    Next.ResultsMemoryBudget = Engine.ResultsMemoryBudget;
    Next.Recipe = Inputs.Recipe;
    Next.RegsMaxCount = Inputs.Limits;
    Next.AlreadyDone = Inputs.AlreadyDone;
    Next.RegsStock = Inputs.Stock;
    if (!RunEngineWork(Next, Title, [&Work, &Next] { Work(Next); })) {
        return false;
    }
    // The grid lets go of the previous list before it leaves the engine.
    FResultsModel->Clear();
    Engine.SwapAnswer(Next);
    return true;
}

bool TMainF::RunEngineWork(TCraftCalcEngine& Engine, const QString& Title,
                           const std::function<void()>& Work) {
    bool Finished = false;
    try {
        const TBusyCursor Busy;
        TLentProgress Lent(Engine);
        RunInBackground(this, Title, Lent.Progress(), Work);
        Finished = true;
    } catch (const ECalcCancelled&) {
        // Stopped by the player, who goes on with the answer as it was.
    } catch (...) {
        CloseIfAskedDuringWork();
        throw;
    }
    CloseIfAskedDuringWork();
    return Finished;
}

void TMainF::closeEvent(QCloseEvent* Event) {
    // The window goes only once the work has stopped: the work uses the engine the window owns.
    if (BackgroundWorkRunning()) {
        Event->ignore();
        FCloseAfterWork = true;
        RequestBackgroundWorkStop();
        return;
    }
    QMainWindow::closeEvent(Event);
}

void TMainF::CloseIfAskedDuringWork() {
    if (FCloseAfterWork) {
        FCloseAfterWork = false;
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    }
}

void TMainF::DebugMenuClick() {}

void TMainF::ExitMenuClick() {
    close();
}

void TMainF::ManualMenuClick() {
    OpenDocument(Logic->AppDir, "readme.txt");
}

void TMainF::AboutMenuClick() {
    // A second press that was on its way when the first opened the dialog.
    if (FAboutOpen) {
        return;
    }
    FAboutOpen = true;
    const auto AboutF = std::make_unique<TAboutF>(*Logic, this);
    AboutF->exec();
    FAboutOpen = false;
}

void TMainF::ClearResults() {
    FResultsModel->Clear();
    FAnswerLab->clear();
    FAnswerInputs.reset();
}

void TMainF::FillResultsGrid() {
    const TCraftCalcEngine& Engine = *Logic->Engine;
    const bool ShowBad = m_ui->ShowBadResultsChB->isChecked();
    const auto Count = static_cast<std::int64_t>(Engine.Results.size());
    const std::int64_t Shown = ShowBad ? Count : Count - Engine.BadResultsCount;
    FResultsModel->Clear();
    ShowAnswerLine();
    if (Shown <= 0) {
        return;
    }
    static const ARecipeRegs NoRegs;
    FResultsModel->Fill(Engine.Results, Engine.Recipe != nullptr ? Engine.Recipe->Regs : NoRegs, ShowBad,
                        Engine.RegsStock);
    QTableView& Grid = *m_ui->ResultsGrid;
    for (int Column = 0; Column < FResultsModel->columnCount(); ++Column) {
        Grid.setColumnWidth(Column, Column < 3 ? ResultColumnWidths[Column] : ReagentResultColumnWidth);
    }
}

void TMainF::ShowAnswerLine() {
    QString Line =
        QString::fromStdString(AnswerSummary(*Logic->Engine, m_ui->ShowBadResultsChB->isChecked()));
    // A stop, a refused input or plain typing leaves on view the answer to other inputs than those on
    // screen: the line says which answer it is.
    if (FAnswerInputs && !(*FAnswerInputs == InputsOnScreen())) {
        Line = QStringLiteral("Ответ для %1 %; ввод изменён — нажмите «Считать!». %2")
                   .arg(QString::fromStdString(ExactDecimalToStr(Logic->Engine->AlreadyDone,
                                                                 ProcessNumberFormat().DecimalSeparator)),
                        Line);
    }
    FAnswerLab->setText(Line);
}

void TMainF::FollowInputs() {
    if (FAnswerInputs && !BackgroundWorkRunning()) {
        ShowAnswerLine();
    }
}

TMainF::TScreenInputs TMainF::InputsOnScreen() const {
    TScreenInputs Inputs;
    Inputs.ServerType = SelectedText(*m_ui->ServerTypeCB);
    Inputs.Recipe = SelectedText(*m_ui->RecipeCB);
    const auto Text = [this](int Row, int Column) {
        const QTableWidgetItem* Item = m_ui->RegsVLEditor->item(Row, Column);
        return Item != nullptr ? Item->text().trimmed() : QString();
    };
    for (int Row = 0; Row < m_ui->RegsVLEditor->rowCount(); ++Row) {
        Inputs.Limits.push_back(Text(Row, TLimitsEditor::LimitColumn));
        Inputs.Stock.push_back(Text(Row, TLimitsEditor::StockColumn));
    }
    Inputs.Done = m_ui->AlreadyDoneEd->text().trimmed();
    return Inputs;
}

bool TMainF::TScreenInputs::operator==(const TScreenInputs& Other) const {
    // Numbers written another way ("072", "72,0") are the same input.
    const auto SameLimit = [](const QString& A, const QString& B) {
        const auto X = TryStrToInt(A.toStdString());
        const auto Y = TryStrToInt(B.toStdString());
        return X && Y ? *X == *Y : A == B;
    };
    // An empty stock is none, as 0 is.
    const auto SameStock = [&SameLimit](const QString& A, const QString& B) {
        return SameLimit(A.isEmpty() ? QStringLiteral("0") : A, B.isEmpty() ? QStringLiteral("0") : B);
    };
    const auto SameDone = [](const QString& A, const QString& B) {
        const TExactDecimalText X = TryStrToExactDecimal(A.toStdString());
        const TExactDecimalText Y = TryStrToExactDecimal(B.toStdString());
        return X.Status == TExactDecimalText::TStatus::Exact && Y.Status == TExactDecimalText::TStatus::Exact
                   ? X.Value == Y.Value
                   : A == B;
    };
    return ServerType == Other.ServerType && Recipe == Other.Recipe &&
           std::equal(Limits.begin(), Limits.end(), Other.Limits.begin(), Other.Limits.end(), SameLimit) &&
           std::equal(Stock.begin(), Stock.end(), Other.Stock.begin(), Other.Stock.end(), SameStock) &&
           SameDone(Done, Other.Done);
}

void TMainF::ShowBadResultsChBClick() {
    const bool ShowBad = m_ui->ShowBadResultsChB->isChecked();
    if (Logic->Engine->BestOf && Logic->Engine->BestWithNonOptimal != ShowBad) {
        // Only the best variants are at hand: with the non-optimal ones the best are others. Until
        // they are found the box tells what the grid shows.
        SetShowBadQuietly(!ShowBad);
        if (!RecalculateBest(Logic->Engine->Order, ShowBad, QStringLiteral("Поиск лучших вариантов..."))) {
            return;
        }
        SetShowBadQuietly(ShowBad);
    }
    FillResultsGrid();
}

void TMainF::SetShowBadQuietly(bool ShowBad) {
    const QSignalBlocker Quiet(m_ui->ShowBadResultsChB);
    m_ui->ShowBadResultsChB->setChecked(ShowBad);
}

void TMainF::ResultsGridHeaderClick(int Index) {
    // One row or none: nothing to order.
    if (FResultsModel->rowCount() <= 1) {
        return;
    }
    if (Index < 0) {
        throw std::runtime_error("TMainF.ResultsGridHeaderClick - incorrect index (<0)");
    }
    const TColumnOrder Order = OrderOfColumn(static_cast<std::size_t>(Index));
    const bool Descending = Index == FResultsModel->SortColumn() && !FResultsModel->SortDescending();
    TCraftCalcEngine& Engine = *Logic->Engine;
    if (Engine.BestOf) {
        // The best variants in another order are other variants: they are searched for again.
        TListOrder NewOrder = Engine.Order;
        NewOrder.Then({Order.Field, Order.RegNum, Descending});
        if (!RecalculateBest(NewOrder, Engine.BestWithNonOptimal, QStringLiteral("Сортировка..."))) {
            return;
        }
        FillResultsGrid();
        FResultsModel->SetSortMark(Index, Descending);
        return;
    }
    // The grid goes on reading the list while the new order is worked out; it changes only here.
    std::vector<TResultId> NewOrder;
    if (!RunEngineWork(Engine, QStringLiteral("Сортировка..."),
                       [&] { NewOrder = Engine.OrderedBy(Descending, Order.Field, Order.RegNum); })) {
        return;
    }
    Engine.ApplyOrder(std::move(NewOrder), {Order.Field, Order.RegNum, Descending});
    FillResultsGrid();
    FResultsModel->SetSortMark(Index, Descending);
}

void TMainF::CopyResultsMenuClick() {
    const QModelIndexList Selected = m_ui->ResultsGrid->selectionModel()->selectedRows();
    if (Selected.isEmpty()) {
        return;
    }
    QList<int> Rows;
    for (const QModelIndex& Index : Selected) {
        Rows.push_back(Index.row());
    }
    QGuiApplication::clipboard()->setText(FResultsModel->RowsAsText(Rows));
}
