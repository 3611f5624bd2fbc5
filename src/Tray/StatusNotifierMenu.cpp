// SPDX-License-Identifier: GPL-3.0-or-later
#include "StatusNotifierMenu.h"

#include "Platform/Dispatch.h"

#include <QAction>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QGuiApplication>
#include <QMenu>

namespace Linkpace {

namespace {

// A Qt label ("&Quit", "Save && quit") as the menu protocol writes it ("_Quit", "Save & quit"):
// its own mnemonic mark is the underscore, which a label's own underscores then double.
QString mnemonicLabel(const QString &text)
{
    // Walks the text once. An '&' before another character is dropped, and '_' is added unless
    // that character is a second '&'. So "&Quit" gives "_Quit", "Save && quit" gives "Save &
    // quit", "a_b" gives "a__b", and a lone trailing '&' stays as it is.
    QString label;
    for (qsizetype i = 0; i < text.size(); ++i) {
        QChar c = text.at(i);
        if (c == u'&' && i + 1 < text.size()) {
            c = text.at(++i);
            if (c != u'&')
                label += u'_';
        }
        label += c == u'_' ? QStringLiteral("__") : QString(c);
    }
    return label;
}

// A shortcut as key presses, each its modifiers and then its key: [["Control", "Q"]].
QList<QStringList> shortcutKeys(const QKeySequence &sequence)
{
    // A fixed order, so each press lists its modifiers the same way (Control, Alt, Shift, then
    // Super for Qt's Meta), whatever order they were pressed in.
    static const std::pair<Qt::KeyboardModifier, const char *> kModifiers[] = {
        {Qt::ControlModifier, "Control"},
        {Qt::AltModifier, "Alt"},
        {Qt::ShiftModifier, "Shift"},
        {Qt::MetaModifier, "Super"}};
    QList<QStringList> keys;
    for (int i = 0; i < sequence.count(); ++i) {
        const QKeyCombination combination = sequence[i];
        QStringList press;
        for (const auto &[modifier, name] : kModifiers) {
            if (combination.keyboardModifiers() & modifier)
                press << QString::fromLatin1(name);
        }
        // The key alone, without modifiers, in its portable name: Ctrl+Shift+S yields ["Control",
        // "Shift", "S"].
        press << QKeySequence(combination.key()).toString(QKeySequence::PortableText);
        keys << press;
    }
    return keys;
}

QVariantMap actionProperties(const QAction &action)
{
    // A separator carries only its type, with no label and no enabled state.
    if (action.isSeparator())
        return {{QStringLiteral("type"), QStringLiteral("separator")}};
    // Every other item sends label and enabled. Visibility is never sent, because shownActions has
    // already left the hidden actions out.
    QVariantMap properties {{QStringLiteral("label"), mnemonicLabel(action.text())},
                            {QStringLiteral("enabled"), action.isEnabled()}};
    if (action.isCheckable()) {
        properties.insert(QStringLiteral("toggle-type"), QStringLiteral("checkmark"));
        // Toggle properties exist only for checkable actions, 1 when checked and 0 when not. When
        // an action stops being checkable, rebuild lists both as removed.
        properties.insert(QStringLiteral("toggle-state"), action.isChecked() ? 1 : 0);
    }
    if (!action.shortcut().isEmpty())
        properties.insert(QStringLiteral("shortcut"),
                          QVariant::fromValue(shortcutKeys(action.shortcut())));
    return properties;
}

// The actions a QMenu shows: the visible ones, without the separators it folds away (leading,
// trailing and doubled ones), at most the menu's bound.
QList<QPointer<QAction>> shownActions(const QMenu &menu)
{
    QList<QPointer<QAction>> shown;
    for (QAction *action : menu.actions()) {
        if (!action->isVisible())
            continue;
        // A separator is dropped at the start or right after another one. From [sep, A, sep, sep,
        // B, sep] the loop keeps [A, sep, B, sep], and the trailing separator is removed below.
        if (action->isSeparator() && (shown.isEmpty() || shown.last()->isSeparator()))
            continue;
        // The bound is checked after the skips, so folded separators don't count toward kMaxItems.
        if (shown.size() == StatusNotifierMenu::kMaxItems)
            break;
        shown.append(action);
    }
    // At most one trailing separator can remain, since doubled ones were never appended.
    if (!shown.isEmpty() && shown.last()->isSeparator())
        shown.removeLast();
    return shown;
}

} // namespace

StatusNotifierMenu::StatusNotifierMenu(QObject *parent) : QObject(parent)
{
    registerStatusNotifierTypes();
}

StatusNotifierMenu::~StatusNotifierMenu()
{
    // m_menu is a QPointer: if the menu was already deleted elsewhere it reads null, and nothing
    // is deleted twice.
    delete m_menu;
}

void StatusNotifierMenu::setFactory(Factory factory)
{
    m_factory = std::move(factory);
    // Builds at once, so m_shown and m_actions are filled before any panel asks for the layout.
    rebuild();
}

QString StatusNotifierMenu::textDirection() const
{
    return QGuiApplication::layoutDirection() == Qt::RightToLeft ? QStringLiteral("rtl")
                                                                 : QStringLiteral("ltr");
}

bool StatusNotifierMenu::rebuild()
{
    // The old menu goes first and takes its actions with it. m_actions holds QPointers, so any
    // later look at them sees null rather than a freed action.
    delete m_menu;
    m_menu = m_factory ? m_factory() : nullptr;
    const QList<QPointer<QAction>> actions =
        m_menu ? shownActions(*m_menu) : QList<QPointer<QAction>>();
    QList<QVariantMap> shown;
    for (const QAction *action : actions)
        shown.append(actionProperties(*action));
    // The previous snapshot is kept only to compare against below.
    const QList<QVariantMap> before = std::exchange(m_shown, shown);
    m_actions = actions;

    // The shape stays the same when the count and the type at each position match. A change of
    // label, enabled state or check mark keeps the shape and the ids. Adding an item, or turning
    // an item into a separator, changes the shape: panels then fetch the whole layout, with the
    // revision bumped and parent 0.
    bool sameShape = before.size() == shown.size();
    for (qsizetype i = 0; sameShape && i < shown.size(); ++i)
        sameShape =
            before[i].value(QStringLiteral("type")) == shown[i].value(QStringLiteral("type"));
    if (!sameShape) {
        Q_EMIT LayoutUpdated(++m_revision, 0);
        return true;
    }
    QList<DBusMenuItemProperties> updated;
    QList<DBusMenuItemPropertyNames> removed;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        // Example: before [A, sep, B] and after [A, sep, B now checked], only index 2 differs, so
        // id 3 is sent with all its properties.
        if (before[i] == shown[i])
            continue;
        const int id = int(i) + 1;
        updated.append({id, shown[i]});
        QStringList gone;
        // Keys held before and missing now, such as a shortcut that was cleared, go in
        // removedProps so the panel drops them.
        for (auto it = before[i].cbegin(); it != before[i].cend(); ++it) {
            if (!shown[i].contains(it.key()))
                gone << it.key();
        }
        if (!gone.isEmpty())
            removed.append({id, gone});
    }
    // Nothing is emitted when every item is unchanged. False tells the caller that the layout
    // itself did not change.
    if (!updated.isEmpty() || !removed.isEmpty())
        Q_EMIT ItemsPropertiesUpdated(updated, removed);
    return false;
}

QVariantMap StatusNotifierMenu::properties(int id, const QStringList &names) const
{
    // Id 0 is the menu, whose only property says its children form a submenu. Other ids read their
    // snapshot at id - 1, and the callers check them with knows first.
    QVariantMap all = id == 0
        ? QVariantMap {{QStringLiteral("children-display"), QStringLiteral("submenu")}}
        : m_shown.value(id - 1);
    // An empty list of names asks for every property.
    if (names.isEmpty())
        return all;
    QVariantMap chosen;
    for (const QString &name : names) {
        // Names the item lacks are left out, not refused.
        if (all.contains(name))
            chosen.insert(name, all.value(name));
    }
    return chosen;
}

bool StatusNotifierMenu::withinBounds(const QStringList &propertyNames) const
{
    if (propertyNames.size() <= kMaxPropertyNames)
        return true;
    refuse(QStringLiteral("A call names at most %1 properties").arg(kMaxPropertyNames),
           QDBusError::LimitsExceeded);
    return false;
}

template<typename T>
std::optional<QList<T>> StatusNotifierMenu::groupOf(const QDBusMessage &call,
                                                    const QString &signature) const
{
    const QVariant first = call.arguments().value(0);
    // The signature must match exactly, for example "aias" for GetGroupProperties. The first
    // argument must still be an unread QDBusArgument, so that it can be read element by element.
    if (call.signature() != signature || first.metaType() != QMetaType::fromType<QDBusArgument>()) {
        refuse(QStringLiteral("%1 takes (%2)").arg(call.member(), signature));
        return std::nullopt;
    }
    const auto array = first.value<QDBusArgument>();
    QList<T> group;
    array.beginArray();
    // Reads up to kMaxItems + 1 = 65 elements, one per item and one for the menu. Finding a 66th
    // still unread means the call names too many.
    while (!array.atEnd() && group.size() <= kMaxItems) {
        T element;
        array >> element;
        group.append(element);
    }
    const bool more = !array.atEnd();
    array.endArray(); // also where the rest stays unread
    if (more) {
        refuse(QStringLiteral("A call names at most %1 menu items").arg(kMaxItems + 1),
               QDBusError::LimitsExceeded);
        return std::nullopt;
    }
    return group;
}

void StatusNotifierMenu::answer(const QDBusMessage &call, const QVariantList &arguments) const
{
    // A delayed reply stops Qt from sending its own empty reply for these void slots. The reply
    // built here is sent only when the caller wants one.
    setDelayedReply(true);
    if (call.isReplyRequired())
        connection().send(call.createReply(arguments));
}

uint StatusNotifierMenu::GetLayout(int parentId, int recursionDepth,
                                   const QStringList &propertyNames, DBusMenuLayoutItem &layout)
{
    // When the call came over the bus, refuse has already sent an error reply, so the revision
    // returned here goes nowhere.
    if (!withinBounds(propertyNames))
        return m_revision;
    if (!knows(parentId)) {
        refuse(QStringLiteral("No menu item %1").arg(parentId));
        return m_revision;
    }
    layout = {parentId, properties(parentId, propertyNames), {}};
    // The items have no submenus: only the menu itself has children.
    if (parentId == 0 && recursionDepth != 0) {
        // Any non-zero depth, including -1 for unlimited, lists every item; depth 0 returns the
        // menu alone.
        for (int id = 1; id <= m_shown.size(); ++id)
            layout.children.append({id, properties(id, propertyNames), {}});
    }
    return m_revision;
}

void StatusNotifierMenu::GetGroupProperties(const QDBusMessage &call)
{
    const auto ids = groupOf<int>(call, QStringLiteral("aias"));
    const QStringList names = call.arguments().value(1).toStringList();
    if (!ids || !withinBounds(names))
        return;
    QList<int> answered;
    QList<DBusMenuItemProperties> group;
    for (int id : *ids) {
        // Unknown ids are skipped silently and repeated ones are answered once: with three items,
        // [1, 1, 99] gives a single entry, for id 1.
        if (knows(id) && !answered.contains(id)) {
            answered.append(id);
            group.append({id, properties(id, names)});
        }
    }
    answer(call, {QVariant::fromValue(group)});
}

QDBusVariant StatusNotifierMenu::GetProperty(int id, const QString &name)
{
    // An unknown id and an unknown property end in the same refusal.
    const QVariantMap all = knows(id) ? properties(id) : QVariantMap();
    if (!all.contains(name)) {
        refuse(QStringLiteral("No property %1 of menu item %2").arg(name).arg(id));
        // When an error reply has been sent this value is not used; a direct C++ caller gets an
        // empty string.
        return QDBusVariant(QString());
    }
    return QDBusVariant(all.value(name));
}

void StatusNotifierMenu::refuse(const QString &message, QDBusError::ErrorType error) const
{
    // A plain C++ call has no message to answer, so nothing is sent.
    if (calledFromDBus())
        sendErrorReply(error, message);
}

bool StatusNotifierMenu::click(int id, const QString &eventId)
{
    // Id 0, the menu itself, is known even when the menu is empty.
    if (!knows(id))
        return false;
    if (eventId != u"clicked" || id == 0)
        return true; // hovered, opened, closed: nothing to do
    // A guarded pointer taken now: if a rebuild deletes the action before the deferred run, the
    // lambda sees null.
    QPointer<QAction> action = m_actions.value(id - 1);
    Dispatch::mainAsync(this, [this, action] {
        // Checked again when it runs, since the menu may have been rebuilt, or the action
        // disabled, in between.
        if (!action || !action->isEnabled() || action->isSeparator())
            return;
        action->trigger();
        rebuild(); // a check mark moved, or not: the panel shows what holds now
    });
    return true;
}

void StatusNotifierMenu::Event(int id, const QString &eventId, const QDBusVariant &, uint)
{
    if (!click(id, eventId))
        refuse(QStringLiteral("No menu item %1").arg(id));
}

void StatusNotifierMenu::EventGroup(const QDBusMessage &call)
{
    const auto events = groupOf<DBusMenuEvent>(call, QStringLiteral("a(isvu)"));
    if (!events)
        return;
    // The same event twice in one group is one click.
    QList<std::pair<int, QString>> handled;
    QList<int> idErrors;
    // An empty group is answered with no errors rather than refused. With three items, [(5,
    // clicked), (1, clicked)] clicks item 1 and answers idErrors [5]. If every id is unknown, the
    // call is refused.
    bool anyKnown = events->isEmpty();
    for (const DBusMenuEvent &event : *events) {
        const std::pair<int, QString> key {event.id, event.eventId};
        if (handled.contains(key))
            continue;
        handled.append(key);
        // Pairs that differ only in their event are each handled: (1, clicked) and (1, hovered)
        // both reach click.
        if (click(event.id, event.eventId))
            anyKnown = true;
        else if (!idErrors.contains(event.id))
            idErrors.append(event.id);
    }
    if (!anyKnown)
        refuse(QStringLiteral("No such menu items"));
    else
        answer(call, {QVariant::fromValue(idErrors)});
}

bool StatusNotifierMenu::AboutToShow(int id)
{
    if (!knows(id)) {
        refuse(QStringLiteral("No menu item %1").arg(id));
        return false;
    }
    // Only the menu itself is rebuilt. True asks the panel to fetch the layout again, which
    // happens only when rebuild reports a changed shape.
    return id == 0 && rebuild();
}

void StatusNotifierMenu::AboutToShowGroup(const QDBusMessage &call)
{
    const auto ids = groupOf<int>(call, QStringLiteral("ai"));
    if (!ids)
        return;
    bool menuShown = false;
    QList<int> idErrors;
    for (int id : *ids) {
        // Id 0 is never an error, and unknown ids are listed once each. Known items other than 0
        // need nothing.
        if (id == 0)
            menuShown = true;
        else if (!knows(id) && !idErrors.contains(id))
            idErrors.append(id);
    }
    // Only the menu itself has children to show; it is built once however often it is named.
    const QList<int> updatesNeeded = menuShown && rebuild() ? QList<int> {0} : QList<int> {};
    // Both arrays go in one reply; updatesNeeded is [0] only when the layout changed.
    answer(call, {QVariant::fromValue(updatesNeeded), QVariant::fromValue(idErrors)});
}

} // namespace Linkpace
