/*
 * Collects what applies to one user into a JSON document by sending reads to nodes of the
 * console's tree and listening to TaskObserver for the results. start() sends the first round, and
 * later rounds pick their nodes from lists read before. While request() keeps m_collecting set,
 * accepted() notes the serials of new tasks in m_pending; taskEnded() takes them out again and
 * moves to the next round once none is left. delivered() keeps the data in m_reads, from which
 * build(), together with the live tree, makes m_document before it emits finished().
 */
#include "usersecuritysummary.h"

#include "abstracttask.h"
#include "capabilitynames.h"
#include "consolesettings.h"
#include "element.h"
#include "elementdatajson.h"
#include "elementwidget.h"
#include "module.h"
#include "orvelsafepolicy.h"
#include "processaudit.h"
#include "taskobserver.h"

#include <QJsonArray>

namespace {

// Compared with group titles in build(): membership in this group decides the login result for
// policy value 2.
const QString adminGroup = QStringLiteral("orvel-admin");

QString str(const char *text)
{
    return QString::fromLatin1(text);
}

Element *asElement(TreeNode *node)
{
    return qobject_cast<Element *>(node);
}

// The first child of node whose operation type is type.
Element *childOfType(const TreeNode *node, const QString &type)
{
    if (!node)
        return nullptr;
    for (TreeNode *child : node->childNodes()) {
        Element *element = asElement(child);
        // The cast gives null for a tree node that is not an Element, so such children are passed
        // over.
        if (element && element->operationType() == type)
            return element;
    }
    return nullptr;
}

// A fixed node of the computer's branch by its operation type. The search
// does not enter lists: fixed nodes never hang under one, and the users'
// list holds a node for every account.
Element *fixedNode(TreeNode *computer, const QString &type)
{
    if (!computer)
        return nullptr;
    // Breadth first: nodes are taken from the front and their children added at the back, so the
    // match nearest to the computer wins.
    QList<TreeNode *> queue{computer};
    while (!queue.isEmpty()) {
        TreeNode *node = queue.takeFirst();
        Element *element = asElement(node);
        // Tested before the container check below, so that a list itself can be found although its
        // children are not searched.
        if (element && element->operationType() == type)
            return element;
        if (element && element->kind() == Element::ContainerKind)
            continue;
        queue.append(node->childNodes());
    }
    return nullptr;
}

// An empty object stands for "no element or no data"; callers test isEmpty() or get undefined
// values from it, so they need no null check of their own.
QJsonObject dataJson(const TreeNode *node)
{
    const auto *element = qobject_cast<const Element *>(node);
    return element && element->elementData() ? ElementDataJson::toJson(*element->elementData()) : QJsonObject();
}

// A missing or unreadable value counts as 0. Callers for which 0 is a real value must therefore
// check first that there is data at all, as labelItem() does.
quint64 number(const QJsonValue &value)
{
    quint64 result = 0;
    if (!ElementDataJson::toUInt64(value, &result))
        result = 0;
    return result;
}

QString path(TreeNode *node)
{
    return node ? ConsoleSettings::settingPath(node) : QString();
}

// The item of a MAC list (categories, levels, integrity levels) whose value
// is value: {"number", "name", "path"}; name and path null when the list has
// no such item.
QJsonObject labelItem(const Element *list, quint64 value)
{
    // Starts as the "not found" answer, with the number alone; the loop fills in the name and path
    // if it finds the item.
    QJsonObject item{{str("number"), double(value)}, {str("name"), QJsonValue()}, {str("path"), QJsonValue()}};
    if (!list)
        return item;
    for (TreeNode *child : list->childNodes()) {
        const QJsonObject data = dataJson(child);
        // The test for empty data matters for value 0: number() turns a missing value into 0, so a
        // child without data would otherwise pass as the item for level or category 0.
        if (data.isEmpty() || number(data.value(str("value"))) != value)
            continue;
        const QString synonym = data.value(str("synonym")).toString();
        // The synonym is preferred as the name, with the node's title in its place when there is
        // none. asElement() cannot give null here, since the data just found came from an Element.
        item.insert(str("name"), synonym.isEmpty() ? asElement(child)->title() : synonym);
        item.insert(str("path"), path(child));
        break;
    }
    return item;
}

// One item for each set bit, lowest first; the bit's position, not its weight, is the category's
// value. Set 0x5 has bits 0 and 2 and so gives the items numbered 0 and 2.
QJsonArray categoryItems(const Element *list, quint64 set)
{
    QJsonArray items;
    for (int bit = 0; bit < 64; ++bit) {
        if (set & (quint64(1) << bit))
            items.append(labelItem(list, quint64(bit)));
    }
    return items;
}

QJsonArray eventNames(quint64 mask)
{
    QJsonArray names;
    const QString text = ProcessAudit::instance()->auditToString(mask);
    // Splitting an empty text would give one empty name, so an empty mask text must leave the
    // array empty.
    if (!text.isEmpty()) {
        for (const QString &name : text.split(QLatin1Char(',')))
            names.append(name);
    }
    return names;
}

QJsonArray capabilityNames(const QList<CapabilityNames::Capability> &known, quint64 set)
{
    QJsonArray names;
    // Starts as the whole set and loses each bit that gets a name. With set 0x5 and a name known
    // for bit 0 alone, the result is that name followed by the hex form of 0x4.
    quint64 unnamed = set;
    for (const CapabilityNames::Capability &capability : known) {
        // The range check comes before the shift, because shifting a 64-bit value by a negative
        // count or by 64 or more is undefined.
        if (capability.bit >= 0 && capability.bit < 64 && (set & (quint64(1) << capability.bit))) {
            names.append(capability.name);
            unnamed &= ~(quint64(1) << capability.bit);
        }
    }
    // Bits no name is known for, as the audit texts show them.
    if (unnamed)
        names.append(ElementDataJson::hex(unnamed));
    return names;
}

// The policy's stored number as a name; 0, which build() also gets when the read holds no value,
// falls under "NotDefined".
QString loginPolicyName(int value)
{
    switch (value) {
    case 1:
        return str("AllowedToAll");
    case 2:
        return str("AllowedToAdmin");
    case 3:
        return str("ForbiddenToAll");
    default:
        return str("NotDefined");
    }
}

} // namespace

// Keeps the user's name beside the pointer, because liveUser() needs it once the node itself has
// been deleted and m_user has become null.
UserSecuritySummary::UserSecuritySummary(Element *computer, Element *user, QObject *parent)
    : QObject(parent)
    , m_computer(computer)
    , m_user(user)
    , m_userName(user ? user->title() : QString())
{
    TaskObserver *observer = TaskObserver::instance(nullptr);
    // Direct, so that accepted() runs inside performOperation(), while request() still has
    // m_collecting set. A queued call would come after the flag is cleared and the task would not
    // be waited for.
    connect(observer, &TaskObserver::taskAccepted, this, &UserSecuritySummary::accepted, Qt::DirectConnection);
    connect(observer, &TaskObserver::taskFinished, this, &UserSecuritySummary::taskEnded);
    connect(observer, &TaskObserver::readDelivered, this, &UserSecuritySummary::delivered);
}

UserSecuritySummary::~UserSecuritySummary() = default;

QString UserSecuritySummary::auditRule()
{
    return str("none");
}

// Takes every task accepted while request() is sending, so further tasks that the same operation
// starts are waited for too. Their elements go into m_asked, by which readList() avoids asking a
// list twice.
void UserSecuritySummary::accepted(const AbstractTask *task)
{
    if (!m_collecting)
        return;
    m_pending.insert(task->taskDescription().serial);
    if (Element *element = task->element())
        m_asked.insert(element);
}

void UserSecuritySummary::taskEnded(const TaskDescription &description)
{
    // remove() is false for serials that are not the summary's, so tasks of the window do not move
    // the rounds. A task that ends while request() is still sending must not end the round either;
    // start(), secondRound() and thirdRound() check m_pending themselves after their last request.
    if (m_pending.remove(description.serial) && m_pending.isEmpty() && !m_collecting)
        roundEnded();
}

// Stores a JSON copy by element, so build() does not depend on what the node holds later; a second
// delivery for the same element replaces the first.
void UserSecuritySummary::delivered(Element *element, const ElementData *data)
{
    // Only while the summary's own reads run: a read that the window
    // sends meanwhile delivers the same kind of data anyway.
    if (isRunning() && element && data)
        m_reads.insert(element, ElementDataJson::toJson(*data));
}

// Climbs from node to the root and compares each step with the sources, so a task on a child of a
// list or of the user's node counts as well. A source that has been deleted is a null QPointer and
// matches nothing, since n is not null inside the loop.
bool UserSecuritySummary::dependsOn(const TreeNode *node) const
{
    for (const TreeNode *n = node; n; n = n->parentNode()) {
        for (const QPointer<Element> &source : m_sources) {
            if (source == n)
                return true;
        }
    }
    return false;
}

void UserSecuritySummary::request(Element *element, quint64 code)
{
    // An element that does not offer the operation is left out altogether: no task is started, so
    // the round does not wait for it.
    if (!element || !(element->availableOperations() & code))
        return;
    if (!m_sources.contains(element))
        m_sources.append(element);
    // Set just around performOperation(): this flag alone tells the summary's tasks from those
    // that other parts of the console start.
    m_collecting = true;
    // Flag 1, as a plug-in asks for the lists a read depends on: the
    // summary reads every list it needs itself, so no read refreshes its
    // own (the device records' read would read the users list again when
    // "paranoid", and take the user's node away).
    element->performOperation(code, nullptr, 1);
    m_collecting = false;
}

void UserSecuritySummary::read(Element *element)
{
    if (!element)
        return;
    // The page must know its element before the read is sent, hence this order. A node without a
    // page is read all the same.
    if (ElementWidget *page = element->elementWidget(ViewEditRole)) {
        page->setCurrentElement(element);
        page->setRole(ViewEditRole);
        page->linkExternalElements();
    }
    // Dropped before the request, so a read that delivers nothing leaves no entry. build() then
    // writes null for that setting, or uses the list's own data for a device record.
    m_reads.remove(element);
    request(element, Operation::ReadElement);
}

void UserSecuritySummary::readList(Element *list)
{
    if (!list)
        return;
    // Noted even when the list is not read again below, because the summary still uses its items
    // and dependsOn() has to report changes to them.
    if (!m_sources.contains(list))
        m_sources.append(list);
    const bool paranoid = list->module() && list->module()->getData(str("paranoid")).toBool();
    // m_asked is emptied only by start(), so a list that an earlier read of this run asked for is
    // not sent a second read, even for a "paranoid" module.
    if (m_asked.contains(list) || !(list->canFetchMore() || paranoid))
        return;
    request(list, Operation::ReadChildren);
}

void UserSecuritySummary::start()
{
    if (isRunning())
        return;
    // Set before the first request, since delivered() ignores data unless isRunning() is true.
    m_round = 1;
    m_reads.clear();
    m_asked.clear();
    m_sources.clear();
    m_document = QJsonObject();
    // Without a user or computer there is nothing to read; build() then leaves an empty document
    // and finished() is emitted before start() returns.
    if (!liveUser() || !m_computer) {
        build();
        return;
    }
    // The user's node covers everything below it for dependsOn(), whether or not its children
    // offer a read.
    m_sources.append(m_user);
    // The lookups may give null when a plug-in's node is not in the tree; read() and readList()
    // return at once for it, and build() writes null for that section.
    read(childOfType(m_user, str("LocalUserMac")));
    readList(fixedNode(m_computer, str("LocalMacCategories")));
    readList(fixedNode(m_computer, str("LocalMacLevels")));
    readList(fixedNode(m_computer, str("LocalMacILevels")));
    read(childOfType(m_user, str("LocalUserAudit")));
    read(fixedNode(m_computer, str("LocalAudit")));
    read(childOfType(m_user, str("LocalUserCapabilities")));
    read(fixedNode(m_computer, str("VelcorLocalLogin")));
    readList(fixedNode(m_computer, str("LocalGroups")));
    // With no task outstanding, taskEnded() will not be called for this round, so it is ended
    // here. The same check in the later rounds lets the run go through to build() in one call.
    if (m_pending.isEmpty())
        roundEnded();
}

// Called at the start of every round and in build(), as any wait between them may have seen the
// node replaced. The result is null when no account of that name is in the list any more.
Element *UserSecuritySummary::liveUser()
{
    // A read of the users list (another page's, a script's) replaces every
    // account node: the user is then found again by name.
    if (!m_user && m_computer) {
        if (Element *users = fixedNode(m_computer, str("LocalUsers"))) {
            for (TreeNode *node : users->childNodes()) {
                Element *element = asElement(node);
                if (element && element->title() == m_userName) {
                    m_user = element;
                    break;
                }
            }
        }
    }
    return m_user.data();
}

// m_round still holds the round that has just ended; the method called here sets the next number
// itself.
void UserSecuritySummary::roundEnded()
{
    if (m_round == 1)
        secondRound();
    else if (m_round == 2)
        thirdRound();
    else if (m_round == 3)
        build();
}

namespace {

// The user's groups: the primary one (by id) and those that list the user
// as a member, in the groups list's order.
QList<Element *> groupsOf(const Element *user, const Element *groups)
{
    QList<Element *> found;
    if (!user || !groups)
        return found;
    // A missing "gid" leaves this invalid. The isValid() test below is needed because two invalid
    // variants compare as equal, which would make every group without an id the primary one.
    const QVariant primary = user->elementData() ? user->elementData()->property(str("gid")) : QVariant();
    for (TreeNode *node : groups->childNodes()) {
        Element *group = asElement(node);
        const ElementData *data = group ? group->elementData() : nullptr;
        if (!data)
            continue;
        // A group that is primary and also lists the user is added once. For a user with gid 1000,
        // the group with gid 1000 and one whose members name the user are both found, in list
        // order.
        const bool isPrimary = primary.isValid() && data->property(str("gid")) == primary;
        if (isPrimary || data->property(str("members")).toStringList().contains(user->title()))
            found.append(group);
    }
    return found;
}

// The device records that name the user or one of groups.
QList<Element *> devicesOf(const Element *user, const QStringList &groups, const Element *devices)
{
    QList<Element *> found;
    if (!user || !devices)
        return found;
    for (TreeNode *node : devices->childNodes()) {
        const QJsonObject data = dataJson(node);
        const QString owner = data.value(str("user")).toString();
        const QString group = data.value(str("group")).toString();
        // Empty names are ruled out first, so a record without a user or group does not match by
        // accident. A match needs data, so asElement() gives a real element for it.
        if ((!owner.isEmpty() && owner == user->title()) || (!group.isEmpty() && groups.contains(group)))
            found.append(asElement(node));
    }
    return found;
}

QStringList titles(const QList<Element *> &elements)
{
    QStringList names;
    for (const Element *element : elements)
        names.append(element->title());
    return names;
}

} // namespace

// The group nodes come from the groups list, which is complete only when round one has ended; that
// is why their audit settings are not asked for earlier.
void UserSecuritySummary::secondRound()
{
    m_round = 2;
    if (liveUser() && m_computer) {
        for (Element *group : groupsOf(m_user, fixedNode(m_computer, str("LocalGroups"))))
            read(childOfType(group, str("LocalGroupAudit")));
        // After the MAC lists: the records' list reads the lists its page
        // offers (users, groups, categories, levels) while they are unread.
        readList(fixedNode(m_computer, str("LocalDeviceDevices")));
    }
    if (m_pending.isEmpty())
        thirdRound();
}

void UserSecuritySummary::thirdRound()
{
    m_round = 3;
    if (liveUser() && m_computer) {
        // The groups are looked up again rather than kept from round two, so no group pointer has
        // to outlive a wait for tasks.
        const QList<Element *> groups = groupsOf(m_user, fixedNode(m_computer, str("LocalGroups")));
        // Needs the records' list of round two. Each matching record is read by itself for its
        // full data.
        for (Element *device : devicesOf(m_user, titles(groups), fixedNode(m_computer, str("LocalDeviceDevices"))))
            read(device);
    }
    if (m_pending.isEmpty())
        build();
}

void UserSecuritySummary::build()
{
    // Set first, so that isRunning() is already false and isFinished() true for whoever handles
    // finished(), which may also call start() again.
    m_round = 4;
    QJsonObject document;
    Element *user = liveUser();
    Element *computer = m_computer.data();
    if (!user || !computer) {
        m_document = document;
        emit finished();
        return;
    }
    document.insert(str("user"), user->title());
    document.insert(str("path"), path(user));

    Element *groupList = fixedNode(computer, str("LocalGroups"));
    const QList<Element *> groups = groupsOf(user, groupList);
    const QVariant primary = user->elementData() ? user->elementData()->property(str("gid")) : QVariant();
    QJsonArray groupItems;
    for (Element *group : groups) {
        // Not null, since groupsOf() skips groups without data.
        const ElementData *data = group->elementData();
        groupItems.append(QJsonObject{{str("name"), group->title()},
                                      {str("gid"), data->property(str("gid")).toDouble()},
                                      {str("primary"), data->property(str("gid")) == primary},
                                      {str("path"), path(group)}});
    }
    document.insert(str("groups"), groupItems);
    document.insert(str("groupsPath"), groupList ? QJsonValue(path(groupList)) : QJsonValue());

    // The label, with the names of its levels and categories.
    Element *label = childOfType(user, str("LocalUserMac"));
    // Tests for this run's delivered data and not just for the node, so a label that could not be
    // read shows as null instead of as zeros.
    if (label && m_reads.contains(label)) {
        // Unlike the audit and capability reads, the label's values lie one level deeper, under
        // "properties".
        const QJsonObject properties = m_reads.value(label).value(str("properties")).toObject();
        const Element *categories = fixedNode(computer, str("LocalMacCategories"));
        const Element *levels = fixedNode(computer, str("LocalMacLevels"));
        QJsonObject mac;
        mac.insert(str("path"), path(label));
        mac.insert(str("macEnabled"), OrvelSafepolicy::isEnabled(str("orvel-mac-control")));
        mac.insert(str("integrityEnabled"), OrvelSafepolicy::isEnabled(str("orvel-mic-control")));
        const quint64 minCategories = number(properties.value(str("minCategory")));
        const quint64 maxCategories = number(properties.value(str("maxCategory")));
        mac.insert(str("minLevel"), labelItem(levels, number(properties.value(str("minLevel")))));
        mac.insert(str("maxLevel"), labelItem(levels, number(properties.value(str("maxLevel")))));
        // Sets are written in hex beside their names because a JSON number is a double and holds
        // whole numbers exactly only up to 2^53, while a set can use all 64 bits.
        mac.insert(str("minCategorySet"), ElementDataJson::hex(minCategories));
        mac.insert(str("maxCategorySet"), ElementDataJson::hex(maxCategories));
        mac.insert(str("minCategories"), categoryItems(categories, minCategories));
        mac.insert(str("maxCategories"), categoryItems(categories, maxCategories));
        mac.insert(str("integrityLevel"),
                   labelItem(fixedNode(computer, str("LocalMacILevels")), number(properties.value(str("maxILevel")))));
        document.insert(str("mac"), mac);
    } else {
        document.insert(str("mac"), QJsonValue());
    }

    // Audit: the personal settings, each group's, the default.
    const auto auditSetting = [this](Element *node, const QString &scope) -> QJsonValue {
        // Null means that the setting was not read. A missing "valid" counts as personal, and the
        // default is marked so in any case; a group whose "valid" is false is still listed with
        // its masks, but with "personal" false.
        if (!node || !m_reads.contains(node))
            return QJsonValue();
        const QJsonObject data = m_reads.value(node);
        const quint64 success = number(data.value(str("successAudit")));
        const quint64 failure = number(data.value(str("failAudit")));
        return QJsonObject{{str("scope"), scope},
                           {str("name"), data.value(str("name")).toString()},
                           {str("path"), path(node)},
                           {str("personal"), scope == str("default") || data.value(str("valid")).toBool(true)},
                           {str("successAudit"), ElementDataJson::hex(success)},
                           {str("successEvents"), eventNames(success)},
                           {str("failAudit"), ElementDataJson::hex(failure)},
                           {str("failEvents"), eventNames(failure)}};
    };
    Element *userAudit = childOfType(user, str("LocalUserAudit"));
    Element *defaultAudit = fixedNode(computer, str("LocalAudit"));
    // The section is there as soon as one of the nodes exists; a setting that was not read is then
    // null inside it.
    if (userAudit || defaultAudit) {
        QJsonObject audit;
        audit.insert(str("rule"), auditRule());
        // Stays null because auditRule() fixes no order between the settings.
        audit.insert(str("applied"), QJsonValue());
        audit.insert(str("user"), auditSetting(userAudit, str("user")));
        QJsonArray groupSettings;
        for (Element *group : groups) {
            const QJsonValue setting = auditSetting(childOfType(group, str("LocalGroupAudit")), str("group"));
            // Groups whose setting was not read are left out, so the array holds objects and no
            // nulls.
            if (setting.isObject())
                groupSettings.append(setting);
        }
        audit.insert(str("groups"), groupSettings);
        audit.insert(str("default"), auditSetting(defaultAudit, str("default")));
        document.insert(str("audit"), audit);
    } else {
        document.insert(str("audit"), QJsonValue());
    }

    Element *capabilities = childOfType(user, str("LocalUserCapabilities"));
    if (capabilities && m_reads.contains(capabilities)) {
        const QJsonObject data = m_reads.value(capabilities);
        const quint64 linuxSet = number(data.value(str("linuxCapabilities")));
        const quint64 velcorSet = number(data.value(str("velcorCapabilities")));
        document.insert(
            str("capabilities"),
            QJsonObject{{str("path"), path(capabilities)},
                        {str("personal"), data.value(str("valid")).toBool(true)},
                        {str("linuxCapabilities"), ElementDataJson::hex(linuxSet)},
                        {str("linux"), capabilityNames(CapabilityNames::linuxCapabilities(), linuxSet)},
                        {str("velcorCapabilities"), ElementDataJson::hex(velcorSet)},
                        {str("velcor"), capabilityNames(CapabilityNames::velcorCapabilities(), velcorSet)}});
    } else {
        document.insert(str("capabilities"), QJsonValue());
    }

    Element *login = fixedNode(computer, str("VelcorLocalLogin"));
    if (login && m_reads.contains(login)) {
        // A missing value becomes 0, which is treated below as "allowed to all".
        const int value = m_reads.value(login).value(str("value")).toInt();
        Element *admins = nullptr;
        // Searches the user's own groups, which answers whether the user is an administrator.
        for (Element *group : groups) {
            if (group->title() == adminGroup)
                admins = group;
        }
        // Searched in the whole list, because the group's path is given even when the user is not
        // a member.
        Element *adminNode = nullptr;
        if (groupList) {
            for (TreeNode *node : groupList->childNodes()) {
                if (asElement(node) && asElement(node)->title() == adminGroup) {
                    adminNode = asElement(node);
                    break;
                }
            }
        }
        // Matters for value 2 alone: there a member of the group gets "allowed" true and anyone
        // else false. With 0 or 1 it is true for both, with 3 false for both.
        const bool administrator = admins != nullptr;
        // No value in the file counts as "allowed to all", as the policy's
        // page says.
        const bool allowed = value == 0 || value == 1 || (value == 2 && administrator);
        document.insert(str("login"), QJsonObject{{str("path"), path(login)},
                                                  {str("value"), value},
                                                  {str("policy"), loginPolicyName(value)},
                                                  {str("administratorsGroup"), adminGroup},
                                                  {str("administratorsGroupPath"),
                                                   adminNode ? QJsonValue(path(adminNode)) : QJsonValue()},
                                                  {str("administrator"), administrator},
                                                  {str("allowed"), allowed}});
    } else {
        document.insert(str("login"), QJsonValue());
    }

    Element *deviceList = fixedNode(computer, str("LocalDeviceDevices"));
    if (deviceList) {
        QJsonArray devices;
        const QStringList groupNames = titles(groups);
        for (Element *device : devicesOf(user, groupNames, deviceList)) {
            // The record's own read is preferred; if it delivered nothing, the data the list gave
            // the node is used, so the record is still shown.
            const QJsonObject data = m_reads.contains(device) ? m_reads.value(device) : dataJson(device);
            const QString owner = data.value(str("user")).toString();
            const QString group = data.value(str("group")).toString();
            // Tells why the record applies, with the same tests as devicesOf(); a record that
            // names both the user and one of the groups gets both entries.
            QJsonArray via;
            if (!owner.isEmpty() && owner == user->title())
                via.append(str("user"));
            if (!group.isEmpty() && groupNames.contains(group))
                via.append(str("group"));
            // The mode is written in octal, padded to three digits after a leading 0: 432 becomes
            // "0660" and 6 becomes "0006". The node's title stands in for a missing name.
            devices.append(QJsonObject{
                {str("name"), data.value(str("name")).toString(device->title())},
                {str("path"), path(device)},
                {str("enabled"), data.value(str("enabled")).toBool()},
                {str("user"), owner},
                {str("group"), group},
                {str("mode"), QStringLiteral("0%1").arg(data.value(str("mode")).toInt(), 3, 8, QLatin1Char('0'))},
                {str("rules"), data.value(str("rules")).toArray()},
                {str("via"), via}});
        }
        // An empty array means that the list exists but no record applies; null, below, means that
        // there is no such list.
        document.insert(str("devices"), devices);
    } else {
        document.insert(str("devices"), QJsonValue());
    }
    document.insert(str("devicesPath"), deviceList ? QJsonValue(path(deviceList)) : QJsonValue());

    // Stored before the signal, so that a handler can call document() at once.
    m_document = document;
    emit finished();
}
