#pragma once

#include <QtGlobal>

// The console's 64-bit operation code. An element's availableOperations()
// is the OR of the codes it offers.
using OperationType = quint64;

namespace Operation {
constexpr OperationType AttachSupplement = 1;           // an object of the parent module appeared
constexpr OperationType DropSupplement = 2;             // a supplement node is dropped
constexpr OperationType Create = 4;                     // create, from the new item's page
constexpr OperationType ReadChildren = 8;               // read a container's children
constexpr OperationType ReadElement = 32;               // read one element's full data
constexpr OperationType Update = 64;                    // update the element from the data
constexpr OperationType Remove = 128;                   // remove the element
constexpr OperationType Commit = 0x8000000000000000ULL; // plug-in defined
} // namespace Operation

// Which editor page of an element is asked for.
enum ElementWidgetRole {
    ViewEditRole = 1, // the element's own page
    CreateRole = 2    // the page for a new item of a container
};

// Item data roles beyond Qt's own.
namespace ElementRole {
constexpr int SecondDecorationRole = 263; // the console's second icon role
}
