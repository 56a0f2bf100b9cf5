#pragma once

#include "macelementdata.h"
#include "ordinaryelement.h"

// An item of a MAC list (a category, a level or an integrity level). Its data
// is a MacElementData: the item's number is its title, the name in the label
// database its synonym.
class TESK_FRAMEWORK_EXPORT MacItemElement : public OrdinaryElement
{
    Q_OBJECT
public:
    MacItemElement(Module *module, AccessPredicate access);
    ~MacItemElement() override;

    // The element's data as MacElementData, null when it has none of that kind.
    MacElementData *macElementData() const;

    // Column 1 shows the name (synonym) of the item; the rest is the base's.
    QVariant data(int column, int role) const override;
};
