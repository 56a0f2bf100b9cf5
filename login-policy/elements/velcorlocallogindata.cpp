/*
 * Ties a login mode to its kind name, its copying and its JSON form. kind() and the JSON
 * registration take the name from one function, so the two cannot differ. Of the two callbacks,
 * one writes the mode into a JSON object and the other builds a new data object from it, or
 * returns null.
 */
#include "velcorlocallogindata.h"

#include "scriptingforms.h"
#include "velcorconffile.h"

#include <QJsonObject>

#include <cmath>

namespace {
const QString &kindName()
{
    static const QString name = QStringLiteral("VelcorLocalLoginData");
    return name;
}
} // namespace

QString VelcorLocalLoginData::kind() const
{
    return kindName();
}

ElementData *VelcorLocalLoginData::clone() const
{
    return new VelcorLocalLoginData(*this);
}

void VelcorLocalLoginData::registerJsonForm()
{
    ScriptingForms::registerKind(
        kindName(),
        [](const ElementData &data, QJsonObject &object) {
            object.insert(QStringLiteral("value"), static_cast<const VelcorLocalLoginData &>(data).value());
        },
        [](const QJsonObject &object, QString *error) -> ElementData * {
            // Only the four modes are accepted: any other number would be
            // written to the file as "all" without a word.
            const QJsonValue value = object.value(QStringLiteral("value"));
            // A missing or non-numeric value becomes -1 and fails isDouble(); 1.5 fails because
            // floor gives 1, and 4 exceeds ForbiddenToAll (3).
            const double number = value.toDouble(-1);
            if (!value.isDouble() || std::floor(number) != number || number < VelcorConfFile::NotDefined
                || number > VelcorConfFile::ForbiddenToAll) {
                if (error)
                    *error = tr("\"value\" must be 0, 1, 2 or 3");
                return nullptr;
            }
            return new VelcorLocalLoginData(int(number));
        });
}
