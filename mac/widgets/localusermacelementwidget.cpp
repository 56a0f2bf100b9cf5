/*
 * Binds the page to three lists held by the MAC module and switches its controls with the kernel's
 * state. linkExternalElements() may be called repeatedly: a call looks up just the lists still
 * missing, and the one that completes categories and levels roots their models and loads the
 * settings. A read sets the controls afresh, and a queued signal follows state changes between
 * reads.
 */
#include "localusermacelementwidget.h"

#include "element.h"
#include "mackernel.h"
#include "maclock.h"
#include "module.h"
#include "onechecktreenodemodel.h"
#include "orvelsafepolicy.h"
#include "treenodemodel.h"

LocalUserMacElementWidget::LocalUserMacElementWidget(Module *macModule, Module *module, AccessPredicate access,
                                                     QWidget *parent)
    : UserMacElementWidget(module, access, LabelAndIntegrityMode, parent)
    , m_macModule(macModule)
{
    setElementType(QStringLiteral("LocalUserMac"));
    setSecondElementType(QStringLiteral("LocalUser"));
    setObjectName(QStringLiteral("LocalUserMacElementWidget"));
    // Queued: the state object may emit from a task's thread.
    connect(
        Mac::MacKernel::instance(), &Mac::MacKernel::enabledChanged, this,
        [this](bool enabled) {
            // While editing is blocked the controls stay as they are, and the next successful read
            // sets them from the kernel. The reason is announced either way, because its text can
            // change even then.
            if (!isEditBlocked())
                setMacControlsEnabled(enabled);
            emit readOnlyReasonChanged();
        },
        Qt::QueuedConnection);
}

LocalUserMacElementWidget::~LocalUserMacElementWidget()
{
    if (m_categoriesLinked)
        saveSettings();
}

bool LocalUserMacElementWidget::linkExternalElements()
{
    if (m_categories && m_iLevels && m_levels)
        return true;
    if (!m_macModule)
        return false;
    // Must be taken before the lookups fill the pointers, or a first link could not be told from a
    // repeated call. A list that died has a null QPointer, so the models are then rooted again.
    const bool wasLinked = m_categories && m_levels;

    // Missing integrity levels do not make the call fail, but they keep the early return above
    // from being taken, so the next call looks for them again.
    if (!m_iLevels) {
        m_iLevels = m_macModule->element(QStringLiteral("LocalMacILevels"));
        if (m_iLevels)
            iLevelsModel()->setRootNodes(QList<TreeNode *>{m_iLevels.data()}, true);
    }
    if (!m_categories) {
        m_categories = m_macModule->element(QStringLiteral("LocalMacCategories"));
        // The "or" keeps a flag once set, even if a later lookup finds nothing.
        m_categoriesLinked = m_categoriesLinked || m_categories;
    }
    if (!m_levels)
        m_levels = m_macModule->element(QStringLiteral("LocalMacLevels"));
    if (!m_categories || !m_levels)
        return false;

    // Rooted once; later calls only come back for missing integrity levels.
    if (!wasLinked) {
        categoriesModel()->setRootNode(m_categories.data(), true, 0);
        levelsModel()->setRootNodes(QList<TreeNode *>{m_levels.data()}, true);
        loadSettings();
    }
    return true;
}

void LocalUserMacElementWidget::afterSuccessfulRead(Element *element, ElementData *data)
{
    UserMacElementWidget::afterSuccessfulRead(element, data);
    // Set after the base class has run, so these states are the ones that stand.
    setMacControlsEnabled(Mac::MacKernel::instance()->isEnabled());
    setMicControlsEnabled(OrvelSafepolicy::isEnabled(QStringLiteral("orvel-mic-control")));
}

void LocalUserMacElementWidget::applyContentChanges()
{
    if (hasAnotherHighMicAdmin())
        UserMacElementWidget::applyContentChanges();
    else
        refuseChange(tr("Not confirmed: no other administrator would keep the highest integrity level."));
}

QString LocalUserMacElementWidget::readOnlyReason() const
{
    const QString reason = UserMacElementWidget::readOnlyReason();
    if (!reason.isEmpty())
        return reason;
    QStringList reasons{MacLock::reason(), MacLock::integrityReason()};
    // A null QString equals an empty one, so this drops whichever reason is empty. Two reasons
    // give two lines, one gives no stray line feed, and none gives an empty string.
    reasons.removeAll(QString());
    return reasons.join(QLatin1Char('\n'));
}
