#include "ui/MainForm.h"

#include "calc/QFR_CraftCalcCombination.h"
#include "core/CraftPlanner.h"
#include "core/PastedInputs.h"
#include "platform/AsciiText.h"
#include "platform/CountText.h"
#include "platform/NumberConversion.h"
#include "platform/NumberFormat.h"
#include "platform/ProcessStart.h"
#include "presentation/AnswerSummary.h"
#include "presentation/ConfigProblems.h"
#include "presentation/ResultsPresentation.h"
#include "presentation/RussianPlural.h"
#include "recipes/RecipeLookup.h"
#include "ui/AboutForm.h"
#include "ui/AccessibleTables.h"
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
#include "ui/PlanTable.h"
#include "ui/RecipeFinder.h"
#include "ui/ResultColumnWidths.h"
#include "ui/ResultsTableModel.h"
#include "ui/RowToolTips.h"
#include "ui/ScreenReaderNames.h"
#include "ui/UserMessages.h"
#include "ui/WindowPlacement.h"
#include "ui_MainForm.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTableWidgetItem>
#include <algorithm>
#include <map>
#include <stdexcept>
#include <unordered_set>
#include <vector>

namespace {

constexpr int ClientWidth = 728;
constexpr int ClientHeight = 687;
// The limits editor's columns: names of some 20 letters, a % of up to six characters, the limit column
// its title with a few pixels to spare for a wider font, the stock ten digits (measured in the
// editor's font), and the price the rest (a minus and ten digits, beside the scroll bar of six
// reagents or more).
constexpr int ReagentColumnWidth = 150;
constexpr int PrcntColumnWidth = 56;
constexpr int LimitColumnWidth = 196;
// In a window narrower than its first size a name may have less, some ten letters; the rest is in
// its tooltip.
constexpr int ReagentColumnLeast = 100;
// The grid keeps a few rows however tall the limits editor grows; the rest of the page is its own.
constexpr int ResultsRowsLeast = 3;
// The longest list the window makes whole: it is worked out, marked and sorted within a click
// (468,044 variants of six reagents take about 0.15 s from the press to the rows), and held in some
// 30 MB. The same on every machine, so that the same inputs show the same answer everywhere.
constexpr std::uint64_t WindowWholeListRows = 500'000;
// A longer list shows its best variants a page at a time: the first page on a press, a header click
// or the check box, each next one when the player scrolls to the end. A page of this size takes a
// blink to find in every order, and fills many screens.
constexpr std::uint64_t WindowBestPage = 1000;
// A file broken on every line would otherwise ask for a box per problem, without end: after this many
// one more box says how many there are still and where to read them all.
constexpr std::size_t LoaderBoxesShown = 10;
// What the configuration says a unit of a reagent costs, kept in its price cell.
constexpr int ConfiguredPriceRole = Qt::UserRole;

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

} // namespace

std::string SelectedText(const QComboBox& Box) {
    const int Index = Box.currentIndex();
    return Index < 0 ? std::string() : Box.itemData(Index).toByteArray().toStdString();
}

TMainF::TMainF(const std::optional<std::string>& AppDirectory, QWidget* Parent)
    : QMainWindow(Parent), Logic(std::make_unique<TQFR_LogicClass>(
                               [this](const std::string& Text) {
                                   if (++FLoaderProblems <= LoaderBoxesShown) {
                                       UserMessages::ShowLoaderError(Text);
                                   }
                               },
                               AppDirectory)),
      m_ui(std::make_unique<Ui::TMainF>()), FResultsModel(new TResultsTableModel(this)),
      FAnswerLab(new TAnswerLine(this)), FPlanner(std::make_unique<TCraftPlanner>(*Logic->Calculator)) {
    m_ui->setupUi(this);
    // The executable carries the icon on Windows only; the window carries it everywhere.
    Q_INIT_RESOURCE(quillforge);
    setWindowIcon(QIcon(QStringLiteral(":/quillforge/quillforge.png")));
    m_ui->DelimMenu1->setSeparator(true);
    m_ui->DelimMenu2->setSeparator(true);
    // The line about the answer goes below the page, which keeps its designed size at first: the window
    // grows by a line. A longer text takes more lines from the page, whose grid gives up the room.
    m_ui->MainFClientLayout->addWidget(FAnswerLab);
    resize(DesignedSize());

    QHeaderView& EditorHeader = *m_ui->RegsVLEditor->horizontalHeader();
    m_ui->RegsVLEditor->setColumnCount(TLimitsEditor::ColumnCount);
    m_ui->RegsVLEditor->setColumnWidth(TLimitsEditor::NameColumn, ReagentColumnWidth);
    m_ui->RegsVLEditor->setColumnWidth(TLimitsEditor::PrcntColumn, PrcntColumnWidth);
    m_ui->RegsVLEditor->setColumnWidth(TLimitsEditor::LimitColumn, LimitColumnWidth);
    // The largest stock, ten digits, is 76 pixels in the 9-point DejaVu Sans of a Linux desktop and 80
    // in the same font from Qt's FreeType engine on Windows, which hints each digit to whole pixels: a
    // width of the font's own keeps it whole in either, and the price has the pixels that are left.
    const int StockColumnWidth =
        m_ui->RegsVLEditor->fontMetrics().horizontalAdvance(QStringLiteral("2147483647")) +
        TLimitsEditor::CellTextMargins;
    m_ui->RegsVLEditor->setColumnWidth(TLimitsEditor::StockColumn, StockColumnWidth);
    EditorHeader.setSectionsMovable(false);
    // The price takes whatever width the others leave, less the vertical scroll bar that five or six
    // reagents bring: the last column is never cut and never needs a horizontal scroll bar. A
    // stretched last column never shrinks below the width it had when the stretching began, so it
    // begins at the smallest.
    m_ui->RegsVLEditor->setColumnWidth(TLimitsEditor::PriceColumn, EditorHeader.minimumSectionSize());
    EditorHeader.setStretchLastSection(true);
    m_ui->RegsVLEditor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int PriceLeast =
        std::max(m_ui->RegsVLEditor->fontMetrics().horizontalAdvance(QStringLiteral("-2147483648")) +
                     TLimitsEditor::CellTextMargins,
                 EditorHeader.sectionSizeHint(TLimitsEditor::PriceColumn));
    m_ui->RegsVLEditor->SetColumnRoom(ReagentColumnLeast, ReagentColumnWidth, PriceLeast);
    // The style's default rows are roomy; a line of text with a little air reads better in long lists.
    const int RowHeight = fontMetrics().height() + 8;
    m_ui->RegsVLEditor->verticalHeader()->setDefaultSectionSize(RowHeight);
    m_ui->ResultsGrid->verticalHeader()->setDefaultSectionSize(RowHeight);
    // The grid's header has no columns yet to measure: its titles are one line, as the editor's.
    m_ui->ResultsGrid->setMinimumHeight(2 * m_ui->ResultsGrid->frameWidth() +
                                        EditorHeader.sizeHint().height() + ResultsRowsLeast * RowHeight +
                                        m_ui->ResultsGrid->horizontalScrollBar()->sizeHint().height());
    ShowEmptyReagentRow();

    m_ui->ResultsGrid->setModel(FResultsModel);
    FitResultColumns(*m_ui->ResultsGrid);
    ShowToolTipsBesideTheirRow(*m_ui->ResultsGrid);
    FrameTheCurrentCell(*m_ui->ResultsGrid);
    SayTheCurrentCellOnEntry(*m_ui->ResultsGrid, true);
    SayTheCurrentCellOnEntry(*m_ui->RegsVLEditor, true);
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
    // Titles start where the text of their cells does.
    Header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_ui->ResultsGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);

    connect(m_ui->ServerTypeCB, &QComboBox::activated, this, Guarded(this, &TMainF::ServerTypeCBChange));
    connect(m_ui->RecipeCB, &QComboBox::activated, this, Guarded(this, &TMainF::RecipeCBChange));
    FRecipeFinder = new TRecipeFinder(*m_ui->RecipeCB, *m_ui->RecipeFindLab, this);
    connect(FRecipeFinder, &TRecipeFinder::Chosen, this, Guarded(this, &TMainF::RecipeCBChange));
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
    connect(m_ui->RegsVLEditor, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* Item) {
        RunGuarded([this, Item] {
            if (Item->column() == TLimitsEditor::PriceColumn) {
                FollowPrice(*Item);
            }
            FollowInputs();
        });
    });
    connect(m_ui->RegsVLEditor, &TLimitsEditor::ColumnPasteAsked, this,
            [this](const QModelIndex& Cell) { RunGuarded([this, Cell] { PasteIntoColumn(Cell); }); });
    connect(Header, &QHeaderView::sectionClicked, this, Guarded(this, &TMainF::ResultsGridHeaderClick));
    connect(m_ui->DebugMenu, &QAction::triggered, this, Guarded(this, &TMainF::DebugMenuClick));
    connect(m_ui->ExitMenu, &QAction::triggered, this, Guarded(this, &TMainF::ExitMenuClick));
    // From the event loop, as the dialog it may open waits for the player.
    connect(m_ui->ReloadConfigMenu, &QAction::triggered, this, Guarded(this, &TMainF::ReloadConfigMenuClick),
            Qt::QueuedConnection);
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

    connect(m_ui->AddToPlanBut, &QPushButton::clicked, this, Guarded(this, &TMainF::AddToPlanButClick));
    connect(m_ui->PlanRemoveBut, &QPushButton::clicked, this, Guarded(this, &TMainF::PlanRemoveButClick));
    connect(m_ui->PlanCalcBut, &QPushButton::clicked, this, Guarded(this, &TMainF::PlanCalcButClick));
    connect(m_ui->PlanCraftsGrid, &TPlanTable::Entered, m_ui->PlanCalcBut, &QPushButton::click);
    connect(m_ui->PlanStockGrid, &TPlanTable::Entered, m_ui->PlanCalcBut, &QPushButton::click);
    // A change typed while work runs (a reader's text) is dropped, and the cells show the plan again.
    const auto FollowPlanCell = [this](void (TMainF::*Follow)(const QTableWidgetItem&)) {
        return [this, Follow](QTableWidgetItem* Item) {
            if (BackgroundWorkRunning()) {
                RunWhenNoBackgroundWork([this] { RunGuarded([this] { FillPlan(); }); });
                return;
            }
            RunGuarded([this, Follow, Item] { (this->*Follow)(*Item); });
        };
    };
    connect(m_ui->PlanCraftsGrid, &QTableWidget::itemChanged, this,
            FollowPlanCell(&TMainF::PlanCraftChanged));
    connect(m_ui->PlanStockGrid, &QTableWidget::itemChanged, this, FollowPlanCell(&TMainF::PlanStockChanged));
    // The answer's columns are lined up by characters, as quillforge-cli writes them.
    m_ui->PlanAnswerEd->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_ui->PlanCraftsGrid->verticalHeader()->setDefaultSectionSize(RowHeight);
    m_ui->PlanStockGrid->verticalHeader()->setDefaultSectionSize(RowHeight);
    m_ui->PlanCraftsGrid->setColumnWidth(0, 300);
    m_ui->PlanCraftsGrid->setColumnWidth(1, 140);
    m_ui->PlanStockGrid->setColumnWidth(0, 300);
    SayTheCurrentCellOnEntry(*m_ui->PlanCraftsGrid, true);
    SayTheCurrentCellOnEntry(*m_ui->PlanStockGrid, true);

    new TFailedViewerReport(this);
    NameControlsForScreenReaders(*this);
    ClearResults();
}

QSize TMainF::DesignedSize() const {
    return {ClientWidth, ClientHeight + m_ui->MainF_Menu->sizeHint().height() + FAnswerLab->minimumHeight()};
}

TMainF::~TMainF() {
    // The recipes go with Logic before the grid and its model do: the answer on view borrows one.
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
    // What the layout needs for every control to show whole, said to the window system too, so that
    // no drag of the frame squeezes one over another. The minimum the main window's layout sets as the
    // window is built is smaller than the one it gives once the window is about to be shown (623
    // against 716 pixels wide, offscreen), and below it the check box was drawn over the button.
    setMinimumSize(minimumSizeHint());
    PlaceFirstTime(*this, DesignedSize());
    const bool Loaded = Logic->LoadConfig();
    if (FLoaderProblems > LoaderBoxesShown) {
        const std::size_t More = FLoaderProblems - LoaderBoxesShown;
        UserMessages::ShowLoaderError(
            "В файле настроек есть и другие проблемы: ещё " + GroupedCount(More) + ' ' +
            std::string(NounAfter(More, TRussianNoun{"проблема", "проблемы", "проблем"})) +
            ". Все их с номерами строк перечисляет команда «quillforge-cli check» из папки программы.");
    }
    FLoaderProblems = 0;
    if (!Loaded) {
        FConfigLoadFailed = true;
        // The window is still on its way to the screen here; it can only be closed once that is done.
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return;
    }
    FillServerTypes({});
    m_ui->AlreadyDoneEd->setText(QStringLiteral("0"));
}

void TMainF::FillServerTypes(const TKeptChoice& Kept) {
    QComboBox& Box = *m_ui->ServerTypeCB;
    Box.clear();
    // Server types are told apart ignoring the case of the Latin letters only; every other byte,
    // Cyrillic letters included, must match exactly. A set of such keys keeps this linear on
    // configurations with many recipes and server types.
    std::unordered_set<std::string> Listed;
    int Chosen = 0;
    for (const auto& Recipe : Logic->Settings->Recipes) {
        if (Listed.insert(AsciiLowerCase(Recipe->ServerType)).second) {
            if (!Kept.ServerType.empty() &&
                AsciiLowerCase(Recipe->ServerType) == AsciiLowerCase(Kept.ServerType)) {
                Chosen = Box.count();
            }
            AddEntry(Box, Recipe->ServerType);
        }
    }
    if (Box.count() > 0) {
        Box.setCurrentIndex(Chosen);
        FillRecipes(SelectedText(Box), Kept);
    } else {
        FRecipeFinder->Forget();
        m_ui->RecipeCB->clear();
        ShowEmptyReagentRow();
    }
}

void TMainF::FillRecipes(const std::string& ServerType, const TKeptChoice& Kept) {
    QComboBox& Box = *m_ui->RecipeCB;
    FRecipeFinder->Forget();
    Box.clear();
    int Chosen = 0;
    for (const auto& Recipe : Logic->Settings->Recipes) {
        if (Recipe->ServerType == ServerType) {
            if (Recipe->Name == Kept.Recipe &&
                AsciiLowerCase(ServerType) == AsciiLowerCase(Kept.ServerType)) {
                Chosen = Box.count();
            }
            AddEntry(Box, Recipe->Name);
        }
    }
    if (Box.count() > 0) {
        Box.setCurrentIndex(Chosen);
        FillReagents(ServerType, SelectedText(Box), Kept);
    } else {
        ShowEmptyReagentRow();
    }
}

void TMainF::ShowEmptyReagentRow() {
    QTableWidget& Editor = *m_ui->RegsVLEditor;
    Editor.setRowCount(1);
    for (int Column = 0; Column < Editor.columnCount(); ++Column) {
        Editor.setItem(0, Column, ReadOnlyItem(QString()));
    }
}

void TMainF::FillReagents(const std::string& ServerType, const std::string& RecipeName,
                          const TKeptChoice& Kept) {
    QTableWidget& Editor = *m_ui->RegsVLEditor;
    const QSignalBlocker Quiet(Editor);
    Editor.setRowCount(0);
    const TRecipeInfo* Recipe = FindRecipe(Logic->Settings->Recipes, ServerType, RecipeName);
    if (Recipe == nullptr || Recipe->Regs.empty()) {
        ShowEmptyReagentRow();
    } else {
        const ARecipeRegs& Regs = Recipe->Regs;
        const std::vector<std::int32_t> Prices = CalcUnitCosts(*Recipe);
        const std::vector<TReagentKey> Keys = ReagentKeys(*Recipe);
        // The inputs typed are kept for the same recipe only.
        const bool SameRecipe =
            RecipeName == Kept.Recipe && AsciiLowerCase(ServerType) == AsciiLowerCase(Kept.ServerType);
        Editor.setRowCount(static_cast<int>(Regs.size()));
        for (int Row = 0; Row < static_cast<int>(Regs.size()); ++Row) {
            const auto Reg = static_cast<std::size_t>(Row);
            const QString Name = QString::fromStdString(Regs[Reg].RegName);
            QTableWidgetItem* NameItem = ReadOnlyItem(Name);
            NameItem->setData(Qt::AccessibleDescriptionRole, QStringLiteral("Реагент"));
            // A name longer than its column shows whole when the pointer rests on it.
            NameItem->setToolTip(PlainTextForQt(Name));
            Editor.setItem(Row, TLimitsEditor::NameColumn, NameItem);
            // As the configuration writes it, with its comma.
            QTableWidgetItem* Prcnt =
                ReadOnlyItem(QString::fromStdString(ExactDecimalToStr(Regs[Reg].CraftPrcnt, ',')));
            Prcnt->setData(Qt::AccessibleDescriptionRole, PrcntCellDescription(Name));
            Editor.setItem(Row, TLimitsEditor::PrcntColumn, Prcnt);
            const auto Before = Kept.Inputs.find(Keys[Reg]);
            const TReagentInputs* Typed =
                SameRecipe && Before != Kept.Inputs.end() ? &Before->second : nullptr;
            auto* Limit = new QTableWidgetItem(Typed != nullptr ? Typed->Limit : QStringLiteral("0"));
            Limit->setData(Qt::AccessibleDescriptionRole, LimitCellDescription(Name));
            Editor.setItem(Row, TLimitsEditor::LimitColumn, Limit);
            // Empty until the player says otherwise: with no stock the window answers as it did
            // before it had the column.
            auto* Stock = new QTableWidgetItem(Typed != nullptr ? Typed->Stock : QString());
            Stock->setData(Qt::AccessibleDescriptionRole, StockCellDescription(Name));
            Editor.setItem(Row, TLimitsEditor::StockColumn, Stock);
            // The price the calculation uses, the configuration's until the player types another.
            const QString Configured = QString::number(Prices[Reg]);
            auto* Price =
                new QTableWidgetItem(Typed != nullptr && Typed->PriceTyped ? Typed->Price : Configured);
            Price->setData(ConfiguredPriceRole, Configured);
            Editor.setItem(Row, TLimitsEditor::PriceColumn, Price);
            FollowPrice(*Price);
        }
    }
    if (!Kept.Answer) {
        ClearResults();
    }
}

std::vector<TMainF::TReagentKey> TMainF::ReagentKeys(const TRecipeInfo& Recipe) {
    // A reagent may come twice in a recipe: its rows are told apart by their order.
    std::vector<TReagentKey> Keys;
    std::map<std::string, int> Seen;
    for (const RRecipeRegInfo& Reg : Recipe.Regs) {
        Keys.push_back({Reg.RegName, Seen[Reg.RegName]++});
    }
    return Keys;
}

std::map<TMainF::TReagentKey, TMainF::TReagentInputs> TMainF::TypedReagentInputs() const {
    std::map<TReagentKey, TReagentInputs> Typed;
    const TRecipeInfo* Recipe = FindRecipe(Logic->Settings->Recipes, SelectedText(*m_ui->ServerTypeCB),
                                           SelectedText(*m_ui->RecipeCB));
    const QTableWidget& Editor = *m_ui->RegsVLEditor;
    if (Recipe == nullptr || static_cast<std::size_t>(Editor.rowCount()) != Recipe->Regs.size()) {
        return Typed;
    }
    const std::vector<TReagentKey> Keys = ReagentKeys(*Recipe);
    for (int Row = 0; Row < Editor.rowCount(); ++Row) {
        const QTableWidgetItem* Limit = Editor.item(Row, TLimitsEditor::LimitColumn);
        const QTableWidgetItem* Stock = Editor.item(Row, TLimitsEditor::StockColumn);
        const QTableWidgetItem* Price = Editor.item(Row, TLimitsEditor::PriceColumn);
        if (Limit == nullptr || Stock == nullptr || Price == nullptr) {
            continue;
        }
        Typed[Keys[static_cast<std::size_t>(Row)]] = {Limit->text(), Stock->text(), Price->text(),
                                                      PriceChanged(*Price)};
    }
    return Typed;
}

bool TMainF::PriceChanged(const QTableWidgetItem& Item) {
    const QString Configured = Item.data(ConfiguredPriceRole).toString();
    const std::optional<std::int32_t> Typed = TryStrToInt(Item.text().trimmed().toStdString());
    return Typed ? QString::number(*Typed) != Configured : Item.text().trimmed() != Configured;
}

void TMainF::FollowPrice(QTableWidgetItem& Item) {
    const QString Configured = Item.data(ConfiguredPriceRole).toString();
    if (Configured.isEmpty()) {
        return;
    }
    QTableWidget& Editor = *m_ui->RegsVLEditor;
    const QSignalBlocker Quiet(Editor);
    // Emptied: the configuration's price again, written out as the cell always shows the one in use.
    if (Item.text().trimmed().isEmpty()) {
        Item.setText(Configured);
    }
    const bool Changed = PriceChanged(Item);
    QFont Font = Editor.font();
    Font.setBold(Changed);
    Item.setFont(Font);
    const QTableWidgetItem* Name = Editor.item(Item.row(), TLimitsEditor::NameColumn);
    const QString Reagent = Name != nullptr ? Name->text() : QString();
    const QString Was = QStringLiteral("в config.ini: %1").arg(Configured);
    Item.setToolTip(Changed ? Was : QString());
    const QString Description =
        PriceCellDescription(Reagent) + (Changed ? QStringLiteral(" Изменена, %1.").arg(Was) : QString());
    Item.setData(Qt::AccessibleDescriptionRole, Description);
}

void TMainF::PasteIntoColumn(const QModelIndex& Cell) {
    if (BackgroundWorkRunning()) {
        return;
    }
    const TRecipeInfo* Recipe = FindRecipe(Logic->Settings->Recipes, SelectedText(*m_ui->ServerTypeCB),
                                           SelectedText(*m_ui->RecipeCB));
    QTableWidget& Editor = *m_ui->RegsVLEditor;
    if (Recipe == nullptr || static_cast<std::size_t>(Editor.rowCount()) != Recipe->Regs.size() ||
        !TLimitsEditor::IsInputColumn(Cell.column())) {
        return;
    }
    std::vector<std::string> Names;
    for (const RRecipeRegInfo& Reg : Recipe->Regs) {
        Names.push_back(Reg.RegName);
    }
    // Every value is checked before any goes in: a refused one leaves the editor as it was.
    const std::vector<TPastedCell> Cells =
        PastedCells(QGuiApplication::clipboard()->text().toStdString(), static_cast<std::size_t>(Cell.row()),
                    static_cast<TInputColumn>(Cell.column() - TLimitsEditor::LimitColumn), Names);
    for (const TPastedCell& Pasted : Cells) {
        QTableWidgetItem* Item = Editor.item(static_cast<int>(Pasted.Row),
                                             TLimitsEditor::LimitColumn + static_cast<int>(Pasted.Column));
        if (Item != nullptr) {
            Item->setText(QString::fromStdString(Pasted.Text));
        }
    }
}

void TMainF::ReloadConfigMenuClick() {
    if (BackgroundWorkRunning()) {
        return;
    }
    TKeptChoice Kept{SelectedText(*m_ui->ServerTypeCB), SelectedText(*m_ui->RecipeCB), TypedReagentInputs(),
                     true};
    const RConfigCheck Check = Logic->ReloadConfig();
    if (!Check.Accepted) {
        std::string Text;
        for (const RConfigProblem& Problem : Check.Problems) {
            Text += ConfigProblemLine("config.ini", Problem) + '\n';
        }
        Text += ConfigCheckSummary(Check);
        UserMessages::ShowReloadProblems(Text);
        return;
    }
    // The lists anew, with what was chosen and typed where it is still there. The answer on view stays,
    // with the recipe it was worked out from, and the line says it is of the file as it was.
    {
        const QSignalBlocker QuietTypes(m_ui->ServerTypeCB);
        const QSignalBlocker QuietRecipes(m_ui->RecipeCB);
        FillServerTypes(Kept);
    }
    FillPlan();
    if (Calculator().Answer()) {
        ShowAnswerLine();
        FAnswerLab->Announce();
    }
}

void TMainF::ServerTypeCBChange() {
    if (m_ui->ServerTypeCB->currentIndex() >= 0) {
        FillRecipes(SelectedText(*m_ui->ServerTypeCB), {});
    }
}

void TMainF::RecipeCBChange() {
    if (m_ui->RecipeCB->currentIndex() >= 0) {
        FillReagents(SelectedText(*m_ui->ServerTypeCB), SelectedText(*m_ui->RecipeCB), {});
    }
}

TTypedInputs TMainF::InputsOnScreen(bool AsTyped) const {
    TTypedInputs Inputs;
    Inputs.ServerType = SelectedText(*m_ui->ServerTypeCB);
    Inputs.Recipe = SelectedText(*m_ui->RecipeCB);
    // The texts as typed go to the request; for telling whether the answer is theirs they are compared
    // without the blanks around them, an empty stock being none either way.
    const auto Text = [this, AsTyped](int Row, int Column) {
        const QTableWidgetItem* Item = m_ui->RegsVLEditor->item(Row, Column);
        if (Item == nullptr)
            return std::string();
        const QString Typed = Item->text();
        if (Column == TLimitsEditor::StockColumn && Typed.trimmed().isEmpty())
            return std::string();
        return (AsTyped ? Typed : Typed.trimmed()).toStdString();
    };
    for (int Row = 0; Row < m_ui->RegsVLEditor->rowCount(); ++Row) {
        // A row whose cells are missing is read as none; the calculator reports it.
        if (m_ui->RegsVLEditor->item(Row, TLimitsEditor::LimitColumn) == nullptr ||
            m_ui->RegsVLEditor->item(Row, TLimitsEditor::StockColumn) == nullptr)
            break;
        Inputs.Limits.push_back(Text(Row, TLimitsEditor::LimitColumn));
        Inputs.Stock.push_back(Text(Row, TLimitsEditor::StockColumn));
        Inputs.Prices.push_back(Text(Row, TLimitsEditor::PriceColumn));
    }
    const QString Done = m_ui->AlreadyDoneEd->text();
    Inputs.Done = (AsTyped ? Done : Done.trimmed()).toStdString();
    return Inputs;
}

TCalculator& TMainF::Calculator() const {
    return *Logic->Calculator;
}

void TMainF::CalcButClick() {
    if (m_ui->RecipeCB->currentIndex() < 0 || m_ui->ServerTypeCB->currentIndex() < 0) {
        throw std::runtime_error("Не выбран тип сервера или рецепт.");
    }
    // A malformed limit, stock or percentage is refused here, before any work, with the answer as it
    // was: the first one on screen, in the order Tab goes through them.
    const TCalcRequest Request = Calculator().RequestOf(InputsOnScreen(true));
    const TAnswerShape Shape{WindowWholeListRows, WindowBestPage, TListOrder(),
                             m_ui->ShowBadResultsChB->isChecked()};
    const TTypedInputs OnScreen = InputsOnScreen(false);
    TAnswer Next;
    if (!RunWork(QStringLiteral("Расчёт вариантов..."), [&](TCalcProgress& Progress) {
            Next = Calculator().Calculate(Request, Shape, &Progress);
        })) {
        // Stopped: the answer on view stays, and the line says whether it is still the one asked for;
        // a reader hears first that the work was stopped, which the closing dialog leaves unsaid.
        if (Calculator().Answer()) {
            ShowAnswerLine();
            FAnswerLab->Announce(QStringLiteral("Расчёт остановлен."));
        }
        return;
    }
    // The grid lets go of the previous answer before the calculator does.
    FResultsModel->Clear();
    Calculator().Show(std::move(Next), OnScreen);
    FillResultsGrid();
    FResultsModel->SetSortMark(0, false);
    FAnswerLab->Announce();
}

bool TMainF::CanLoadMoreRows() const {
    const TAnswer& Answer = Calculator().Answer();
    return Answer && !BackgroundWorkRunning() && Calculator().CanLoadMore(*Answer);
}

void TMainF::LoadMoreRows() {
    if (!CanLoadMoreRows()) {
        return;
    }
    // The rows on view stay readable while the page is searched: the search only reads them, and the
    // answer changes only here, once it is complete.
    const TAnswer Answer = Calculator().Answer();
    TBestPage Page;
    if (!RunWork(QStringLiteral("Загрузка вариантов..."),
                 [&](TCalcProgress& Progress) { Page = Calculator().NextPage(*Answer, &Progress); })) {
        return;
    }
    FResultsModel->Grow([this, &Page, Held = Answer]() mutable {
        Held.reset();
        Calculator().AppendPage(Page);
        return Calculator().Answer();
    });
    ShowAnswerLine();
}

bool TMainF::RecalculateBest(const TListOrder& Order, bool WithNonOptimal, const QString& Title) {
    const TAnswer Answer = Calculator().Answer();
    TAnswer Next;
    if (!RunWork(Title, [&](TCalcProgress& Progress) {
            Next = Calculator().BestRows(*Answer, Order, WithNonOptimal, &Progress);
        })) {
        return false;
    }
    FResultsModel->Clear();
    Calculator().Replace(std::move(Next));
    return true;
}

bool TMainF::RunWork(const QString& Title, const std::function<void(TCalcProgress& Progress)>& Work) {
    bool Finished = false;
    try {
        const TBusyCursor Busy;
        TCalcProgress Progress;
        RunInBackground(this, Title, Progress, [&Work, &Progress] { Work(Progress); });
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
    Calculator().Forget();
}

void TMainF::FillResultsGrid() {
    const TAnswer& Answer = Calculator().Answer();
    const bool ShowBad = m_ui->ShowBadResultsChB->isChecked();
    const auto Count = static_cast<std::int64_t>(Answer->Results().size());
    const std::int64_t Shown = ShowBad ? Count : Count - Answer->Engine().BadResultsCount;
    FResultsModel->Clear();
    ShowAnswerLine();
    if (Shown <= 0) {
        return;
    }
    FResultsModel->Fill(Answer, ShowBad);
}

void TMainF::ShowAnswerLine() {
    const TAnswer& Answer = Calculator().Answer();
    if (!Answer) {
        return;
    }
    QString Line =
        QString::fromStdString(AnswerSummary(Answer->Engine(), m_ui->ShowBadResultsChB->isChecked()));
    // A stop, a refused input or plain typing leaves on view the answer to other inputs than those on
    // screen: the line says which answer it is.
    if (Calculator().AnswerFromPreviousData()) {
        Line =
            QStringLiteral("Ответ по прежнему config.ini: файл перечитан — нажмите «Считать!». %1").arg(Line);
    } else if (Calculator().InputsDiffer(InputsOnScreen(false))) {
        Line = QStringLiteral("Ответ для %1 %; ввод изменён — нажмите «Считать!». %2")
                   .arg(QString::fromStdString(ExactDecimalToStr(Answer->Engine().AlreadyDone,
                                                                 ProcessNumberFormat().DecimalSeparator)),
                        Line);
    }
    FAnswerLab->setText(Line);
}

void TMainF::FollowInputs() {
    if (Calculator().Answer() && !BackgroundWorkRunning()) {
        ShowAnswerLine();
    }
}

void TMainF::ShowBadResultsChBClick() {
    const bool ShowBad = m_ui->ShowBadResultsChB->isChecked();
    const TAnswer& Answer = Calculator().Answer();
    if (Answer && Answer->InPages() && Answer->Engine().BestWithNonOptimal != ShowBad) {
        // Only the best variants are at hand: with the non-optimal ones the best are others. Until
        // they are found the box tells what the grid shows.
        SetShowBadQuietly(!ShowBad);
        if (!RecalculateBest(Answer->Engine().Order, ShowBad, QStringLiteral("Поиск лучших вариантов..."))) {
            return;
        }
        SetShowBadQuietly(ShowBad);
    }
    if (Calculator().Answer()) {
        FillResultsGrid();
        // The reader has said the box; the line it changed comes after.
        FAnswerLab->Announce();
    }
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
    const TSortKey Key{Order.Field, Order.RegNum, Descending};
    const TAnswer Answer = Calculator().Answer();
    if (Answer->InPages()) {
        // The best variants in another order are other variants: they are searched for again.
        TListOrder NewOrder = Answer->Engine().Order;
        NewOrder.Then(Key);
        if (!RecalculateBest(NewOrder, Answer->Engine().BestWithNonOptimal,
                             QStringLiteral("Сортировка..."))) {
            return;
        }
        FillResultsGrid();
        FResultsModel->SetSortMark(Index, Descending);
        AnnounceOrder();
        return;
    }
    // The grid goes on reading the list while the new order is worked out; the answer changes only
    // here, and the grid lets go of it first so that its rows move on to the new one.
    std::vector<TResultId> NewOrder;
    if (!RunWork(QStringLiteral("Сортировка..."), [&](TCalcProgress& Progress) {
            NewOrder = Calculator().OrderOf(*Answer, Key, &Progress);
        })) {
        return;
    }
    FResultsModel->Clear();
    Calculator().Reorder(std::move(NewOrder), Key);
    FillResultsGrid();
    FResultsModel->SetSortMark(Index, Descending);
    AnnounceOrder();
}

void TMainF::AnnounceOrder() {
    const int Column = FResultsModel->SortColumn();
    if (Column < 0) {
        return;
    }
    FAnswerLab->Announce(OrderAnnouncement(FResultsModel->headerData(Column, Qt::Horizontal).toString(),
                                           FResultsModel->SortDescending()));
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

void TMainF::AddToPlanButClick() {
    if (m_ui->RecipeCB->currentIndex() < 0 || m_ui->ServerTypeCB->currentIndex() < 0) {
        throw std::runtime_error("Не выбран тип сервера или рецепт.");
    }
    // Refused now, as "Считать!" would, rather than when the plan is calculated.
    const TTypedInputs Inputs = InputsOnScreen(true);
    (void)Calculator().RequestOf(Inputs);
    FPlanner->Add(Inputs);
    FillPlan();
    ShowPlanAnswerLabel();
    m_ui->PlanCraftsGrid->setCurrentCell(m_ui->PlanCraftsGrid->rowCount() - 1, 1);
    const auto Count = static_cast<std::size_t>(m_ui->PlanCraftsGrid->rowCount());
    FAnswerLab->Announce(QStringLiteral("Крафт добавлен в план, в плане %1 %2.")
                             .arg(Count)
                             .arg(QString::fromStdString(
                                 std::string(NounAfter(Count, TRussianNoun{"крафт", "крафта", "крафтов"})))));
}

void TMainF::PlanRemoveButClick() {
    const int Row = m_ui->PlanCraftsGrid->currentRow();
    if (Row < 0) {
        return;
    }
    FPlanner->Remove(static_cast<std::size_t>(Row));
    FillPlan();
    ShowPlanAnswerLabel();
    const int Rows = m_ui->PlanCraftsGrid->rowCount();
    if (Rows > 0) {
        m_ui->PlanCraftsGrid->setCurrentCell(std::min(Row, Rows - 1), 1);
    }
}

void TMainF::PlanCraftChanged(const QTableWidgetItem& Item) {
    const auto Craft = static_cast<std::size_t>(Item.row());
    if (Craft >= FPlanner->Crafts().size()) {
        return;
    }
    if (Item.column() == 1) {
        FPlanner->SetDone(Craft, Item.text().toStdString());
    } else if (Item.column() == 2) {
        FPlanner->SetLimits(Craft, Item.text().toStdString());
        // Written again as the planner keeps them: a number for every reagent.
        const QSignalBlocker Quiet(m_ui->PlanCraftsGrid);
        m_ui->PlanCraftsGrid->item(Item.row(), 2)
            ->setText(QString::fromStdString(TCraftPlanner::LimitsText(FPlanner->Crafts()[Craft])));
    }
    ShowPlanAnswerLabel();
}

void TMainF::PlanStockChanged(const QTableWidgetItem& Item) {
    const QTableWidgetItem* Name = m_ui->PlanStockGrid->item(Item.row(), 0);
    if (Item.column() == 1 && Name != nullptr) {
        FPlanner->SetStock(Name->data(Qt::UserRole).toByteArray().toStdString(), Item.text().toStdString());
    }
    ShowPlanAnswerLabel();
}

void TMainF::FillPlan() {
    QTableWidget& Crafts = *m_ui->PlanCraftsGrid;
    const int Current = Crafts.currentRow();
    {
        const QSignalBlocker Quiet(Crafts);
        Crafts.setRowCount(static_cast<int>(FPlanner->Crafts().size()));
        for (int Row = 0; Row < Crafts.rowCount(); ++Row) {
            const TTypedInputs& Craft = FPlanner->Crafts()[static_cast<std::size_t>(Row)];
            const QString Title = QString::fromStdString(Craft.ServerType + "/" + Craft.Recipe);
            QTableWidgetItem* Name = ReadOnlyItem(Title);
            Name->setToolTip(PlainTextForQt(Title));
            Crafts.setItem(Row, 0, Name);
            auto* Done = new QTableWidgetItem(QString::fromStdString(Craft.Done));
            Done->setData(Qt::AccessibleDescriptionRole, PlanDoneCellDescription(Title));
            Crafts.setItem(Row, 1, Done);
            auto* Limits = new QTableWidgetItem(QString::fromStdString(TCraftPlanner::LimitsText(Craft)));
            Limits->setData(Qt::AccessibleDescriptionRole, PlanLimitsCellDescription(Title));
            Crafts.setItem(Row, 2, Limits);
        }
        if (Current >= 0 && Current < Crafts.rowCount()) {
            Crafts.setCurrentCell(Current, 1);
        }
    }
    QTableWidget& Stock = *m_ui->PlanStockGrid;
    const QSignalBlocker Quiet(Stock);
    const std::vector<std::string> Names = FPlanner->StockNames();
    Stock.setRowCount(static_cast<int>(Names.size()));
    for (int Row = 0; Row < Stock.rowCount(); ++Row) {
        const std::string& Reagent = Names[static_cast<std::size_t>(Row)];
        const QString Shown = QString::fromStdString(Reagent);
        QTableWidgetItem* Name = ReadOnlyItem(Shown);
        // The configuration's bytes, for the planner's lookups.
        Name->setData(Qt::UserRole, QByteArray::fromStdString(Reagent));
        Name->setToolTip(PlainTextForQt(Shown));
        Stock.setItem(Row, 0, Name);
        auto* Units = new QTableWidgetItem(QString::fromStdString(FPlanner->Stock(Reagent)));
        Units->setData(Qt::AccessibleDescriptionRole, PlanStockCellDescription(Shown));
        Stock.setItem(Row, 1, Units);
    }
}

void TMainF::PlanCalcButClick() {
    // A malformed input is refused before any work, with the answer as it was.
    const TPlanRequest Request = FPlanner->Request();
    TPlanShown Next;
    if (!RunWork(QStringLiteral("Расчёт плана..."),
                 [&](TCalcProgress& Progress) { Next = FPlanner->Solve(Request, &Progress); })) {
        return;
    }
    m_ui->PlanAnswerEd->setPlainText(QString::fromStdString(Next.Text));
    FPlanner->Show(std::move(Next));
    ShowPlanAnswerLabel();
}

void TMainF::ShowPlanAnswerLabel() {
    m_ui->PlanAnswerLab->setText(FPlanner->InputsDiffer()
                                     ? QStringLiteral("Ответ (план изменён — нажмите «Рассчитать план»):")
                                     : QStringLiteral("Ответ:"));
}
