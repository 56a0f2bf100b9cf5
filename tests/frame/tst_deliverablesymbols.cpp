// Each deliverable must load into the operating system's console, whose
// libraries have only the interfaces the console and the system document.
// These tests read the dynamic symbols a built plug-in needs and fail on any
// that neither Qt, the C and C++ runtimes nor one of those interfaces of a
// library the plug-in links provides.

#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

namespace {

// The console framework's classes and functions that a plug-in may use.
const QStringList &frameworkInterfaces()
{
    static const QStringList names{
        // core
        "Plugin", "Module", "AcceptorModule", "Element", "OrdinaryElement", "ContainerElement", "SupplementElement",
        "ElementData", "ContextOperation", "TaskObserver", "TaskDescription", "AbstractTask", "ElementTask",
        "CreateTask", "ReadContentTask", "ReadPropertyHeavyTask", "UpdateTask", "DeleteTask", "TreeNode", "MLog",
        "digit", "OrvelSafepolicy", "VornIcon",
        // generic pages, models and delegates
        "ElementWidget", "ViewEditElementWidget", "SupplementElementsElementWidget", "ElementsElementWidget",
        "TreeNodeModel", "OneCheckTreeNodeModel", "ChoiceTreeNodeProxyModel", "Record", "RecordModel", "RecordWidget",
        "ChoiceWidget", "ComboBoxDelegate", "SpinBoxDelegate", "RegExpHandler",
        // the ready-made MAC classes
        "MacElementData", "MacItemElement", "MacCategoriesElement", "MacCategoryElement", "MacLevelsElement",
        "MacLevelElement", "MacILevelsElement", "MacILevelElement", "MacItemElementWidget", "MacCategoryElementWidget",
        "MacLevelElementWidget", "MacILevelElementWidget", "UserMacElementWidget",
        // device access
        "DeviceDevicesElement", "DeviceDeviceElement", "DeviceRulesElement", "DeviceRuleElement", "DeviceElementWidget",
        "RuleElementWidget", "DeviceLightElementData", "DeviceHeavyElementData", "RuleLightElementData",
        "RuleHeavyElementData", "ExpressionRecord",
        // audit, with the event catalogue
        "Audit", "FileAudit", "ProcessAudit", "AuditElementData", "AuditObjectElement", "AuditUsersElement",
        "AuditGroupsElement", "DefaultAuditElement", "ObjectAuditElementWidget",
        // capabilities
        "CapabilitiesElementData", "CapabilitiesObjectElement", "CapabilitiesUsersElement",
        "CapabilitiesElementWidget"};
    return names;
}

// What each library a plug-in may link provides to it, by the library's
// name: a pattern over the demangled symbol (its leading class or function).
struct LibraryInterface
{
    QString soname;
    QRegularExpression symbol;
};

QString leadingName(const QString &demangled)
{
    static const QRegularExpression prefix(
        QStringLiteral("^(typeinfo name for |typeinfo for |construction vtable for [^ ]+ in |vtable for |VTT for "
                       "|non-virtual thunk to |virtual thunk to )"));
    QString name = demangled;
    name.remove(prefix);
    static const QRegularExpression leading(QStringLiteral("^([A-Za-z_][A-Za-z0-9_]*(::[A-Za-z_][A-Za-z0-9_]*)?)"));
    const QRegularExpressionMatch match = leading.match(name);
    return match.hasMatch() ? match.captured(1) : name;
}

const QVector<LibraryInterface> &libraryInterfaces()
{
    static const QVector<LibraryInterface> interfaces{
        {"libtesk-framework.so", QRegularExpression("^(" + frameworkInterfaces().join('|') + ")(::|$)")},
        {"libvelcor-mic.so",
         QRegularExpression("^(open|close|get|put|set|end|free|rm)(cat|lev|mac|mic)(ent|nam|db)_r$")},
        {"libqim.so", QRegularExpression("^qim_[a-z_]+$")},
        {"libvelcor-aud.so", QRegularExpression("^(open|close|get|put|set|end|free|rm)aud(ent|type|db)_r$")},
        {"libvelcor-cap.so", QRegularExpression("^(open|close|get|put|set|end|free|rm)cap(ent|nam|db)_r$")},
        {"libKLOV++.so", QRegularExpression("^KLOV::")},
        {"libvornadminsystemd.so", QRegularExpression("^VornAdmin::SystemdService(::|$)")}};
    return interfaces;
}

// Qt's, the C library's and the C++ runtime's symbols carry their version.
bool isRuntimeSymbol(const QString &versioned)
{
    static const QRegularExpression version(
        QStringLiteral("@(Qt_5[0-9.]*|GLIBC_[0-9.]+|GLIBCXX_[0-9.]+|CXXABI_[0-9.]+|GCC_[0-9.]+)$"));
    return version.match(versioned).hasMatch();
}

QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qWarning("%s failed: %s", qPrintable(program), process.readAllStandardError().constData());
        return QString();
    }
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

QStringList neededLibraries(const QString &file)
{
    QStringList needed;
    static const QRegularExpression entry(QStringLiteral("\\(NEEDED\\)\\s+Shared library: \\[([^\\]]+)\\]"));
    auto it = entry.globalMatch(run("readelf", {"-d", "-W", file}));
    while (it.hasNext())
        needed.append(it.next().captured(1));
    return needed;
}

// The symbols of `file` that the interfaces of its libraries do not cover.
QStringList uncoveredSymbols(const QString &file, QString *error)
{
    const QStringList needed = neededLibraries(file);
    QVector<const LibraryInterface *> linked;
    for (const LibraryInterface &interface : libraryInterfaces()) {
        for (const QString &library : needed) {
            if (library.startsWith(interface.soname))
                linked.append(&interface);
        }
    }
    const QString symbols = run("nm", {"-D", "-C", "--undefined-only", file});
    if (symbols.isEmpty()) {
        *error = QStringLiteral("nm read no symbols of %1").arg(file);
        return {};
    }
    QStringList uncovered;
    for (const QString &line : symbols.split('\n', Qt::SkipEmptyParts)) {
        const QString trimmed = line.trimmed();
        // "U name" or "w name": a weak reference may stay unresolved.
        if (trimmed.startsWith(QLatin1String("w ")) || trimmed.startsWith(QLatin1String("v ")))
            continue;
        const QString symbol = trimmed.mid(2);
        if (isRuntimeSymbol(symbol))
            continue;
        const QString name = leadingName(symbol);
        bool covered = false;
        for (const LibraryInterface *interface : linked)
            covered = covered || interface->symbol.match(name).hasMatch();
        if (!covered)
            uncovered.append(symbol);
    }
    return uncovered;
}

QString buildDir()
{
    return qEnvironmentVariable("TESK_BUILD_DIR");
}

} // namespace

class tst_DeliverableSymbols : public QObject
{
    Q_OBJECT
private slots:
    void needsOnlyTheHostsInterfaces_data();
    void needsOnlyTheHostsInterfaces();
    void frameworkExportsNoProjectHelpers();
};

void tst_DeliverableSymbols::needsOnlyTheHostsInterfaces_data()
{
    QTest::addColumn<QString>("file");
    for (const char *plugin : {"mac", "memory", "device", "audit", "capabilities", "policy-zu"}) {
        const QString name = QStringLiteral("libtesk-local-%1-plugin.so").arg(QLatin1String(plugin));
        QTest::newRow(qPrintable(name)) << buildDir() + "/plugins/" + name;
    }
}

void tst_DeliverableSymbols::needsOnlyTheHostsInterfaces()
{
#ifdef TESK_SANITIZED_BUILD
    QSKIP("a sanitizer's runtime takes the place of the C library's functions, unversioned: "
          "the deliverables are checked in the regular build");
#endif
    QFETCH(QString, file);
    QVERIFY2(QFileInfo::exists(file), qPrintable(file + " is not built"));
    QString error;
    const QStringList uncovered = uncoveredSymbols(file, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY2(uncovered.isEmpty(), qPrintable("needs symbols no host interface provides: " + uncovered.join("; ")));
}

void tst_DeliverableSymbols::frameworkExportsNoProjectHelpers()
{
    const QString file = buildDir() + "/lib/libtesk-framework.so";
    const QString symbols = run("nm", {"-D", "-C", "--defined-only", file});
    QVERIFY2(!symbols.isEmpty(), qPrintable("nm read no symbols of " + file));
    // The scripting registration table is the stand-in console's own entry,
    // which plug-ins look up at run time.
    static const QRegularExpression helper(
        QStringLiteral("^(SystemRoot|FileRewriter|ProgramProcess|GroupStarter|DeferredViewModel|ScriptingForms)(::|$)"
                       "|^tesk_(?!element_data_json_registration$)"));
    QStringList exported;
    for (const QString &line : symbols.split('\n', Qt::SkipEmptyParts)) {
        const QString symbol = line.section(' ', 2);
        if (helper.match(leadingName(symbol)).hasMatch())
            exported.append(symbol);
    }
    QVERIFY2(exported.isEmpty(), qPrintable("exports the project's own helpers: " + exported.join("; ")));
}

QTEST_APPLESS_MAIN(tst_DeliverableSymbols)
#include "tst_deliverablesymbols.moc"
