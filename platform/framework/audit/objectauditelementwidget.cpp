/*
 * Shows and edits the success and failure masks of one object in two event trees. Without a
 * default element the page edits the default entry itself; with one, the object may have personal
 * settings or fall back to the defaults. A read fills m_success, m_failure and m_personal,
 * showMasks() passes the applying masks to the models, and masksEdited() brings edits back. While
 * the defaults apply, the trees display them but the members keep the object's own masks. Code
 * that changes the members therefore calls showMasks() and updateControls() afterwards.
 */
#include "objectauditelementwidget.h"

#include "auditdsupport.h"
#include "auditelementdata.h"
#include "auditeventnode.h"
#include "auditeventtreemodel.h"
#include "element.h"
#include "elementdatajson.h"
#include "lazytreeview.h"
#include "taskobserver.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSettings>
#include <QSignalBlocker>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

const char settingsGroup[] = "ObjectAuditElementWidget";

// The place of an event view, which is made when the page is first shown
// (LazyTreeView); its saved header state waits in `state` until then.
LazyTreeView *makeEventView(AuditEventTreeModel *model, const QByteArray *state, QWidget *parent)
{
    // The function captures the pointer, not the bytes, so it sees a state that loadSettings()
    // stores after this call. The byte array must therefore live until the view is made; the
    // callers pass members of the page.
    return new LazyTreeView(
        [model, state](QTreeView *view) {
            view->setHeaderHidden(true);
            view->setUniformRowHeights(true);
            // The model is set before the header state is restored and the groups are opened,
            // since both work on the model's columns and rows.
            view->setModel(model);
            if (!state->isEmpty())
                view->header()->restoreState(*state);
            view->expandToDepth(0);
            // A new catalogue shows its groups open: connected after the
            // view's own handler of the reset, which closes every group.
            QObject::connect(model, &QAbstractItemModel::modelReset, view, [view]() { view->expandToDepth(0); });
        },
        parent);
}

// A view's header state to keep: the header's own once the view is made,
// else the state it has not taken yet.
QByteArray headerState(const LazyTreeView *place, const QByteArray &waiting)
{
    const QTreeView *view = place->madeView();
    return view ? view->header()->saveState() : waiting;
}

} // namespace

ObjectAuditElementWidget::ObjectAuditElementWidget(Element *defaultElement, Module &module, AccessPredicate access,
                                                   QWidget *parent)
    : ViewEditElementWidget(&module, access, parent)
    , m_defaultElement(defaultElement)
    , m_successModel(new AuditEventTreeModel(this))
    , m_failureModel(new AuditEventTreeModel(this))
    , m_captionLabel(new QLabel(this))
    , m_auditdLabel(new QLabel(tr("The audit daemon manages these settings: they can only be viewed here."), this))
    , m_personalCheck(new QCheckBox(tr("Personal settings"), this))
    , m_defaultLabel(new QLabel(this))
    , m_successBox(new QGroupBox(tr("Audit on success"), this))
    , m_failureBox(new QGroupBox(tr("Audit on failure"), this))
    , m_successView(makeEventView(m_successModel, &m_successHeaderState, m_successBox))
    , m_failureView(makeEventView(m_failureModel, &m_failureHeaderState, m_failureBox))
{
    setShowsOneObject(true);
    setWindowTitle(tr("Audit"));
    QFont font = m_captionLabel->font();
    font.setBold(true);
    m_captionLabel->setFont(font);
    m_auditdLabel->setWordWrap(true);
    m_auditdLabel->hide();
    m_defaultLabel->setWordWrap(true);
    // The default entry has nothing to fall back to, so its page shows neither the check box nor
    // the text about the defaults.
    m_personalCheck->setVisible(m_defaultElement);
    m_defaultLabel->setVisible(m_defaultElement);

    auto *successLayout = new QVBoxLayout(m_successBox);
    successLayout->addWidget(m_successView);
    auto *failureLayout = new QVBoxLayout(m_failureBox);
    failureLayout->addWidget(m_failureView);
    auto *trees = new QHBoxLayout;
    trees->addWidget(m_successBox);
    trees->addWidget(m_failureBox);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_captionLabel);
    layout->addWidget(m_auditdLabel);
    layout->addWidget(m_personalCheck);
    layout->addWidget(m_defaultLabel);
    layout->addLayout(trees, 1);

    // A tree set on the success model is handed on to the failure model with the same display
    // options, so both sides offer the same events. Setting it on the failure model alone would
    // leave the two apart.
    connect(m_successModel, &OneCheckTreeNodeModel::rootNodeChanged, this, [this]() {
        m_failureModel->setRootNode(m_successModel->rootNode(), m_successModel->showsRootChildren(),
                                    m_successModel->checkColumn());
    });
    connect(m_successModel, &OneCheckTreeNodeModel::checkedMaskEdited, this, &ObjectAuditElementWidget::masksEdited);
    connect(m_failureModel, &OneCheckTreeNodeModel::checkedMaskEdited, this, &ObjectAuditElementWidget::masksEdited);
    connect(m_personalCheck, &QCheckBox::toggled, this, &ObjectAuditElementWidget::personalToggled);
    // The default settings arrive by their own read, before or after this
    // page's read.
    connect(TaskObserver::instance(), &TaskObserver::readDelivered, this, [this](Element *element) {
        // The null test comes first because m_defaultElement may be null as well, and two null
        // pointers would compare equal.
        if (element && element == m_defaultElement)
            updateDefaultView();
    });

    m_captionLabel->setText(caption());
    clearValues();
    // Nothing to edit before the first read.
    blockEditWidget(true);
}

ObjectAuditElementWidget::~ObjectAuditElementWidget()
{
    // The settings are shared by all pages of this class. A page that was not shown may not have
    // loaded them, and saving its empty states would overwrite the stored ones.
    if (m_shown)
        saveSettings();
}

QString ObjectAuditElementWidget::caption() const
{
    return m_defaultElement ? tr("Personal audit settings") : tr("Audit settings");
}

QString ObjectAuditElementWidget::maskToString(unsigned long long mask) const
{
    return ElementDataJson::hex(mask);
}

void ObjectAuditElementWidget::loadSettings()
{
    QSettings settings;
    settings.beginGroup(QLatin1String(settingsGroup));
    m_successHeaderState = settings.value(QStringLiteral("successHeader")).toByteArray();
    m_failureHeaderState = settings.value(QStringLiteral("failureHeader")).toByteArray();
    // A view already made takes the state now, the others when made.
    if (QTreeView *view = m_successView->madeView(); view && !m_successHeaderState.isEmpty())
        view->header()->restoreState(m_successHeaderState);
    if (QTreeView *view = m_failureView->madeView(); view && !m_failureHeaderState.isEmpty())
        view->header()->restoreState(m_failureHeaderState);
}

void ObjectAuditElementWidget::saveSettings() const
{
    QSettings settings;
    settings.beginGroup(QLatin1String(settingsGroup));
    settings.setValue(QStringLiteral("successHeader"), headerState(m_successView, m_successHeaderState));
    settings.setValue(QStringLiteral("failureHeader"), headerState(m_failureView, m_failureHeaderState));
}

bool ObjectAuditElementWidget::isPersonal() const
{
    // The default entry counts as personal whatever m_personal says, so its trees show its own
    // masks and stay editable.
    return !m_defaultElement || m_personal;
}

// The object's own mask, which differs from what the tree shows while the defaults apply.
quint64 ObjectAuditElementWidget::successMask() const
{
    return m_success;
}

quint64 ObjectAuditElementWidget::failureMask() const
{
    return m_failure;
}

void ObjectAuditElementWidget::showEvent(QShowEvent *event)
{
    m_shown = true;
    m_captionLabel->setText(caption());
    // Brings the text up to date at every show, in case the default element's data changed without
    // a readDelivered signal.
    updateDefaultView();
    ViewEditElementWidget::showEvent(event);
}

void ObjectAuditElementWidget::clearValues()
{
    // The read masks are reset too: loadElementData() accepts unnamed bits that were in the last
    // read, and bits of a former object must not count.
    m_success = m_failure = m_readSuccess = m_readFailure = 0;
    // With true, showMasks() below displays the zeros just set instead of the defaults.
    m_personal = true;
    m_managedByAuditd = false;
    m_auditdLabel->hide();
    showMasks();
    updateDefaultView();
    updateControls();
}

void ObjectAuditElementWidget::clearShownObject()
{
    clearValues();
}

void ObjectAuditElementWidget::afterSuccessfulRead(Element *element, ElementData *data)
{
    if (isStaleRead(element))
        return;
    // A page without a current element adopts the one that was read, since shownObjectName() takes
    // the title from there.
    if (!currentElement() && element)
        setCurrentElement(element);
    m_captionLabel->setText(caption());
    // Cleared before the data is looked at, so null data or data of another kind leaves empty
    // masks, not those of the former object.
    clearValues();
    // The answer is stored in the data and read back from it below, so a property already set by
    // whoever made the data counts even when managesSettings() is false.
    if (data && AuditdSupport::managesSettings())
        data->setProperty(QStringLiteral("auditdSupport"), true);
    if (const auto *audit = dynamic_cast<const AuditElementData *>(data)) {
        m_success = m_readSuccess = audit->successAudit();
        m_failure = m_readFailure = audit->failAudit();
        m_personal = audit->isValid();
    }
    const bool managed = data && data->property(QStringLiteral("auditdSupport")).toBool();
    const bool reasonChanged = managed != m_managedByAuditd;
    m_managedByAuditd = managed;
    m_auditdLabel->setVisible(m_managedByAuditd);
    if (reasonChanged)
        emit readOnlyReasonChanged();
    // Called after the masks and the flag are in place, because showMasks() and updateControls()
    // both depend on isPersonal().
    showMasks();
    updateDefaultView();
    updateControls();
    ViewEditElementWidget::afterSuccessfulRead(element, data);
}

QString ObjectAuditElementWidget::shownObjectName() const
{
    if (!m_defaultElement)
        return QStringLiteral("root");
    const Element *element = currentElement();
    return element ? element->title() : QString();
}

ElementData *ObjectAuditElementWidget::exportElementData() const
{
    // Exports the object's own masks even while the trees show the defaults; valid is then false.
    // The caller owns the result, and givenFields() keeps its default of all fields.
    auto *data = new AuditElementData(shownObjectName());
    data->setSuccessAudit(m_success);
    data->setFailAudit(m_failure);
    data->setValid(isPersonal());
    return data;
}

ElementData *ObjectAuditElementWidget::exportReadData(const Element *element, const ElementData &data) const
{
    // afterSuccessfulRead() shows the read's masks and flag as they are.
    const auto *read = dynamic_cast<const AuditElementData *>(&data);
    if (!read)
        return nullptr;
    // The naming follows shownObjectName(), but uses the element passed in, which need not be the
    // page's current one.
    auto *exported = new AuditElementData(!m_defaultElement ? QStringLiteral("root")
                                          : element         ? element->title()
                                                            : QString());
    exported->setSuccessAudit(read->successAudit());
    exported->setFailAudit(read->failAudit());
    exported->setValid(!m_defaultElement || read->isValid());
    return exported;
}

// Takes over data from a script in two stages: every refusal is decided before the first member
// changes, so a false return leaves the page as it was. Fields that are not in givenFields() keep
// their present values.
bool ObjectAuditElementWidget::loadElementData(const ElementData &data, QString *reason)
{
    const auto *audit = dynamic_cast<const AuditElementData *>(&data);
    const int fields = audit ? audit->givenFields() : 0;
    const TreeNode *root = m_successModel->rootNode();
    // The bits of the whole event tree, or 0 while there is no tree; then just the bits of the
    // last read are accepted.
    const quint64 known
        = root && qobject_cast<const AuditEventNode *>(root) ? static_cast<const AuditEventNode *>(root)->mask() : 0;
    QString refusal;
    quint64 unknown = 0;
    // The order matters: null is caught first, so the later branches may use audit. Data with an
    // empty name fits whichever object is shown.
    if (!audit) {
        refusal = tr("The page takes AuditElementData, not %1.").arg(data.kind());
    } else if (!audit->name().isEmpty() && audit->name() != shownObjectName()) {
        refusal = tr("The data names \"%1\", but the page shows the settings of \"%2\".")
                      .arg(audit->name(), shownObjectName());
    } else if (!m_defaultElement && (fields & AuditElementData::ValidField) && !audit->isValid()) {
        refusal = tr("The default settings cannot be dropped.");
    } else {
        // Bits that no event has pass if the last read had them, so exported settings can be
        // loaded again. With known 0xf and a read mask of 0x100, 0x105 is accepted, but 0x205 is
        // refused because of 0x200.
        if (fields & AuditElementData::SuccessAuditField)
            unknown |= audit->successAudit() & ~known & ~m_readSuccess;
        if (fields & AuditElementData::FailAuditField)
            unknown |= audit->failAudit() & ~known & ~m_readFailure;
        if (unknown)
            refusal = tr("The mask bits %1 name no audit event.").arg(ElementDataJson::hex(unknown));
    }
    if (!refusal.isEmpty()) {
        if (reason)
            *reason = refusal;
        return false;
    }
    // Masks ask for personal settings, also where "valid" is left out; only
    // a "valid" of false drops them.
    const int masks = AuditElementData::SuccessAuditField | AuditElementData::FailAuditField;
    // Runs before the masks are assigned, since switching to personal settings may copy the
    // defaults into both. With own masks of 0, defaults of 0x3 and 0x4 and just a failAudit of 0x8
    // given, the result is 0x3 for success and 0x8 for failure.
    if ((fields & AuditElementData::ValidField) && m_defaultElement)
        setPersonal(audit->isValid());
    else if ((fields & masks) && m_defaultElement)
        setPersonal(true);
    if (fields & AuditElementData::SuccessAuditField)
        m_success = audit->successAudit();
    if (fields & AuditElementData::FailAuditField)
        m_failure = audit->failAudit();
    showMasks();
    updateControls();
    changeContent();
    return true;
}

void ObjectAuditElementWidget::setControlsEnabled(bool enabled)
{
    // Remembered because updateControls() also runs when the personal flag changes, and that must
    // not make the trees of a disabled page editable.
    m_controlsEnabled = enabled;
    updateControls();
}

void ObjectAuditElementWidget::updateControls()
{
    m_personalCheck->setEnabled(m_controlsEnabled);
    // While the defaults apply, the trees show them and cannot be edited.
    m_successModel->setCheckable(m_controlsEnabled && isPersonal());
    m_failureModel->setCheckable(m_controlsEnabled && isPersonal());
}

const AuditElementData *ObjectAuditElementWidget::defaults() const
{
    // Null when there is no default element, when it has no data yet or when the data is of
    // another kind; callers treat these cases alike.
    return m_defaultElement ? dynamic_cast<const AuditElementData *>(m_defaultElement->elementData()) : nullptr;
}

void ObjectAuditElementWidget::showMasks()
{
    {
        // Keeps setChecked() from emitting toggled, so a display update is not handled like a
        // click by the user.
        const QSignalBlocker blocker(m_personalCheck);
        m_personalCheck->setChecked(isPersonal());
    }
    quint64 success = m_success;
    quint64 failure = m_failure;
    // The default masks go into the local variables and not into the members. With an own mask of
    // 0x5 and a default of 0x1, clearing the check box shows 0x1 and setting it again brings back
    // 0x5.
    if (!isPersonal()) {
        const AuditElementData *applying = defaults();
        success = applying ? applying->successAudit() : 0;
        failure = applying ? applying->failAudit() : 0;
    }
    m_successModel->setCheckedMask(success);
    m_failureModel->setCheckedMask(failure);
}

void ObjectAuditElementWidget::updateDefaultView()
{
    if (!m_defaultElement) {
        m_defaultLabel->clear();
        return;
    }
    const AuditElementData *applying = defaults();
    if (!applying) {
        m_defaultLabel->setText(tr("Default settings: not read yet"));
        return;
    }
    // A mask without events has an empty text; the view says so.
    const auto shown = [this](quint64 mask) {
        const QString text = maskToString(mask);
        return text.isEmpty() ? tr("no events") : text;
    };
    m_defaultLabel->setText(tr("Default settings (they apply without personal settings):\n"
                               "on success: %1\non failure: %2")
                                .arg(shown(applying->successAudit()), shown(applying->failAudit())));
    // In this state the trees display the default masks, so newly read defaults have to reach them
    // as well as the label.
    if (!isPersonal())
        showMasks();
}

void ObjectAuditElementWidget::personalToggled(bool on)
{
    // setPersonal() makes the same test, but returning here also avoids calling changeContent()
    // when nothing changed.
    if (on == m_personal)
        return;
    setPersonal(on);
    showMasks();
    updateControls();
    changeContent();
}

void ObjectAuditElementWidget::setPersonal(bool on)
{
    if (on == m_personal)
        return;
    m_personal = on;
    // Two zero masks count as not set. If just one is zero, both stay as they are: success 0 with
    // failure 0x2 is kept. Where the defaults have not been read, both remain 0.
    if (on && m_success == 0 && m_failure == 0) {
        // New personal settings start from the defaults they replace.
        if (const AuditElementData *applying = defaults()) {
            m_success = applying->successAudit();
            m_failure = applying->failAudit();
        }
    }
}

void ObjectAuditElementWidget::masksEdited()
{
    // The models hold the default masks now; copying them would overwrite the object's own masks.
    if (!isPersonal())
        return;
    m_success = m_successModel->checkedMask();
    m_failure = m_failureModel->checkedMask();
    changeContent();
}

QString ObjectAuditElementWidget::readOnlyReason() const
{
    const QString reason = ViewEditElementWidget::readOnlyReason();
    // A reason from the base class takes precedence; the daemon is named just when there is no
    // other.
    if (!reason.isEmpty() || !m_managedByAuditd)
        return reason;
    return tr("Read only: the system's audit daemon manages these settings.");
}
