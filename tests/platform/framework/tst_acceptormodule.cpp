/*
 * The tests check that an acceptor looks for its donor by module name when asked, so donors may
 * come and go during its life. Each test builds an acceptor, makes or destroys donor modules
 * through a helper, and asks for the donor or for one of its list elements by type. Nothing here
 * registers a module by hand: it can be found while its object lives, so the cases turn on the
 * order of creation and destruction.
 */
#include "acceptormodule.h"
#include "containerelement.h"

#include <QtTest>

#include <memory>

namespace {

bool anyone(const Module &)
{
    return true;
}

// A donor with one list element of the given type.
std::unique_ptr<Module> donor(const QString &name, const QString &listType)
{
    auto module = std::make_unique<Module>(name, nullptr);
    auto *list = new ContainerElement(module.get(), &anyone);
    list->setOperationType(listType);
    module->appendElement(list);
    return module;
}

} // namespace

class tst_AcceptorModule : public QObject
{
    Q_OBJECT

private slots:
    void identity();
    void donorFoundWhenItComes();
    void donorGoneAgain();
};

void tst_AcceptorModule::identity()
{
    AcceptorModule acceptor(QStringLiteral("LocalUserDeviceAcceptorModule"), 3, QStringLiteral("LocalUserModule"),
                            QStringLiteral("Support access user list"), nullptr);
    QCOMPARE(acceptor.name(), QStringLiteral("LocalUserDeviceAcceptorModule"));
    QCOMPARE(acceptor.level(), 3);
    QCOMPARE(acceptor.donorType(), QStringLiteral("LocalUserModule"));
    QCOMPARE(acceptor.getData(QStringLiteral("description")).toString(), QStringLiteral("Support access user list"));
    QVERIFY(acceptor.elements().isEmpty());
    // Not a supplement module of the donor: the console sends it no accounts.
    QVERIFY(acceptor.parentModuleName().isEmpty());
}

// A donor made after the acceptor (a plug-in loaded later) is found on the
// next request.
void tst_AcceptorModule::donorFoundWhenItComes()
{
    AcceptorModule acceptor(QStringLiteral("acceptor"), 3, QStringLiteral("DonorModule"), QString(), nullptr);
    QVERIFY(!acceptor.donor());
    QVERIFY(!acceptor.elementFromDonor(QStringLiteral("DonorList")));

    // Held in a variable so that the module is still alive when the next line asks; a temporary
    // would be gone by then and the check would prove nothing.
    const std::unique_ptr<Module> other = donor(QStringLiteral("OtherModule"), QStringLiteral("DonorList"));
    QVERIFY(!acceptor.elementFromDonor(QStringLiteral("DonorList")));

    const std::unique_ptr<Module> module = donor(QStringLiteral("DonorModule"), QStringLiteral("DonorList"));
    QCOMPARE(acceptor.donor(), module.get());
    // The helper appends a single element, so first() is the list. Comparing pointers shows that
    // the donor's own element is handed out.
    QCOMPARE(acceptor.elementFromDonor(QStringLiteral("DonorList")), module->elements().first());
    QVERIFY(!acceptor.elementFromDonor(QStringLiteral("NoSuchList")));
    QCOMPARE(Module::findModule(QStringLiteral("DonorModule")), module.get());
}

void tst_AcceptorModule::donorGoneAgain()
{
    AcceptorModule acceptor(QStringLiteral("acceptor"), 3, QStringLiteral("DonorModule"), QString(), nullptr);
    auto module = donor(QStringLiteral("DonorModule"), QStringLiteral("DonorList"));
    QVERIFY(acceptor.elementFromDonor(QStringLiteral("DonorList")));
    // The acceptor found this donor a moment ago; a pointer kept from that request would dangle
    // from here on.
    module.reset();
    QVERIFY(!acceptor.donor());
    QVERIFY(!acceptor.elementFromDonor(QStringLiteral("DonorList")));
    QVERIFY(!Module::findModule(QStringLiteral("DonorModule")));
}

QTEST_GUILESS_MAIN(tst_AcceptorModule)
#include "tst_acceptormodule.moc"
