/*
 * Supplies the Russian wording that screen readers speak for the window's controls, table cells
 * and column headers. NameControlsForScreenReaders looks the controls up by object name and writes
 * to them, so they must exist and carry their names before it runs. The remaining functions touch
 * no widget: they build a sentence from a title or from the sort state and return it to the
 * caller.
 */
#include "ui/ScreenReaderNames.h"

#include "presentation/ResultsPresentation.h"

#include <QLabel>
#include <QWidget>

namespace {

// One control's entry. The pointer refers to a string literal, so the entry owns no memory for the
// object name.
struct TControlWords {
    const char* ObjectName;
    // Empty: the control's own text names it.
    QString Name;
    // Set without a check for emptiness, unlike Name: an empty one here would erase a description
    // the control already had.
    QString Description;
};

} // namespace

// A control or label that is not found is skipped without a message, so after renaming one in the
// window its row here must be renamed too, or its words are silently lost. Calling this again just
// sets the same words.
void NameControlsForScreenReaders(QWidget& Window) {
    // These texts tell the user how the controls behave (what 0 and -1 mean, what Enter does), so
    // a change in that behaviour needs a change here. The check box's rule comes from
    // NonOptimalRule(), which keeps its wording in one place.
    const TControlWords Controls[] = {
        {"ServerTypeCB", QStringLiteral("Тип сервера"),
         QStringLiteral("Тип игрового сервера; от него зависит список рецептов.")},
        {"RecipeCB", QStringLiteral("Рецепт"),
         QStringLiteral("Рецепт предмета; его реагенты появляются в таблице ограничений.")},
        {"RegsVLEditor", QStringLiteral("Ограничения реагентов"),
         QStringLiteral("Для каждого реагента — его процент, сколько единиц можно потратить: 0 — "
                        "выбирает калькулятор, -1 — реагент не используется; сколько единиц уже есть, их "
                        "не нужно покупать; и цена единицы. Enter после числа считает, Ctrl+V вставляет "
                        "столбец чисел.")},
        {"AlreadyDoneEd", QStringLiteral("Сколько % уже есть"),
         QStringLiteral("Прогресс предмета в процентах. Enter считает.")},
        {"CalcBut", QString(), QStringLiteral("Найти все сочетания реагентов, которые завершают крафт.")},
        {"ShowBadResultsChB", QString(), QString::fromStdString(NonOptimalRule())},
        {"ResultsGrid", QStringLiteral("Варианты"),
         QStringLiteral("Найденные варианты, по строке на вариант: количество, стоимость, потери и "
                        "единицы каждого реагента. Щелчок по заголовку столбца или «Упорядочить по этому "
                        "столбцу» в контекстном меню упорядочивает список по столбцу, второй раз — в "
                        "обратном порядке.")},
        {"AddToPlanBut", QString(),
         QStringLiteral("Добавить в план на странице «План крафта» этот рецепт с процентом, ограничениями и "
                        "ценами, как они введены.")},
        {"PlanCraftsGrid", QStringLiteral("Крафты плана"),
         QStringLiteral(
             "По строке на крафт: рецепт, сколько % уже есть и ограничения реагентов через "
             "пробел, в порядке рецепта. Процент и ограничения можно изменить; Enter считает план.")},
        {"PlanRemoveBut", QString(), QStringLiteral("Убрать из плана выбранный крафт.")},
        {"PlanStockGrid", QStringLiteral("Запас на весь план"),
         QStringLiteral("По строке на реагент: сколько единиц уже есть на все крафты плана. Enter считает "
                        "план.")},
        {"PlanCalcBut", QString(),
         QStringLiteral(
             "Найти для каждого крафта вариант, при котором докупить на весь план дешевле всего.")},
        {"PlanAnswerEd", QStringLiteral("Ответ плана"),
         QStringLiteral("Для каждого крафта его вариант: единицы реагентов, из запаса, докупить, стоимость и "
                        "потеря; затем список покупок и итог.")},
        // The line's own text is its name, so a reader follows it as it changes.
        {"AnswerLab", QString(), QStringLiteral("Итог расчёта")},
    };
    // On Linux Qt names a drop-down list by its selected entry and tells its label by a relation,
    // which only a label's buddy makes.
    const char* const Labels[][2] = {{"ServerTypeLab", "ServerTypeCB"},   {"RecipeLab", "RecipeCB"},
                                     {"AlreadyDoneLab", "AlreadyDoneEd"}, {"PlanCraftsLab", "PlanCraftsGrid"},
                                     {"PlanStockLab", "PlanStockGrid"},   {"PlanAnswerLab", "PlanAnswerEd"}};
    for (const auto& [LabelName, ControlName] : Labels) {
        // The search goes through all levels of children, so the controls may sit inside pages or
        // panels. The label must really be a QLabel, as only that class has a buddy.
        auto* Label = Window.findChild<QLabel*>(QLatin1String(LabelName));
        auto* Control = Window.findChild<QWidget*>(QLatin1String(ControlName));
        if (Label != nullptr && Control != nullptr) {
            // A buddy also takes the focus when the label's shortcut key is pressed, if its text
            // defines one.
            Label->setBuddy(Control);
        }
    }
    for (const TControlWords& Control : Controls) {
        auto* Widget = Window.findChild<QWidget*>(QLatin1String(Control.ObjectName));
        if (Widget == nullptr) {
            continue;
        }
        // An empty name is not written, so a button such as CalcBut goes on being called by its
        // own text.
        if (!Control.Name.isEmpty()) {
            Widget->setAccessibleName(Control.Name);
        }
        Widget->setAccessibleDescription(Control.Description);
    }
}

// The reagent's name is put in by a single arg() call, so a name that itself contains "%1" is
// spoken as written and not replaced again.
QString LimitCellDescription(const QString& Reagent) {
    return QStringLiteral("Наибольшее количество реагента «%1»: 0 — выбирает калькулятор, -1 — не "
                          "использовать.")
        .arg(Reagent);
}

// An empty cell means no units here, whereas in a limit cell 0 leaves the choice to the
// calculator.
QString StockCellDescription(const QString& Reagent) {
    return QStringLiteral("Сколько единиц реагента «%1» уже есть: их не нужно покупать, стоимость "
                          "считает только недостающие. Пусто — нет ни одной.")
        .arg(Reagent);
}

// The percentage is described as what config.ini holds, while the price below is described as
// applying to this calculation alone.
QString PrcntCellDescription(const QString& Reagent) {
    return QStringLiteral("Сколько процентов даёт единица реагента «%1», как записано в config.ini.")
        .arg(Reagent);
}

QString PriceCellDescription(const QString& Reagent) {
    return QStringLiteral("Цена единицы реагента «%1» для этого расчёта; в файл не записывается. Пусто — "
                          "как в config.ini.")
        .arg(Reagent);
}

// Descending counts only when Sorted is true; for any other column the text says what a click
// does.
QString HeaderDescription(bool Sorted, bool Descending) {
    if (!Sorted) {
        return QStringLiteral("Щелчок упорядочивает список по этому столбцу.");
    }
    return Descending ? QStringLiteral("Список упорядочен по этому столбцу, по убыванию.")
                      : QStringLiteral("Список упорядочен по этому столбцу, по возрастанию.");
}

// Names the column, unlike HeaderDescription, because it is heard away from the header:
// "Стоимость" with Descending set gives "Список упорядочен по столбцу «Стоимость», по убыванию."
QString OrderAnnouncement(const QString& ColumnTitle, bool Descending) {
    // The parentheses make arg() apply to whichever sentence is chosen; without them it would fill
    // in the ascending one alone.
    return (Descending ? QStringLiteral("Список упорядочен по столбцу «%1», по убыванию.")
                       : QStringLiteral("Список упорядочен по столбцу «%1», по возрастанию."))
        .arg(ColumnTitle);
}

QString PlanDoneCellDescription(const QString& Craft) {
    // The first "%" is followed by a blank, so arg() leaves it as text and replaces "%1" alone.
    return QStringLiteral("Сколько % уже есть у крафта «%1».").arg(Craft);
}

// Gives 0 and -1 the same meaning as LimitCellDescription does; the two texts have to change
// together.
QString PlanLimitsCellDescription(const QString& Craft) {
    return QStringLiteral("Ограничения реагентов крафта «%1» через пробел, в порядке рецепта: 0 — выбирает "
                          "калькулятор, -1 — реагент не используется.")
        .arg(Craft);
}

// Speaks of the whole plan, where StockCellDescription speaks of units for one calculation.
QString PlanStockCellDescription(const QString& Reagent) {
    return QStringLiteral("Сколько единиц реагента «%1» уже есть на весь план. Пусто — нет ни одной.")
        .arg(Reagent);
}
