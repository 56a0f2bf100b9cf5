/*
 * Checks which operations an Element offers and when a Module makes its pages. The first test
 * combines element kind, access and create page, and compares the resulting bit mask. The others
 * give a Module factory functions for pages and follow, through a log of type names, when and in
 * what order these run. They also cover the forwarding of page signals, and what remains after a
 * page or its module is deleted.
 */
#include "element.h"
#include "module.h"
#include "vieweditelementwidget.h"

#include <QtTest>

#include <memory>

namespace {

// Stands in for an access check that always grants; refused() is its opposite. Passing one or the
// other is how a row becomes editable or read-only.
bool allowed(const Module &)
{
    return true;
}

bool refused(const Module &)
{
    return false;
}

// A container whose page for new items can be switched on.
class TestElement : public Element
{
public:
    TestElement(Module *module, AccessPredicate access, Kind kind, ElementWidget *createPage)
        : Element(module, access, kind)
        , m_createPage(createPage)
    {
    }
    // Only the create role is answered here, possibly with null; other roles go to the base class.
    // A null means that there is no page for new items.
    ElementWidget *elementWidget(ElementWidgetRole role) const override
    {
        return role == CreateRole ? m_createPage : Element::elementWidget(role);
    }

private:
    // Not owned: in baseOperations() it points to a page on the stack.
    ElementWidget *m_createPage;
};

// A page of a type that notes its making in a log.
class LoggedPage : public ViewEditElementWidget
{
public:
    LoggedPage(Module *module, const QString &type, QStringList *log)
        : ViewEditElementWidget(module, allowed)
    {
        // The module finds a page by this type, so it has to be set before the page is handed
        // over.
        setElementType(type);
        // One entry for each construction, so a page made twice would appear twice in the log.
        log->append(type);
    }
};

} // namespace

class tst_Element : public QObject
{
    Q_OBJECT
private slots:
    void baseOperations_data();
    void baseOperations();
    void pagesMadeWhenFirstAskedFor();
    void pagesMadeLaterAreConnected();
    void pageOfATypeKnownWithoutMakingIt();
};

void tst_Element::baseOperations_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("editable");
    QTest::addColumn<bool>("createPage");
    QTest::addColumn<quint64>("expected");

    // A plain element offers nothing, even with access and a create page.
    QTest::newRow("plain, editable") << int(Element::PlainKind) << true << true << quint64(0);
    // Access makes the difference between this row and the next: 32 | 64 is 96, and without access
    // only 32 is left.
    QTest::newRow("ordinary, editable") << int(Element::OrdinaryKind) << true << false << quint64(32 | 64);
    QTest::newRow("ordinary, read-only") << int(Element::OrdinaryKind) << false << false << quint64(32);
    QTest::newRow("supplement, editable") << int(Element::SupplementKind) << true << false << quint64(32 | 64);
    // A container has 8 in all three rows. The 4 is added only when it has both a create page and
    // access, so the two rows below each lack one of these and lose it.
    QTest::newRow("container with page") << int(Element::ContainerKind) << true << true << quint64(8 | 4);
    QTest::newRow("container without page") << int(Element::ContainerKind) << true << false << quint64(8);
    QTest::newRow("container, read-only") << int(Element::ContainerKind) << false << true << quint64(8);
}

void tst_Element::baseOperations()
{
    QFETCH(int, kind);
    QFETCH(bool, editable);
    QFETCH(bool, createPage);
    QFETCH(quint64, expected);

    Module module(QStringLiteral("TestModule"), nullptr);
    ViewEditElementWidget page(&module, editable ? &allowed : &refused);
    // Declared last, so it is destroyed first, before the page and the module it points to.
    const TestElement element(&module, editable ? &allowed : &refused, Element::Kind(kind),
                              createPage ? &page : nullptr);
    QCOMPARE(element.availableOperations(), expected);
}

void tst_Element::pagesMadeWhenFirstAskedFor()
{
    QStringList made;
    // A QPointer turns null when its object is deleted, which the end of this test uses to see
    // that the page is gone.
    QPointer<ElementWidget> first;
    // Held by a unique_ptr so the module can be destroyed in the middle of the test. The factories
    // capture the raw pointer below.
    auto module = std::make_unique<Module>(QStringLiteral("TestModule"), nullptr);
    Module *const owner = module.get();
    owner->insertElementWidget([owner, &made] { return std::make_unique<LoggedPage>(owner, "First", &made); });
    // A page that asks its module for a page while it is made finds the one
    // made before it, and is not made twice.
    owner->insertElementWidget([owner, &made, &first] {
        first = owner->elementWidget(QStringLiteral("First"));
        return std::make_unique<LoggedPage>(owner, "Second", &made);
    });
    // Adding a factory must not run it.
    QVERIFY(made.isEmpty());

    // The factories were added without a type, so the module cannot tell which one makes "Second"
    // before running them. First is therefore made as well, and the log reads First, Second.
    ElementWidget *second = owner->elementWidget(QStringLiteral("Second"));
    QVERIFY(second);
    QCOMPARE(second->elementType(), QStringLiteral("Second"));
    QCOMPARE(made, QStringList({"First", "Second"}));
    QVERIFY(first);
    QCOMPARE(first->elementType(), QStringLiteral("First"));

    // Asked again, or all of them: the same pages, in the order they were
    // added, nothing made anew; a page added whole comes after them.
    QCOMPARE(owner->elementWidget(QStringLiteral("Second")), second);
    // This page is built right here, so its name enters the log at once, before the module is
    // asked for anything.
    owner->insertElementWidget(new LoggedPage(owner, "Third", &made));
    const QList<ElementWidget *> pages = owner->elementWidgets();
    QCOMPARE(pages.size(), 3);
    QCOMPARE(pages.at(0), first.data());
    QCOMPARE(pages.at(1), second);
    QCOMPARE(pages.at(2)->elementType(), QStringLiteral("Third"));
    QCOMPARE(made, QStringList({"First", "Second", "Third"}));
    // An unknown type gives null and is no error.
    QVERIFY(!owner->elementWidget(QStringLiteral("Fourth")));

    // The module deletes the pages it made.
    const QPointer<ElementWidget> kept(second);
    module.reset();
    QVERIFY(!first);
    QVERIFY(!kept);

    // A module whose pages were never asked for makes none.
    made.clear();
    {
        Module idle(QStringLiteral("IdleModule"), nullptr);
        idle.insertElementWidget([&idle, &made] { return std::make_unique<LoggedPage>(&idle, "Unused", &made); });
        // Connecting must not make pages either. The inner block also destroys the module, so the
        // check after it covers destruction too.
        idle.connectElementWidgets();
    }
    QVERIFY(made.isEmpty());
}

// One page is added before connectElementWidgets() and one after, and both are made later still.
// The signals of both must reach the module.
void tst_Element::pagesMadeLaterAreConnected()
{
    QStringList made;
    Module module(QStringLiteral("TestModule"), nullptr);
    module.insertElementWidget([&module, &made] { return std::make_unique<LoggedPage>(&module, "Early", &made); });
    module.connectElementWidgets();
    module.insertElementWidget([&module, &made] { return std::make_unique<LoggedPage>(&module, "Late", &made); });
    QList<QPair<ElementWidget *, bool>> forwarded;
    QObject::connect(&module, &Module::elementWidgetChanged, [&forwarded](ElementWidget *page, bool changed) {
        forwarded.append({page, changed});
    });

    // Both factories run here, after the connecting was done.
    const QList<ElementWidget *> pages = module.elementWidgets();
    QCOMPARE(pages.size(), 2);
    for (ElementWidget *page : pages)
        emit page->changed(true);
    // Exactly two entries: a missing connection would give fewer and a double one more.
    QCOMPARE(forwarded.size(), 2);
    QCOMPARE(forwarded.at(0).first, pages.at(0));
    QCOMPARE(forwarded.at(1).first, pages.at(1));
    QCOMPARE(forwarded.at(1).second, true);
}

void tst_Element::pageOfATypeKnownWithoutMakingIt()
{
    QStringList made;
    Module module(QStringLiteral("TestModule"), nullptr);
    // The type is given along with the factory, so questions about it can be answered without
    // running it.
    module.insertElementWidget(QStringLiteral("Typed"),
                               [&module, &made] { return std::make_unique<LoggedPage>(&module, "Typed", &made); });
    QVERIFY(module.hasElementWidget(QStringLiteral("Typed")));
    QVERIFY(!module.hasElementWidget(QStringLiteral("Other")));
    // The "Other" question made nothing either, since the only factory had already stated another
    // type.
    QVERIFY(made.isEmpty());

    // A page added without its type is made to answer, with those before.
    module.insertElementWidget([&module, &made] { return std::make_unique<LoggedPage>(&module, "Other", &made); });
    QVERIFY(module.hasElementWidget(QStringLiteral("Other")));
    // Typed was made too, although its type was known, because the pages are made in the order
    // they were added.
    QCOMPARE(made, QStringList({"Typed", "Other"}));
    QVERIFY(module.hasElementWidget(QStringLiteral("Typed")));
    QVERIFY(!module.hasElementWidget(QStringLiteral("Missing")));

    // A page deleted by its viewer is gone for both questions.
    delete module.elementWidget(QStringLiteral("Typed"));
    QVERIFY(!module.hasElementWidget(QStringLiteral("Typed")));
    QVERIFY(!module.elementWidget(QStringLiteral("Typed")));
}

// The pages are widgets, so a full application object is needed.
QTEST_MAIN(tst_Element)
#include "tst_element.moc"
