/*
 * Lets assistive technology read, select and edit the text of a QLineEdit through one object that
 * serves as widget, text and editable text interface. It holds no state of its own: each answer is
 * taken from the field when asked. Reading goes through Shown(), so a field with hidden input
 * gives out what is on the screen and not what was typed. Inserting and deleting both end in
 * replaceText, which builds the new text from the real one and refuses read-only fields.
 */
#include "ui/AccessibleLineEdits.h"

#include <QAccessibleWidget>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

namespace {

class TAccessibleLineEdit final : public QAccessibleWidget,
                                  public QAccessibleTextInterface,
                                  public QAccessibleEditableTextInterface {
public:
    explicit TAccessibleLineEdit(QLineEdit* Edit) : QAccessibleWidget(Edit, QAccessible::EditableText) {
        // Objects connected to a controlling signal are reported by Qt as related to this field,
        // as the things it controls.
        addControllingSignal(QStringLiteral("textChanged(const QString&)"));
        addControllingSignal(QStringLiteral("returnPressed()"));
    }

    // Each interface is a separate base with its own address inside the object, so the cast must
    // name the one asked for before the pointer loses its type.
    void* interface_cast(QAccessible::InterfaceType Type) override {
        switch (Type) {
        case QAccessible::TextInterface:
            return static_cast<QAccessibleTextInterface*>(this);
        case QAccessible::EditableTextInterface:
            return static_cast<QAccessibleEditableTextInterface*>(this);
        default:
            return QAccessibleWidget::interface_cast(Type);
        }
    }

    QString text(QAccessible::Text Kind) const override {
        switch (Kind) {
        case QAccessible::Name:
            // A field named by nothing else is named by the label whose buddy it is, as in Qt.
            if (Edit().accessibleName().isEmpty()) {
                return BuddyLabelText();
            }
            return Edit().accessibleName();
        case QAccessible::Value:
            return Shown();
        default:
            return QAccessibleWidget::text(Kind);
        }
    }

    void setText(QAccessible::Text Kind, const QString& Text) override {
        // A value meant for a read-only field is not written to it; the call goes on to the base
        // class.
        if (Kind == QAccessible::Value && !Edit().isReadOnly()) {
            Edit().setText(Text);
            return;
        }
        QAccessibleWidget::setText(Kind, Text);
    }

    QAccessible::State state() const override {
        QAccessible::State State = QAccessibleWidget::state();
        State.editable = !Edit().isReadOnly();
        State.readOnly = Edit().isReadOnly();
        State.selectableText = true;
        // Any echo mode but Normal counts, including the one that shows nothing at all.
        State.passwordEdit = Edit().echoMode() != QLineEdit::Normal;
        return State;
    }

    // QAccessibleTextInterface
    void selection(int Index, int* Start, int* End) const override {
        *Start = *End = 0;
        // Without a selection selectionStart() is -1, so the range stays 0 to 0. A start of 3 and
        // a length of 4 give 3 to 7, the end being exclusive.
        if (Index == 0 && Edit().hasSelectedText()) {
            *Start = static_cast<int>(Edit().selectionStart());
            *End = *Start + static_cast<int>(Edit().selectionLength());
        }
    }
    int selectionCount() const override { return Edit().hasSelectedText() ? 1 : 0; }
    // A line edit has a single selection, so adding one replaces it.
    void addSelection(int Start, int End) override { setSelection(0, Start, End); }
    void removeSelection(int Index) override {
        if (Index == 0) {
            Edit().deselect();
        }
    }
    void setSelection(int Index, int Start, int End) override {
        if (Index == 0) {
            // The field wants a length, not an end: 2 to 5 becomes three characters from 2.
            Edit().setSelection(Start, End - Start);
        }
    }
    int cursorPosition() const override { return Edit().cursorPosition(); }
    void setCursorPosition(int Position) override { Edit().setCursorPosition(Position); }
    QString text(int Start, int End) const override {
        const QString Whole = Shown();
        const int Size = static_cast<int>(Whole.size());
        // Start is clamped first because it is the lower bound for End, and std::clamp needs its
        // bounds in order. A negative End means up to the end: in "hello", 1 and -1 give "ello", 3
        // and 99 give "lo", 4 and 2 give an empty string.
        Start = std::clamp(Start, 0, Size);
        End = End < 0 ? Size : std::clamp(End, Start, Size);
        return Whole.mid(Start, End - Start);
    }
    // Counts the shown text, so that offsets fit what text(Start, End) returns.
    int characterCount() const override { return static_cast<int>(Shown().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint& Point) const override {
        // The point comes in screen coordinates, the field expects its own.
        return Edit().cursorPositionAt(Edit().mapFromGlobal(Point));
    }
    void scrollToSubstring(int, int) override {}
    // One run of no attributes over the whole text.
    QString attributes(int, int* Start, int* End) const override {
        *Start = 0;
        *End = characterCount();
        return {};
    }

    // QAccessibleEditableTextInterface: a change goes in as a whole new text, as a typed one does.
    void deleteText(int Start, int End) override { replaceText(Start, End, QString()); }
    void insertText(int Offset, const QString& Text) override { replaceText(Offset, Offset, Text); }
    void replaceText(int Start, int End, const QString& Text) override {
        // QLineEdit::setText works on a read-only field too, so this check is what protects it.
        if (Edit().isReadOnly()) {
            return;
        }
        // Starts from the real text, not Shown(); otherwise the mask characters of a password
        // would be written back as its content.
        const QString Whole = Edit().text();
        const int Size = static_cast<int>(Whole.size());
        Start = std::clamp(Start, 0, Size);
        // Unlike in text(), a negative End becomes Start, so nothing is removed. In "abcdef",
        // replacing 2 to 4 with "X" gives "abXef".
        End = std::clamp(End, Start, Size);
        Edit().setText(Whole.left(Start) + Text + Whole.mid(End));
    }

private:
    // The cast holds because the constructor accepts nothing but a QLineEdit.
    QLineEdit& Edit() const { return *static_cast<QLineEdit*>(widget()); }
    QString Shown() const {
        return Edit().echoMode() == QLineEdit::Normal ? Edit().text() : Edit().displayText();
    }
    QString BuddyLabelText() const {
        const QWidget* Parent = Edit().parentWidget();
        if (Parent == nullptr) {
            return {};
        }
        // Searches the labels at any depth below the field's direct parent; a label elsewhere in
        // the window is not found. The first match is used, without its mnemonic mark and trailing
        // colons or spaces: "&Name: " becomes "Name".
        for (const QLabel* Label : Parent->findChildren<QLabel*>()) {
            if (Label->buddy() == &Edit()) {
                QString Text = Label->text();
                Text.remove(QLatin1Char('&'));
                while (Text.endsWith(QLatin1Char(':')) || Text.endsWith(QLatin1Char(' '))) {
                    Text.chop(1);
                }
                return Text;
            }
        }
        return {};
    }
};

} // namespace

// Gives null for an object of another class, which leaves that object to Qt's other factories.
QAccessibleInterface* AccessibleLineEditFactory(const QString&, QObject* Object) {
    auto* Edit = qobject_cast<QLineEdit*>(Object);
    return Edit != nullptr ? new TAccessibleLineEdit(Edit) : nullptr;
}
