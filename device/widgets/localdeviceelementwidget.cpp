#include "localdeviceelementwidget.h"

#include "acceptormodule.h"
#include "deviceheavyelementdata.h"
#include "element.h"
#include "expressionrecord.h"
#include "localdevicecommitwarning.h"
#include "module.h"
#include "onechecktreenodemodel.h"
#include "orvelsafepolicy.h"
#include "treenodemodel.h"

#include <QMessageBox>

#include <memory>

namespace {

bool isMacEnabled()
{
    return OrvelSafepolicy::isEnabled(QStringLiteral("orvel-mac-control"));
}

// Roots model at list (its items shown) unless it shows list already.
void attach(TreeNodeModel *model, QPointer<Element> *attached, Element *list)
{
    // A QPointer turns null when its element is destroyed, so a list created anew is attached
    // again even at the same address.
    if (attached->data() == list)
        return;
    *attached = list;
    model->setRootNodes(list ? QList<TreeNode *>{list} : QList<TreeNode *>(), true);
}

} // namespace

LocalDeviceElementWidget::LocalDeviceElementWidget(AcceptorModule *userAcceptor, AcceptorModule *groupAcceptor,
                                                   AcceptorModule *macAcceptor, Module &module, AccessPredicate access,
                                                   QWidget *parent)
    : DeviceElementWidget(&module, access, parent)
    , m_userAcceptor(userAcceptor)
    , m_groupAcceptor(groupAcceptor)
    , m_macAcceptor(macAcceptor)
    , m_module(&module)
{
    setElementType(QStringLiteral("LocalDeviceDevice"));
    setObjectName(QStringLiteral("LocalDeviceElementWidget"));
    init();
    setMacTabEnabled(isMacEnabled());
    new LocalDeviceCommitWarning(this);
}

LocalDeviceElementWidget::~LocalDeviceElementWidget() = default;

void LocalDeviceElementWidget::afterSuccessfulRead(Element *element, ElementData *data)
{
    DeviceElementWidget::afterSuccessfulRead(element, data);
    // Asked again here, so a policy switched while the page exists shows at the next successful
    // read.
    setMacTabEnabled(isMacEnabled());
}

bool LocalDeviceElementWidget::loadElementData(const ElementData &data, QString *reason)
{
    const auto *record = dynamic_cast<const DeviceHeavyElementData *>(&data);
    Element *rules = m_module->element(QStringLiteral("LocalDeviceRules"));
    if (record && rules && !rules->canFetchMore()) {
        // The rule model shows the rules list once it is attached: its
        // index finds a name without reading every rule, for each record.
        const bool indexed = m_rules == rules;
        QSet<QString> stored;
        if (!indexed) {
            for (TreeNode *node : rules->childNodes()) {
                if (const auto *rule = qobject_cast<const Element *>(node))
                    stored.insert(rule->title());
            }
        }
        const auto isStored = [this, indexed, &stored](const QString &rule) {
            return indexed ? showsRule(rule) : stored.contains(rule);
        };
        // What the page shows now (the names as read) is always taken.
        const std::unique_ptr<ElementData> shown(exportElementData());
        const auto *shownRecord = dynamic_cast<const DeviceHeavyElementData *>(shown.get());
        const QStringList kept = shownRecord ? shownRecord->rules() : QStringList();
        for (const QString &rule : record->rules()) {
            if (!isStored(rule) && !kept.contains(rule)) {
                if (reason)
                    *reason = tr("There is no rule \"%1\".").arg(rule);
                return false;
            }
        }
    }
    return DeviceElementWidget::loadElementData(data, reason);
}

QString LocalDeviceElementWidget::negationWarning(const DeviceHeavyElementData &record)
{
    // A record's line is its own expressions (and those of one rule): with
    // rules, the rules' expressions narrow it down as well.
    if (!record.isEnabled() || !record.rules().isEmpty())
        return QString();
    int expressions = 0;
    for (const Record *row : record.expressions()) {
        const auto *expression = dynamic_cast<const ExpressionRecord *>(row);
        if (!expression || !expression->isValid())
            continue;
        if (expression->op() != ExpressionRecord::NotEqual)
            return QString();
        ++expressions;
    }
    if (expressions == 0)
        return QString();
    return tr("Every expression of the record \"%1\" is a negation: the record applies to nearly every device of "
              "the system, disks and terminals included.")
        .arg(record.name());
}

void LocalDeviceElementWidget::applyContentChanges()
{
    const std::unique_ptr<ElementData> shown(exportElementData());
    const auto *record = dynamic_cast<const DeviceHeavyElementData *>(shown.get());
    const QString warning = record ? negationWarning(*record) : QString();
    if (!warning.isEmpty())
        QMessageBox::warning(this, tr("Warning"), warning, QMessageBox::Ok);
    DeviceElementWidget::applyContentChanges();
}

bool LocalDeviceElementWidget::linkExternalElements()
{
    if (m_users && m_groups && m_categories && m_levels && m_rules)
        return true;
    Element *users = m_userAcceptor ? m_userAcceptor->elementFromDonor(QStringLiteral("LocalUsers")) : nullptr;
    Element *groups
        = users && m_groupAcceptor ? m_groupAcceptor->elementFromDonor(QStringLiteral("LocalGroups")) : nullptr;
    Element *rules = groups ? m_module->element(QStringLiteral("LocalDeviceRules")) : nullptr;
    if (!users || !groups || !rules)
        return false;
    Element *categories
        = m_macAcceptor ? m_macAcceptor->elementFromDonor(QStringLiteral("LocalMacCategories")) : nullptr;
    Element *levels = m_macAcceptor ? m_macAcceptor->elementFromDonor(QStringLiteral("LocalMacLevels")) : nullptr;

    attach(userModel(), &m_users, users);
    attach(groupModel(), &m_groups, groups);
    if (m_categories.data() != categories) {
        m_categories = categories;
        categoryModel()->setRootNode(categories, true, 1);
    }
    attach(levelModel(), &m_levels, levels);
    attach(ruleModel(), &m_rules, rules);
    return true;
}
