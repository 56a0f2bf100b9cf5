/*
 * Checks the pages that list the child elements of a container. A test builds a module, a
 * CaptionedList with items and a page, makes the list the page's current element, and then watches
 * the page's heading, model rows, signals or column width while the list changes. Module and list
 * are declared before the page, so the page is destroyed first and never outlives what it shows.
 * The column test runs for both page classes through one data-driven function.
 */
#include "elementselementwidget.h"
#include "supplementelementselementwidget.h"

#include "containerelement.h"
#include "module.h"
#include "ordinaryelement.h"
#include "treenodemodel.h"

#include <QFontMetrics>
#include <QSignalSpy>
#include <QTreeView>
#include <QtTest>

#include <memory>

namespace {

// Handed by address to the elements and pages, which take a function of the module; the constant
// answer keeps it from affecting the results.
bool allowed(const Module &)
{
    return true;
}

// Supplies the caption that the page is expected to show as its heading.
class CaptionedList : public ContainerElement
{
public:
    using ContainerElement::ContainerElement;
    QString caption() const override { return QStringLiteral("Users with personal capabilities"); }
};

// The new item is in no list yet; the caller has to append it or delete it.
OrdinaryElement *item(Module *module, const QString &title)
{
    auto *node = new OrdinaryElement(module, &allowed);
    node->setTitle(title);
    return node;
}

// Reads the top rows through the page's model and not from the container, so it reports what the
// view would display.
QStringList shownTitles(const ElementsElementWidget &page)
{
    QStringList titles;
    const TreeNodeModel *model = page.model();
    for (int row = 0; row < model->rowCount(); ++row)
        titles.append(model->data(model->index(row, 0)).toString());
    return titles;
}

} // namespace

class tst_ElementsElementWidget : public QObject
{
    Q_OBJECT
private slots:
    void showsTheContainersItems();
    void doubleClickMakesAnItemCurrent();
    void namesColumnFitsItemsAddedLater_data();
    void namesColumnFitsItemsAddedLater();
};

void tst_ElementsElementWidget::showsTheContainersItems()
{
    Module module("LocalCapabilitiesModule", nullptr);
    CaptionedList list(&module, &allowed);
    list.append(item(&module, "alice"));
    ElementsElementWidget page(&module, &allowed, "LocalCapabilitiesUsers");
    QCOMPARE(page.elementType(), QStringLiteral("LocalCapabilitiesUsers"));
    // Constructing a page for an element type does not make the module return it for that type.
    QCOMPARE(module.elementWidget("LocalCapabilitiesUsers"), nullptr);

    page.setCurrentElement(&list);
    QCOMPARE(page.heading(), QStringLiteral("Users with personal capabilities"));
    QCOMPARE(shownTitles(page), QStringList{"alice"});

    // Items the tasks add or take away show at once.
    OrdinaryElement *frank = item(&module, "frank");
    list.append(frank);
    QCOMPARE(shownTitles(page), (QStringList{"alice", "frank"}));
    // removeOne only detaches the item, so the test deletes it afterwards, whereas clearDelete
    // below empties the list in one step.
    list.removeOne(frank);
    delete frank;
    QCOMPARE(shownTitles(page), QStringList{"alice"});
    list.clearDelete();
    QCOMPARE(shownTitles(page), QStringList());

    page.setCurrentElement(nullptr);
    QCOMPARE(page.heading(), QString());
}

void tst_ElementsElementWidget::doubleClickMakesAnItemCurrent()
{
    Module module("LocalCapabilitiesModule", nullptr);
    CaptionedList list(&module, &allowed);
    OrdinaryElement *alice = item(&module, "alice");
    list.append({alice, item(&module, "bob")});
    ElementsElementWidget page(&module, &allowed, "LocalCapabilitiesUsers");
    page.setCurrentElement(&list);
    QSignalSpy current(&list, &TreeNode::setCurrentNodeRequested);

    // Emitting the view's signal directly avoids simulating mouse events and still runs the page's
    // handling of it.
    emit page.view()->doubleClicked(page.model()->index(0, 0));
    // The request comes from the container, with the chosen item as its argument: row 0 is alice.
    QCOMPARE(current.count(), 1);
    QCOMPARE(current.first().first().value<TreeNode *>(), static_cast<TreeNode *>(alice));
}

void tst_ElementsElementWidget::namesColumnFitsItemsAddedLater_data()
{
    // Both list pages: the plug-ins' and the console's own (users, groups,
    // the MAC lists).
    QTest::addColumn<bool>("supplement");
    QTest::newRow("ElementsElementWidget") << false;
    QTest::newRow("SupplementElementsElementWidget") << true;
}

void tst_ElementsElementWidget::namesColumnFitsItemsAddedLater()
{
    // The window shows the page before the list's read adds the items.
    QFETCH(bool, supplement);
    Module module("LocalCapabilitiesModule", nullptr);
    CaptionedList list(&module, &allowed);
    // The base pointer can own either page class. The view is fetched through the concrete type
    // before the pointer is narrowed.
    std::unique_ptr<ViewEditElementWidget> page;
    QTreeView *view = nullptr;
    if (supplement) {
        auto *users = new SupplementElementsElementWidget(&module, &allowed, "LocalUsers", "Users");
        view = users->view();
        page.reset(users);
    } else {
        auto *users = new ElementsElementWidget(&module, &allowed, "LocalCapabilitiesUsers");
        view = users->view();
        page.reset(users);
    }
    page->setCurrentElement(&list);
    page->show();
    // Measured while the list is empty, to show below that the long name does not fit yet;
    // otherwise the later check could pass without any refit.
    const int emptyWidth = view->columnWidth(0);

    const QFontMetrics metrics(view->font());
    const QString first = "a-user-with-a-rather-long-login-name";
    QVERIFY(metrics.horizontalAdvance(first) > emptyWidth);
    OrdinaryElement *longName = item(&module, first);
    list.append(longName);
    // Fitted once the event loop has run (one fit for a batch of changes).
    QTRY_VERIFY2(view->columnWidth(0) > metrics.horizontalAdvance(first),
                 qPrintable(QString::number(view->columnWidth(0))));

    // A renamed item widens the column too.
    const QString longer = "a-user-with-an-even-longer-login-name-than-the-first";
    longName->setTitle(longer);
    // Tells the model that the title changed. As with the append, the new width arrives through
    // the event loop, so QTRY_VERIFY keeps processing events until it holds or times out.
    longName->emitNodeDataChanged();
    QTRY_VERIFY(view->columnWidth(0) > metrics.horizontalAdvance(longer));
}

QTEST_MAIN(tst_ElementsElementWidget)
#include "tst_elementselementwidget.moc"
