#include "jsondatalayout.h"

#include "jsonbuffer.h"

#include <algorithm>
#include <iterator>
#include <numeric>

JsonDataLayout::JsonDataLayout(const QStringList &keys, int count, int indent)
    : m_keys(keys)
    , m_count(count)
    , m_indent(indent)
{
    QVector<int> order(count);
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&keys](int a, int b) { return keys.at(a) < keys.at(b); });

    const auto add = [this, indent](int source, const QString &key) {
        JsonBuffer head;
        if (m_members.isEmpty())
            head.append('\n');
        else
            head.append(",\n");
        head.appendIndent(indent + 1);
        head.appendString(key);
        head.append(": ");
        m_members.append({source, head.toByteArray()});
    };
    // In the order of Source, which is the order of their keys.
    static const QString fixedKeys[] = {QStringLiteral("kind"), QStringLiteral("name"), QStringLiteral("properties")};
    const int fixedCount = int(std::size(fixedKeys));
    int fixed = 0;
    for (const int i : qAsConst(order)) {
        const QString &key = keys.at(i);
        // The fixed ones before key, key in place of the one of its name.
        for (; fixed < fixedCount && fixedKeys[fixed] < key; ++fixed)
            add(Kind + fixed, fixedKeys[fixed]);
        if (fixed < fixedCount && fixedKeys[fixed] == key)
            ++fixed;
        add(i, key);
    }
    for (; fixed < fixedCount; ++fixed)
        add(Kind + fixed, fixedKeys[fixed]);
}

bool JsonDataLayout::isFor(const QStringList &keys, int count, int indent) const
{
    // A kind hands out the same shared key list for every node: the list
    // compares equal without a look at its strings.
    return count == m_count && indent == m_indent && keys == m_keys;
}
