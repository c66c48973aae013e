// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "ui/WindowAccessibility.h"

#include <QAccessibleWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <array>
#include <string>
#include <vector>

#include "document/ControlNavigation.h"
#include "ui/ClickTarget.h"
#include "ui/CommandLabel.h"
#include "ui/TForm1.h"

namespace tavrix {

namespace {

// Gives the window its accessible names, its tree for screen readers and its Tab order.
// MakeWindowAccessible installs a factory through which Qt obtains the two interface classes
// below, then names boxes and controls and links the Tab chain. The tables hold object names,
// which TForm1's Child lookup turns into widgets, so they must agree with the names the window
// gives its widgets. DescribeControls is the part that is called again, whenever the parameter
// table has changed.
struct Caption {
    const char* label;
    const char* box;
};

// In reading order: row by row, left to right.
constexpr std::array<Caption, 8> kGlobalCaptions = {{
    {"Label2", "CmbARPMode"},
    {"Label9", "CmbARPTime"},
    {"Label10", "CmbScale"},
    {"Label11", "CmbARPOctave"},
    {"Label5", "CmbVelocity"},
    {"Label3", "CmbPadMode"},
    {"Label7", "CmbBeat"},
    {"Label4", "CmbKeyChannel"},
}};
constexpr std::array<Caption, 3> kParameterCaptions = {{
    {"LbVALUE", "EdtValue"},
    {"LbCHANNEL", "CmbChannel"},
    {"LbType", "CmbDataType"},
}};
constexpr std::array<const char*, 7> kCommandsInReadingOrder = {
    "BtnNEW", "BtnOpen", "BtnReset", "BtnExport", "BtnSave", "BtnSyncPc", "BtnSyncFw"};
// The slider and the knobs, then bank A, then bank B, as the pictures lie.
constexpr std::array<int, 21> kControlsInReadingOrder = {17, 18, 19, 20, 21, 1,  2,  3,  4,  5, 6,
                                                         7,  8,  9,  10, 11, 12, 13, 14, 15, 16};

constexpr std::array<const char*, 5> kParameterBoxesInReadingOrder = {
    "EdtNameEditor", "EdtValue", "CmbChannel", "CmbDataType", "CmbDataDis"};

// A command label as a push button: its text is its name, Press clicks it.
class CommandLabelAccessible : public QAccessibleWidget {
  public:
    explicit CommandLabelAccessible(CommandLabel* label)
        : QAccessibleWidget(label, QAccessible::Button) {}

    // A name set on the widget wins; without one the label's visible text is read at each request,
    // so a changed caption needs no update here. Kinds other than Name, such as the description,
    // come from QAccessibleWidget.
    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            return static_cast<const QLabel*>(widget())->text();
        }
        return QAccessibleWidget::text(kind);
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override {
        // Emits the label's own Clicked signal, so Press reaches whatever is connected to it
        // without a mouse event. An action of another name does nothing.
        if (action == pressAction()) emit static_cast<CommandLabel*>(widget())->Clicked();
    }
};

// The window, whose tree holds only the widgets the user can see: the hidden widgets of the
// layout and the highlight pictures not shown stay out.
class WindowAccessible : public QAccessibleWidget {
  public:
    explicit WindowAccessible(QWidget* window) : QAccessibleWidget(window, QAccessible::Window) {}

    // The count, the lookup by index and the reverse lookup each build the list afresh through
    // VisibleChildren. Indices therefore agree between them only while no child is shown, hidden,
    // added or removed.
    int childCount() const override { return static_cast<int>(VisibleChildren().size()); }
    QAccessibleInterface* child(int index) const override {
        const std::vector<QWidget*> children = VisibleChildren();
        if (index < 0 || index >= static_cast<int>(children.size())) return nullptr;
        return QAccessible::queryAccessibleInterface(children[static_cast<std::size_t>(index)]);
    }
    // Compares the widgets behind the interfaces, not the interface pointers. A hidden child gives
    // -1, in keeping with a tree that leaves it out.
    int indexOfChild(const QAccessibleInterface* child) const override {
        const std::vector<QWidget*> children = VisibleChildren();
        for (std::size_t i = 0; i < children.size(); ++i) {
            if (children[i] == child->object()) return static_cast<int>(i);
        }
        return -1;
    }

  private:
    // Takes direct children in the order of QObject's child list, which need not be reading order.
    // The cast drops children that are no widgets, and isWindow drops dialogs, which are windows
    // of their own. isHidden is asked rather than isVisible, because isVisible is false for each
    // child until the window itself is shown.
    std::vector<QWidget*> VisibleChildren() const {
        std::vector<QWidget*> children;
        for (QObject* object : widget()->children()) {
            auto* child = qobject_cast<QWidget*>(object);
            if (child != nullptr && !child->isWindow() && !child->isHidden()) {
                children.push_back(child);
            }
        }
        return children;
    }
};

// Null tells Qt that this factory has nothing for the object, so Qt goes on to its other factories
// and ordinary widgets keep their standard interfaces. The casts go by the object's type, so the
// class name is not needed.
QAccessibleInterface* WindowAccessibleFactory(const QString& /*className*/, QObject* object) {
    if (auto* label = qobject_cast<CommandLabel*>(object)) {
        return new CommandLabelAccessible(label);
    }
    if (auto* window = qobject_cast<TForm1*>(object)) return new WindowAccessible(window);
    return nullptr;
}

// Control 17 is looked up as "mCode17". The temporary string lives until the call to Child has
// returned, which is as long as its characters are needed.
ClickTarget& TargetOf(TForm1& window, int control) {
    return window.Child<ClickTarget>(("mCode" + std::to_string(control)).c_str());
}

void NameBoxesByTheirCaptions(TForm1& window) {
    // The two tables have different lengths, 8 and 3, and so different array types; spans give
    // them the one type that the loop needs.
    for (const auto& captions : {std::span<const Caption>(kGlobalCaptions),
                                 std::span<const Caption>(kParameterCaptions)}) {
        for (const Caption& caption : captions) {
            auto& label = window.Child<QLabel>(caption.label);
            auto& box = window.Child<QWidget>(caption.box);
            label.setBuddy(&box);
            // A combo box would otherwise be named by its current item.
            box.setAccessibleName(label.text());
        }
    }
    // These two boxes have no entry in the caption tables, so their names are given here as fixed
    // texts.
    window.Child<QLineEdit>("EdtNameEditor").setAccessibleName(QStringLiteral("NAME"));
    window.Child<QComboBox>("CmbDataDis").setAccessibleName(QStringLiteral("DEC/HEX"));
}

// Collects 7 commands, 8 global boxes, 21 controls and 5 parameter boxes, 41 widgets in all, and
// links them with 40 calls. setTabOrder places its second widget right behind its first, so the
// pairs must be linked from front to back: a later move of a first widget would tear apart a link
// already made.
void OrderTheTabChain(TForm1& window) {
    std::vector<QWidget*> chain;
    chain.reserve(kCommandsInReadingOrder.size() + kGlobalCaptions.size() +
                  kControlsInReadingOrder.size() + kParameterBoxesInReadingOrder.size());
    for (const char* command : kCommandsInReadingOrder) {
        chain.push_back(&window.Child<QWidget>(command));
    }
    for (const Caption& caption : kGlobalCaptions) {
        chain.push_back(&window.Child<QWidget>(caption.box));
    }
    for (const int control : kControlsInReadingOrder) chain.push_back(&TargetOf(window, control));
    for (const char* box :
         {"EdtNameEditor", "EdtValue", "CmbChannel", "CmbDataType", "CmbDataDis"}) {
        chain.push_back(&window.Child<QWidget>(box));
    }
    for (std::size_t i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
}

}  // namespace

void MakeWindowAccessible(TForm1& window) {
    // The initialiser of a function's static variable runs once per process, so a second window
    // does not install the factory again.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(WindowAccessibleFactory);
        return true;
    }();
    static_cast<void>(factoryInstalled);
    NameBoxesByTheirCaptions(window);
    // Controls are numbered from 1 to kControlCount inclusive, and each number needs its mCode
    // widget in the window. DescribeControls uses the same numbers to index the table.
    for (int control = 1; control <= kControlCount; ++control) {
        TargetOf(window, control)
            .setAccessibleName(QString::fromStdString(ControlAccessibleName(control)));
    }
    OrderTheTabChain(window);
}

// Runs after every handler of the window: only a description that changed is set, so that a
// screen reader hears of that one alone.
void DescribeControls(TForm1& window, const ParaTable& table) {
    for (int control = 1; control <= kControlCount; ++control) {
        ClickTarget& target = TargetOf(window, control);
        const QString description =
            QString::fromStdString(ControlAccessibleDescription(control, table[control]));
        if (target.accessibleDescription() != description) {
            target.setAccessibleDescription(description);
        }
    }
}

}  // namespace tavrix
