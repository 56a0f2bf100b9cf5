/*
 * A table-driven test of the operation bits an element offers, depending on its kind, on whether
 * its access predicate agrees, and on whether it has a page for new items. Each row becomes a
 * module, a page and an element, the last two with the same predicate, and the returned mask is
 * compared with the expected one.
 */
#include "element.h"
#include "module.h"
#include "vieweditelementwidget.h"

#include <QtTest>

namespace {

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
    ElementWidget *elementWidget(ElementWidgetRole role) const override
    {
        return role == CreateRole ? m_createPage : Element::elementWidget(role);
    }

private:
    ElementWidget *m_createPage;
};

} // namespace

class tst_Element : public QObject
{
    Q_OBJECT
private slots:
    void baseOperations_data();
    void baseOperations();
};

void tst_Element::baseOperations_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("editable");
    QTest::addColumn<bool>("createPage");
    QTest::addColumn<quint64>("expected");

    // Access and a create page are both given, yet the mask is 0: the plain kind decides.
    QTest::newRow("plain, editable") << int(Element::PlainKind) << true << true << quint64(0);
    // An ordinary element has bit 32 in both rows and bit 64 only with access: 32 | 64 = 96 here,
    // 32 when read-only.
    QTest::newRow("ordinary, editable") << int(Element::OrdinaryKind) << true << false << quint64(32 | 64);
    QTest::newRow("ordinary, read-only") << int(Element::OrdinaryKind) << false << false << quint64(32);
    QTest::newRow("supplement, editable") << int(Element::SupplementKind) << true << false << quint64(32 | 64);
    // Bit 4 needs both access and a create page: 8 | 4 = 12 here, and 8 in the next two rows, each
    // of which takes one away.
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
    const TestElement element(&module, editable ? &allowed : &refused, Element::Kind(kind),
                              createPage ? &page : nullptr);
    QCOMPARE(element.availableOperations(), expected);
}

QTEST_MAIN(tst_Element)
#include "tst_element.moc"
