#pragma once

#include "localaccountfile.h"
#include "vieweditelementwidget.h"

#include <QMap>

class QLabel;

// The page of a user or group node: the account's fields, read only (the
// console does not change accounts; the plug-ins' pages under the node do
// the editing).
class LocalAccountElementWidget : public ViewEditElementWidget
{
    Q_OBJECT
public:
    LocalAccountElementWidget(Module *module, LocalAccountFile::Kind kind, QWidget *parent = nullptr);

    void setCurrentElement(Element *element) override;
    void afterSuccessfulRead(Element *element, ElementData *data) override;

    // The text shown for a field ("uid", "gid", ...); for tests.
    QString fieldText(const QString &key) const;

private:
    void showData(const ElementData *data);

    QLabel *m_name;
    QMap<QString, QLabel *> m_fields;
};
