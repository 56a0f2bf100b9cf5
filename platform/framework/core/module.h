#pragma once

#include "contextoperation.h"
#include "framework_export.h"
#include "operationtype.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <vector>

class Element;
class ElementData;
class ElementWidget;
class TreeNode;

// A part of the console: it owns its fixed elements and its editor pages and
// turns requests on them into tasks (performOperation).
class TESK_FRAMEWORK_EXPORT Module : public QObject
{
    Q_OBJECT
public:
    // expandOnLoad: the console opens the module's fixed elements when it
    // starts; the plug-ins pass false.
    Module(const QString &name, QObject *parent, bool expandOnLoad = false);
    ~Module() override;

    QString name() const { return objectName(); }
    bool expandOnLoad() const { return m_expandOnLoad; }
    QString parentModuleName() const { return m_parentModuleName; }
    void setParentModuleName(const QString &name) { m_parentModuleName = name; }
    // 1 top level, else one more than the parent module's.
    int level() const { return m_level; }
    void setLevel(int level) { m_level = level; }

    // Module data: "description", "administrator", "paranoid".
    QVariant getData(const QString &key) const { return m_data.value(key); }
    void setData(const QString &key, const QVariant &value);
    QVariantMap data() const { return m_data; }

    // The fixed elements, in the order they were appended. The module owns
    // them (Qt parent).
    const QList<Element *> &elements() const { return m_elements; }
    QList<TreeNode *> elementNodes() const;
    void appendElement(Element *element);
    // The fixed element of that operation type (or element name), else null.
    Element *element(const QString &type) const;

    // The editor pages. The module owns them: it deletes those still alive
    // when it is destroyed.
    void insertElementWidget(ElementWidget *widget);
    // A page made when a page of the module is first asked for (a page of
    // one type, or all of them): most commands open no page, and making
    // the pages of every plug-in cost a start more than the rest of its
    // loading. The pages waiting are then made in the order they were
    // added, all at once. GUI thread only, as every widget.
    using ElementWidgetMaker = std::function<std::unique_ptr<ElementWidget>()>;
    void insertElementWidget(ElementWidgetMaker make);
    // The same for a page of that type and no second type, which
    // hasElementWidget() then knows without making the page.
    void insertElementWidget(const QString &type, ElementWidgetMaker make);
    QList<ElementWidget *> elementWidgets() const;
    // The page of that type (its first or second type), else null.
    ElementWidget *elementWidget(const QString &type) const;
    // Whether elementWidget(type) gives a page. Makes the pages waiting
    // only when one of them was added without its type.
    bool hasElementWidget(const QString &type) const;
    // Forwards the pages' change notifications through the module, also
    // those of pages made later.
    void connectElementWidgets();

    // Handles a request. The base announces it (operationRequested) and
    // starts nothing; modules match their dispatch tables first.
    virtual void performOperation(ContextOperation *context, OperationType code, ElementData *data, int flag);

    // Whether the user running the console administers this computer:
    // effective user id 0, or a member of "orvel-admin" in the system's
    // /etc/group. For a user other than root the verdict is kept while
    // /etc/passwd and /etc/group stay as they were (size, times, inode),
    // two seconds at most; the files and the root are looked at again when
    // the last look is a tenth of a second old.
    static bool isAdministrator(const Module &module);
    // The effective user id is asked of the system once: the console never
    // changes it, and the output of a list asked for it for every node. A
    // program that changes its effective user calls this afterwards (it
    // also drops the verdict kept).
    static void effectiveUserChanged();
    // The same, and no module up the hierarchy withholds it: a module whose
    // data "administrator" is false makes its pages read-only.
    static bool isAdministratorHierarchy(const Module &module);

    // The live module named name (the console's own and every loaded
    // plug-in's), else null; the first made wins. GUI thread only.
    static Module *findModule(const QString &name);

signals:
    void operationRequested(ContextOperation *context, OperationType code, int flag);
    void elementWidgetChanged(ElementWidget *widget, bool changed);

private:
    QString m_parentModuleName;
    int m_level = 1;
    bool m_expandOnLoad;
    QVariantMap m_data;
    // The data "administrator" is false: asked for every node the console
    // writes, which looked it up in the data each time.
    bool m_withholdsAdministrator = false;
    QList<Element *> m_elements;
    // Makes the pages waiting and appends them to m_widgets.
    void makeElementWidgets() const;
    void connectElementWidget(ElementWidget *widget);

    mutable QList<QPointer<ElementWidget>> m_widgets;
    struct WidgetMaker
    {
        QString type; // empty: not told
        ElementWidgetMaker make;
    };
    mutable std::vector<WidgetMaker> m_widgetMakers;
    bool m_connectsWidgets = false;
};
