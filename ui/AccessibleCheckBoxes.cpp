/*
 * Describes a check box to screen readers by reading the live QCheckBox on each request. The
 * factory wraps the box in TAccessibleCheckBox, which builds on QAccessibleWidget and replaces its
 * name, states and actions. Toggle and press leave the reader's call through a queued invocation
 * and end in the box's own click().
 */
#include "ui/AccessibleCheckBoxes.h"

#include "ui/BackgroundWork.h"

#include <QAccessibleWidget>
#include <QCheckBox>
#include <QKeySequence>
#include <QPointer>

namespace {

// "&Показывать" reads "Показывать", "&&" reads "&".
QString WithoutMnemonic(const QString& Text) {
    QString Plain;
    Plain.reserve(Text.size());
    for (qsizetype At = 0; At < Text.size(); ++At) {
        if (Text[At] == QLatin1Char('&')) {
            // The second "&" of a pair is skipped so that it cannot start another pair: "a&&&b"
            // gives "a&b". A single one is dropped, also at the very end of the text.
            if (At + 1 < Text.size() && Text[At + 1] == QLatin1Char('&')) {
                Plain += QLatin1Char('&');
                ++At;
            }
            continue;
        }
        Plain += Text[At];
    }
    return Plain;
}

class TAccessibleCheckBox final : public QAccessibleWidget {
public:
    explicit TAccessibleCheckBox(QCheckBox* Box) : QAccessibleWidget(Box, QAccessible::CheckBox) {}

    QString text(QAccessible::Text Kind) const override {
        switch (Kind) {
        case QAccessible::Name:
            // A name set on the box wins over its caption and is passed on as it is, ampersands
            // included.
            return Box().accessibleName().isEmpty() ? WithoutMnemonic(Box().text()) : Box().accessibleName();
        case QAccessible::Accelerator:
            return QKeySequence::mnemonic(Box().text()).toString(QKeySequence::NativeText);
        default:
            return QAccessibleWidget::text(Kind);
        }
    }

    QAccessible::State state() const override {
        QAccessible::State State = QAccessibleWidget::state();
        State.checkable = true;
        // A partly checked box reports checked as false and only checkStateMixed as true.
        State.checked = Box().checkState() == Qt::Checked;
        State.checkStateMixed = Box().checkState() == Qt::PartiallyChecked;
        State.pressed = Box().isDown();
        return State;
    }

    QStringList actionNames() const override {
        QStringList Names;
        if (Box().isEnabled()) {
            Names << toggleAction();
        }
        return Names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& Name) override {
        if (Name != toggleAction() && Name != pressAction()) {
            QAccessibleWidget::doAction(Name);
            return;
        }
        // A refused action returns without a word to the reader, and nothing is queued for later.
        if (!Box().isEnabled() || BackgroundWorkRunning()) {
            return;
        }
        // Should work start before the loop gets here, the box's handler refuses the click then.
        QMetaObject::invokeMethod(
            &Box(),
            [Box = QPointer<QCheckBox>(&Box())] {
                // The box is tested again because it may have been disabled between the reader's
                // request and this call.
                if (Box != nullptr && Box->isEnabled()) {
                    Box->click();
                }
            },
            Qt::QueuedConnection);
    }

    QStringList keyBindingsForAction(const QString& Name) const override {
        if (Name == toggleAction() || Name == pressAction()) {
            const QString Key = text(QAccessible::Accelerator);
            return Key.isEmpty() ? QStringList() : QStringList{Key};
        }
        return QAccessibleWidget::keyBindingsForAction(Name);
    }

private:
    QCheckBox& Box() const { return *static_cast<QCheckBox*>(widget()); }
};

} // namespace

// The cast goes by the object, not by the class name passed in, so classes derived from QCheckBox
// are served too. Null lets Qt try its other factories.
QAccessibleInterface* AccessibleCheckBoxFactory(const QString&, QObject* Object) {
    auto* Box = qobject_cast<QCheckBox*>(Object);
    return Box != nullptr ? new TAccessibleCheckBox(Box) : nullptr;
}
