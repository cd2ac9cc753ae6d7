/*
 * Presents a QComboBox to assistive technology as an interface whose text is the current entry and
 * whose children are the entries of the list. The factory makes two objects for a box: the
 * interface, which Qt asks for names, states and children, and a reader object, which raises Focus
 * events as the choice changes or the list opens. An event carries just a child index. Entries are
 * made when first asked for and found again by the ids kept in the box's interface, whose
 * destructor deletes them.
 */
#include "ui/AccessibleComboBoxes.h"

#include "ui/AccessibleWholeText.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QEvent>
#include <QHash>
#include <QPointer>
#include <algorithm>

namespace {

// An entry of a box: read from the box whenever asked, so a list filled anew needs no new entries.
class TComboEntry final : public QAccessibleInterface {
public:
    TComboEntry(QComboBox* Box, int Index) : FBox(Box), FIndex(Index) {}

    // An entry is tied to a position, not to a text: cut the list to three and entry 4 turns
    // invalid, fill it up again and the same object is valid once more. The pointer becomes null
    // by itself when the box is destroyed.
    bool isValid() const override { return FBox != nullptr && FIndex < FBox->count(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return FBox ? FBox->window()->windowHandle() : nullptr; }
    // Goes through Qt's cache, so it gives the very interface object Qt holds for the box;
    // indexOfChild relies on that when it compares pointers.
    QAccessibleInterface* parent() const override {
        return FBox ? QAccessible::queryAccessibleInterface(FBox.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text Kind) const override {
        return Kind == QAccessible::Name && isValid() ? FBox->itemText(FIndex) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    // Each valid entry reports the rectangle of the whole box, not of its row in the opened list.
    QRect rect() const override {
        return isValid() ? QRect(FBox->mapToGlobal(QPoint(0, 0)), FBox->size()) : QRect();
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override {
        QAccessible::State State;
        if (!isValid()) {
            State.invalid = true;
            return State;
        }
        State.selectable = true;
        State.focusable = true;
        // Selection and focus are worked out at the moment of asking, so they agree with a Focus
        // event sent for the current index.
        State.selected = FBox->currentIndex() == FIndex;
        State.focused = State.selected && FBox->hasFocus();
        State.invisible = !FBox->isVisible();
        return State;
    }

    int Index() const { return FIndex; }

private:
    const QPointer<QComboBox> FBox;
    const int FIndex;
};

class TAccessibleComboBox final : public QAccessibleWidget, public TAccessibleWholeText {
public:
    explicit TAccessibleComboBox(QComboBox* Box) : QAccessibleWidget(Box, QAccessible::ComboBox) {}
    ~TAccessibleComboBox() override {
        // Entries have no QObject whose end would remove them from Qt's cache, so they have to be
        // deleted by id here.
        for (const QAccessible::Id Id : std::as_const(FEntries)) {
            QAccessible::deleteAccessibleInterface(Id);
        }
    }

    void* interface_cast(QAccessible::InterfaceType Type) override {
        // The result is a bare void pointer, so it must already point at the text interface's own
        // part of this object; the cast does that shift.
        if (Type == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(Type);
    }

    // As Qt names a drop-down list on Linux: by its chosen entry; the label is a relation.
    QString text(QAccessible::Text Kind) const override {
        if (Kind == QAccessible::Name || Kind == QAccessible::Value) {
            return Box().currentText();
        }
        return QAccessibleWidget::text(Kind);
    }

    QAccessible::State state() const override {
        QAccessible::State State = QAccessibleWidget::state();
        State.expandable = true;
        State.expanded = Box().view() != nullptr && Box().view()->isVisible();
        State.collapsed = !State.expanded;
        State.editable = Box().isEditable();
        return State;
    }

    // Counts entries instead of child widgets, so that a child index, here and in events, equals
    // the index in the box.
    int childCount() const override { return Box().count(); }
    QAccessibleInterface* child(int Index) const override {
        if (Index < 0 || Index >= childCount()) {
            return nullptr;
        }
        // An id is kept rather than a pointer: if Qt has dropped the interface meanwhile, the
        // lookup gives null and a new entry replaces the old id.
        if (const auto Known = FEntries.constFind(Index); Known != FEntries.constEnd()) {
            if (QAccessibleInterface* Made = QAccessible::accessibleInterface(Known.value())) {
                return Made;
            }
        }
        auto* Made = new TComboEntry(&Box(), Index);
        // Registering hands the entry to Qt's cache and gives the id under which later calls find
        // it.
        FEntries.insert(Index, QAccessible::registerAccessibleInterface(Made));
        return Made;
    }
    int indexOfChild(const QAccessibleInterface* Child) const override {
        const auto* Entry = dynamic_cast<const TComboEntry*>(Child);
        // An entry of another box, or one whose index is now past the end, gives -1.
        return Entry != nullptr && Entry->parent() == this && Entry->isValid() ? Entry->Index() : -1;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override {
        // With nothing chosen currentIndex is -1, and no child has the focus.
        return Box().hasFocus() && Box().currentIndex() >= 0 ? child(Box().currentIndex()) : nullptr;
    }

    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    void doAction(const QString& Name) override {
        // Both names open the list; neither changes the chosen entry.
        if (Name == showMenuAction() || Name == pressAction()) {
            Box().showPopup();
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    // QAccessibleTextInterface: the chosen entry, read only.
    QString WholeText() const override { return Box().currentText(); }

private:
    QComboBox& Box() const { return *static_cast<QComboBox*>(widget()); }

    // Entry index to interface id, filled by child(), which is const and therefore needs it
    // mutable.
    mutable QHash<int, QAccessible::Id> FEntries;
};

// Tells a reader the entry chosen while the box has the focus, and the current entry of the list
// when it opens (Qt tells only the list then).
class TComboReader final : public QObject {
public:
    explicit TComboReader(QComboBox& Box) : QObject(&Box), FBox(&Box) {
        connect(&Box, &QComboBox::currentIndexChanged, this, [this](int Index) {
            // Silent when code changes a box without focus, when the list is cleared (index -1)
            // and while the list is open. Pressing Down on entry 0 sends Focus with child 1, which
            // child(1) then resolves.
            if (FBox->hasFocus() && Index >= 0 && !(FBox->view() != nullptr && FBox->view()->isVisible())) {
                QAccessibleEvent Event(FBox.data(), QAccessible::Focus);
                Event.setChild(Index);
                QAccessible::updateAccessibility(&Event);
            }
        });
        if (Box.view() != nullptr) {
            Box.view()->installEventFilter(this);
        }
    }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (FBox != nullptr && Watched == FBox->view() && Event->type() == QEvent::FocusIn) {
            // The filter runs before the view itself handles the event, so the telling is queued
            // until the view has taken the focus. By then the list may have closed or lost its
            // current entry, hence the second round of checks.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    QAbstractItemView* View = FBox != nullptr ? FBox->view() : nullptr;
                    if (View == nullptr || !View->hasFocus() || !View->currentIndex().isValid()) {
                        return;
                    }
                    // The list has one column and no headers: an entry's place is its row.
                    QAccessibleEvent Told(View, QAccessible::Focus);
                    Told.setChild(View->currentIndex().row());
                    QAccessible::updateAccessibility(&Told);
                },
                Qt::QueuedConnection);
        }
        // The event is only observed; returning true would keep it from the view.
        return false;
    }

private:
    const QPointer<QComboBox> FBox;
};

} // namespace

QAccessibleInterface* AccessibleComboBoxFactory(const QString&, QObject* Object) {
#ifdef Q_OS_WIN
    (void)Object;
    return nullptr;
#else
    auto* Box = qobject_cast<QComboBox*>(Object);
    if (Box == nullptr) {
        return nullptr;
    }
    // The box is the reader's parent and destroys it, so no pointer is kept here.
    new TComboReader(*Box);
    return new TAccessibleComboBox(Box);
#endif
}
