/*
 * Connects the device record page to the lists it offers for choice. linkExternalElements() finds
 * the source elements through the acceptors and the module, and roots the page's models at them.
 * The QPointer members remember what each model shows, so repeated calls touch only models whose
 * source has changed. The MAC tab is set separately, at construction and after each successful
 * read.
 */
#include "localdeviceelementwidget.h"

#include "acceptormodule.h"
#include "element.h"
#include "module.h"
#include "onechecktreenodemodel.h"
#include "orvelsafepolicy.h"
#include "treenodemodel.h"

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
                                                   AcceptorModule *macAcceptor, Module &module,
                                                   AccessPredicate access, QWidget *parent)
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
}

LocalDeviceElementWidget::~LocalDeviceElementWidget() = default;

void LocalDeviceElementWidget::afterSuccessfulRead(Element *element, ElementData *data)
{
    DeviceElementWidget::afterSuccessfulRead(element, data);
    // Asked again here, so a policy switched while the page exists shows at the next successful
    // read.
    setMacTabEnabled(isMacEnabled());
}

bool LocalDeviceElementWidget::linkExternalElements()
{
    // Without the MAC lists this test fails each time and the lookups run again, but attach()
    // leaves unchanged models alone.
    if (m_users && m_groups && m_categories && m_levels && m_rules)
        return true;
    // Each lookup depends on the one before: without users, neither groups nor rules are sought,
    // and the return below comes before any model is touched.
    Element *users = m_userAcceptor ? m_userAcceptor->elementFromDonor(QStringLiteral("LocalUsers")) : nullptr;
    Element *groups = users && m_groupAcceptor ? m_groupAcceptor->elementFromDonor(QStringLiteral("LocalGroups"))
                                               : nullptr;
    Element *rules = groups ? m_module->element(QStringLiteral("LocalDeviceRules")) : nullptr;
    if (!users || !groups || !rules)
        return false;
    Element *categories = m_macAcceptor ? m_macAcceptor->elementFromDonor(QStringLiteral("LocalMacCategories"))
                                        : nullptr;
    Element *levels = m_macAcceptor ? m_macAcceptor->elementFromDonor(QStringLiteral("LocalMacLevels")) : nullptr;

    attach(userModel(), &m_users, users);
    attach(groupModel(), &m_groups, groups);
    // The same check as in attach(), written out because this model is rooted through a different
    // call.
    if (m_categories.data() != categories) {
        m_categories = categories;
        categoryModel()->setRootNode(categories, true, 1);
    }
    attach(levelModel(), &m_levels, levels);
    attach(ruleModel(), &m_rules, rules);
    return true;
}
