#pragma once

#include <vector>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QGroupBox>
#include <QLabel>
#include <QMetaEnum>
#include <QStringList>
#include <QWidget>

// What a screen reader would say wrong about a window, read from the same accessibility tree it
// reads: one line for each focusable control, list, table, shown picture or group box inside
// another whose name is empty, is only the title of the group box around it (what Qt gives a
// field that no label names, and a group box inside another), or is also the name of another
// focusable control in the same group box, so that the two cannot be told apart. What is hidden is left out, and so are the items and cells inside lists and tables.
// The window must be shown: a widget never shown reads as invisible.
namespace accessible_names {

struct Control {
    QString who;  // objectName (or the class under its nearest named ancestor) and role
    QString name;
    QString group; // the title of the enclosing group box; empty outside any
    const QAccessibleInterface *group_interface;
    bool focusable;
};

inline QString role_name(QAccessible::Role role)
{
    const char *key = QMetaEnum::fromType<QAccessible::Role>().valueToKey(role);
    return key != nullptr ? QLatin1String(key) : QString::number(role);
}

inline QString who(const QAccessibleInterface &iface)
{
    const QObject *object = iface.object();
    QString id;
    if (object != nullptr && !object->objectName().isEmpty()) {
        id = object->objectName();
    } else if (object != nullptr) {
        const QObject *named = object->parent();
        while (named != nullptr && named->objectName().isEmpty())
            named = named->parent();
        id = (named != nullptr ? named->objectName() + u'/' : QString()) +
             QLatin1String(object->metaObject()->className());
    }
    return id + QStringLiteral(" (") + role_name(iface.role()) + u')';
}

inline bool is_view(QAccessible::Role role)
{
    return role == QAccessible::List || role == QAccessible::Table || role == QAccessible::Tree ||
           role == QAccessible::ComboBox;
}

inline bool is_picture(const QAccessibleInterface &iface)
{
    if (iface.role() == QAccessible::Graphic)
        return true;
    const auto *label = qobject_cast<const QLabel *>(iface.object());
    return label != nullptr && !label->pixmap().isNull();
}

// On Linux Qt gives a combo box its current item as its name; a screen reader names the box by
// the label that Qt relates to it (its buddy, or else the group box around it).
inline QString said_name(const QAccessibleInterface &iface)
{
    if (iface.role() != QAccessible::ComboBox)
        return iface.text(QAccessible::Name);
    const auto labels = iface.relations(QAccessible::Label);
    return labels.isEmpty() ? QString() : labels.first().first->text(QAccessible::Name);
}

// What Qt gives an unlabelled field inside a group box: its title as shown, whatever name the
// box itself is given.
inline QString title(const QAccessibleInterface &group)
{
    const auto *box = qobject_cast<const QGroupBox *>(group.object());
    return box != nullptr ? box->title() : group.text(QAccessible::Name);
}

inline void walk(const QAccessibleInterface &parent, const QAccessibleInterface *group, std::vector<Control> &out)
{
    for (int i = 0; i < parent.childCount(); ++i) {
        const QAccessibleInterface *child = parent.child(i);
        if (child == nullptr)
            continue;
        const QAccessible::State state = child->state();
        if (state.invisible || state.offscreen)
            continue;
        const QAccessible::Role role = child->role();
        // Qt's own inner parts (a tab widget's bar, a spin box's line) are said through their
        // owner, and a widget that hands its focus on (the tab widget to its bar) through that one.
        const auto *widget = qobject_cast<const QWidget *>(child->object());
        const bool inner = widget != nullptr &&
                           (widget->objectName().startsWith(QStringLiteral("qt_")) || widget->focusProxy() != nullptr);
        // A group box inside another takes the outer one's title unless it is named: a reader
        // would say the same title for every box of the group.
        const bool inner_group = role == QAccessible::Grouping && group != nullptr;
        if (!inner && (state.focusable || is_view(role) || is_picture(*child) || inner_group))
            out.push_back({who(*child), said_name(*child), group != nullptr ? title(*group) : QString(), group,
                           state.focusable != 0});
        // A list's items, a table's cells and a combo box's choices are named by what they show.
        if (!is_view(role))
            walk(*child, role == QAccessible::Grouping ? child : group, out);
    }
}

} // namespace accessible_names

// The controls of `window` a screen reader cannot name, each as "objectName (Role): why".
inline QStringList unnamed_controls(QWidget &window)
{
    using namespace accessible_names;
    // The tree is there without a screen reader listening (QAccessible::isActive() may be false).
    const QAccessibleInterface *root = QAccessible::queryAccessibleInterface(&window);
    if (root == nullptr)
        return {QStringLiteral("no accessibility interface for ") + window.objectName()};
    std::vector<Control> controls;
    walk(*root, nullptr, controls);
    QStringList faults;
    for (const Control &c : controls) {
        if (c.name.trimmed().isEmpty()) {
            faults << c.who + QStringLiteral(": no name");
        } else if (c.group_interface != nullptr && c.name == c.group) {
            faults << c.who + QStringLiteral(": only its group box's title \"") + c.name + u'"';
        } else if (c.focusable) {
            for (const Control &other : controls) {
                if (&other != &c && other.focusable && other.group_interface == c.group_interface &&
                    other.name == c.name) {
                    faults << c.who + QStringLiteral(": named \"") + c.name + QStringLiteral("\" as ") + other.who;
                    break;
                }
            }
        }
    }
    return faults;
}
