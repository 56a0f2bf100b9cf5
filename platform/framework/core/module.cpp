#include "module.h"

#include "element.h"
#include "elementwidget.h"
#include "sysroot.h"
#include "systemroot.h"

#include <QFile>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Every live module, in the order they were made, for findModule(). Never
// destroyed: plug-in objects (and their modules) may be deleted by Qt's own
// clean-up after the statics of this library are gone.
QList<Module *> &liveModules()
{
    static auto *modules = new QList<Module *>;
    return *modules;
}

// How many live modules withhold administration (data "administrator"
// false). While none does, isAdministratorHierarchy() has no module to look
// for up the hierarchy: every node of a list asks it.
std::atomic<int> withholdingModules{0};

} // namespace

Module::Module(const QString &name, QObject *parent, bool expandOnLoad)
    : QObject(parent)
    , m_expandOnLoad(expandOnLoad)
{
    setObjectName(name);
    liveModules().append(this);
}

Module::~Module()
{
    liveModules().removeOne(this);
    if (m_withholdsAdministrator)
        withholdingModules.fetch_sub(1, std::memory_order_relaxed);
    // Pages are widgets and cannot have the module as Qt parent; a page that
    // the console still shows is deleted here too (it leaves its container).
    for (const QPointer<ElementWidget> &widget : qAsConst(m_widgets))
        delete widget.data();
}

QList<TreeNode *> Module::elementNodes() const
{
    QList<TreeNode *> nodes;
    for (Element *element : m_elements)
        nodes.append(element);
    return nodes;
}

void Module::appendElement(Element *element)
{
    if (!element || m_elements.contains(element))
        return;
    element->setParent(this);
    m_elements.append(element);
}

Element *Module::element(const QString &type) const
{
    for (Element *element : m_elements) {
        if (element->elementType() == type)
            return element;
    }
    for (Element *element : m_elements) {
        if (element->elementName() == type)
            return element;
    }
    return nullptr;
}

void Module::insertElementWidget(ElementWidget *widget)
{
    // After the pages waiting, so that the order of insertion stays.
    makeElementWidgets();
    if (widget && !m_widgets.contains(widget)) {
        m_widgets.append(widget);
        if (m_connectsWidgets)
            connectElementWidget(widget);
    }
}

void Module::insertElementWidget(ElementWidgetMaker make)
{
    insertElementWidget(QString(), std::move(make));
}

void Module::insertElementWidget(const QString &type, ElementWidgetMaker make)
{
    if (make)
        m_widgetMakers.push_back({type, std::move(make)});
}

void Module::makeElementWidgets() const
{
    // Taken out first: a page that asks its module for a page while it is
    // made finds those made before it, and is not made twice.
    std::vector<WidgetMaker> makers;
    makers.swap(m_widgetMakers);
    for (const WidgetMaker &maker : makers) {
        std::unique_ptr<ElementWidget> widget = maker.make();
        if (!widget)
            continue;
        if (!maker.type.isEmpty() && widget->elementType() != maker.type)
            qWarning("Module %s: a page added as of type \"%s\" is of type \"%s\"", qPrintable(objectName()),
                     qPrintable(maker.type), qPrintable(widget->elementType()));
        ElementWidget *page = widget.release(); // owned through m_widgets, deleted by ~Module
        m_widgets.append(page);
        if (m_connectsWidgets)
            const_cast<Module *>(this)->connectElementWidget(page);
    }
}

QList<ElementWidget *> Module::elementWidgets() const
{
    makeElementWidgets();
    QList<ElementWidget *> widgets;
    for (const QPointer<ElementWidget> &widget : qAsConst(m_widgets)) {
        if (widget)
            widgets.append(widget.data());
    }
    return widgets;
}

ElementWidget *Module::elementWidget(const QString &type) const
{
    makeElementWidgets();
    for (const QPointer<ElementWidget> &widget : qAsConst(m_widgets)) {
        if (widget && widget->elementType() == type)
            return widget.data();
    }
    for (const QPointer<ElementWidget> &widget : qAsConst(m_widgets)) {
        if (widget && !widget->secondElementType().isEmpty() && widget->secondElementType() == type)
            return widget.data();
    }
    return nullptr;
}

bool Module::hasElementWidget(const QString &type) const
{
    const bool typesKnown = std::all_of(m_widgetMakers.cbegin(), m_widgetMakers.cend(),
                                        [](const WidgetMaker &maker) { return !maker.type.isEmpty(); });
    if (!typesKnown)
        return elementWidget(type) != nullptr;
    // A page made may have gone (deleted by its viewer); one waiting is
    // made when asked for.
    const bool waiting = std::any_of(m_widgetMakers.cbegin(), m_widgetMakers.cend(),
                                     [&type](const WidgetMaker &maker) { return maker.type == type; });
    if (waiting)
        return true;
    for (const QPointer<ElementWidget> &widget : qAsConst(m_widgets)) {
        if (widget
            && (widget->elementType() == type
                || (!widget->secondElementType().isEmpty() && widget->secondElementType() == type)))
            return true;
    }
    return false;
}

void Module::connectElementWidgets()
{
    m_connectsWidgets = true;
    for (const QPointer<ElementWidget> &widget : qAsConst(m_widgets)) {
        if (widget)
            connectElementWidget(widget.data());
    }
}

void Module::connectElementWidget(ElementWidget *widget)
{
    connect(
        widget, &ElementWidget::changed, this,
        [this, widget](bool changed) { emit elementWidgetChanged(widget, changed); }, Qt::UniqueConnection);
}

Module *Module::findModule(const QString &name)
{
    for (Module *module : qAsConst(liveModules())) {
        if (module->name() == name)
            return module;
    }
    return nullptr;
}

void Module::performOperation(ContextOperation *context, OperationType code, ElementData *data, int flag)
{
    Q_UNUSED(data);
    emit operationRequested(context, code, flag);
}

// The login name and primary group id of uid. Inside a system root the
// root's own /etc/passwd names the accounts (the machine's may not know them
// at all); on the real root the system's name service does, so that
// directory accounts are found too.
static bool lookUpAccount(uid_t uid, QString *userName, QByteArray *userGroup)
{
    if (SystemRoot::root().isEmpty()) {
        const struct passwd *pw = ::getpwuid(uid);
        if (!pw)
            return false;
        *userName = QString::fromLocal8Bit(pw->pw_name);
        *userGroup = QByteArray::number(qulonglong(pw->pw_gid));
        return true;
    }
    QFile passwd(SystemRoot::path(QStringLiteral("/etc/passwd")));
    if (!passwd.open(QIODevice::ReadOnly))
        return false;
    const QByteArray id = QByteArray::number(qulonglong(uid));
    while (!passwd.atEnd()) {
        const QList<QByteArray> fields = passwd.readLine().trimmed().split(':');
        if (fields.size() < 7 || fields.at(0).isEmpty() || fields.at(2) != id)
            continue;
        *userName = QString::fromLocal8Bit(fields.at(0));
        *userGroup = fields.at(3);
        return true;
    }
    return false;
}

static bool isMemberOfAdminGroup(uid_t uid)
{
    QString userName;
    QByteArray userGroup;
    lookUpAccount(uid, &userName, &userGroup);

    QFile group(SystemRoot::path(QStringLiteral("/etc/group")));
    if (!group.open(QIODevice::ReadOnly))
        return false;
    while (!group.atEnd()) {
        const QByteArray line = group.readLine().trimmed();
        const QList<QByteArray> fields = line.split(':');
        if (fields.size() < 4 || fields.at(0) != "orvel-admin")
            continue;
        if (!userGroup.isEmpty() && fields.at(2) == userGroup)
            return true;
        const QList<QByteArray> members = fields.at(3).split(',');
        for (const QByteArray &member : members) {
            if (!userName.isEmpty() && QString::fromLocal8Bit(member.trimmed()) == userName)
                return true;
        }
    }
    return false;
}

namespace {

// What tells whether a file still holds what it held: a file rewritten in
// place changes its size or its times, one put in its place (a rename)
// its inode. (The name service's own caches check the same.)
struct FileStamp
{
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    static FileStamp of(const QString &path)
    {
        FileStamp stamp;
        struct stat info;
        if (::stat(QFile::encodeName(path).constData(), &info) != 0)
            return stamp;
        stamp.exists = true;
        stamp.device = info.st_dev;
        stamp.inode = info.st_ino;
        stamp.size = info.st_size;
        stamp.modified = info.st_mtim;
        stamp.changed = info.st_ctim;
        return stamp;
    }

    bool operator==(const FileStamp &other) const
    {
        return exists == other.exists && device == other.device && inode == other.inode && size == other.size
               && modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec
               && changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
    }
};

// The last verdict on a user other than root, with what it was made from.
// It stands while the user, the system root and both account files are as
// they were, for two seconds at most (an account of a directory service,
// found through the name service on the real root, may change without
// /etc/passwd). The files (and the system root) are looked at again when
// the last look is a tenth of a second old: a tree of 10,000 users asks some
// 60,000 times. Without it every node of a list read both files through for
// a user who is not root.
struct KnownVerdict
{
    bool valid = false;
    uid_t user = 0;
    std::string root; // as the environment gives it: no text made per ask
    FileStamp passwd;
    FileStamp group;
    std::chrono::steady_clock::time_point made;
    std::chrono::steady_clock::time_point looked;
    bool administrator = false;
};

constexpr std::chrono::seconds verdictLifetime{2};
constexpr std::chrono::milliseconds filesLookedAtAfter{100};

// Never destroyed, as liveModules(): pages and plug-ins may still ask
// while Qt cleans up after the statics of this library are gone.
std::mutex &verdictMutex()
{
    static auto *mutex = new std::mutex;
    return *mutex;
}

// Guarded by verdictMutex(); never destroyed either.
KnownVerdict &knownVerdict()
{
    static auto *verdict = new KnownVerdict;
    return *verdict;
}

// The effective user id, or -1 before it is asked for.
std::atomic<qint64> knownEffectiveUser{-1};

uid_t effectiveUser()
{
    qint64 user = knownEffectiveUser.load(std::memory_order_relaxed);
    if (user < 0) {
        user = ::geteuid();
        knownEffectiveUser.store(user, std::memory_order_relaxed);
    }
    return uid_t(user);
}

} // namespace

void Module::effectiveUserChanged()
{
    knownEffectiveUser.store(-1, std::memory_order_relaxed);
    const std::lock_guard<std::mutex> lock(verdictMutex());
    knownVerdict().valid = false;
}

bool Module::isAdministrator(const Module &module)
{
    Q_UNUSED(module);
    const uid_t user = effectiveUser();
    if (user == 0)
        return true;
    const auto now = std::chrono::steady_clock::now();
    {
        // Between two looks not even the root is asked for (the environment
        // is searched for it).
        const std::lock_guard<std::mutex> lock(verdictMutex());
        const KnownVerdict &known = knownVerdict();
        if (known.valid && known.user == user && now - known.made < verdictLifetime
            && now - known.looked < filesLookedAtAfter)
            return known.administrator;
    }
    const char *const root = tesk_sysroot();
    const auto stands = [&](const KnownVerdict &known) {
        return known.valid && known.user == user && known.root == root && now - known.made < verdictLifetime;
    };
    // The files' stamps are taken before they are read: a change in between
    // leaves a stamp that no longer matches, and the next look reads again.
    const FileStamp passwd = FileStamp::of(SystemRoot::path(QStringLiteral("/etc/passwd")));
    const FileStamp group = FileStamp::of(SystemRoot::path(QStringLiteral("/etc/group")));
    {
        const std::lock_guard<std::mutex> lock(verdictMutex());
        KnownVerdict &known = knownVerdict();
        if (stands(known) && known.passwd == passwd && known.group == group) {
            known.looked = now;
            return known.administrator;
        }
    }
    const bool administrator = isMemberOfAdminGroup(user);
    const std::lock_guard<std::mutex> lock(verdictMutex());
    knownVerdict() = {true, user, root, passwd, group, now, now, administrator};
    return administrator;
}

void Module::setData(const QString &key, const QVariant &value)
{
    m_data.insert(key, value);
    if (key != QLatin1String("administrator"))
        return;
    const bool withholds = value.isValid() && !value.toBool();
    if (withholds != m_withholdsAdministrator)
        withholdingModules.fetch_add(withholds ? 1 : -1, std::memory_order_relaxed);
    m_withholdsAdministrator = withholds;
}

bool Module::isAdministratorHierarchy(const Module &module)
{
    if (withholdingModules.load(std::memory_order_relaxed) == 0)
        return isAdministrator(module);
    for (const QObject *object = &module; object; object = object->parent()) {
        const Module *m = qobject_cast<const Module *>(object);
        if (m && m->m_withholdsAdministrator)
            return false;
    }
    return isAdministrator(module);
}
