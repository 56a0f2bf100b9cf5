/*
 * Turns the JSON document of a user's security summary into rich text, one label per section, and
 * keeps it current. showSummary() clears the page and builds the sections one after another:
 * link() numbers the paths while the lines are made, and setSection() claims the paths added since
 * the previous section. So a section's lines have to be made right before its setSection() call. A
 * click comes back as "#N" and is looked up in m_links. The task signals note work on the
 * summary's sources, and its end schedules a new read.
 */
#include "localusersummaryelementwidget.h"

#include "abstracttask.h"
#include "consolesettings.h"
#include "element.h"
#include "elementdatajson.h"
#include "localusersummaryelement.h"
#include "module.h"
#include "nodepath.h"
#include "processaudit.h"
#include "taskobserver.h"
#include "usersecuritysummary.h"

#include <QGroupBox>
#include <QJsonArray>
#include <QLabel>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// For text that goes into the labels' rich text: a less-than sign in a name then shows as itself
// instead of opening a tag.
QString escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

// The events of a mask as the audit pages show them, in the reader's
// language (the document's event names are the log's tokens, for scripts).
QString eventTexts(const QJsonValue &mask, const QString &none)
{
    quint64 bits = 0;
    // A mask that does not convert is treated like one without bits. The caller's text for none
    // goes back as it is, so it has to be fit for rich text already.
    if (!ElementDataJson::toUInt64(mask, &bits) || bits == 0)
        return none;
    return escaped(ProcessAudit::instance()->auditToText(bits));
}

QString names(const QJsonValue &value, const QString &none)
{
    // toArray() makes an empty array of a missing or differently typed value, which then gives
    // none. The names are joined first and escaped once: "a" and "b" give "a, b".
    QStringList list;
    for (const QJsonValue &name : value.toArray())
        list.append(name.toString());
    return list.isEmpty() ? none : escaped(list.join(QStringLiteral(", ")));
}

UserSecuritySummary *summaryOf(Element *node)
{
    // The module creates the summary object with the node as its parent, so there is none before
    // the node's first read. Callers have to expect null.
    return node ? node->findChild<UserSecuritySummary *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

} // namespace

LocalUserSummaryElementWidget::LocalUserSummaryElementWidget(Module *module, QWidget *parent)
    : ElementWidget(module, Module::isAdministratorHierarchy, parent)
{
    setElementType(LocalUserSummaryElement::typeName());
    setObjectName(QStringLiteral("LocalUserSummaryWidget"));
    auto *layout = new QVBoxLayout(this);
    addSection(QStringLiteral("mac"), tr("Mandatory access label"));
    addSection(QStringLiteral("integrity"), tr("Integrity"));
    addSection(QStringLiteral("audit"), tr("Audit"));
    addSection(QStringLiteral("capabilities"), tr("Capabilities"));
    addSection(QStringLiteral("login"), tr("Local login"));
    addSection(QStringLiteral("devices"), tr("Device access"));
    addSection(QStringLiteral("groups"), tr("Groups"));
    layout->addStretch(1);

    // taskAccepted() looks into the task through its pointer, so it runs directly within the
    // signal and not from a queue, by which time the task might be gone. taskFinished() needs only
    // the description.
    TaskObserver *observer = TaskObserver::instance(nullptr);
    connect(observer, &TaskObserver::taskAccepted, this, &LocalUserSummaryElementWidget::taskAccepted,
            Qt::DirectConnection);
    connect(observer, &TaskObserver::taskFinished, this, &LocalUserSummaryElementWidget::taskFinished);
}

// Registers the box and its label under id, by which setSection() and the accessors find them
// later. The order of the calls is the order on the page and in sectionIds(). The page's layout
// must exist before the first call.
QLabel *LocalUserSummaryElementWidget::addSection(const QString &id, const QString &title)
{
    auto *box = new QGroupBox(title, this);
    box->setObjectName(id);
    auto *text = new QLabel(box);
    text->setWordWrap(true);
    // Set explicitly, because the default format guesses from the content: a section without tags
    // could be taken for plain text and show its escaped characters as entities.
    text->setTextFormat(Qt::RichText);
    // Makes links clickable and text selectable. As the label is not told to open external links
    // itself, a click arrives as linkActivated().
    text->setTextInteractionFlags(Qt::TextBrowserInteraction);
    connect(text, &QLabel::linkActivated, this, &LocalUserSummaryElementWidget::linkActivated);
    auto *boxLayout = new QVBoxLayout(box);
    boxLayout->addWidget(text);
    layout()->addWidget(box);
    m_order.append(id);
    m_boxes.insert(id, box);
    m_texts.insert(id, text);
    return text;
}

void LocalUserSummaryElementWidget::setCurrentElement(Element *element)
{
    // Empties the page before it moves to another node, so that the former user's data does not
    // stand under the new one until its summary arrives. Setting the same node again keeps the
    // text.
    if (element != currentElement())
        clear();
    ElementWidget::setCurrentElement(element);
}

void LocalUserSummaryElementWidget::clear()
{
    // The paths and the count go together: with m_linksShown left at 5 and three new links, mid(5)
    // in setSection() would find none of them. The labels are emptied too, since their "#N" would
    // otherwise point into the new list.
    m_links.clear();
    m_linksShown = 0;
    m_sectionLinks.clear();
    for (QLabel *text : qAsConst(m_texts))
        text->clear();
}

QString LocalUserSummaryElementWidget::link(const QString &path, const QString &text)
{
    // An item without a path shows as plain text and takes no number.
    if (path.isEmpty())
        return escaped(text);
    m_links.append(path);
    // The number is the index of the path just appended: the first link on the page is "#0". The
    // text is inserted last, so a "%1" in a name is not taken for a placeholder.
    return QStringLiteral("<a href=\"#%1\">%2</a>").arg(m_links.size() - 1).arg(escaped(text));
}

// The caller has made the links of lines before this runs, so the section's own link gets the
// highest number although it stands first. Example: a first section with two links in its lines
// uses 0 and 1 for them and 2 for its own; mid(0) takes the three paths and m_linksShown becomes
// 3, where the next section starts.
void LocalUserSummaryElementWidget::setSection(const QString &id, const QString &sectionPath, const QStringList &lines)
{
    QString html;
    if (!sectionPath.isEmpty())
        html += QStringLiteral("<p>%1</p>").arg(link(sectionPath, tr("Open the settings")));
    html += lines.join(QStringLiteral("<br>"));
    // The links made since the last section: its lines' and its own.
    m_sectionLinks.insert(id, m_links.mid(m_linksShown));
    m_linksShown = m_links.size();
    // id must be one given to addSection(): for another, value() returns null.
    m_texts.value(id)->setText(html);
}

QString LocalUserSummaryElementWidget::sectionText(const QString &id) const
{
    const QLabel *text = m_texts.value(id);
    if (!text)
        return QString();
    // A text document drops the markup: line breaks come back as newlines, and links keep their
    // text but not their target. An id that is not known gave an empty string above.
    QTextDocument document;
    document.setHtml(text->text());
    return document.toPlainText();
}

QStringList LocalUserSummaryElementWidget::sectionLinks(const QString &id) const
{
    return m_sectionLinks.value(id);
}

void LocalUserSummaryElementWidget::showSummary(Element *element, const QJsonObject &document)
{
    // A summary may finish after the page has gone on to another node; its document is then
    // dropped, and the current content stays.
    if (element != currentElement())
        return;
    clear();
    const QString notAvailable = tr("Not available: the plug-in is not loaded, or its read failed (see the task log).");
    const auto onOff = [this](bool on) { return on ? tr("on") : tr("off"); };
    // Shows the name with the number behind it, or the number alone when there is no name: name
    // "Low" and number 1 give "Low (1)". Each call with a path adds a link, so it may be called
    // only for the section being built.
    const auto labelItem = [this](const QJsonObject &item) {
        const QString number = QString::number(item.value(QStringLiteral("number")).toInt());
        const QString name = item.value(QStringLiteral("name")).toString();
        return link(item.value(QStringLiteral("path")).toString(),
                    name.isEmpty() ? number : tr("%1 (%2)").arg(name, number));
    };
    const auto labelItems = [&labelItem, this](const QJsonValue &items) {
        QStringList texts;
        for (const QJsonValue &item : items.toArray())
            texts.append(labelItem(item.toObject()));
        return texts.isEmpty() ? tr("none") : texts.join(QStringLiteral(", "));
    };

    // A missing part reads as an empty object, which stands for a source that gave nothing. Label
    // and integrity come from the same part, so both sections become unavailable together.
    const QJsonObject mac = document.value(QStringLiteral("mac")).toObject();
    if (mac.isEmpty()) {
        setSection(QStringLiteral("mac"), QString(), {notAvailable});
        setSection(QStringLiteral("integrity"), QString(), {notAvailable});
    } else {
        const QString macPath = mac.value(QStringLiteral("path")).toString();
        setSection(
            QStringLiteral("mac"), macPath,
            {tr("Levels: from %1 to %2")
                 .arg(labelItem(mac.value(QStringLiteral("minLevel")).toObject()),
                      labelItem(mac.value(QStringLiteral("maxLevel")).toObject())),
             tr("Categories of the minimum label: %1").arg(labelItems(mac.value(QStringLiteral("minCategories")))),
             tr("Categories of the maximum label: %1").arg(labelItems(mac.value(QStringLiteral("maxCategories")))),
             tr("Mandatory access control: %1").arg(onOff(mac.value(QStringLiteral("macEnabled")).toBool()))});
        // Reuses the path of the label section: both settings are on the same node. The link gets
        // a new number all the same, so that each section lists its own paths.
        setSection(QStringLiteral("integrity"), macPath,
                   {tr("Integrity level: %1").arg(labelItem(mac.value(QStringLiteral("integrityLevel")).toObject())),
                    tr("Integrity control: %1").arg(onOff(mac.value(QStringLiteral("integrityEnabled")).toBool()))});
    }

    const QJsonObject audit = document.value(QStringLiteral("audit")).toObject();
    if (audit.isEmpty()) {
        setSection(QStringLiteral("audit"), QString(), {notAvailable});
    } else {
        // Gives the two masks of one setting as text; used alike for the user, the groups and the
        // defaults. A mask without events reads "nothing".
        const auto masks = [this](const QJsonObject &setting) {
            return tr("on success: %1; on failure: %2")
                .arg(eventTexts(setting.value(QStringLiteral("successAudit")), tr("nothing")),
                     eventTexts(setting.value(QStringLiteral("failAudit")), tr("nothing")));
        };
        QStringList lines;
        const QJsonObject personal = audit.value(QStringLiteral("user")).toObject();
        // The user's entry, the groups and the defaults are each optional here; one that is
        // missing only leaves out its line.
        if (!personal.isEmpty()) {
            const QString text = personal.value(QStringLiteral("personal")).toBool()
                                     ? tr("Personal settings: %1").arg(masks(personal))
                                     : tr("No personal settings");
            lines.append(link(personal.value(QStringLiteral("path")).toString(), tr("User")) + QStringLiteral(": ")
                         + text);
        }
        for (const QJsonValue &value : audit.value(QStringLiteral("groups")).toArray()) {
            const QJsonObject group = value.toObject();
            // The "personal" flag decides, not the masks: a group with the flag and two empty
            // masks shows "nothing" twice, while one without the flag shows "no settings".
            const QString text = group.value(QStringLiteral("personal")).toBool() ? masks(group) : tr("no settings");
            lines.append(link(group.value(QStringLiteral("path")).toString(),
                              tr("Group %1").arg(group.value(QStringLiteral("name")).toString()))
                         + QStringLiteral(": ") + text);
        }
        const QJsonObject defaults = audit.value(QStringLiteral("default")).toObject();
        if (!defaults.isEmpty()) {
            lines.append(link(defaults.value(QStringLiteral("path")).toString(), tr("Default settings"))
                         + QStringLiteral(": ") + masks(defaults));
        }
        // Added whatever was found above, so the section is not blank even without a single
        // setting.
        lines.append(QStringLiteral("<i>%1</i>")
                         .arg(tr("No rule fixes which of these settings the system applies: all are shown, none is "
                                 "marked.")));
        // The section's link leads to the user's own entry. Without that entry the path is empty,
        // and setSection() leaves the link out.
        setSection(QStringLiteral("audit"), personal.value(QStringLiteral("path")).toString(), lines);
    }

    const QJsonObject capabilities = document.value(QStringLiteral("capabilities")).toObject();
    if (capabilities.isEmpty()) {
        // The part is there but not personal: this is an answer, unlike the empty part above, and
        // the section keeps its link to the settings.
        setSection(QStringLiteral("capabilities"), QString(), {notAvailable});
    } else if (!capabilities.value(QStringLiteral("personal")).toBool()) {
        setSection(QStringLiteral("capabilities"), capabilities.value(QStringLiteral("path")).toString(),
                   {tr("No personal capabilities")});
    } else {
        setSection(
            QStringLiteral("capabilities"), capabilities.value(QStringLiteral("path")).toString(),
            {tr("Linux capabilities: %1").arg(names(capabilities.value(QStringLiteral("linux")), tr("none"))),
             tr("Velcor capabilities: %1").arg(names(capabilities.value(QStringLiteral("velcor")), tr("none")))});
    }

    const QJsonObject login = document.value(QStringLiteral("login")).toObject();
    if (login.isEmpty()) {
        setSection(QStringLiteral("login"), QString(), {notAvailable});
    } else {
        // Values other than 1, 2 and 3 get the last text. That includes 0, which toInt() also
        // returns for a missing or non-numeric value.
        const int value = login.value(QStringLiteral("value")).toInt();
        const QString policy = value == 1   ? tr("allowed to all")
                               : value == 2 ? tr("allowed to administrators")
                               : value == 3 ? tr("forbidden to all")
                                            : tr("not set (taken as allowed to all)");
        // The document carries the verdict in "allowed"; the page shows it and does not work it
        // out from the policy and the membership.
        const QString group = login.value(QStringLiteral("administratorsGroup")).toString();
        setSection(QStringLiteral("login"), login.value(QStringLiteral("path")).toString(),
                   {tr("Local login policy: %1").arg(policy),
                    tr("Member of %1: %2")
                        .arg(link(login.value(QStringLiteral("administratorsGroupPath")).toString(), group),
                             login.value(QStringLiteral("administrator")).toBool() ? tr("yes") : tr("no")),
                    login.value(QStringLiteral("allowed")).toBool() ? tr("<b>Local login is allowed</b>")
                                                                    : tr("<b>Local login is not allowed</b>")});
    }

    // Tests for an array rather than for content: a missing list means the source gave nothing,
    // while an empty one is a result and gets its own sentence below.
    if (!document.value(QStringLiteral("devices")).isArray()) {
        setSection(QStringLiteral("devices"), QString(), {notAvailable});
    } else {
        QStringList lines;
        for (const QJsonValue &value : document.value(QStringLiteral("devices")).toArray()) {
            const QJsonObject device = value.toObject();
            // The four texts are filled in with one arg() call, so a "%2" inside a device name is
            // not replaced by the mode.
            lines.append(tr("%1: mode %2, %3, rules: %4")
                             .arg(link(device.value(QStringLiteral("path")).toString(),
                                       device.value(QStringLiteral("name")).toString()),
                                  device.value(QStringLiteral("mode")).toString(),
                                  device.value(QStringLiteral("enabled")).toBool() ? tr("enabled") : tr("disabled"),
                                  names(device.value(QStringLiteral("rules")), tr("none"))));
        }
        if (lines.isEmpty())
            lines.append(tr("No device access record names the user or one of the user's groups"));
        setSection(QStringLiteral("devices"), document.value(QStringLiteral("devicesPath")).toString(), lines);
    }

    QStringList groups;
    for (const QJsonValue &value : document.value(QStringLiteral("groups")).toArray()) {
        const QJsonObject group = value.toObject();
        const QString name = group.value(QStringLiteral("name")).toString();
        // The primary group's remark is part of the link text. A group without a path is listed by
        // name without a link.
        groups.append(
            link(group.value(QStringLiteral("path")).toString(),
                 group.value(QStringLiteral("primary")).toBool() ? tr("%1 (primary group)").arg(name) : name));
    }
    // A missing list and an empty one both show "none" here.
    setSection(QStringLiteral("groups"), document.value(QStringLiteral("groupsPath")).toString(),
               {groups.isEmpty() ? tr("none") : groups.join(QStringLiteral(", "))});
}

bool LocalUserSummaryElementWidget::openLink(const QString &path)
{
    // The path is followed from the root of the tree the current node is in; without a current
    // node there is nothing to follow. On failure the current node stays as it is.
    Element *element = currentElement();
    TreeNode *node = element ? NodePath::reach({element->rootNode()}, path) : nullptr;
    // reach() stops at the deepest node it finds: only the whole path counts.
    if (!node || ConsoleSettings::settingPath(node) != path)
        return false;
    node->emitSetCurrentNode();
    return true;
}

void LocalUserSummaryElementWidget::linkActivated(const QString &href)
{
    bool ok = false;
    // Drops the "#" and reads the rest as an index: "#3" gives m_links[3]. A target that is no
    // number, or is beyond the list, is ignored.
    const int index = href.mid(1).toInt(&ok);
    if (ok && index >= 0 && index < m_links.size())
        openLink(m_links.at(index));
}

void LocalUserSummaryElementWidget::taskAccepted(const AbstractTask *task)
{
    UserSecuritySummary *summary = summaryOf(currentElement());
    // The summary's own reads are no change; nor is anything while the page
    // is not shown (showing it reads it again).
    if (!summary || summary->isRunning() || !isVisible())
        return;
    // Remembers the serial number, since that is what the finishing signal's description can be
    // matched by. The check is made on acceptance, while the task's element is at hand.
    if (summary->dependsOn(task->element()))
        m_sourceTasks.insert(task->taskDescription().serial);
}

void LocalUserSummaryElementWidget::taskFinished(const TaskDescription &description)
{
    // The serial is taken out first, even when a refresh is already due, so the set does not keep
    // tasks that ended. If tasks 7 and 8 end in the same turn of the event loop, 7 starts the
    // timer and 8 is only removed.
    if (!m_sourceTasks.remove(description.serial) || m_refreshDue)
        return;
    // One read for the tasks that end together.
    m_refreshDue = true;
    QTimer::singleShot(0, this, &LocalUserSummaryElementWidget::refresh);
}

void LocalUserSummaryElementWidget::refresh()
{
    // Reset before the checks: if the page is hidden by now, this read is dropped, but a later
    // task must still be able to schedule one.
    m_refreshDue = false;
    // The module answers this operation by starting the summary, whose end comes back through
    // showSummary().
    if (Element *element = currentElement(); element && isVisible())
        element->performOperation(Operation::ReadElement, nullptr, 0);
}
