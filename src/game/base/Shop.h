#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace th {

class Building;

// The shop: a building whose trade happens in its popup.
class Shop final : public Component {
public:
    Ref<Building> GetBuilding() const { return _building; }

    void Describe(Fields& f) override;

private:
    Ref<Building> _building;
};

}  // namespace th
