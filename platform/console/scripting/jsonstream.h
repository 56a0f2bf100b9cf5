#pragma once

#include "elementdatajson.h"
#include "jsondatalayout.h"
#include "jsonwriter.h"
#include "nodejson.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QVariantMap>
#include <QVector>

#include <memory>
#include <vector>

class QTextStream;
class TreeNode;

// Writes a JSON document of the console to a text stream as
// QJsonDocument::toJson() writes it indented, byte for byte, but without
// building the document first: the nodes of the tree are written one by one
// as they are reached, so a tree of 100,000 users never exists as one
// QJsonObject (nor as one QByteArray). The text itself is JsonWriter's; this
// class walks the nodes and their element data.
//
// A node stands in the document as the placeholder that node() returns;
// write() puts the node's NodeJson form, subtree included, in its place.
class JsonStream
{
public:
    JsonStream(QTextStream &out, const NodeJson::DataOverrides &readData);

    // A placeholder for node, valid for this stream. A node destroyed before
    // write() is written as null.
    QJsonObject node(TreeNode *node);

    // A placeholder for the rows of element data (ElementDataJson::Rows),
    // kept until forget() is given the data holding it; write() puts the
    // list of objects the rows stand for in its place.
    QJsonValue rows(const ElementDataJson::Rows &rows);
    // data with the rows of its placeholders as QJsonArrays.
    QJsonValue resolved(const QJsonValue &data) const;
    // Drops the rows of the placeholders in data.
    void forget(const QJsonValue &data);

    // Writes document and flushes the stream.
    void write(const QJsonObject &document);

private:
    // A placeholder's content written in its place; false for any other
    // object.
    bool writePlaceholder(const QJsonObject &object);
    // value, its placeholders written in their place.
    void writeValue(const QJsonValue &value);
    void writeNode(TreeNode *node);
    void writeData(const ElementData &data);
    void writeDataObject(const ElementData &data);
    const ElementDataJson::MembersWriter &membersWriter(const QString &kind);
    const JsonDataLayout &dataLayout(const QStringList &keys, int count, int indent);
    void writeFixed(const ElementData &data, int which);
    void writeProperties(const QVariantMap &properties);
    // The members' heads of a node (see JsonWriter::member()), made once for
    // each depth: each item of a list of 100,000 was written in some 25
    // pieces, each checked for room.
    struct NodeHeads
    {
        QByteArray caption;
        QByteArray children;
        QByteArray data;
        QByteArray name;
        QByteArray operations;
        QByteArray title;
        QByteArray type;
    };
    const NodeHeads &nodeHeads(int depth);
    void writeChildren(TreeNode *node);
    void writeStrings(const QStringList &strings);
    void writeRows(const ElementDataJson::Rows &rows);
    void writeCell(const QVariant &value);

    JsonWriter m_writer;
    const JsonWriter::Substitute m_placeholders;
    const NodeJson::DataOverrides &m_readData;
    QVector<QPointer<TreeNode>> m_nodes;
    QVector<QStringList> m_lists;             // of the element data being written
    QHash<int, ElementDataJson::Rows> m_rows; // of the data read
    int m_nextRows = 0;
    // The row writer of the kind of the data written last, looked up anew
    // in each write() (a plug-in loaded in between may bring a kind).
    struct KindMembers
    {
        bool known = false;
        QString kind;
        ElementDataJson::MembersWriter writer;
    } m_kindMembers;
    ElementDataJson::Rows m_row; // the members of the data written last
    // Whether writeCell() writes the common types itself, looked up anew
    // in each write(): not when one of them is a registered property type.
    bool m_plainCells = false;
    // By depth, each apart: a deeper node's are made while a node's are used.
    std::vector<std::unique_ptr<NodeHeads>> m_nodeHeads;
    // The layouts of the data written last (few: one for each kind).
    std::vector<std::unique_ptr<JsonDataLayout>> m_layouts;
};
