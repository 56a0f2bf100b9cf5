/*
 * Shows the fields of a user or group node as labels that can be selected but not edited. The
 * constructor makes one label per field and files it under its property key; showData() then fills
 * them from whatever data it is given. That happens twice: with the node's present data when it is
 * selected, and again when a read of it succeeds.
 */
#include "localaccountelementwidget.h"

#include "element.h"
#include "elementdata.h"
#include "localaccountelement.h"
#include "module.h"

#include <QFormLayout>
#include <QLabel>

LocalAccountElementWidget::LocalAccountElementWidget(Module *module, LocalAccountFile::Kind kind, QWidget *parent)
    : ViewEditElementWidget(module, Module::isAdministrator, parent)
    , m_name(new QLabel(this))
{
    setElementType(LocalAccountElement::typeName(kind));
    setObjectName(LocalAccountElement::typeName(kind) + QStringLiteral("Widget"));

    auto *layout = new QFormLayout(this);
    layout->addRow(kind == LocalAccountFile::Users ? tr("Login name:") : tr("Group name:"), m_name);
    // The keys must match the property names that LocalAccountFile::toElementData() sets, or the
    // label stays empty. "gid" differs by kind: a user's primary group, but a group's own id.
    const QList<QPair<QString, QString>> fields
        = kind == LocalAccountFile::Users
              ? QList<QPair<QString, QString>>{{QStringLiteral("uid"), tr("User id:")},
                                               {QStringLiteral("gid"), tr("Primary group id:")},
                                               {QStringLiteral("gecos"), tr("Full name:")},
                                               {QStringLiteral("home"), tr("Home folder:")},
                                               {QStringLiteral("shell"), tr("Shell:")}}
              : QList<QPair<QString, QString>>{{QStringLiteral("gid"), tr("Group id:")},
                                               {QStringLiteral("members"), tr("Members:")}};
    for (const auto &field : fields) {
        auto *label = new QLabel(this);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        label->setWordWrap(true);
        layout->addRow(field.second, label);
        m_fields.insert(field.first, label);
    }
}

void LocalAccountElementWidget::setCurrentElement(Element *element)
{
    ViewEditElementWidget::setCurrentElement(element);
    showData(element ? element->elementData() : nullptr);
}

void LocalAccountElementWidget::afterSuccessfulRead(Element *element, ElementData *data)
{
    // A read may finish after another node was selected; its data must not replace what the page
    // now shows.
    if (element != currentElement())
        return;
    showData(data);
    ViewEditElementWidget::afterSuccessfulRead(element, data);
}

QString LocalAccountElementWidget::fieldText(const QString &key) const
{
    // The name has its own label outside m_fields, so it needs a case of its own.
    if (key == QLatin1String("name"))
        return m_name->text();
    const QLabel *label = m_fields.value(key);
    return label ? label->text() : QString();
}

void LocalAccountElementWidget::showData(const ElementData *data)
{
    m_name->setText(data ? data->name() : QString());
    // Goes through the labels, not the data, so a missing property or null data clears the text of
    // the account shown before.
    for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it) {
        const QVariant value = data ? data->property(it.key()) : QVariant();
        // QVariant::toString() gives text for a string list only when it has exactly one item,
        // hence the join: members ann and bob become "ann, bob".
        it.value()->setText(value.type() == QVariant::StringList ? value.toStringList().join(QStringLiteral(", "))
                                                                 : value.toString());
    }
}
