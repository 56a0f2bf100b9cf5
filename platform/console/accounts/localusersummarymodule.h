#pragma once

#include "module.h"

#include <QIcon>

class Element;

// The console's own supplement of the users' module: a "Security summary"
// node (LocalUserSummaryElement) under every user node and its page.
//
// Code 32 on the node gathers the summary (UserSecuritySummary, kept as a
// child of the node) and hands it to the page when its reads have ended,
// and to the scripting interface as the read's data (the document as the
// properties of an ElementData named like the user).
class LocalUserSummaryModule : public Module
{
    Q_OBJECT
public:
    explicit LocalUserSummaryModule(QObject *parent = nullptr);

    void performOperation(ContextOperation *context, OperationType code, ElementData *data, int flag) override;

    // The icon of every summary node: one object, not one per user.
    const QIcon &icon() const { return m_icon; }

private:
    void readSummary(Element *node);

    QIcon m_icon;
};
